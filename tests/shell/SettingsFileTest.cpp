#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "shell/Module2.h"
#include "shell/Settings.h"
#include "shell/SettingsFormat.h"

namespace {

// The section a line lies in: the program's (before any header, or under a well-formed
// [General]), another program's (under another well-formed header), or none (under a
// header typed wrong).
enum class Section { Program, Other, None };

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

struct Value
{
    QByteArray text;
    std::optional<QString> reads; // none: the value reads as no setting's text
};
// Values with any bytes: plain, with backslashes, in the quoted form, empty, with a
// control character or a line break, with an escape of no character, not UTF-8, folders
// whole and not, connections that name a database and none, a password typed where its
// hash belongs.
const Value kValues[] = {
    {"OUR SHOP", QStringLiteral("OUR SHOP")},
    {"SHOP\\new", QStringLiteral("SHOP\\new")},
    {"\"A\\\\B\"", QStringLiteral("A\\B")},
    {"\" LEAD\"", QStringLiteral(" LEAD")},
    {"\"CART \\x1F6D2\"", QString::fromUtf8("CART \U0001F6D2")},
    {"", QString()},
    {"\"\"", QString()},
    {"[1]", QStringLiteral("[1]")},
    {"1", QStringLiteral("1")},
    {"x", QStringLiteral("x")},
    {"A\tB", std::nullopt},
    {"A\xC2\x85" "B", std::nullopt},
    {"A\xE2\x80\xA8" "B", std::nullopt},
    {"A\xE2\x80\xA9" "B", std::nullopt},
    {"\"A\\x2028 B\"", std::nullopt},
    {"\"A\\x2028B\"", QString::fromUtf8("A\U0002028B")},
    {"\"A\\x85\"", std::nullopt},
    {"\"A\\xd800\"", std::nullopt},
    {"\"A\\x9\"", std::nullopt},
    {"CH\xC2TEAU", std::nullopt},
    {"\xE0\xB4\xB5\xE0\xB5\x87", QString::fromUtf8("\u0D35\u0D47")},
    {"/srv/vemo", QStringLiteral("/srv/vemo")},
    {"~/Vemo", QStringLiteral("~/Vemo")},
    {"C:\\temp", QStringLiteral("C:\\temp")},
    {"reports", QStringLiteral("reports")},
    {"SQLite:/srv/shop.db", QStringLiteral("SQLite:/srv/shop.db")},
    {"SQLite:/srv/old.db", QStringLiteral("SQLite:/srv/old.db")},
    {"SQLite:shop.db", QStringLiteral("SQLite:shop.db")},
    {"SQLite:", QStringLiteral("SQLite:")},
    {"sqlite:", QStringLiteral("sqlite:")},
    {"Driver={ODBC Driver 18 for SQL Server};Server=SHOP\\SQLEXPRESS",
     QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=SHOP\\SQLEXPRESS")},
    {"VEMO123", QStringLiteral("VEMO123")},
};
// The values drawn most for the settings that refuse some: most of them taken, so that a
// database opens in many files.
const char *const kConnections[] = {"SQLite:/srv/shop.db", "SQLite:/srv/shop.db", "SQLite:shop.db",
                                    "Driver={ODBC Driver 18 for SQL Server};Server=SHOP\\SQLEXPRESS", "SQLite:",
                                    "\"\""};
const char *const kFolders[] = {"/srv/vemo", "~/Vemo", "/srv/vemo", "C:\\temp", "reports"};
const char *const kHashes[] = {"", "\"\"", "VEMO123"};

const char *const kProgramKeys[] = {"ShopTitle",     "ReportTitle",      "ShopAddress",
                                    "ShopPhone",     "ShopAddress2",     "ShopPhone2",
                                    "ShopPlaceOfSupply", "InstallFolder", "AppFolder",
                                    "ConnectionString", "DbServer",      "DbName",
                                    "DbUser",        "OwnerUserName",    "FullAccessPasswordHash",
                                    "RestrictedPasswordHash", "LastSaveFolder"};
// The keys that the database hangs on, and one held in the program's words, drawn most so
// that a file holds one of them twice.
const char *const kKeysHeldTwice[] = {"ConnectionString", "InstallFolder", "ShopTitle", "OwnerUserName"};
// Keys that are no setting of the program's: misspelt, or another program's.
const char *const kOtherKeys[] = {"ConnectionStrng", "ShopTitel", "BackupDrive", "Connection String"};

// The characters that no editor shows as a mark, a range of each kind: Unicode's space
// separators and format characters, from two bytes of UTF-8 to four.
const std::pair<char32_t, char32_t> kUnseen[] = {
    {0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A}, {0x202F, 0x202F}, {0x205F, 0x205F},
    {0x3000, 0x3000}, {0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x180E, 0x180E}, {0x200B, 0x200F},
    {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// What the program holds of each setting, by its key (LastSaveFolder it keeps in the
// file alone).
QString *held(const QString &key)
{
    using namespace Module2;
    static const QHash<QString, QString *> values{
        {"ShopTitle", &ShopTitle},         {"ReportTitle", &ReportTitle},     {"ShopAddress", &ShopAddress},
        {"ShopPhone", &ShopPhone},         {"ShopAddress2", &ShopAddress2},   {"ShopPhone2", &ShopPhone2},
        {"ShopPlaceOfSupply", &ShopPlaceOfSupply}, {"InstallFolder", &InstallFolder}, {"AppFolder", &AppFolder},
        {"ConnectionString", &ConnectionString}, {"DbServer", &DbServer}, {"DbName", &DbName},
        {"DbUser", &DbUser},               {"OwnerUserName", &OwnerUserName},
        {"FullAccessPasswordHash", &FullAccessPasswordHash}, {"RestrictedPasswordHash", &RestrictedPasswordHash}};
    return values.value(key);
}

// A line of a file and the end it has (LF, CR LF, CR, or none for a last line without it).
struct Split
{
    QByteArray text, end;
};
// The lines of `text` (after its byte order mark), each with its end.
QList<Split> split(const QByteArray &text)
{
    QList<Split> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        const qsizetype endSize = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lines.append({text.mid(from, i - from), text.mid(i, endSize)});
        i += endSize - 1;
        from = i + 1;
    }
    if (from < text.size())
        lines.append({text.mid(from), QByteArray()});
    return lines;
}

// The settings file as its owner sees it in an editor, by the README's grammar, written
// here apart from the program's reader so that a fault in the reader's line kinds shows.

// The characters of `bytes` where they are UTF-8 text; none where they are not (a byte
// out of a sequence, one too long, a surrogate, a code past U+10FFFF).
std::optional<std::u32string> utf8(const QByteArray &bytes)
{
    std::u32string chars;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<uchar>(bytes[i]);
        const int more = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                                                                          : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
        if (more < 0 || i + more >= bytes.size())
            return std::nullopt;
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<uchar>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        chars += c;
        i += more + 1;
    }
    return chars;
}

QByteArray utf8Of(const std::u32string &chars)
{
    return QString::fromUcs4(chars.data(), qsizetype(chars.size())).toUtf8();
}

// Blanks: the ASCII ones, and in a line of UTF-8 text every space separator and format
// character (the line and paragraph separators are neither).
bool blank(char32_t c, bool text)
{
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f')
        return true;
    if (!text)
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Separator_Space || category == QChar::Other_Format;
}

std::u32string trimmed(std::u32string chars, bool text)
{
    while (!chars.empty() && blank(chars.back(), text))
        chars.pop_back();
    std::size_t first = 0;
    while (first < chars.size() && blank(chars[first], text))
        ++first;
    return chars.substr(first);
}

// True where `chars` spell `word` in any case.
bool spells(const std::u32string &chars, QLatin1String word)
{
    if (chars.size() != std::size_t(word.size()))
        return false;
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (chars[i] >= 0x80 || std::tolower(int(chars[i])) != std::tolower(word[qsizetype(i)].toLatin1()))
            return false;
    return true;
}

// The program's name of the key `typed`; empty where it is none of its.
QString programKey(const std::u32string &typed)
{
    for (const char *key : kProgramKeys)
        if (spells(typed, QLatin1String(key)))
            return QLatin1String(key);
    return {};
}

// True where the program does not take `value` for `key` though it reads: a folder that is
// no whole path, a ConnectionString that names no database, a password hash not in the
// program's form (no value drawn here is one).
bool refused(const QString &key, const QString &value)
{
    if (key == QLatin1String("InstallFolder") || key == QLatin1String("AppFolder"))
        return !value.startsWith('/') && !value.startsWith(QLatin1String("~/"));
    if (key == QLatin1String("ConnectionString")) {
        const std::u32string named = trimmed(value.toStdU32String(), true);
        return named.empty()
            || (named.size() >= 7 && spells(named.substr(0, 7), QLatin1String("SQLite:"))
                && trimmed(named.substr(7), true).empty());
    }
    if (key.endsWith(QLatin1String("PasswordHash")))
        return !value.isEmpty();
    return false;
}

// Why a line is named by the start, as many reasons as it has.
enum Told : unsigned {
    NotRead = 1,          // a line not read, in the program's section or in none
    WrongHeader = 2,      // a header typed wrong
    UnderWrongHeader = 4, // a setting under a header typed wrong
    NotOurs = 8,          // a key of the program's section that is none of the program's
    ValueNotRead = 16,    // a value that reads with a control character or no character
    Refused = 32,         // a value read that the program does not take
    TwoLines = 64,        // one of the lines of a setting held on more than one
    Elsewhere = 128,      // the program's key only under another well-formed header
};

// One line as the grammar reads it.
struct Line
{
    enum Kind { Blank, Comment, Header, Setting, Unread } kind = Blank;
    Section section = Section::Program; // the section it lies in; a header: the one it opens
    bool wellFormed = false;            // a header
    QString name;                       // a well-formed header's name
    QByteArray typedKey;                // the text before the first "=", blanks taken off; or the word
    QString key;                        // the program's name of that key; empty for none
    QString word;                       // a line not read without "=": the program's key it begins with
    QByteArray valueText;               // a setting's value as typed, blanks taken off
    std::optional<QString> value;       // what a setting's value reads as; none where it is not read
    bool taken = false;                 // a setting of the program's section that holds a value
    unsigned told = 0;                  // why the start names it
    unsigned either = 0;                // what the start may name it for, or not
};

Line lineOf(const QByteArray &bytes, Section &section)
{
    Line line;
    const std::optional<std::u32string> text = utf8(bytes);
    std::u32string chars;
    if (text)
        chars = *text;
    else
        for (const char c : bytes)
            chars += char32_t(static_cast<uchar>(c));
    const auto encoded = [&](const std::u32string &part) {
        if (text)
            return utf8Of(part);
        QByteArray raw;
        for (const char32_t c : part)
            raw += char(c);
        return raw;
    };
    std::size_t first = 0;
    while (first < chars.size() && blank(chars[first], bool(text)))
        ++first;
    const std::size_t equals = chars.find(U'='), open = chars.find(U'[');
    if (first == chars.size()) {
        line.kind = Line::Blank;
    } else if (chars[first] == ';' || chars[first] == '#') {
        line.kind = Line::Comment;
    } else if (open < equals) {
        line.kind = Line::Header;
        const std::size_t close = chars.find(U']', open);
        line.wellFormed = text && first == open && close != std::u32string::npos;
        const std::u32string name = line.wellFormed ? trimmed(chars.substr(open + 1, close - open - 1), true)
                                                    : std::u32string();
        line.name = QString::fromStdU32String(name);
        section = !line.wellFormed ? Section::None
                  : spells(name, QLatin1String("General")) ? Section::Program : Section::Other;
    } else if (equals != std::u32string::npos) {
        const std::u32string key = trimmed(chars.substr(0, equals), bool(text));
        line.typedKey = encoded(key);
        line.key = programKey(key);
        line.kind = text && !key.empty() ? Line::Setting : Line::Unread;
        if (line.kind == Line::Setting)
            line.valueText = utf8Of(trimmed(chars.substr(equals + 1), true));
    } else {
        line.kind = Line::Unread;
        const std::u32string word = chars.substr(first, chars.find_first_of(U" \t\v\f", first) - first);
        line.word = programKey(word);
        if (!line.word.isEmpty())
            line.typedKey = encoded(word);
    }
    line.section = section;
    return line;
}

// What the start makes of a settings file: each line, what the program holds, and which
// database opens.
struct Expected
{
    bool noText = false;
    QList<Line> lines;
    QHash<QString, qsizetype> holding; // the line, from 0, that holds each setting of the program's
    bool opens = true;
    bool opensEither = false;          // whether a database opens hangs on a word alone (below)
    std::string shut;                  // why no database opens
    QString connection, installFolder; // as read, where the database opens
    QByteArray unknown;                // a value this test knows no reading of
};

std::string toldAs(unsigned told)
{
    static const char *const words[] = {"not read", "a header typed wrong", "under a header typed wrong",
                                        "none of the program's keys", "its value not read", "its value refused",
                                        "a setting on two lines", "the program's key under another header"};
    std::string said;
    for (int i = 0; i < 8; ++i)
        if (told & (1u << i))
            said += std::string(said.empty() ? "" : ", ") + words[i];
    return said.empty() ? "not named" : "named: " + said;
}

std::string described(const Line &line)
{
    static const char *const kinds[] = {"blank", "a comment", "a header", "a setting", "a line not read"};
    static const char *const sections[] = {"the program's section", "another section", "no section"};
    std::string said = kinds[line.kind];
    if (line.kind == Line::Header)
        said += line.wellFormed ? " [" + line.name.toStdString() + "] opening " : " typed wrong opening ";
    else
        said += " in ";
    said += sections[int(line.section)];
    if (!line.key.isEmpty())
        said += ", key " + line.key.toStdString();
    else if (!line.word.isEmpty())
        said += ", the key " + line.word.toStdString() + " alone";
    else if (!line.typedKey.isEmpty())
        said += ", key none of the program's";
    if (line.kind == Line::Setting)
        said += line.value ? ", value reads \"" + line.value->toStdString() + "\"" : ", value not read";
    if (line.taken)
        said += ", taken";
    return said + "; " + toldAs(line.told);
}

Expected expected(QByteArray bytes)
{
    Expected file;
    if (bytes.contains('\0')) {
        file.noText = true;
        file.opens = false;
        file.shut = "the file holds a NUL byte";
        return file;
    }
    if (bytes.startsWith(kByteOrderMark))
        bytes.remove(0, kByteOrderMark.size());
    Section section = Section::Program;
    for (const Split &each : split(bytes))
        file.lines.append(lineOf(each.text, section));

    // The values, and the lines of each key of the program's by the section they lie in.
    QHash<QString, QList<qsizetype>> ours, another, none;
    // A line not read that is a key of the program's alone, without "=" ("ConnectionString"),
    // is no line of that setting by the grammar; but the reader may count it as one not
    // read, for the database and for a write, so that the mend of that very line works.
    QHash<QString, QList<qsizetype>> oursWords, anotherWords, noneWords;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        Line &line = file.lines[i];
        if (!line.word.isEmpty())
            (line.section == Section::Program ? oursWords : line.section == Section::Other ? anotherWords
                                                                                           : noneWords)[line.word]
                .append(i);
        if (line.kind == Line::Setting) {
            const auto known = std::find_if(std::begin(kValues), std::end(kValues),
                                            [&](const Value &v) { return v.text == line.valueText; });
            if (known == std::end(kValues))
                file.unknown = line.valueText;
            else
                line.value = known->reads;
        }
        if (line.key.isEmpty())
            continue;
        (line.section == Section::Program ? ours : line.section == Section::Other ? another : none)[line.key].append(i);
        if (line.section == Section::Program && line.kind == Line::Setting && line.value
            && !refused(line.key, *line.value)) {
            line.taken = true;
            file.holding[line.key] = i;
        }
    }

    for (Line &line : file.lines) {
        if (line.kind == Line::Header && !line.wellFormed)
            line.told |= WrongHeader;
        // A line not read under another well-formed header is that section's; the README tells
        // every line not read, so whether the start names it is left open.
        if (line.kind == Line::Unread)
            (line.section == Section::Other ? line.either : line.told) |= NotRead;
        if (line.kind == Line::Setting && line.section == Section::None)
            line.told |= UnderWrongHeader;
        if (line.kind == Line::Setting && line.section == Section::Program) {
            if (line.key.isEmpty())
                line.told |= NotOurs;
            else if (!line.value)
                line.told |= ValueNotRead;
            else if (refused(line.key, *line.value))
                line.told |= Refused;
        }
        // The folder last saved into is the program's own, read in silence: whether one
        // under another header is told is left open.
        if (line.section == Section::Other && !line.key.isEmpty() && !file.holding.contains(line.key))
            (line.key == QLatin1String("LastSaveFolder") ? line.either : line.told) |= Elsewhere;
    }
    for (const QList<qsizetype> &lines : std::as_const(ours))
        if (lines.size() > 1)
            for (const qsizetype i : lines)
                file.lines[i].told |= TwoLines;

    // Which database opens.
    const QString connectionKey = QStringLiteral("ConnectionString"), folderKey = QStringLiteral("InstallFolder");
    const bool connectionTaken = file.holding.contains(connectionKey);
    file.connection = connectionTaken ? *file.lines[file.holding[connectionKey]].value
                                      : QStringLiteral("SQLite:VemoData.db");
    const std::u32string connection = file.connection.toStdU32String();
    const bool sqlite = connection.size() >= 7 && spells(connection.substr(0, 7), QLatin1String("SQLite:"));
    const QString databaseFile = sqlite ? QString::fromStdU32String(trimmed(connection.substr(7), true)) : QString();
    const bool relative = sqlite && !databaseFile.startsWith('/') && !databaseFile.startsWith(QLatin1String("~/"));
    if (relative && file.holding.contains(folderKey))
        file.installFolder = *file.lines[file.holding[folderKey]].value;
    using Lines = QHash<QString, QList<qsizetype>>;
    // Why no database opens, given the lines of each key in the program's section, under
    // another well-formed header and under one typed wrong; empty where one opens.
    const auto shutBy = [&](const Lines &program, const Lines &other, const Lines &noSection) -> std::string {
        const auto notTaken = [&](const QList<qsizetype> &lines) {
            return std::any_of(lines.cbegin(), lines.cend(), [&](qsizetype i) { return !file.lines[i].taken; });
        };
        if (program.value(connectionKey).size() > 1)
            return "ConnectionString is held on more than one line of the program's section";
        if (notTaken(program.value(connectionKey)))
            return "a ConnectionString line of the program's section is not taken";
        if (!noSection.value(connectionKey).isEmpty())
            return "a ConnectionString line stands under a header typed wrong";
        if (!connectionTaken && !other.value(connectionKey).isEmpty())
            return "no ConnectionString line is taken and one stands under another header";
        for (qsizetype i = 0; i < file.lines.size() && !connectionTaken; ++i)
            if (file.lines[i].section != Section::Other && (file.lines[i].told & ~unsigned(TwoLines)))
                return "no ConnectionString line is taken and line " + std::to_string(i + 1) + " is named";
        if (relative && program.value(folderKey).size() > 1)
            return "the database file is named relatively and InstallFolder is held on more than one line";
        if (relative && notTaken(program.value(folderKey)))
            return "the database file is named relatively and an InstallFolder line is not taken";
        if (relative && !file.holding.contains(folderKey)
            && !(other.value(folderKey).isEmpty() && noSection.value(folderKey).isEmpty()))
            return "the database file is named relatively and an InstallFolder line stands under another header";
        return {};
    };
    const auto with = [](Lines lines, const Lines &more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            lines[it.key()] += it.value();
        return lines;
    };
    file.shut = shutBy(ours, another, none);
    file.opens = file.shut.empty();
    file.opensEither =
        file.opens != shutBy(with(ours, oursWords), with(another, anotherWords), with(none, noneWords)).empty();
    return file;
}

std::string described(const Expected &file)
{
    if (file.noText)
        return "no text: " + file.shut;
    std::string said;
    for (qsizetype i = 0; i < file.lines.size(); ++i)
        said += "  line " + std::to_string(i + 1) + ": " + described(file.lines[i]) + "\n";
    said += file.opens ? "  the database opens" : "  no database opens: " + file.shut;
    return said + (file.opensEither ? " (or not, by a line of a key alone)" : "");
}

// A settings file drawn at random: lines of every kind, with every blank that no editor
// shows and every byte that is not UTF-8 where the grammar takes blanks off, each line
// with an end of its own.
class RandomFile
{
public:
    explicit RandomFile(std::mt19937 &random) : m_random(random)
    {
        const char *const ends[] = {"\n", "\r\n", "\r"};
        const char *const fileEnd = ends[pick(3)];
        const bool mixed = pick(2) == 0;
        const int count = pick(14);
        if (pick(8) == 0)
            bytes += kByteOrderMark;
        for (int i = 0; i < count; ++i)
            bytes += line() + (i + 1 < count || pick(3) != 0 ? (mixed ? ends[pick(3)] : fileEnd) : "");
        // A NUL byte, seldom: one first, as a crash can leave it, or one inside.
        if (pick(60) == 0)
            bytes.prepend('\0');
        else if (pick(60) == 0)
            bytes.insert(pick(int(bytes.size()) + 1), '\0');
    }

