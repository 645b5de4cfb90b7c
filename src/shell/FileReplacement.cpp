#include "shell/FileReplacement.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <list>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "shell/SettingsFile.h"

namespace Settings::detail {

namespace {

// The folder that the disk holding `path` is mounted on, as the mount table names it: a
// folder mounted onto itself (a bind mount) is named by its own mount point.
QString mountedOn(const QString &path)
{
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot())
        at = QFileInfo(at.absolutePath());
    const QStorageInfo disk(at.absoluteFilePath());
    return QDir::toNativeSeparators(disk.isValid() ? disk.rootPath() : at.absoluteFilePath());
}

// A field of the mount table, its blanks and backslashes as the system writes them
// (\040 for a blank) read back.
QByteArray tableField(const QByteArray &field)
{
    QByteArray text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool octal = false;
        const int c = field[i] == '\\' && i + 3 < field.size() ? field.mid(i + 1, 3).toInt(&octal, 8) : 0;
        if (octal) {
            text += char(c);
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// True when the mount on `mount` is read-only but its file system is not, as a bind
// mount made read-only: only a remount of that mount point (remount,bind) opens it.
bool onlyTheMountReadOnly(const QString &mount)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    bool only = false;
    const QByteArray point = QFile::encodeName(mount);
    // The fields: id, parent, device, root, mount point, its options, optional fields,
    // "-", type, source, the file system's options. The last mount on a point is the one
    // in use.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (dash < 6 || dash + 3 >= fields.size() || tableField(fields[4]) != point)
            continue;
        only = fields[5].split(',').contains("ro") && !fields[dash + 3].split(',').contains("ro");
    }
    return only;
}

// One name of what a killed replacement left beside the file `name`: its new text
// (".NAME-XXXXXX", the six letters or digits of mkstemp) or the old text it kept aside
// (the same with ".before").
bool leftBeside(const QString &entry, const QString &name)
{
    const QString head = QLatin1Char('.') + name + QLatin1Char('-');
    if (!entry.startsWith(head))
        return false;
    QStringView rest = QStringView(entry).sliced(head.size());
    if (rest.endsWith(QLatin1String(".before")))
        rest.chop(7);
    return rest.size() == 6 && std::all_of(rest.begin(), rest.end(), [](QChar c) {
               return c.unicode() < 128 && c.isLetterOrNumber();
           });
}

// A folder in which files are replaced, locked for the whole replacement (an flock on the
// folder itself, so that no lock file is left behind): shared by the replacements under
// way in it, in this process and others, and taken alone only for a moment, to remove
// what killed ones left, which no replacement under way can then own.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // and the lock with it
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when the folder is this one's alone: no replacement is under way in it.
    bool alone() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }
    // Shares the folder with the replacements under way, waiting only for one that is
    // removing what killed ones left. A folder that cannot be locked (some network
    // shares) is written unlocked, and never tidied.
    void share()
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
        }
    }

private:
    int m_fd;
};

// Removes what killed replacements left beside the files `names` in `folder`.
void removeLeftovers(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (std::any_of(names.begin(), names.end(), [&](const QString &name) { return leftBeside(entry, name); }))
            ::unlink(QFile::encodeName(dir.filePath(entry)).constData());
}

// One file a command writes: its bytes go first to a file of their own beside it, which
// replaces it by a rename once every file of the command is written to the disk; the file
// it replaces is kept aside (a second name of it, or a copy where the disk refuses hard
// links) until the command has read back what it wrote, so that putting it back is a
// rename too, and takes no room on a full disk.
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

// Where the disk refuses a second name of a file (vfat, exfat, some network shares:
// `linkError`), a copy of it written to the disk is kept aside in its place; why neither
// can be, or nothing.
std::optional<Refusal> keepCopy(Replacement &f, int linkError)
{
    const QFileInfo info(f.file);
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != ENOTSUP && linkError != EMLINK
        && linkError != EXDEV && linkError != ENOSYS)
        return diskRefusal(linkError, info.absolutePath());
    QString error;
    const std::optional<QByteArray> held = contentOf(f.file, &error);
    if (!held)
        return Refusal{QStringLiteral("what it holds cannot be read to be kept aside (%1)").arg(error),
                       QStringLiteral("Mend that, then run the command again.")};
    NewFile copy(info.absolutePath(), QLatin1Char('.') + info.fileName(), QStringLiteral(".before"));
    if (!copy.write(*held))
        return diskRefusal(copy.error(), info.absolutePath());
    copy.keep();
    f.keptAside = copy.path();
    return std::nullopt;
}
} // namespace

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

