#include "shell/Settings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/SettingsFile.h"
#include "shell/SettingsFormat.h"

// Writing the settings: the checks and refusals before a command writes, the writes
// themselves, and the files put back after a failure.
namespace Settings {

using namespace detail;

namespace {

// Why a file cannot be written, and the command that mends it.
struct Refusal
{
    QString why;
    QString mend;
};

// The folder that the disk holding `path` is mounted on: the highest folder above it on
// the same device.
QString mountedOn(const QString &path)
{
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot())
        at = QFileInfo(at.absolutePath());
    struct stat here{};
    if (::stat(QFile::encodeName(at.absoluteFilePath()).constData(), &here) != 0)
        return at.absoluteFilePath();
    QString mount = at.absoluteFilePath();
    for (QDir up(mount); up.cdUp();) {
        struct stat above{};
        if (::stat(QFile::encodeName(up.absolutePath()).constData(), &above) != 0 || above.st_dev != here.st_dev)
            break;
        mount = up.absolutePath();
    }
    return QDir::toNativeSeparators(mount);
}

// The reason a disk gives for refusing writes in `folder`, where the call that failed
// left none: mounted read-only, or full; 0 otherwise.
int diskReason(const QString &folder)
{
    struct statvfs disk{};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return 0;
    if (disk.f_flag & ST_RDONLY)
        return EROFS;
    // Root may use the blocks a file system keeps back from the others.
    return (geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0 ? ENOSPC : 0;
}

// Why the system refused a write in `folder` (`error`: the errno of the call that
// failed), and the mend that fits it: a disk that is full or mounted read-only is named
// by the folder it is mounted on, never mended with chmod. `otherwise`: a mend added to
// that of a full disk.
Refusal diskRefusal(int error, const QString &folder, const QString &otherwise = {})
{
    if (error == 0)
        error = diskReason(folder);
    const QString mount = mountedOn(folder);
    const QString reason = error == 0 ? QStringLiteral("the system did not write it whole")
                                      : QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
        return {QStringLiteral("the disk mounted on %1 is full (%2)").arg(mount, reason),
                QStringLiteral("Make room on it (df -h %1 shows it)%2, then run the command again.")
                    .arg(QDir::toNativeSeparators(folder), otherwise)};
    case EDQUOT:
        return {QStringLiteral("your share of the disk mounted on %1 is used up (%2)").arg(mount, reason),
                QStringLiteral("Make room within your share (quota -s shows it)%1, then run the command again.")
                    .arg(otherwise)};
    case EROFS:
        return {QStringLiteral("the disk mounted on %1 is mounted read-only (%2)").arg(mount, reason),
                QStringLiteral("Mount it for writing (sudo mount -o remount,rw %1; a disk that the system made "
                               "read-only after errors is checked first), then run the command again.")
                    .arg(mount)};
    default:
        return {reason, QStringLiteral("Mend that, then run the command again.")};
    }
}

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

// A file made afresh in `folder` under a name of its own, written with the system's
// calls themselves, so that each failure keeps its errno (the cause that names the mend)
// and none is lost in a buffer flushed later: every write(), the fsync() and the
// close() are checked. Removed at the end unless kept.
class NewFile
{
public:
    NewFile(const QString &folder, const QString &name)
    {
        QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"));
        m_fd = ::mkstemp(pattern.data());
        if (m_fd < 0)
            m_error = errno;
        else
            m_path = QFile::decodeName(pattern);
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty() && !m_kept)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // Writes `bytes` whole, to the disk, the owner's alone; false with error() set when
    // it cannot.
    bool write(const QByteArray &bytes)
    {
        if (m_fd < 0)
            return false;
        if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0)
            return failed();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return failed(n == 0 ? ENOSPC : errno);
            done += n;
        }
        if (::fsync(m_fd) != 0)
            return failed();
        if (::close(std::exchange(m_fd, -1)) != 0)
            return failed();
        return true;
    }
    QString path() const { return m_path; }
    int error() const { return m_error; }
    // The file is no longer this one's to remove (it was renamed into its place).
    void keep() { m_kept = true; }

private:
    bool failed(int error = errno)
    {
        m_error = error;
        return false;
    }
    int m_fd = -1;
    int m_error = 0;
    QString m_path;
    bool m_kept = false;
};

// One file a command writes: its bytes go first to a file of their own beside it, which
// replaces it by a rename once every file of the command is written to the disk; the file
// it replaces is kept aside (a second name of it) until the command has read back what
// it wrote, so that putting it back is a rename too, and takes no room on a full disk.
struct Replacement
{
    QString name, file;
    QByteArray bytes;
    std::unique_ptr<NewFile> written;
    QString keptAside; // the second name of the file replaced; empty: there was none
    bool replaced = false;