    QByteArray bytes;

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    template <typename T, std::size_t N>
    const T &any(const T (&items)[N])
    {
        return items[pick(int(N))];
    }

    // A key in any case: as the program names it, in small letters, in capitals, or mixed.
    QByteArray inAnyCase(QByteArray key)
    {
        switch (pick(4)) {
        case 0: return key;
        case 1: return key.toLower();
        case 2: return key.toUpper();
        default:
            for (char &c : key)
                c = pick(2) ? char(std::toupper(static_cast<uchar>(c))) : char(std::tolower(static_cast<uchar>(c)));
            return key;
        }
    }

    QByteArray unseen()
    {
        const auto &[from, to] = any(kUnseen);
        const char32_t c = from + char32_t(pick(int(to - from) + 1));
        return QString::fromUcs4(&c, 1).toUtf8();
    }
    QByteArray notUtf8() { return QByteArray(1, char(0x80 + pick(128))); }

    // Blanks of any kind, or none.
    QByteArray blanks()
    {
        switch (pick(8)) {
        case 0: return " ";
        case 1: return "\t";
        case 2: return " \v\f";
        case 3: return unseen();
        case 4: return unseen() + unseen();
        case 5: return " " + unseen();
        default: return {};
        }
    }
    // What may stand before a "[", ";", "#" or a key: blanks, or seldom a byte that is not
    // UTF-8 or a stray letter.
    QByteArray before()
    {
        const int which = pick(12);
        return which == 0 ? notUtf8() : which == 1 ? QByteArray("x") : blanks();
    }

