#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>
#include <random>

#include "shell/Module2.h"
#include "shell/Settings.h"
#include "shell/SettingsFormat.h"

namespace {

// The section a line lies in: the program's (before any header, or under a well-formed
// [General]), another program's (under another well-formed header), or none (under a
// header typed wrong).
enum class Section { Program, Other, None };

// One line of a settings file as it was made: what it is, and what it reads as.
struct Made
{
    enum Kind { Blank, Comment, Header, Setting, Other };
    Made(Kind k, QByteArray t, Section o = Section::Program) : kind(k), text(std::move(t)), opens(o) {}
    Kind kind;
    QByteArray text;
    Section opens = Section::Program; // a header: the section it opens
    QString key;                      // a setting's key as the program names it; empty for none of its
    QString typedKey;                 // as typed, blanks around it taken off
    std::optional<QString> value;     // what a setting's value reads as; none where it reads as no text
};

struct Header
{
    const char *text;
    Section opens;
};
// Headers in every form: well-formed ones of the program's section in any case, another
// program's, and headers typed wrong in each way a byte can do it.
const Header kHeaders[] = {
    {"[General]", Section::Program},
    {"[general]", Section::Program},
    {"  [GENERAL] ; ours", Section::Program},
    {"[General]\xC2\xA0", Section::Program},
    {"[Backup]", Section::Other},
    {"[Genral]", Section::Other},
    {"[]", Section::Other},
    {"[[General]]", Section::Other},
    {"[Shop details] ; theirs", Section::Other},
    {"[General", Section::None},
    {"[Backup", Section::None},
    {"[Caf\xE9 backup]", Section::None},
    {"[Backup]\xE9", Section::None},
    {"[Backup]\xA0", Section::None},
    {"[General]\xE9", Section::None},
    {"\xEF\xBB\xBF[Backup]", Section::Other},
    {"\xEF\xBB\xBF[General]", Section::Program},
    {"\xC2\xA0[General]", Section::Program},
    {"\xA0[General]", Section::None},
};

struct Value
{
    QByteArray text;
    std::optional<QString> reads; // none: the value reads as no setting's text
};
// Values with any bytes: plain, with backslashes, in the quoted form, empty, with a
// control character, with an escape of no character, not UTF-8, folders whole and not,
// connections that name a database and none, a password typed where its hash belongs.
const Value kValues[] = {
    {"OUR SHOP", QStringLiteral("OUR SHOP")},
    {"SHOP\\new", QStringLiteral("SHOP\\new")},
    {"\"A\\\\B\"", QStringLiteral("A\\B")},
    {"\" LEAD\"", QStringLiteral(" LEAD")},
    {"\"CART \\x1F6D2\"", QString::fromUtf8("CART \U0001F6D2")},
    {"", QString()},
    {"\"\"", QString()},
    {"A\tB", std::nullopt},
    {"\"A\\xd800\"", std::nullopt},
    {"\"A\\x9\"", std::nullopt},
    {"CH\xC2TEAU", std::nullopt},
    {"\xE0\xB4\xB5\xE0\xB5\x87", QString::fromUtf8("\u0D35\u0D47")},
    {"/srv/vemo", QStringLiteral("/srv/vemo")},
    {"~/Vemo", QStringLiteral("~/Vemo")},
    {"C:\\temp", QStringLiteral("C:\\temp")},
    {"reports", QStringLiteral("reports")},
    {"SQLite:/srv/shop.db", QStringLiteral("SQLite:/srv/shop.db")},
    {"SQLite:shop.db", QStringLiteral("SQLite:shop.db")},
    {"SQLite:", QStringLiteral("SQLite:")},
    {"Driver={ODBC Driver 18 for SQL Server};Server=SHOP\\SQLEXPRESS",
     QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=SHOP\\SQLEXPRESS")},
    {"VEMO123", QStringLiteral("VEMO123")},
};

const char *const kProgramKeys[] = {"ShopTitle",     "ReportTitle",      "ShopAddress",
                                    "ShopPhone",     "ShopAddress2",     "ShopPhone2",
                                    "ShopPlaceOfSupply", "InstallFolder", "AppFolder",
                                    "ConnectionString", "DbServer",      "DbName",
                                    "DbUser",        "OwnerUserName",    "FullAccessPasswordHash",
                                    "RestrictedPasswordHash", "LastSaveFolder"};
// Keys that are no setting of the program's: misspelt, or another program's.
const char *const kOtherKeys[] = {"ConnectionStrng", "ShopTitel", "BackupDrive", "Connection String"};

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

// A settings file drawn at random: its lines as made, and its bytes.
class RandomFile
{
public:
    explicit RandomFile(std::mt19937 &random) : m_random(random)
    {
        const char *const ends[] = {"\n", "\r\n", "\r"};
        m_end = ends[pick(3)];
        const int count = pick(14);
        for (int i = 0; i < count; ++i)
            lines.append(line());
        // A byte order mark that begins the file is the file's, not its first line's.
        if (pick(8) == 0 || (!lines.isEmpty() && lines.first().text.startsWith("\xEF\xBB\xBF")))
            bytes += "\xEF\xBB\xBF";
        for (qsizetype i = 0; i < lines.size(); ++i)
            bytes += lines[i].text + (i + 1 < lines.size() || pick(3) != 0 ? m_end : QByteArray());
    }

    // The lines of `text`, each ended by LF, CR LF or CR alone (a file's lines end alike,
    // but a line added to a file whose only line has no end ends with LF).
    static QList<QByteArray> split(QByteArray text)
    {
        if (text.startsWith("\xEF\xBB\xBF"))
            text.remove(0, 3);
        QList<QByteArray> parts;
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != '\n' && text[i] != '\r')
                continue;
            parts.append(text.mid(from, i - from));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            from = i + 1;
        }
        if (from < text.size())
            parts.append(text.mid(from));
        return parts;
    }

