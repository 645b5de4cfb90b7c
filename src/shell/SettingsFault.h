#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "shell/SettingsFormat.h"

// What a reading of the settings file could not take, in the owner's words: the lines
// told, what stands in for what was lost, which lines keep the database shut, and the
// mend. The shell's own, used by Settings.cpp alone (the public getters are Settings.h's).
namespace Settings::detail {

// The settings of the program's that it holds, in the order vemo-settings' help lists
// them, and the built-in value of each (Settings.cpp).
QStringList programKeys();
QString builtIn(const QString &key);

// What the last reading of the file could not take: why it could not be read whole (the
// lines told, with what each is), what stands in for what it lost, and the mends' facts;
// empty when it was read whole, or when there was none.
struct Fault
{
    QString why;
    QString notTextMend; // the file is no text at all: how to mend it
    bool unreadable = false; // it, or its folder, cannot be opened or read
    bool inHand = false; // the values taken before stay (a file that turned unreadable)
    QStringList keys;    // the settings lost on lines of [General] not read, which a write of them mends
    QStringList unread;  // the lines told for another reason than a setting held on several lines
    QString effect;      // what stands in for what it lost
    QStringList elsewhere;  // settings of the program's that stand only under another header, and those
                            // under a header typed wrong
    QStringList twice;      // the settings held on more than one line of the program's section
    QStringList connection; // the lines that keep the database shut: no database is opened
    bool connectionLine = false; // one of them holds ConnectionString or InstallFolder
};
// What stands in for a file that was not read at all, at the start.
inline const QString kAllBuiltIn = QStringLiteral("The built-in settings stand in for all of it.");

// The fault of the last reading.
Fault &lastFault();
// Why `reading` could not take the file whole.
Fault faultOf(const Reading &reading);
// Says on standard error what the reading of `file` could not take, and what stands in.
void warnNotWhole(const QString &file, const Fault &fault);

} // namespace Settings::detail
