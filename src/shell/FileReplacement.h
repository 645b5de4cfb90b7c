#pragma once

#include <cerrno>
#include <chrono>
#include <list>
#include <optional>

#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The durable replacement of small files that a program keeps for itself: each new text
// is written to the disk beside its file, then replaces it by a rename, and is read back;
// after a failure every file is put back as it was. Also the file that a path reaches
// through its links, the folders held by one replacement at a time, and the reasons a
// disk gives for refusing a write, with their mends.
namespace shell {

// Why a file cannot be written, and the command that mends it.
struct Refusal
{
    QString why;
    QString mend;
};

// The whole file, or nothing when it cannot be opened or read to its end (`error` then
// says why). Only a regular file is read: a FIFO, a device or a socket in its place is
// refused at once, never waited on.
std::optional<QByteArray> wholeFile(const QString &path, QString *error = nullptr);

// What stands at `path` (its links followed) where that is no regular file, as a message
// names it: "a FIFO (named pipe)", "a character device", "a block device", "a socket",
// "a folder"; empty for a regular file, or where nothing stands there.
QString notRegular(const QString &path);

// The reason a disk gives for refusing writes in `folder`, where the call that failed
// left none: mounted read-only, or full; 0 otherwise.
int diskReason(const QString &folder);

// Why the system refused a write in `folder` (`error`: the errno of the call that
// failed), and the mend that fits it: a disk that is full or mounted read-only is named
// by the folder it is mounted on, never mended with chmod.
Refusal diskRefusal(int error, const QString &folder);

// The file that the system reaches by `path`, each link on the way resolved as the
// system resolves it (a link's ".." taken from the folder the link leads into), so that
// writing there changes what reading `path` reads; `path` itself where it is no link.
// None where it cannot be followed: `error` is ELOOP where it leads through more than
// kMostLinks links (a loop of links), or why a folder on the way cannot be resolved.
constexpr int kMostLinks = 40;
std::optional<QString> fileReached(const QString &path, int *error);

// A file made afresh beside the file `file`, under a name that only this class makes
// (".NAME.vemo-write-" and six letters or digits, then `end`), so that what a killed
// write left is told from every other file of the folder. Written with the system's calls
// themselves, so that each failure keeps its errno (the cause that names the mend) and
// none is lost in a buffer flushed later: every write(), the fsync() and the close() are
// checked. Removed at the end unless kept.
class NewFile
{
public:
    explicit NewFile(const QString &file, const QString &end = {});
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

// Folders held by one replacement at a time (an flock of each folder itself, so that no
// lock file is left behind), from before the old texts are read until the new ones are
// read back: a second replacement waits for the first and then builds on what it wrote.
// Taken in the order given, each within what is left of `bound`.
class HeldFolders
{
public:
    HeldFolders(const QStringList &folders, std::chrono::milliseconds bound);
    ~HeldFolders();
    HeldFolders(const HeldFolders &) = delete;
    HeldFolders &operator=(const HeldFolders &) = delete;

    // The folder that another replacement held for all of `bound`; empty once every
    // folder is held.
    QString busy() const { return m_busy; }
    // The folders that cannot be opened or locked (locks refused on some network
    // shares), each with the system's reason: they are written unheld, which the writer
    // is to be told.
    struct Unlocked
    {
        QString folder;
        int error;
    };
    QList<Unlocked> unlocked() const { return m_unlocked; }
    // Removes what killed replacements left beside the files `files` (their new texts and
    // the old ones kept aside), in the folders held alone: no replacement under way can
    // own them.
    void removeLeftovers(const QStringList &files) const;

private:
    // A folder as the system knows it, whatever path names it.
    struct FolderId
    {
        dev_t device;
        ino_t inode;
        bool operator==(const FolderId &) const = default;
    };
    struct Held
    {
        QString folder;
        int fd; // open, and locked
        FolderId id;
    };
    static std::optional<FolderId> idOf(int fd);
    bool heldAs(const FolderId &id) const;
    std::list<Held> m_held;
    QList<Unlocked> m_unlocked;
    QString m_busy;
};

// What a command read of a file before it built the file's new text: the text, or none
// where there was no file.
using TextRead = std::optional<QByteArray>;

// One file a command writes: its name in messages, its path, the bytes it is to hold and
// what the command read of it, so that what another program (an editor) saves there
// meanwhile is kept and never replaced. Nothing read where the command builds the file
// from nothing of it (the database password file): that file is replaced whatever it
// holds.
struct FileText
{
    QString name, file;
    QByteArray bytes;
    std::optional<TextRead> read;
};

// Why a replacement failed: the file, the reason with its mend, what could not be put
// back (empty where every file was), and whether another program wrote the file
// meanwhile (what it wrote is kept, and nothing of the replacement stands).
struct ReplacementFailure
{
    QString name, file;
    Refusal refusal;
    QString notPutBack;
    bool writtenMeanwhile = false;
};

// Replaces every file of `files` with its bytes, together: every one is written to the
// disk before any replaces its file, and each is read back byte for byte. A file that no
// longer holds what the command read is not replaced: its new text and the file swap
// names in one step where the disk can, and swap back where what came out is not the
// text read; elsewhere the file is read again just before the rename. The files replaced
// are kept aside until the end (a second name of each, or a copy where the disk refuses
// hard links), so that after any failure every file is put back by a rename, which takes
// no room on a full disk. Run while their folders are held.
std::optional<ReplacementFailure> replaceFiles(const QList<FileText> &files);

} // namespace shell
