#pragma once

#include <QString>

#include "db/Connection.h"

// The SQLite database file that the settings name, judged before it is opened: what
// keeps the user from it, and how to mend it, in the words of the messages at sign-in.
namespace shell {

// How to mend the database file of `target` where it is not the shop's database
// (missing, unreadable, not a database, without the program's tables): the setting that
// names it, or the file put back where the setting points. A file named by a relative
// name lies in `installFolder`, the folder of the setting InstallFolder, which then
// points it too.
QString databaseFileMend(const db::ConnectionTarget &target, const QString &installFolder);

// Why a database file that is there cannot serve the program, with the mend: the user may
// not read it, or may not write it or its folder, where SQLite keeps its journal and
// write-ahead log (every report writes its work into the database); or a folder on its
// way that the user may not enter. Empty when it can be read and written, or is not
// there: the open says what then. `unreadable` is set for a file that cannot be opened
// at all.
QString databaseFileFault(const QString &file, bool *unreadable);

} // namespace shell
