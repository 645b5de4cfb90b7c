#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The settings file's text: what each of its lines means, read, and the text with some
// values set. The one reader of the file, for the program, vemo-settings and the read-back
// of every write alike; the shell's own, used by Settings.cpp and SettingsWrite.cpp alone.
//
// The file's grammar (the README's Settings section says the same):
// - The file is text in UTF-8; a UTF-8 byte order mark before the first line is no part
//   of it. A line ends with LF, CR LF or CR alone; the last one may have none. A file
//   that holds a NUL byte, or is saved as UTF-16 or UTF-32, is no text and not read.
// - Blanks are ASCII blanks and, in UTF-8 text, the characters no editor shows as a mark
//   (Unicode's space separators and format characters: a no-break space, a zero-width
//   space, a byte order mark, a soft hyphen, a direction mark...). They are taken off
//   around a key, a value and a header's name, before a "[", ";" or "#", and make a
//   blank line.
// - A line is blank; a comment, begun by ";" or "#"; a section header; or a setting,
//   KEY=VALUE. Any other line is not read.
// - A line that holds a "[" before its first "=" (or a "[" and no "=") is a section
//   header, whatever stands before its "[". It is well-formed where it is "[NAME]" in
//   UTF-8 text with only blanks before its "[" (anything after its "]" a comment), and
//   typed wrong otherwise (no "]", bytes that are not UTF-8, other text before its "[").
//   Names are matched without regard to case.
// - The program's settings are those before any header and under a well-formed
//   [General] (one or several); every other header ends that section. The lines under a
//   header typed wrong, up to the next header, are no section's; those under another
//   well-formed header are that section's.
// - A key is matched without regard to case, as a header is. A key before any header or
//   under [General] that is no setting of the program's is not read.
// - A setting of the program's held on more than one line of its section is told with
//   every line; the last one that is read holds.
// - A value is the text after the first "=", blanks around it taken off, read as typed:
//   every character is itself, a backslash too ("SHOP\new", "SHOPNET\tally").
//   Only a value wholly in double quotes reads otherwise: as the text between them, and
//   where every backslash there begins "\\", "\"" or "\x" with hex digits (the form that
//   vemo-settings writes, as QSettings did), those stand for a backslash, a double quote
//   and the character of that code (a UTF-16 pair of escapes for one character too), and
//   a leading "@@" for one "@". A double quote alone between them makes the quotes part
//   of the value. A code that is no character's (a lone half of a pair, one past
//   U+10FFFF) is not read.
// - A value that reads with a control character (a tab, a line break, a line or
//   paragraph separator) is not read: no setting of the program's holds one.
// - A folder is a whole path of this system (begun by "/", or "~/" for the home folder),
//   and a ConnectionString names a database: any other value of theirs is not read
//   (`refusal`, the program's own).
namespace Settings::detail {

// The setting of the program's that the key `typed` names, in any case ("connectionstring"
// is ConnectionString); empty where it names none. The program's own (Settings.cpp).
QString programKey(QByteArrayView typed);

// One line of the settings file, its line end taken off.
struct Line
{
    enum Kind { Blank, Comment, Section, Setting, NotRead } kind = Blank;
    // How a section header is typed wrong: without its "]", with bytes that are not UTF-8
    // text, or with other text than blanks before its "[".
    enum Wrong { WellFormed, Unended, NotText, Stray } wrong = WellFormed;
    QByteArray key;     // a setting's key; for a line not read, the text before its "=" or its first word
    bool keyed = false; // a key and a "=" after it (a setting, or a line not read for its bytes)
    QByteArray head;    // a setting's text up to its value: the key, the "=" and the blanks after
    QByteArray value;   // a setting's value as the file holds it, blanks around it taken off
    QByteArray header;  // a section header as typed, blanks around it taken off
    bool general = false;  // a section header: it opens [General]
};
Line lineOf(const QByteArray &text);

// Why the file `bytes` is not read line by line at all (saved as UTF-16 or UTF-32, or
// holding a NUL byte), in a few words, and the mend; both empty where it is read.
struct NotText
{
    QString why, mend;
};
NotText notText(const QByteArray &bytes);

// The character `value` holds that no setting holds (a tab, a line break, another control
// character), in a few words; empty where it holds none.
QString controlIn(const QString &value);

// What the settings file means to the program: the value of each setting of the
// program's in [General] (the last line of a key there that is read holds), by the key's own name, and
// the number of that line, from 1; the lines that could not be read, by their number, why,
// the word they begin with and the section they lie in; and the settings that stand
// under another header (one typed wrong, or a well-formed one that is not [General]),
// with that header; and the settings held on more than one line there. A file that is no
// text at all is not read: `notText` says why.
struct Reading
{
    NotText notText;
    QHash<QString, QString> values;
    QHash<QString, qsizetype> lines;
    struct Unread
    {
        // The header kinds as Line::Wrong has them; the rest: a line that is no setting, a
        // value with a control character or with an escape of no character, a hash not in
        // the form the program writes, a key that is no setting of the program's, a
        // ConnectionString that names no database, a folder that is no whole path.
        enum Why { NotKeyValue, Unended, HeaderNotText, HeaderStray, Control, NoCharacter, NotAHash, NotOurs,
                   NoDatabase, NotWhole };
        // The program's section (before any header, or [General]), another program's
        // (under another well-formed header), or none (under a header typed wrong, or
        // the header itself).
        enum Place { Program, Other, NoSection };
        qsizetype line;
        QString key;
        Place place;
        Why why;
        QString detail; // what a Control or NoCharacter line holds
    };
    QList<Unread> unread;
    struct Elsewhere
    {
        qsizetype line;
        QString key;    // the program's own name of it, or as typed where it is none of the program's
        QString header; // as typed
        bool wrongHeader; // under a header typed wrong: no section's
    };
    QList<Elsewhere> elsewhere;
    // The settings of the program's held on more than one line of its section (read or
    // not), with every line, in the order of the file.
    struct Twice
    {
        QString key;
        QList<qsizetype> lines;
    };
    QList<Twice> twice;
};
Reading readSettings(const QByteArray &bytes);

// Why the program does not take `value` for its setting `key` though the line reads (a
// hash not in the form it writes, a folder that is no whole path, a ConnectionString
// that names no database); none where it takes it. The program's own (Settings.cpp).
std::optional<Reading::Unread::Why> refusal(const QString &key, const QString &value);

// The text of the settings file `bytes` with `values` set: each on the last line of its
// key in [General], or on a line added there (ended as the line before it), written so
// that it reads as it stands. Every other line stays as the owner typed it, with its own
// line end, comments and settings the program does not know included, and the last one
// ends with a line end. A file that is no text is returned as it is.
QByteArray withValues(const QByteArray &bytes, const QList<std::pair<QString, QString>> &values);

} // namespace Settings::detail