    QByteArray header()
    {
        const char *const odd[] = {"Shop[1]=x", "x[Backup]", "ShopTitle[2]", "ConnectionString[x]=SQLite:/srv/old.db",
                                   "[General ; our shop", "[General]=x", "[[General]]"};
        if (pick(5) == 0)
            return any(odd);
        const char *const names[] = {"General", "General", "General", "Backup", "Genral", "Shop details",
                                     "Caf\xC3\xA9 backup", "Caf\xE9 backup", ""};
        const char *const after[] = {"", "", "", " ; ours", "\xC2\xA0", "\xE9", "=x"};
        QByteArray name = any(names);
        if (name == "General")
            name = inAnyCase(name);
        QByteArray text = before() + "[" + blanks() + name + blanks();
        if (pick(8) != 0)
            text += "]";
        const QByteArray end = any(after);
        return text + (end.isEmpty() && pick(4) == 0 ? pick(2) ? unseen() : notUtf8() : end);
    }

    QByteArray setting()
    {
        const int which = pick(10);
        const QByteArray key = which < 2 ? any(kOtherKeys) : which < 6 ? any(kKeysHeldTwice) : any(kProgramKeys);
        QByteArray value = any(kValues).text;
        if (pick(2) == 0) {
            if (key == "ConnectionString")
                value = any(kConnections);
            else if (key.endsWith("Folder"))
                value = any(kFolders);
            else if (key.endsWith("PasswordHash"))
                value = any(kHashes);
        }
        const QByteArray lead = pick(10) == 0 ? notUtf8() : blanks();
        return lead + inAnyCase(key) + blanks() + "=" + blanks() + value + blanks();
    }