    // Puts the file back as it was; why it could not be, naming the file and what it now
    // holds, or nothing.
    QString putBack()
    {
        if (!replaced)
            return {};
        const QByteArray path = QFile::encodeName(file);
        const bool back = keptAside.isEmpty() ? ::unlink(path.constData()) == 0
                                              : ::rename(QFile::encodeName(keptAside).constData(), path.constData()) == 0;
        if (back) {
            replaced = false;
            keptAside.clear();
            return {};
        }
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        const QString target = QDir::toNativeSeparators(file);
        // What the file held is left where it is, for the owner to put back.
        const QString aside = std::exchange(keptAside, QString());
        return aside.isEmpty()
            ? QStringLiteral("The %1 %2 was not put back (%3): it holds what this command wrote, and there was none "
                             "before; remove it (rm %2).")
                  .arg(name, target, why)
            : QStringLiteral("The %1 %2 was not put back (%3): it holds what this command wrote, and what it held "
                             "before is in %4; put that back (mv %4 %2).")
                  .arg(name, target, why, QDir::toNativeSeparators(aside));
    }
    ~Replacement()
    {
        if (!keptAside.isEmpty())
            ::unlink(QFile::encodeName(keptAside).constData());
    }
};
} // namespace

bool write(const Changes &changes, QString *error)
{
    struct Target
    {
        QString name, file;
        bool wanted;
    };
    const Target settings{QStringLiteral("settings file"), filePath(), !changes.values.isEmpty()};
    const Target password{QStringLiteral("database password file"), dbPasswordFilePath(),
                          changes.dbPassword.has_value()};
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
    for (const Target &t : {settings, password})
        if (const std::optional<Refusal> r = t.wanted ? fileRefusal(t.file) : std::nullopt)
            return refuse(t.name, t.file, *r);

    std::list<Replacement> files;
    if (password.wanted)
        files.emplace_back(password.name, password.file, changes.dbPassword->toUtf8());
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
        files.emplace_back(settings.name, settings.file, std::move(bytes));
    }
    // A link is written through to the file it names, as an editor does.
    for (Replacement &f : files)
        if (const QFileInfo info(f.file); info.isSymLink())
            f.file = info.symLinkTarget();

    // Every file is written to the disk before any replaces its file: a full disk or a
    // failing one leaves every file as it was.
    for (Replacement &f : files) {
        const QFileInfo info(f.file);
        f.written = std::make_unique<NewFile>(info.absolutePath(), QLatin1Char('.') + info.fileName());
        if (!f.written->write(f.bytes))
            return refuse(f.name, f.file, diskRefusal(f.written->error(), info.absolutePath()));
    }
    // Then each replaces its file, and is read back; after a failure every file is put
    // back, and one that cannot be is told.
    const auto failed = [&](const Replacement &at, const Refusal &r) {
        QStringList notBack;
        for (auto f = files.rbegin(); f != files.rend(); ++f)
            if (const QString why = f->putBack(); !why.isEmpty())
                notBack << why;
        return refuse(at.name, at.file, r, notBack.join(QLatin1Char(' ')));
    };
    for (Replacement &f : files) {
        const QString folder = QFileInfo(f.file).absolutePath();
        const QByteArray path = QFile::encodeName(f.file);
        if (QFileInfo::exists(f.file)) {
            const QString aside = f.written->path() + QStringLiteral(".before");
            if (::link(path.constData(), QFile::encodeName(aside).constData()) != 0)
                return failed(f, diskRefusal(errno, folder));
            f.keptAside = aside;
        }
        if (::rename(QFile::encodeName(f.written->path()).constData(), path.constData()) != 0)
            return failed(f, diskRefusal(errno, folder));
        f.written->keep();
        f.replaced = true;
        // The rename itself reaches the disk with its folder.
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = dir >= 0 && (::fsync(dir) == 0 || errno == EINVAL);
        const int syncError = errno;
        if (dir >= 0)
            ::close(dir);
        if (!synced)
            return failed(f, diskRefusal(syncError, folder));
    }
    for (Replacement &f : files) {
        QString why;
        const std::optional<QByteArray> back = contentOf(f.file, &why);
        if (!back)
            return failed(f, {QStringLiteral("it cannot be read back (%1)").arg(why),
                              QStringLiteral("Mend that, then run the command again.")});
        // Only another program writing it in the meantime leaves other bytes there.
        if (*back != f.bytes)
            return failed(f, {QStringLiteral("read back, it holds other bytes than were written: another program "
                                             "wrote it meanwhile"),
                              QStringLiteral("Run the command again.")});
    }
    return true;
}

void setValue(const QString &key, const QString &value)
{
    QString error;
    if (!write({{{key, value}}, std::nullopt}, &error))
        qWarning("%s", qPrintable(error));
}

} // namespace Settings
