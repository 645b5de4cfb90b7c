#include "shell/Settings.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/FileReplacement.h"
#include "shell/SettingsFormat.h"

// Writing the settings, one write at a time: the checks and refusals before a command
// writes, then, with the folders held, the old text read, the new one built (each value
// checked to read back as given), the files replaced and read back.
namespace Settings {

using namespace detail;
using shell::Refusal;

namespace {

// The settings file, the database password file and their folder are their owner's alone.
constexpr QFileDevice::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// How long a write waits for another to end. A write takes a few milliseconds; one that
// holds the folder longer is stopped or hangs on its disk.
constexpr std::chrono::milliseconds kWriteWait(10000);
// The program's own save waits a moment at most: it runs in the window's thread, which
// stands still while it waits, and a save that is not done is told and tried again at
// the next save.
constexpr std::chrono::milliseconds kSaveWait(250);

// "10 seconds", "250 milliseconds".
QString waited(std::chrono::milliseconds wait)
{
    return wait.count() % 1000 == 0 ? QStringLiteral("%1 seconds").arg(wait.count() / 1000)
                                    : QStringLiteral("%1 milliseconds").arg(wait.count());
}

// A folder or file that another user owns (as after sudo vemo-settings) is given back
// to the user; one of the user's own that its permissions close is opened to them; one
// on a disk mounted read-only is named as such, since no chmod opens it.
// `giveBack` is the folder that a chown gives back whole.
Refusal closedTo(const QFileInfo &info, const QString &what, const QString &doing, const QString &chmod,
                 const QString &giveBack)
{
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    if (shell::diskReason(info.absoluteFilePath()) == EROFS)
        return shell::diskRefusal(EROFS, info.absoluteFilePath());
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
        const Refusal disk = shell::diskRefusal(made.value(), standing.absoluteFilePath());
        return Refusal{QStringLiteral("its folder cannot be made in %1: %2").arg(path, disk.why), disk.mend};
    }
    if (!QFile::setPermissions(folder, kOwnerOnly | QFile::ExeOwner))
        return closedTo(standing, what, QStringLiteral("close it to others"), QStringLiteral("700"), path);
    return std::nullopt;
}

// Why an existing file cannot be read and written (read, so that what it holds is kept).
// `named`: the path the settings give it, a link that leads to `file` where they differ.
std::optional<Refusal> fileRefusal(const QString &file, const QString &named)
{
    const QFileInfo info(file);
    if (!info.exists())
        return std::nullopt;
    if (info.isDir())
        return Refusal{QStringLiteral("a folder stands in its place"),
                       QStringLiteral("Move that folder out of the way (mv %1 %1.old) and run the command again.")
                           .arg(QDir::toNativeSeparators(file))};
    // A FIFO would hold the write, and the folder with it, until another program opened
    // it; a device is the system's, never replaced. A link that leads there is moved
    // aside, not what it leads to.
    if (const QString kind = shell::notRegular(file); !kind.isEmpty())
        return Refusal{QStringLiteral("it is %1, not a regular file").arg(kind),
                       (named == file ? QStringLiteral("Move it out of the way (mv %1 %1.old) and run the command "
                                                       "again.")
                                      : QStringLiteral("Move the link that leads to it out of the way (mv %1 %1.old) "
                                                       "and run the command again."))
                           .arg(QDir::toNativeSeparators(named))};
    if (!info.isReadable() || !info.isWritable())
        return closedTo(info, QStringLiteral("it"), QStringLiteral("read and write it"), QStringLiteral("600"),
                        configFolder());
    return std::nullopt;
}

// Writes `changes`, waiting `wait` at most for another write to end.
bool writeWaiting(const Changes &changes, QString *error, QStringList *warnings, std::chrono::milliseconds wait)
{
    struct Target
    {
        QString name, file;
        bool wanted;
    };
    Target settings{QStringLiteral("settings file"), filePath(), !changes.values.isEmpty()};
    Target password{QStringLiteral("database password file"), dbPasswordFilePath(), changes.dbPassword.has_value()};
    Target &first = settings.wanted ? settings : password;
    // `after`: what became of the files, where the write got as far as replacing them.
    const auto refuse = [error](const Target &t, const Refusal &r, const QString &after = {}) {
        if (error)
            *error = QStringLiteral("the %1 %2 cannot be written: %3. %4 %5")
                         .arg(t.name, QDir::toNativeSeparators(t.file), r.why,
                              after.isEmpty() ? QStringLiteral("Nothing was written.") : after, r.mend);
        return false;
    };
    if (!settings.wanted && !password.wanted)
        return true;
    // No setting holds a control character: the file would not read it back; nor does
    // it hold a value that a reading would not take.
    for (const auto &[key, value] : changes.values) {
        if (const QString control = controlIn(value); !control.isEmpty())
            return refuse(settings, {QStringLiteral("the value of %1 holds %2, which no setting holds").arg(key, control),
                                     QStringLiteral("Give %1 a value of plain text.").arg(key)});
        if (QString mend, problem = valueProblem(key, value, &mend); !problem.isEmpty())
            return refuse(settings, {problem, mend});
    }
    if (const std::optional<Refusal> r = folderRefusal())
        return refuse(first, *r);
    // A link is written through to the file that reading it reaches, as an editor does,
    // and that file is the one checked.
    for (Target *t : {&settings, &password}) {
        int why = 0;
        const std::optional<QString> end = shell::fileReached(t->file, &why);
        if (!end && t->wanted)
            return refuse(*t,
                          {why == ELOOP ? QStringLiteral("it is a link that leads to no file within %1 links (a loop "
                                                         "of links)").arg(shell::kMostLinks)
                                        : QStringLiteral("it is a link that leads to no file (%1)")
                                              .arg(QString::fromLocal8Bit(std::strerror(why))),
                           QStringLiteral("Point it at the file (ls -l %1 shows where it leads), then run the "
                                          "command again.")
                               .arg(QDir::toNativeSeparators(t->file))});
        const QString named = std::exchange(t->file, end.value_or(t->file));
        if (const std::optional<Refusal> r = t->wanted ? fileRefusal(t->file, named) : std::nullopt)
            return refuse(*t, *r);
    }

    // One write at a time, from the reading of the old text to the read-back of the new:
    // a write that waited builds on what the one before it wrote. The settings folder
    // first, then the folders the links lead into.
    QStringList folders{QFileInfo(settings.file).absolutePath(), QFileInfo(password.file).absolutePath()};
    std::sort(folders.begin(), folders.end());
    folders.prepend(configFolder());
    folders.removeDuplicates();
    const shell::HeldFolders held(folders, wait);
    if (!held.busy().isEmpty())
        return refuse(first, {QStringLiteral("another write of the settings (vemo-settings, or the program keeping a "
                                             "folder) is under way in %1 and has not ended within %2")
                                  .arg(QDir::toNativeSeparators(held.busy()), waited(wait)),
                              wait < kWriteWait ? QStringLiteral("The next save keeps its folder.")
                                                : QStringLiteral("Run the command again once it has ended.")});
    // What killed writes left beside either file goes, whichever this command writes.
    held.removeLeftovers({settings.file, password.file});

    QList<shell::FileText> files;
    if (password.wanted)
        files.append({password.name, password.file, changes.dbPassword->toUtf8(), std::nullopt});
    if (settings.wanted) {
        QString why;
        const bool existed = QFileInfo::exists(settings.file);
        const std::optional<QByteArray> old = existed ? shell::wholeFile(settings.file, &why) : QByteArray();
        if (!old)
            return refuse(settings, {QStringLiteral("what it holds cannot be read (%1)").arg(why),
                                     QStringLiteral("Mend that, then run the command again.")});
        if (const NotText no = notText(*old); !no.why.isEmpty())
            return refuse(settings, {no.why, no.mend + QStringLiteral(", then run the command again.")});
        QByteArray bytes = withValues(*old, changes.values);
        // Each value must read back as it was given, as the program reads the file.
        const Reading reading = readSettings(bytes);
        for (const auto &[key, value] : changes.values)
            if (const QString back = reading.values.value(key); back != value)
                return refuse(settings,
                              {QStringLiteral("the value of %1 would read back from it as \"%2\", which is not "
                                              "the value given").arg(key, back),
                               QStringLiteral("Give %1 a value of plain text.").arg(key)});
        files.append({settings.name, settings.file, std::move(bytes),
                      existed ? shell::TextRead(*old) : shell::TextRead()});
    }
    if (const std::optional<shell::ReplacementFailure> f = shell::replaceFiles(files)) {
        const Target &at = f->file == settings.file ? settings : password;
        QString after = f->notPutBack;
        if (after.isEmpty() && f->writtenMeanwhile)
            after = QStringLiteral("Nothing of this command stands.");
        return refuse(at, f->refusal, after);
    }
    // Written, but where a folder could not be held another write may have gone on
    // beside this one and lost its values or these.
    if (warnings)
        for (const shell::HeldFolders::Unlocked &u : held.unlocked())
            *warnings << QStringLiteral("the folder %1 could not be locked (%2), so this write was not kept apart "
                                        "from other writes of the settings running at the same time; check that "
                                        "the settings hold what was set (vemo-settings --get KEY prints a setting as "
                                        "the program reads it).")
                             .arg(QDir::toNativeSeparators(u.folder), QString::fromLocal8Bit(std::strerror(u.error)));
    return true;
}

} // namespace

bool write(const Changes &changes, QString *error, QStringList *warnings)
{
    return writeWaiting(changes, error, warnings, kWriteWait);
}

QString setValue(const QString &key, const QString &value)
{
    QString error;
    QStringList warnings;
    const bool written = writeWaiting({{{key, value}}, std::nullopt}, &error, &warnings, kSaveWait);
    if (!written)
        qWarning("%s", qPrintable(error));
    for (const QString &warning : warnings)
        qWarning("%s", qPrintable(warning));
    return written ? QString() : error;
}

} // namespace Settings
