#include "shell/FileReplacement.h"

#include <cstring>
#include <list>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "shell/SettingsFile.h"

namespace Settings::detail {

namespace {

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

Refusal diskRefusal(int error, const QString &folder, const QString &otherwise)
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

NewFile::NewFile(const QString &folder, const QString &name)
{
    QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"));
    m_fd = ::mkstemp(pattern.data());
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
replaceFiles(const QList<FileText> &texts, const std::function<std::optional<Refusal>(const FileText &)> &readBack)
{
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
        const std::optional<QByteArray> back = contentOf(f.file);
        if (!back)
            return failed(f, {QStringLiteral("it cannot be read back"), QStringLiteral("Run the command again.")});
        if (*back != f.bytes)
            return failed(f, {QStringLiteral("read back, it does not hold what was written"),
                              QStringLiteral("Run the command again.")});
        if (const std::optional<Refusal> r = readBack ? readBack({f.name, f.file, f.bytes}) : std::nullopt)
            return failed(f, *r);
    }
    return std::nullopt;
}

} // namespace Settings::detail
