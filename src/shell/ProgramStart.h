#pragma once

#include <QString>

namespace shell {

class frmownerpassword;

// The start of the program, once the application exists: the settings are read from
// `settingsFile`, and the owner is told before the sign-in (tellSettings). Then the sign-in
// window shows; it deletes itself when closed.
frmownerpassword *startProgram(const QString &settingsFile);

// What the owner is told of the last reading of the settings file `settingsFile`: why it
// could not be read whole, what stands in for what it lost (and that no database is
// opened where its ConnectionString was not read), or that the settings hold no owner's
// user name or no full-access password beside it, with the command or the edit that
// mends it. Empty where there is nothing to tell.
QString settingsPrompt(const QString &settingsFile);
// Tells it in a box; `onlyNew`: not where the same was told last (a reading of the file
// while the program runs tells each change once).
void tellSettings(const QString &settingsFile, bool onlyNew);
// What there is to tell of the settings now counts as told (a window that refreshes them
// opens on what the start told).
void settingsToldAlready(const QString &settingsFile);

} // namespace shell
