#include "shell/FileReplacement.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStorageInfo>

namespace shell {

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

// What a file that is no regular file is, by its mode, as a message names it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO (named pipe)");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a file of another kind");
}

// The word that names every file a replacement makes beside the file it replaces.
constexpr QLatin1StringView kWriteMark(".vemo-write-");

// True for one name of what a killed replacement left beside the file `name`: its new
// text (".NAME.vemo-write-XXXXXX", the six letters or digits of mkstemp) or the old text
// it kept aside (the same with ".before"). No other file of the folder has such a name.
bool leftBeside(const QString &entry, const QString &name)
{
    const QString head = QLatin1Char('.') + name + kWriteMark;
    if (!entry.startsWith(head))
        return false;
    QStringView rest = QStringView(entry).sliced(head.size());
    if (rest.endsWith(QLatin1String(".before")))
        rest.chop(7);
    return rest.size() == 6 && std::all_of(rest.begin(), rest.end(), [](QChar c) {
               return c.unicode() < 128 && c.isLetterOrNumber();
           });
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
    std::optional<TextRead> read; // none: the file is replaced whatever it holds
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
    const std::optional<QByteArray> held = wholeFile(f.file, &error);
    if (!held)
        return Refusal{QStringLiteral("what it holds cannot be read to be kept aside (%1)").arg(error),
                       QStringLiteral("Mend that, then run the command again.")};
    NewFile copy(f.file, QStringLiteral(".before"));
    if (!copy.write(*held))
        return diskRefusal(copy.error(), info.absolutePath());
    copy.keep();
    f.keptAside = copy.path();
    return std::nullopt;
}

// What stands at `path` now, as a command reads it before it writes: its text, or none
// where no file stands there; nothing (`error` says why) where it cannot be read.
std::optional<TextRead> standing(const QString &path, QString *error)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT)
        return TextRead();
    const std::optional<QByteArray> text = wholeFile(path, error);
    return text ? std::optional<TextRead>(*text) : std::nullopt;
}

// True where the disk cannot swap two names in one step, or replace a name only where
// none stands (a file system without them, an older kernel).
bool cannotSwap(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

Refusal writtenMeanwhile()
{
    return {QStringLiteral("another program wrote it while this command did, and what that program wrote is kept"),
            QStringLiteral("Run the command again.")};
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

std::optional<QByteArray> wholeFile(const QString &path, QString *error)
{
    const auto failed = [error](const QString &why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto systemSays = [&failed](int why) {
        return failed(QString::fromLocal8Bit(std::strerror(why)));
    };
    // Told before it is opened: opening a device may act on it (a tape rewinds, a
    // terminal becomes the one of this program), and a socket cannot be opened at all.
    if (const QString kind = notRegular(path); !kind.isEmpty())
        return failed(QStringLiteral("it is %1, not a regular file").arg(kind));
    // Without waiting, in case a FIFO took the file's place meanwhile: its opening waits
    // for a writer, and so may its reading.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemSays(errno);
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return systemSays(errno);
    if (!S_ISREG(info.st_mode))
        return failed(QStringLiteral("it is %1, not a regular file").arg(kindOf(info.st_mode)));
    QByteArray bytes;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemSays(errno);
        if (n == 0)
            return bytes;
        bytes.append(block, n);
    }
}

QString notRegular(const QString &path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return kindOf(info.st_mode);
}

std::optional<QString> fileReached(const QString &path, int *error)
{
    // The folder a path lies in as the system resolves it ("sub/.." is the folder above
    // the one `sub` leads to, not the one `sub` lies in), with the path's last name.
    const auto resolved = [error](const QByteArray &at) -> std::optional<QByteArray> {
        const qsizetype slash = at.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : at.left(slash);
        char whole[PATH_MAX];
        if (::realpath(folder.constData(), whole) == nullptr) {
            *error = errno;
            return std::nullopt;
        }
        return (QByteArray(whole) == "/" ? QByteArray() : QByteArray(whole)) + '/' + at.mid(slash + 1);
    };
    *error = 0;
    QByteArray at = QFile::encodeName(path);
    for (int links = 0; links <= kMostLinks; ++links) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0 && links == 0) // no link: the system resolves its folders as it writes
            return path;
        const std::optional<QByteArray> whole = resolved(at);
        if (!whole)
            return std::nullopt;
        if (length < 0) // the end: not a link, or not there yet
            return QFile::decodeName(*whole);
        target.truncate(length);
        at = target.startsWith('/') ? target : whole->left(whole->lastIndexOf('/') + 1) + target;
    }
    *error = ELOOP;
    return std::nullopt;
}

