#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

// The program's settings: an INI file in the user's configuration folder
// (~/.config/Vemo/backoffice.ini), every value with its default built in. The database
// password lives in a file of its own beside it that only the owner may read.
class QObject;

namespace Settings {

// The setting the program keeps for itself: the folder last saved into.
inline constexpr QLatin1String kLastSaveFolder("LastSaveFolder");

// ~/.config/Vemo, where both files lie.
QString configFolder();
QString filePath();
QString dbPasswordFilePath();
QString defaultInstallFolder();

// Fills the settings texts of Module2 from the file (defaults where a key is missing).
// Every line is read, the last one with or without its newline, and a value reads as it
// stands: commas, semicolons and backslashes included.
void load();
void loadFrom(const QString &iniFile);
// Why the file of the last reading (load(), loadFrom() or a refresh that read it anew)
// could not be read whole, in a few words, each line told by its number: it or its folder
// cannot be opened or read; it is no text at all; lines that are not settings of the form
// KEY=VALUE in UTF-8 text, headers typed wrong (without their "]", not UTF-8 text, other
// text before their "["), values with a control character or an escape of no character,
// password hashes not in the form vemo-settings writes, keys of [General] that are no
// settings of the program's, a ConnectionString that names no database, folders that are
// no whole paths, the lines under a header typed wrong, settings of the program's that
// stand only under another header than [General], and settings held on more than one
// line of [General]. Empty when it was read whole or does not exist.
QString loadFault();
// What stands in for what that reading lost ("The built-in settings stand in for
// InstallFolder.", "Line 3 stands in for ShopTitle.", the values in hand); empty where it
// lost no setting but the connection's.
QString loadFaultEffect();
// How to mend a file that is no text at all (saved as UTF-16 or UTF-32, holding a NUL byte); empty
// where it is text.
QString loadFaultNotText();
// True where that reading could not read the file at all: it, or its folder, cannot be
// opened or read.
bool loadFaultUnreadable();
// True where that reading kept the values in hand (a file that turned unreadable while
// the program runs).
bool loadFaultInHand();
// The settings of the program's that stand only under another header than [General], and
// the keys under a header typed wrong.
QStringList loadFaultElsewhere();
// The lines of the settings file that keep the database shut ("line 6 (ConnectionString)",
// "line 3 (ConnectionStrng) and line 7"): no database is opened, neither the built-in one
// nor another in its place, until they are mended (SettingsFault.cpp says when). Empty
// where none does.
QString connectionFault();
// How many lines connectionFault() names.
qsizetype connectionFaultLines();
// How to mend what the last reading could not take, followed as written: the edit, or the
// command that sets a setting anew on its very line; then `signInMend` (what the sign-in
// still lacks), unless the owner command is given already. Empty where the file was read
// whole or could not be read at all (its folder's or its permissions' mend is the
// caller's).
QString loadFaultMend(const QString &signInMend = {});
// The command that sets the owner and the two passwords.
QString ownerCommand();
// Why `value` cannot be set for `key`, since a reading of the file would not take it: a
// folder that is no whole path of this system, a ConnectionString that names no database;
// `mend` says what to give instead. Empty where it can.
QString valueProblem(const QString &key, const QString &value, QString *mend = nullptr);
// The settings file of the last load() or loadFrom().
QString loadedPath();
// Reads the file again when it has changed since it was last taken (vemo-settings ran
// while the program runs); true when new values were taken. A file that cannot be read,
// or is no text at all, keeps the values in hand (its fault is the last reading's); any
// other is read as at the start. The connection is opened once at sign-in: a new
// ConnectionString, DbUser or database password is read here but used only by the next
// start.
bool refresh();

// The one road by which the running program refreshes: at each mouse press or key press
// of the application, before any window acts on it, so that a value set while the
// program runs holds from its next use (a click, a key, a print, an export, a reprint).
// The file is read once per press however many objects the press passes through (the
// window, the widget, its parents). `changed` runs after a refresh that took new
// values; `read` after the press that read the file anew, taken or not (to tell what it
// could not take), once the press is delivered. The filter lives as long as `owner`, or
// until it is deleted.
QObject *refreshAtEachPress(QObject *owner, std::function<void()> changed, std::function<void()> read = {});

// The keys that vemo-settings --set may write, in the order its help lists them (the
// sign-in password hashes and the database password have options of their own).
QStringList settableKeys();
// The keys of those that the program reads, as files of earlier versions hold them, but
// does nothing with.
QStringList keysNotUsed();
// True for the owner's user name and the two password hashes: what the owner and
// passwords command sets.
bool signInKey(const QString &key);
// The value of one of those keys as the program took it at its last reading of the
// settings (a default where the file has none, a folder's "~/" as the home folder); null
// for any other key.
const QString *valueRead(const QString &key);

// The settings of one vemo-settings command: written together, or none of them.
struct Changes
{
    QList<std::pair<QString, QString>> values; // key and value, into the settings file
    std::optional<QString> dbPassword;         // into its private file
};

// Writes `changes`. The folder is made, and it and the files are checked first: a
// folder or file of another user, or one that cannot be read and written, is refused
// before anything is written. Every file is written to the disk (each write, its fsync
// and close checked) before any replaces its file by a rename, and each is read back;
// after a failure the files are put back as they were, and one that cannot be is told.
// On failure `error` names the file, the system's reason (a disk that is full or mounted
// read-only by the folder it is mounted on) and the command that mends it. A file that is
// no regular file (a FIFO, a device, a socket) is refused before anything waits on it.
// The folder and the files, which hold the sign-in password hashes, are made their
// owner's alone. Another write under way is waited for 10 seconds at most. After a
// write that was done, `warnings` has what the writer is to be told: a folder that could
// not be locked, so that the write was not kept apart from others at the same time.
bool write(const Changes &changes, QString *error, QStringList *warnings = nullptr);
// Writes one setting the program keeps for itself (the folder last saved into). A
// failure is warned of on the terminal and returned, in the words of write()'s `error`,
// for the window to tell; empty when it was written. Another write under way is waited
// for a moment at most, since the window stands still meanwhile.
QString setValue(const QString &key, const QString &value);
// Fills the settings texts of Module2 as load() would once `changes` were written,
// without writing them (a command that uses its own new connection settings).
void loadAsWritten(const Changes &changes);
// A value the program keeps for itself in the settings file (the folder last saved
// into), as the file holds it now; empty where it holds none or cannot be read.
QString savedValue(const QString &key);
// The user the program runs as, as a mend's chown names them (sudo leaves $USER behind).
QString userName();
// A line to add under a command of vemo-settings that a message gives: the folder the
// tool lies in when it lies beside the program (a build folder, an installation); empty
// when it is found by its name alone.
QString toolWhere();
// Reads the database password back; a file that others can read is refused, as a
// leaked password, and so is one that is no regular file (a FIFO is never waited on);
// `warning` says why.
QString readDbPassword(QString *warning = nullptr);

} // namespace Settings
