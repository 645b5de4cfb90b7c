#pragma once

#include <QString>

namespace shell {

class frmownerpassword;

// The start of the program, once the application exists: the settings are read from
// `settingsFile`, and the owner is told before the sign-in when that file cannot be read
// whole (the defaults then stand in for what it lacks) or the settings hold no owner's
// user name or no full-access password beside it, with the command that mends it. Then the sign-in window shows; it deletes
// itself when closed.
frmownerpassword *startProgram(const QString &settingsFile);

} // namespace shell
