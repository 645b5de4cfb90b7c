#pragma once

#include <cerrno>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The durable replacement of the settings files: each new text is written to the disk
// beside its file, then replaces it by a rename, and is read back; after a failure every
// file is put back as it was. Also the file at the end of a file's links, and the reasons
// a disk gives for refusing a write, with their mends. The shell's own, used by the
// settings' writing alone.
namespace Settings::detail {

// Why a file cannot be written, and the command that mends it.
struct Refusal
{
    QString why;
    QString mend;
};

// The reason a disk gives for refusing writes in `folder`, where the call that failed
// left none: mounted read-only, or full; 0 otherwise.
int diskReason(const QString &folder);

// Why the system refused a write in `folder` (`error`: the errno of the call that
// failed), and the mend that fits it: a disk that is full or mounted read-only is named
// by the folder it is mounted on, never mended with chmod.
Refusal diskRefusal(int error, const QString &folder);

// The file at the end of the links that `path` is (each relative one taken from the
// folder of its link), or `path` itself; none where it leads through more than
// kMostLinks links (a loop of links).
constexpr int kMostLinks = 40;
std::optional<QString> endOfLinks(const QString &path);

// A file made afresh in `folder` under a name of its own (`name`, six letters or digits,
// then `end`), written with the system's
// calls themselves, so that each failure keeps its errno (the cause that names the mend)
// and none is lost in a buffer flushed later: every write(), the fsync() and the
// close() are checked. Removed at the end unless kept.
class NewFile
{
public:
    NewFile(const QString &folder, const QString &name, const QString &end = {});
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // Writes `bytes` whole, to the disk, the owner's alone; false with error() set when
    // it cannot.
    bool write(const QByteArray &bytes);
    QString path() const { return m_path; }
    int error() const { return m_error; }
    // The file is no longer this one's to remove (it was renamed into its place).
    void keep() { m_kept = true; }

private:
    bool failed(int error = errno);
    int m_fd = -1;
    int m_error = 0;
    QString m_path;
    bool m_kept = false;
};

// One file a command writes: its name in messages ("settings file"), its path and the
// bytes it is to hold.
struct FileText
{
    QString name, file;
    QByteArray bytes;
};

// Why a replacement failed: the file, the reason with its mend, and what could not be
// put back (empty where every file was).
struct ReplacementFailure
{
    QString name, file;
    Refusal refusal;
    QString notPutBack;
};

// Replaces every file of `files` with its bytes, together: every one is written to the
// disk before any replaces its file, and each is read back byte for byte. The files replaced are kept aside until then (a second name
// of each, or a copy where the disk refuses hard links), so that after any failure every
// file is put back by a rename, which takes no room on a full disk. First, what killed
// replacements left beside the files of `files` and of `tidied` goes, unless a
// replacement in another process is under way in their folders.
std::optional<ReplacementFailure>
replaceFiles(const QList<FileText> &files, const QStringList &tidied = {});

} // namespace Settings::detail
