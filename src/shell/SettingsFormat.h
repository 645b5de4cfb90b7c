#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The settings file's text: what each of its lines means, read, and the text with some
// values set. The one reader of the file, for the program, vemo-settings and the read-back
// of every write alike; the shell's own, used by Settings.cpp and SettingsWrite.cpp alone.
//
// The file is an INI text in UTF-8 as QSettings writes it, and as the owner edits it: a
// line (ended by LF, CR LF or CR alone) is a setting KEY=VALUE, a comment (begun by ";" or
// "#"), a section header ("[Name]", matched without regard to case, a comment after it
// allowed) or blank; any other is a line not read. The program's settings are those
// before any section and under [General]. A UTF-8 byte order mark before the first line
// is no part of it.
namespace Settings::detail {

// One line of the settings file, its line end taken off.
struct Line
{
    enum Kind { Blank, Comment, Section, Setting, NotRead } kind = Blank;
    QByteArray key;     // a setting's key; for a line not read, its first word
    QByteArray head;    // a setting's text up to its value: the key, the "=" and the blanks after
    QByteArray value;   // a setting's value as the file holds it, blanks around it taken off
    bool general = false; // a section header: it opens [General]
};
Line lineOf(const QByteArray &text);

// Why the file `bytes` is no UTF-8 text at all (saved as UTF-16, as a Windows editor's
// "Unicode"), in a few words; empty where it is read line by line.
QString notUtf8(const QByteArray &bytes);

// What the settings file means to the program: the value of each key of [General] (the
// last line of a key there holds) and the number of that line, from 1, and the lines that
// could not be read (not of the form KEY=VALUE in UTF-8 text), by their number, the word
// they begin with and whether they lie in [General], where that word names a setting of
// the program's. A file that is no UTF-8 text at all is not read: `encoding` says why.
struct Reading
{
    QString encoding;
    QHash<QString, QString> values;
    QHash<QString, qsizetype> lines;
    struct Unread
    {
        qsizetype line;
        QString key;
        bool general;
    };
    QList<Unread> unread;
};
Reading readSettings(const QByteArray &bytes);

// The text of the settings file `bytes` with `values` set: each on the line of its key
// in [General], or on a line added there, written so that it reads as it stands. Every
// other line stays as the owner typed it, comments and settings the program does not
// know included, and the last one ends with its newline.
QByteArray withValues(const QByteArray &bytes, const QList<std::pair<QString, QString>> &values);

} // namespace Settings::detail