NewFile::NewFile(const QString &file, const QString &end)
{
    const QFileInfo info(file);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + kWriteMark
                                           + QStringLiteral("XXXXXX") + end);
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

HeldFolders::HeldFolders(const QStringList &folders, std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    for (const QString &folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            m_unlocked.append({folder, errno});
            continue;
        }
        // A folder named twice (through a link) is held once: a second lock of it would
        // wait for the first.
        const std::optional<FolderId> id = idOf(fd);
        if (!id || heldAs(*id)) {
            if (!id)
                m_unlocked.append({folder, errno});
            ::close(fd);
            continue;
        }
        int refused = 0;
        while (refused == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            if (why == EWOULDBLOCK && std::chrono::steady_clock::now() >= until) {
                ::close(fd);
                m_busy = folder;
                return; // what is held is let go with this object
            }
            // A few milliseconds, unevenly, so that writes waiting together take turns.
            if (why == EWOULDBLOCK || why == EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(1 + QRandomGenerator::global()->bounded(10)));
            else
                refused = why; // no locks on this disk (ENOLCK on some network shares)
        }
        if (refused == 0) {
            m_held.push_back({folder, fd, *id});
        } else {
            m_unlocked.append({folder, refused});
            ::close(fd);
        }
    }
}

HeldFolders::~HeldFolders()
{
    for (const Held &held : m_held)
        ::close(held.fd); // and the lock with it
}

std::optional<HeldFolders::FolderId> HeldFolders::idOf(int fd)
{
    struct stat info{};
    return ::fstat(fd, &info) == 0 ? std::optional(FolderId{info.st_dev, info.st_ino}) : std::nullopt;
}

bool HeldFolders::heldAs(const FolderId &id) const
{
    return std::any_of(m_held.begin(), m_held.end(), [&](const Held &h) { return h.id == id; });
}

void HeldFolders::removeLeftovers(const QStringList &files) const
{
    for (const Held &held : m_held) {
        QStringList names;
        for (const QString &file : files) {
            struct stat info{};
            const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
            if (::stat(folder.constData(), &info) == 0 && FolderId{info.st_dev, info.st_ino} == held.id)
                names << QFileInfo(file).fileName();
        }
        const QDir dir(held.folder);
        for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (std::any_of(names.begin(), names.end(), [&](const QString &name) { return leftBeside(entry, name); }))
                ::unlink(QFile::encodeName(dir.filePath(entry)).constData());
    }
}