    QByteArray line()
    {
        switch (pick(11)) {
        case 0: return blanks();
        case 1: {
            const char *const comments[] = {"; the shop's notes", "# ConnectionString=SQLite:/srv/old.db", ";x=1",
                                            "; [Backup]"};
            return before() + any(comments);
        }
        case 2:
        case 3: return header();
        case 4: {
            const char *const others[] = {"no equals here", "\x89PNG", "=no key", "ShopTitle", "ConnectionString"};
            return pick(4) == 0 ? unseen() + "= x" : QByteArray(any(others));
        }
        default: return setting();
        }
    }

    std::mt19937 &m_random;
};

// `bytes` as C would write them: a failure shows the file it read, every byte of it.
std::string shown(const QByteArray &bytes)
{
    std::string text = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<uchar>(c);
        if (c == '\\' || c == '"')
            text += std::string("\\") + c;
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (u >= 0x20 && u < 0x7f)
            text += c;
        else
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0')).toStdString();
    }
    return text + "\"";
}

// True where `said` names the line `number`.
bool names(const QString &said, qsizetype number)
{
    return said.contains(QRegularExpression(QStringLiteral("\\bline %1\\b").arg(number)));
}

// The value the program holds for `value` of the setting `key`, as it takes a value.
QString asHeld(const QString &key, const QString &value)
{
    if (key == QLatin1String("InstallFolder") || key == QLatin1String("AppFolder"))
        return QDir::cleanPath(value.startsWith(QLatin1String("~/")) ? QDir::homePath() + value.mid(1) : value);
    return key == QLatin1String("OwnerUserName") ? value.toUpper() : value;
}