    QList<Made> lines;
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

    Made line()
    {
        switch (pick(10)) {
        case 0: {
            const char *const blanks[] = {"", "  ", "\t"};
            return {Made::Blank, any(blanks)};
        }
        case 1: {
            const char *const comments[] = {"; the shop's notes", "# ConnectionString=SQLite:/srv/old.db", "  ;x=1"};
            return {Made::Comment, any(comments)};
        }
        case 2:
        case 3: {
            const Header &h = any(kHeaders);
            return {Made::Header, h.text, h.opens};
        }
        case 4: {
            const char *const others[] = {"no equals here", "\x89PNG", "=no key", "ShopTitle", "ConnectionString"};
            return {Made::Other, any(others)};
        }
        default: {
            const bool ours = pick(5) != 0;
            const QByteArray name = ours ? any(kProgramKeys) : any(kOtherKeys);
            const char *const around[] = {"=", " = ", "=\t", "\t=  "};
            const char *const before[] = {"", "  ", "\t"};
            const Value &v = any(kValues);
            Made made{Made::Setting, any(before) + inAnyCase(name) + any(around) + v.text};
            made.key = ours ? QString::fromLatin1(name) : QString();
            made.typedKey = QString::fromLatin1(name);
            made.value = v.reads;
            return made;
        }
        }
    }

    std::mt19937 &m_random;
    QByteArray m_end;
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

// A few thousand settings files drawn at random from a fixed seed: headers in every form,
// keys in any case and misspelt, values with any bytes, every line end, comments and
// blank lines. For each, as the start reads it: every line is taken into the program's
// settings, or lies in another program's well-formed section, or is blank or a comment,
// or is named by its number in the start's words; the database that would open is named
// by a line the program took, or none opens. A write of one setting changes no byte of
// any other line and no other setting's reading.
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
    const QString connectionKey = QStringLiteral("ConnectionString"), installKey = QStringLiteral("InstallFolder");

