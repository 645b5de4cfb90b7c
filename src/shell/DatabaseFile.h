#pragma once

#include <QString>

// The SQLite database file that the settings name, judged before it is opened: what
// keeps the user from it, and how to mend it, in the words of the messages at sign-in.
namespace shell {

// How to mend a database file that is not the shop's database (missing, unreadable, not
// a database, without the program's tables): the setting that names it, or the file put
// back where the setting points.
QString databaseFileMend(const QString &file);

// Why a database file that is there cannot serve the program, with the mend: the user may
// not read it, or may not write it or its folder, where SQLite keeps its journal and
// write-ahead log (every report writes its work into the database); or a folder on its
// way that the user may not enter. Empty when it can be read and written, or is not
// there: the open says what then. `unreadable` is set for a file that cannot be opened
// at all.
QString databaseFileFault(const QString &file, bool *unreadable);

} // namespace shell
