#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// The program's settings: an INI file in the user's configuration folder
// (~/.config/Vemo/backoffice.ini), every value with its default built in. The database
// password lives in a file of its own beside it that only the owner may read.
class QObject;

namespace Settings {

QString filePath();
QString dbPasswordFilePath();
QString defaultInstallFolder();

// Fills the settings texts of Module2 from the file (defaults where a key is missing,
// and for a last line cut short). A value reads as it stands, commas included.
void load();
void loadFrom(const QString &iniFile);
// Why the file of the last load() or loadFrom() could not be read whole (it or its
// folder cannot be opened or read, it is empty, lacks the newline of its last line or
// is not an INI file), in a few words; empty when it was read whole or does not exist.
QString loadFault();
// Reads the file again when it has changed since it was last taken (vemo-settings ran
// while the program runs); true when new values were taken. A file that cannot be read,
// is empty, lacks the newline of its last line or is not an INI file is not taken: the
// values in hand stay, and the next refresh tries again. The connection is opened once
// at sign-in: a new ConnectionString, DbUser or database password is read here but used
// only by the next start.
bool refresh();

// The one road by which the running program refreshes: at each mouse press or key press
// of the application, before any window acts on it, so that a value set while the
// program runs holds from its next use (a click, a key, a print, an export, a reprint).
// The file is read once per press however many objects the press passes through (the
// window, the widget, its parents). `changed` runs after a refresh that took new
// values. The filter lives as long as `owner`, or until it is deleted.
QObject *refreshAtEachPress(QObject *owner, std::function<void()> changed);

// The keys that vemo-settings --set may write, in the order its help lists them (the
// sign-in password hashes and the database password have options of their own).
QStringList knownKeys();

// Writes one setting into the file. The file holds the sign-in password hashes: it and
// its folder are made readable by their owner alone.
void setValue(const QString &key, const QString &value);
// Stores the database password in its private file (mode 0600).
bool storeDbPassword(const QString &password, QString *error);
// Reads it back; a file that others can read is refused, as a leaked password.
QString readDbPassword(QString *warning = nullptr);

} // namespace Settings