std::optional<ReplacementFailure> replaceFiles(const QList<FileText> &texts)
{
    std::list<Replacement> files;
    for (const FileText &t : texts)
        files.emplace_back(t.name, t.file, t.bytes, t.read);
    const auto refused = [](const Replacement &at, const Refusal &r, const QString &notPutBack = {},
                            bool meanwhile = false) {
        return std::optional<ReplacementFailure>({at.name, at.file, r, notPutBack, meanwhile});
    };

    // Every file is written to the disk before any replaces its file: a full disk or a
    // failing one leaves every file as it was.
    for (Replacement &f : files) {
        f.written = std::make_unique<NewFile>(f.file);
        if (!f.written->write(f.bytes))
            return refused(f, diskRefusal(f.written->error(), QFileInfo(f.file).absolutePath()));
    }
    // Then each replaces its file, and is read back; after a failure every file is put
    // back (but one that another program wrote meanwhile, whose text is that program's),
    // and one that cannot be is told (`notBackAt`: why `at` was not, told already).
    const auto failed = [&](const Replacement &at, const Refusal &r, bool meanwhile = false,
                            const QString &notBackAt = {}) {
        QStringList notBack;
        if (!notBackAt.isEmpty())
            notBack << notBackAt;
        for (auto f = files.rbegin(); f != files.rend(); ++f)
            if (const QString why = meanwhile && &*f == &at ? QString() : f->putBack(); !why.isEmpty())
                notBack << why;
        return refused(at, r, notBack.join(QLatin1Char(' ')), meanwhile);
    };
    for (Replacement &f : files) {
        const QString folder = QFileInfo(f.file).absolutePath();
        const QByteArray path = QFile::encodeName(f.file);
        const QByteArray written = QFile::encodeName(f.written->path());
        if (QFileInfo::exists(f.file)) {
            const QString aside = f.written->path() + QStringLiteral(".before");
            if (::link(path.constData(), QFile::encodeName(aside).constData()) == 0)
                f.keptAside = aside;
            else if (const std::optional<Refusal> r = keepCopy(f, errno))
                return failed(f, *r);
        }
        // A file that another program (an editor, which takes no lock of the folder) saved
        // since the command read it is kept. The new text and the file swap names in one
        // step, and what came out, which is what stood there at that moment, is looked at;
        // where the file did not exist, one made meanwhile is not replaced.
        bool swapped = false;
        if (f.read) {
            const unsigned int how = *f.read ? RENAME_EXCHANGE : RENAME_NOREPLACE;
            if (::renameat2(AT_FDCWD, written.constData(), AT_FDCWD, path.constData(), how) == 0) {
                swapped = true;
            } else if (errno == EEXIST) {
                return failed(f, writtenMeanwhile(), true);
            } else if (!cannotSwap(errno) && errno != ENOENT) {
                return failed(f, diskRefusal(errno, folder)); // a file gone since it was read is told below
            }
        }
        if (swapped && *f.read) {
            QString why;
            const std::optional<TextRead> out = standing(f.written->path(), &why);
            if (out != f.read) {
                const Refusal r = out ? writtenMeanwhile()
                                      : Refusal{QStringLiteral("what it held cannot be read to be compared with what "
                                                               "this command read (%1)").arg(why),
                                                QStringLiteral("Mend that, then run the command again.")};
                // Swapped back: this command's text goes back to its own name.
                if (::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, written.constData(), RENAME_EXCHANGE) == 0)
                    return failed(f, r, true);
                // What the file held is put back by a rename, or left beside it for the
                // owner to put back.
                f.written->keep();
                if (!f.keptAside.isEmpty())
                    ::unlink(QFile::encodeName(f.keptAside).constData());
                f.keptAside = f.written->path();
                f.replaced = true;
                return failed(f, r, true, f.putBack());
            }
            // The old text is kept aside under its second name until the end.
            ::unlink(written.constData());
        } else if (!swapped) {
            // Where the disk cannot swap them, the file is read again just before the
            // rename: only a save in the moment between the two is lost.
            if (f.read) {
                QString why;
                const std::optional<TextRead> now = standing(f.file, &why);
                if (!now)
                    return failed(f, {QStringLiteral("what it holds cannot be read again (%1)").arg(why),
                                      QStringLiteral("Mend that, then run the command again.")});
                if (*now != *f.read)
                    return failed(f, writtenMeanwhile(), true);
            }
            if (::rename(written.constData(), path.constData()) != 0)
                return failed(f, diskRefusal(errno, folder));
        }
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
        const std::optional<QByteArray> back = wholeFile(f.file, &why);
        if (!back)
            return failed(f, {QStringLiteral("it cannot be read back (%1)").arg(why),
                              QStringLiteral("Mend that, then run the command again.")});
        // Only another program writing it in the meantime leaves other bytes there.
        if (*back != f.bytes)
            return failed(f, writtenMeanwhile(), true);
    }
    return std::nullopt;
}

} // namespace shell