Refusal diskRefusal(int error, const QString &folder)
{
    if (error == 0)
        error = diskReason(folder);
    const QString mount = mountedOn(folder);
    const QString reason = error == 0 ? QStringLiteral("the system did not write it whole")
                                      : QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
        return {QStringLiteral("the disk mounted on %1 is full (%2)").arg(mount, reason),
                QStringLiteral("Make room on it (df -h %1 shows it), then run the command again.")
                    .arg(QDir::toNativeSeparators(folder))};
    case EDQUOT:
        return {QStringLiteral("your share of the disk mounted on %1 is used up (%2)").arg(mount, reason),
                QStringLiteral("Make room within your share (quota -s shows it), then run the command again.")};
    case EROFS:
        return {QStringLiteral("the disk mounted on %1 is mounted read-only (%2)").arg(mount, reason),
                onlyTheMountReadOnly(QDir::fromNativeSeparators(mount))
                    ? QStringLiteral("Mount it for writing (sudo mount -o remount,bind,rw %1), then run the command "
                                     "again.")
                          .arg(mount)
                    : QStringLiteral("Mount it for writing (sudo mount -o remount,rw %1; a disk that the system made "
                                     "read-only after errors is checked first), then run the command again.")
                          .arg(mount)};
    default:
        return {reason, QStringLiteral("Mend that, then run the command again.")};
    }
}

std::optional<QString> endOfLinks(const QString &path)
{
    QString at = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        const QByteArray name = QFile::encodeName(at);
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0) // not a link (or not there): the end
            return at;
        target.truncate(length);
        // Named by its folder's own path, so that a ".." in a link is taken as the system
        // takes it.
        const QFileInfo next(QDir(QFileInfo(at).absolutePath()).absoluteFilePath(QFile::decodeName(target)));
        const QString folder = QFileInfo(next.absolutePath()).canonicalFilePath();
        at = folder.isEmpty() ? next.absoluteFilePath() : QDir(folder).filePath(next.fileName());
    }
    return std::nullopt;
}

NewFile::NewFile(const QString &folder, const QString &name, const QString &end)
{
    QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral("-XXXXXX") + end);
    m_fd = ::mkstemps(pattern.data(), static_cast<int>(QFile::encodeName(end).size()));
    if (m_fd < 0)
        m_error = errno;
    else
        m_path = QFile::decodeName(pattern);
}

NewFile::~NewFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_path.isEmpty() && !m_kept)
        ::unlink(QFile::encodeName(m_path).constData());
}

bool NewFile::write(const QByteArray &bytes)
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

bool NewFile::failed(int error)
{
    m_error = error;
    return false;
}

std::optional<ReplacementFailure>
replaceFiles(const QList<FileText> &texts, const QStringList &tidied)
{
    // Each folder is locked before any file of this replacement is made in it, and until
    // the last is gone (the locks outlive the files).
    QStringList paths = tidied;
    for (const FileText &t : texts)
        paths << t.file;
    QStringList folders;
    for (const QString &path : paths)
        folders << QFileInfo(path).absolutePath();
    folders.removeDuplicates();
    std::list<FolderLock> locks;
    for (const QString &folder : folders) {
        FolderLock &lock = locks.emplace_back(folder);
        if (lock.alone()) {
            QStringList names;
            for (const QString &path : paths)
                if (QFileInfo(path).absolutePath() == folder)
                    names << QFileInfo(path).fileName();
            removeLeftovers(folder, names);
        }
        lock.share();
    }

    std::list<Replacement> files;
    for (const FileText &t : texts)
        files.emplace_back(t.name, t.file, t.bytes);
    const auto refused = [](const Replacement &at, const Refusal &r, const QString &notPutBack = {}) {
        return std::optional<ReplacementFailure>({at.name, at.file, r, notPutBack});
    };

    // Every file is written to the disk before any replaces its file: a full disk or a
    // failing one leaves every file as it was.
    for (Replacement &f : files) {
        const QFileInfo info(f.file);
        f.written = std::make_unique<NewFile>(info.absolutePath(), QLatin1Char('.') + info.fileName());
        if (!f.written->write(f.bytes))
            return refused(f, diskRefusal(f.written->error(), info.absolutePath()));
    }
    // Then each replaces its file, and is read back; after a failure every file is put
    // back, and one that cannot be is told.
    const auto failed = [&](const Replacement &at, const Refusal &r) {
        QStringList notBack;
        for (auto f = files.rbegin(); f != files.rend(); ++f)
            if (const QString why = f->putBack(); !why.isEmpty())
                notBack << why;
        return refused(at, r, notBack.join(QLatin1Char(' ')));
    };
    for (Replacement &f : files) {
        const QString folder = QFileInfo(f.file).absolutePath();
        const QByteArray path = QFile::encodeName(f.file);
        if (QFileInfo::exists(f.file)) {
            const QString aside = f.written->path() + QStringLiteral(".before");
            if (::link(path.constData(), QFile::encodeName(aside).constData()) == 0)
                f.keptAside = aside;
            else if (const std::optional<Refusal> r = keepCopy(f, errno))
                return failed(f, *r);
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
    return std::nullopt;
}

} // namespace Settings::detail
