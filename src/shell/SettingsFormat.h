#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The settings file's text: what each of its lines means, read, and the text with some
// values set. The one reader of the file, for the program, vemo-settings and the read-back
// of every write alike; the shell's own, used by Settings.cpp and SettingsWrite.cpp alone.
//
// The file's grammar (the README's Settings section says the same):
// - The file is text in UTF-8; a UTF-8 byte order mark before the first line is no part
//   of it. A line ends with LF, CR LF or CR alone; the last one may have none.
// - A line is blank; a comment, begun by ";" or "#"; a section header, "[NAME]", matched
//   without regard to case, anything after its "]" a comment; or a setting, KEY=VALUE.
//   Any other line is not read.
// - The program's settings are those before any header and under [General]. A line begun
//   by "[" without its "]" is a header typed wrong: it opens no section and ends the one
//   before it, so the settings under it, up to the next header, are no section's.
// - A value is the text after the first "=", blanks around it taken off, read as typed:
//   every character is itself, a backslash too ("SHOP\new", "\\nas\vemo", "C:\temp").
//   Only a value wholly in double quotes reads otherwise: as the text between them, and
//   where every backslash there begins "\\", "\"" or "\x" with hex digits (the form that
//   vemo-settings writes, as QSettings did), those stand for a backslash, a double quote
//   and the character of that code, and a leading "@@" for one "@". A double quote alone
//   between them makes the quotes part of the value.
// - A value that reads with a control character (a tab, a line break) is not read: no
//   setting of the program's holds one.
namespace Settings::detail {

// One line of the settings file, its line end taken off.
struct Line
{
    enum Kind { Blank, Comment, Section, Setting, NotRead } kind = Blank;
    QByteArray key;     // a setting's key; for a line not read, its first word
    QByteArray head;    // a setting's text up to its value: the key, the "=" and the blanks after
    QByteArray value;   // a setting's value as the file holds it, blanks around it taken off
    bool general = false;  // a section header: it opens [General]
    bool unended = false;  // a line not read that begins with "[" and lacks its "]": a header typed wrong
};
Line lineOf(const QByteArray &text);

// Why the file `bytes` is not read line by line at all (saved as UTF-16, or begun by NUL
// bytes), in a few words, and the mend; both empty where it is read.
struct NotText
{
    QString why, mend;
};
NotText notText(const QByteArray &bytes);

// The character `value` holds that no setting holds (a tab, a line break, another control
// character), in a few words; empty where it holds none.
QString controlIn(const QString &value);

// What the settings file means to the program: the value of each key of [General] (the
// last line of a key there holds) and the number of that line, from 1; the lines that
// could not be read, by their number, why, the word they begin with and whether they lie
// in [General]; and the settings that stand under another header (one typed wrong, or a
// well-formed one that is not [General]), with that header. A file that is no text at all
// is not read: `notText` says why.
struct Reading
{
    NotText notText;
    QHash<QString, QString> values;
    QHash<QString, qsizetype> lines;
    struct Unread
    {
        enum Why { NotKeyValue, Unended, Control, NotAHash };
        qsizetype line;
        QString key;
        bool general;
        Why why;
        QString control; // what a Control line holds
    };
    QList<Unread> unread;
    struct Elsewhere
    {
        qsizetype line;
        QString key;
        QString header; // as typed
    };
    QList<Elsewhere> elsewhere;
};
Reading readSettings(const QByteArray &bytes);

// The text of the settings file `bytes` with `values` set: each on the line of its key
// in [General], or on a line added there, written so that it reads as it stands. Every
// other line stays as the owner typed it, comments and settings the program does not
// know included, and the last one ends with its newline.
QByteArray withValues(const QByteArray &bytes, const QList<std::pair<QString, QString>> &values);

} // namespace Settings::detail
