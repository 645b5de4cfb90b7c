#pragma once

#include <QString>

namespace shell {

class frmownerpassword;

// The start of the program, once the application exists: the settings are read from
// `settingsFile`, and the owner is told before the sign-in when that file cannot be read
// whole (the defaults then stand in for what it lacks) or the settings hold no owner's
// user name, with the command that mends it. Then the sign-in window shows; it deletes
// itself when closed.
frmownerpassword *startProgram(const QString &settingsFile);

// A line to add under a command of vemo-settings that a message gives: the folder the
// tool lies in when it lies beside the program (a build folder, an installation); empty
// when it is found by its name alone.
QString settingsToolWhere();

} // namespace shell
