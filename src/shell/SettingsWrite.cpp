#include "shell/Settings.h"

#include <filesystem>
#include <optional>
#include <utility>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/FileReplacement.h"
#include "shell/SettingsFile.h"
#include "shell/SettingsFormat.h"

// Writing the settings: the checks and refusals before a command writes, and the text it
// writes, each value checked to read back as given (the replacement itself is
// FileReplacement's).
namespace Settings {

using namespace detail;

namespace {

// A folder or file that another user owns (as after sudo vemo-settings) is given back
// to the user; one of the user's own that its permissions close is opened to them; one
// on a disk mounted read-only is named as such, since no chmod opens it.
// `giveBack` is the folder that a chown gives back whole.
Refusal closedTo(const QFileInfo &info, const QString &what, const QString &doing, const QString &chmod,
                 const QString &giveBack)
{
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    if (diskReason(info.absoluteFilePath()) == EROFS)
        return diskRefusal(EROFS, info.absoluteFilePath());
    if (info.ownerId() != geteuid())
        return {QStringLiteral("%1 belongs to %2, and you (%3) may not %4").arg(what, info.owner(), userName(), doing),
                QStringLiteral("Give it back to you with: sudo chown -R %1 %2")
                    .arg(userName(), QDir::toNativeSeparators(giveBack))};
    return {QStringLiteral("%1 does not let you %2").arg(what, doing),
            QStringLiteral("Let yourself with: chmod %1 %2").arg(chmod, path)};
}

// Makes the settings folder, the user's alone; why it cannot be, when it cannot.
std::optional<Refusal> folderRefusal()
{
    const QString folder = configFolder();
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), made);
    // What stands where the folder or one of its parents should be.
    QFileInfo standing(folder);
    while (!standing.exists() && !standing.isRoot())
        standing = QFileInfo(standing.absolutePath());
    const QString path = QDir::toNativeSeparators(standing.absoluteFilePath());
    if (!standing.isDir())
        return Refusal{QStringLiteral("its folder cannot be made, since %1 is a file, not a folder").arg(path),
                       QStringLiteral("Move that file out of the way (mv %1 %1.old) and run the command again.")
                           .arg(path)};
    const QString what = standing.absoluteFilePath() == QFileInfo(folder).absoluteFilePath()
        ? QStringLiteral("its folder %1").arg(path)
        : QStringLiteral("the folder %1, where its folder is to be made,").arg(path);
    if (!standing.isWritable() || !standing.isExecutable())
        return closedTo(standing, what, QStringLiteral("write in it"), QStringLiteral("u+rwx"), path);
    if (made) {
        const Refusal disk = diskRefusal(made.value(), standing.absoluteFilePath());
        return Refusal{QStringLiteral("its folder cannot be made in %1: %2").arg(path, disk.why), disk.mend};
    }
    if (!QFile::setPermissions(folder, kOwnerOnly | QFile::ExeOwner))
        return closedTo(standing, what, QStringLiteral("close it to others"), QStringLiteral("700"), path);
    return std::nullopt;
}

// Why an existing file cannot be read and written (read, so that what it holds is kept).
std::optional<Refusal> fileRefusal(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return std::nullopt;
    if (info.isDir())
        return Refusal{QStringLiteral("a folder stands in its place"),
                       QStringLiteral("Move that folder out of the way (mv %1 %1.old) and run the command again.")
                           .arg(QDir::toNativeSeparators(file))};
    if (!info.isReadable() || !info.isWritable())
        return closedTo(info, QStringLiteral("it"), QStringLiteral("read and write it"), QStringLiteral("600"),
                        configFolder());
    return std::nullopt;
}

} // namespace

bool write(const Changes &changes, QString *error)
{
    struct Target
    {
        QString name, file;
        bool wanted;
    };
    Target settings{QStringLiteral("settings file"), filePath(), !changes.values.isEmpty()};
    Target password{QStringLiteral("database password file"), dbPasswordFilePath(), changes.dbPassword.has_value()};
    const auto refuse = [error](const QString &name, const QString &file, const Refusal &r,
                                const QString &notPutBack = {}) {
        if (error)
            *error = QStringLiteral("the %1 %2 cannot be written: %3. %4 %5")
                         .arg(name, QDir::toNativeSeparators(file), r.why,
                              notPutBack.isEmpty() ? QStringLiteral("Nothing was written.") : notPutBack, r.mend);
        return false;
    };
    if (!settings.wanted && !password.wanted)
        return true;
    if (const std::optional<Refusal> r = folderRefusal())
        return refuse(settings.wanted ? settings.name : password.name, settings.wanted ? settings.file : password.file,
                      *r);
    // A link is written through to the file at the end of its links, as an editor does,
    // and that file is the one checked.
    for (Target *t : {&settings, &password}) {
        const std::optional<QString> end = endOfLinks(t->file);
        if (!end && t->wanted)
            return refuse(t->name, t->file,
                          {QStringLiteral("it is a link that leads to no file within %1 links (a loop of links)")
                               .arg(kMostLinks),
                           QStringLiteral("Point it at the file (ls -l %1 shows where it leads), then run the "
                                          "command again.")
                               .arg(QDir::toNativeSeparators(t->file))});
        t->file = end.value_or(t->file);
        if (const std::optional<Refusal> r = t->wanted ? fileRefusal(t->file) : std::nullopt)
            return refuse(t->name, t->file, *r);
    }

    QList<FileText> files;
    if (password.wanted)
        files.append({password.name, password.file, changes.dbPassword->toUtf8()});
    if (settings.wanted) {
        QByteArray bytes = withValues(contentOf(settings.file).value_or(QByteArray()), changes.values);
        // Each value must read back as it was given, as the program reads the file.
        const Reading reading = readSettings(bytes);
        for (const auto &[key, value] : changes.values)
            if (const QString back = reading.values.value(key); back != value)
                return refuse(settings.name, settings.file,
                              {QStringLiteral("the value of %1 would read back from it as \"%2\", which is not "
                                              "the value given").arg(key, back),
                               QStringLiteral("Give %1 a value of plain text.").arg(key)});
        files.append({settings.name, settings.file, std::move(bytes)});
    }
    // What killed writes left beside either file goes, whichever this command writes.
    if (const std::optional<ReplacementFailure> failure = replaceFiles(files, {settings.file, password.file}))
        return refuse(failure->name, failure->file, failure->refusal, failure->notPutBack);
    return true;
}

void setValue(const QString &key, const QString &value)
{
    QString error;
    if (!write({{{key, value}}, std::nullopt}, &error))
        qWarning("%s", qPrintable(error));
}

} // namespace Settings