    // Another seed (VEMO_SETTINGS_SEED) draws other files, to look further or to repeat a failure.
    bool seeded = false;
    const uint seed = qEnvironmentVariable("VEMO_SETTINGS_SEED").toUInt(&seeded);
    std::mt19937 random(seeded ? seed : 20261216u);
    SCOPED_TRACE("seed " + std::to_string(seeded ? seed : 20261216u));
    for (int round = 0; round < 3000; ++round) {
        const RandomFile file(random);
        SCOPED_TRACE("file " + std::to_string(round) + ": " + shown(file.bytes));
        ASSERT_TRUE(load(file.bytes));
        const QString said = Settings::loadFault();
        const Settings::detail::Reading reading = Settings::detail::readSettings(file.bytes);

        // Every line taken, another section's, blank or a comment, or named.
        QList<Section> sections;
        Section section = Section::Program;
        for (qsizetype i = 0; i < file.lines.size(); ++i) {
            const Made &made = file.lines[i];
            const qsizetype number = i + 1;
            if (made.kind == Made::Header)
                section = made.opens;
            sections.append(section);
            if (made.kind == Made::Blank || made.kind == Made::Comment || names(said, number))
                continue;
            ASSERT_NE(made.kind == Made::Header ? made.opens : section, Section::None)
                << "line " << number << " is no section's and not named: " << said.toStdString();
            if (made.kind == Made::Header || section == Section::Other)
                continue;
            ASSERT_EQ(made.kind, Made::Setting) << "line " << number << " is no setting and not named";
            ASSERT_FALSE(made.key.isEmpty()) << "line " << number << " is none of the program's and not named";
            ASSERT_TRUE(made.value.has_value()) << "line " << number << " reads as no text and is not named";
            // Taken: the last line of its setting, or one that a later line taken stands for.
            const qsizetype last = reading.lines.value(made.key);
            ASSERT_GE(last, number) << "line " << number << " is neither taken nor named: " << said.toStdString();
            if (last == number && held(made.key)) {
                EXPECT_EQ(*held(made.key), asHeld(made.key, *made.value)) << "line " << number;
            }
        }

        // The database: from a line taken, or none.
        if (Settings::connectionFault().isEmpty()) {
            const auto linesOf = [&](const QString &key) {
                QList<qsizetype> found;
                for (qsizetype i = 0; i < file.lines.size(); ++i)
                    if (file.lines[i].key == key)
                        found.append(i + 1);
                return found;
            };
            const qsizetype taken = reading.lines.value(connectionKey);
            if (taken > 0) {
                EXPECT_EQ(sections[taken - 1], Section::Program);
                EXPECT_FALSE(names(said, taken));
                EXPECT_EQ(Module2::ConnectionString, *file.lines[taken - 1].value);
                for (const qsizetype other : linesOf(connectionKey))
                    EXPECT_TRUE(sections[other - 1] == Section::Other
                                || (other <= taken && sections[other - 1] == Section::Program))
                        << "a ConnectionString on line " << other << " after the one taken, on line " << taken;
            } else {
                EXPECT_EQ(Module2::ConnectionString, "SQLite:VemoData.db");
                EXPECT_TRUE(linesOf(connectionKey).isEmpty()) << "the built-in database beside a ConnectionString line";
                // A line of another setting held on two lines, read, is named but not lost.
                QList<qsizetype> twice;
                for (const auto &t : reading.twice)
                    twice += t.lines;
                for (qsizetype i = 0; i < file.lines.size(); ++i)
                    EXPECT_FALSE(names(said, i + 1) && sections[i] != Section::Other && !twice.contains(i + 1))
                        << "the built-in database beside line " << i + 1 << ", not read: " << said.toStdString();
            }
            // A database file named relatively lies in the folder of a line taken, or the
            // built-in one where no line names a folder.
            const QString connection = Module2::ConnectionString.trimmed();
            const QString file8 = connection.mid(7).trimmed();
            if (connection.startsWith(QLatin1String("SQLite:"), Qt::CaseInsensitive) && !file8.startsWith('/')
                && !file8.startsWith(QLatin1String("~/"))) {
                const qsizetype folderLine = reading.lines.value(installKey);
                if (folderLine > 0) {
                    EXPECT_FALSE(names(said, folderLine));
                    EXPECT_EQ(Module2::InstallFolder, asHeld(installKey, *file.lines[folderLine - 1].value));
                } else {
                    EXPECT_TRUE(linesOf(installKey).isEmpty()) << said.toStdString();
                    EXPECT_EQ(Module2::InstallFolder, Settings::defaultInstallFolder());
                }
            }
        }

        // A write of one setting: its line or one line added, every other byte as it was.
        const QStringList keys = Settings::settableKeys();
        const QString key = keys[std::uniform_int_distribution<qsizetype>(0, keys.size() - 1)(random)];
        const QString value = newValue(key, round);
        QHash<QString, QString> others;
        for (const char *each : kProgramKeys)
            if (QString *v = held(QLatin1String(each)); v && each != key
                && !(key == installKey && QLatin1String(each) == QLatin1String("AppFolder")))
                others.insert(QLatin1String(each), *v);
        const QByteArray written = Settings::detail::withValues(file.bytes, {{key, value}});
        EXPECT_EQ(Settings::detail::readSettings(written).values.value(key), value) << written.toStdString();
        const QList<QByteArray> was = file.split(file.bytes), now = file.split(written);
        if (now.size() == was.size()) {
            qsizetype changed = -1;
            for (qsizetype i = 0; i < was.size(); ++i)
                if (was[i] != now[i]) {
                    EXPECT_EQ(changed, -1) << "a second line changed, line " << i + 1;
                    changed = i;
                }
            ASSERT_GE(changed, 0) << "neither a line set nor one added";
            EXPECT_EQ(sections[changed], Section::Program);
            EXPECT_TRUE(was[changed].trimmed().toLower().startsWith(key.toLower().toUtf8()))
                << "line " << changed + 1 << " was another setting's: " << was[changed].toStdString();
        } else {
            ASSERT_EQ(now.size(), was.size() + 1);
            qsizetype at = 0;
            while (at < was.size() && was[at] == now[at])
                ++at;
            EXPECT_EQ(now.mid(0, at) + now.mid(at + 1), was) << "a line other than the one added changed";
        }
        ASSERT_TRUE(load(written));
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            EXPECT_EQ(*held(it.key()), it.value()) << it.key().toStdString() << " read otherwise after a write of "
                                                   << key.toStdString();
        if (HasFailure())
            return; // one file shows the fault
    }
}

} // namespace