// A value of `key` that the program takes, for a write.
QString newValue(const QString &key, int which)
{
    if (key == QLatin1String("InstallFolder") || key == QLatin1String("AppFolder"))
        return which % 2 ? QStringLiteral("/srv/new") : QStringLiteral("~/new");
    if (key == QLatin1String("ConnectionString"))
        return QStringLiteral("SQLite:/srv/new.db");
    const QString values[] = {QStringLiteral("NEW VALUE"), QStringLiteral("A\\B"), QStringLiteral(" SPACED "),
                              QStringLiteral("\"Q\""), QStringLiteral("@AT")};
    return values[which % 5];
}

// Every value the program holds of its settings, put back as they were when a test ends.
struct HeldSettings
{
    HeldSettings()
    {
        for (const char *key : kProgramKeys)
            if (QString *value = held(QLatin1String(key)))
                saved.append({value, *value});
    }
    ~HeldSettings()
    {
        for (const auto &[where, value] : saved)
            *where = value;
    }
    QList<std::pair<QString *, QString>> saved;
};

// A few thousand settings files drawn at random from a fixed seed: headers in every form
// and with anything before their "[", keys in any case, misspelt and held twice, blanks
// that no editor shows, bytes that are not UTF-8, values with any bytes, line ends mixed,
// comments, blank lines, and seldom a NUL byte. Each is read by the start and by the
// grammar written above: the lines the start names are those the grammar tells, the
// program holds what the grammar's lines hold, and a database opens where the grammar
// opens one, the one it names. A write of one setting sets its line or adds one, keeps
// every other line with its end, and changes no other setting's reading.
TEST(SettingsFile, EveryLineOfARandomFileIsTakenOrToldAndOnlyATakenLineOpensADatabase)
{
    const HeldSettings saved;
    // The start's words are checked below; thousands of them on standard error say nothing.
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const auto putBack = qScopeGuard([&] { qInstallMessageHandler(before); });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("backoffice.ini"));
    const auto load = [&](const QByteArray &bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        Settings::loadFrom(path);
        return true;
    };
    const QString connectionKey = QStringLiteral("ConnectionString"), installKey = QStringLiteral("InstallFolder"),
                  appKey = QStringLiteral("AppFolder");

    // The built-in settings, as an empty file leaves them; AppFolder's lies in InstallFolder.
    ASSERT_TRUE(load(QByteArray()));
    QHash<QString, QString> builtIn;
    for (const char *key : kProgramKeys)
        if (const QString *value = held(QLatin1String(key)))
            builtIn.insert(QLatin1String(key), *value);
    ASSERT_EQ(builtIn.value(connectionKey), QStringLiteral("SQLite:VemoData.db"));
    ASSERT_EQ(builtIn.value(installKey), Settings::defaultInstallFolder());
    const auto holds = [&](const Expected &file, const QString &key) {
        if (file.holding.contains(key))
            return asHeld(key, *file.lines[file.holding[key]].value);
        if (key != appKey)
            return builtIn.value(key);
        return (file.holding.contains(installKey) ? asHeld(installKey, *file.lines[file.holding[installKey]].value)
                                                  : builtIn.value(installKey))
            + QStringLiteral("/Report");
    };

    // Another seed (VEMO_SETTINGS_SEED) draws other files, to look further or to repeat a failure.
    bool seeded = false;
    const uint seed = qEnvironmentVariable("VEMO_SETTINGS_SEED").toUInt(&seeded);
    std::mt19937 random(seeded ? seed : 20261216u);
    SCOPED_TRACE("seed " + std::to_string(seeded ? seed : 20261216u));
    for (int round = 0; round < 3000; ++round) {
        const RandomFile file(random);
        SCOPED_TRACE("file " + std::to_string(round) + ": " + shown(file.bytes));
        const Expected grammar = expected(file.bytes);
        ASSERT_TRUE(grammar.unknown.isEmpty()) << "this test knows no reading of the value " << shown(grammar.unknown);
        ASSERT_TRUE(load(file.bytes));
        const QString said = Settings::loadFault(), shut = Settings::connectionFault();
        const auto stop = [&] {
            if (HasFailure())
                ADD_FAILURE() << "as the grammar reads it:\n" << described(grammar);
            return HasFailure();
        };

        // A file holding a NUL byte is not read at all.
        if (grammar.noText) {
            EXPECT_FALSE(said.isEmpty()) << "a file holding a NUL byte read as text";
            EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("\\bline \\d")))) << said.toStdString();
            // The sign-in opens nothing on a file that is no text, told with its mend.
            EXPECT_FALSE(shut.isEmpty() && Settings::loadFaultNotText().isEmpty())
                << "a database opens on a file holding a NUL byte";
            for (auto it = builtIn.cbegin(); it != builtIn.cend(); ++it) {
                EXPECT_EQ(*held(it.key()), it.value())
                    << it.key().toStdString() << " taken from a file that is no text";
            }
            if (stop())
                return;
            continue;
        }

        // The lines named are those the grammar tells, and no other.
        const bool marked = file.bytes.startsWith(kByteOrderMark);
        const QList<Split> old = split(marked ? file.bytes.mid(kByteOrderMark.size()) : file.bytes);
        for (qsizetype i = 0; i < grammar.lines.size(); ++i) {
            if (grammar.lines[i].either && !grammar.lines[i].told)
                continue;
            EXPECT_EQ(names(said, i + 1), grammar.lines[i].told != 0)
                << "line " << i + 1 << ", " << shown(old[i].text) << ", is " << described(grammar.lines[i])
                << "\nthe start said: " << said.toStdString();
        }
        EXPECT_FALSE(names(said, grammar.lines.size() + 1)) << said.toStdString();

        // The program holds the line that holds each setting, or the built-in value.
        QHash<QString, QString> read;
        for (auto it = builtIn.cbegin(); it != builtIn.cend(); ++it) {
            read.insert(it.key(), *held(it.key()));
            const qsizetype line = grammar.holding.value(it.key(), -1);
            EXPECT_EQ(*held(it.key()), holds(grammar, it.key()))
                << it.key().toStdString() << ": "
                << (line >= 0 ? "line " + std::to_string(line + 1) + " holds it" : std::string("no line holds it"));
        }

        // The database opens where the grammar opens one, the one it names.
        if (!grammar.opensEither) {
            EXPECT_EQ(shut.isEmpty(), grammar.opens)
                << (grammar.opens ? "no database opens, though the grammar opens one: " + shut.toStdString()
                                  : "a database opens, though " + grammar.shut);
        }
        if (grammar.opens && shut.isEmpty()) {
            EXPECT_EQ(Module2::ConnectionString, grammar.connection);
            if (!grammar.installFolder.isNull()) {
                EXPECT_EQ(Module2::InstallFolder, asHeld(installKey, grammar.installFolder));
            }
        }

        // A write of one setting: the last line of its key in the program's section set, or
        // one line added; every other line with its bytes and its end.
        const QStringList keys = Settings::settableKeys();
        const QString key = keys[std::uniform_int_distribution<qsizetype>(0, keys.size() - 1)(random)];
        const QString value = newValue(key, round);
        const QByteArray written = Settings::detail::withValues(file.bytes, {{key, value}});
        SCOPED_TRACE("written with " + key.toStdString() + "=" + value.toStdString() + ": " + shown(written));
        EXPECT_EQ(written.startsWith(kByteOrderMark), marked) << "the byte order mark not kept";
        const QList<Split> now = split(marked ? written.mid(kByteOrderMark.size()) : written);
        // A last line without its end may get one.
        const auto kept = [](const Split &was, const Split &is) {
            return was.text == is.text && (was.end == is.end || was.end.isEmpty());
        };
        // The line set: the last of the key's in the program's section, or else a line that is
        // the key alone after it (as the database, the reader may take it for one).
        qsizetype target = -1, word = -1;
        for (qsizetype i = 0; i < grammar.lines.size(); ++i) {
            if (grammar.lines[i].section == Section::Program && grammar.lines[i].key == key)
                target = i;
            if (grammar.lines[i].section == Section::Program && grammar.lines[i].word == key)
                word = i;
        }
        if (word > target && now.size() == old.size() && !kept(old[word], now[word]))
            target = word;
        if (target >= 0) {
            ASSERT_EQ(now.size(), old.size())
                << "line " << target + 1 << " of " << key.toStdString() << " not set alone";
            for (qsizetype i = 0; i < old.size(); ++i) {
                if (i != target) {
                    EXPECT_TRUE(kept(old[i], now[i]))
                        << "line " << i + 1 << " changed: " << shown(old[i].text + old[i].end) << " became "
                        << shown(now[i].text + now[i].end);
                }
            }
            // The key as typed; a line that was not UTF-8 text may be written anew whole.
            Section ignored = Section::Program;
            const Line set = lineOf(now[target].text, ignored);
            if (grammar.lines[target].kind == Line::Setting) {
                EXPECT_EQ(set.typedKey, grammar.lines[target].typedKey)
                    << "line " << target + 1 << " set without its key as typed";
            }
            EXPECT_EQ(set.key, key) << "line " << target + 1 << " set without its key";
        } else {
            ASSERT_EQ(now.size(), old.size() + 1) << "not one line added for " << key.toStdString();
            qsizetype at = 0;
            while (at < old.size() && kept(old[at], now[at]))
                ++at;
            for (qsizetype i = at; i < old.size(); ++i) {
                EXPECT_TRUE(kept(old[i], now[i + 1]))
                    << "line " << i + 1 << " changed: " << shown(old[i].text + old[i].end) << " became "
                    << shown(now[i + 1].text + now[i + 1].end);
            }
        }
        ASSERT_TRUE(load(written));
        if (const QString *reads = held(key)) {
            EXPECT_EQ(*reads, asHeld(key, value)) << key.toStdString() << " does not read back as written";
        }
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            if (it.key() != key && !(key == installKey && it.key() == appKey)) {
                EXPECT_EQ(*held(it.key()), it.value())
                    << it.key().toStdString() << " read otherwise after a write of " << key.toStdString();
            }
        }
        if (stop())
            return; // one file shows the fault
    }
}

} // namespace
