#include "shell/Settings.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputEvent>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "shell/Module2.h"
#include "shell/SettingsFile.h"

namespace Settings {

using namespace detail;

namespace {
QString textOf(const QSettings *s, const char *key, const QString &fallback)
{
    const QVariant value = s->value(QLatin1String(key), fallback);
    // Only a file read in place (no private copy could be made, see ParsedSettings)
    // still gives a value typed with commas as a list: its parts, as such a value is
    // usually typed.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// A folder setting may start with "~/" for the user's home folder.
QString folderOf(const QSettings *s, const char *key, const QString &fallback)
{
    QString folder = textOf(s, key, fallback);
    if (folder.startsWith(QStringLiteral("~/")))
        folder = QDir::homePath() + folder.mid(1);
    return QDir::cleanPath(folder);
}

// The file and the bytes of its last reading that was taken (none when it could not be
// read): a change is seen by its content, which a write within the same clock tick
// cannot hide.
struct LoadedFile
{
    QString path;
    std::optional<QByteArray> content;
    bool unreadableSaid = false;
};
LoadedFile &loaded()
{
    static LoadedFile file;
    return file;
}

bool hexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// `text` in QSettings' quoted form, which QSettings reads as `text` whatever it holds: a
// backslash or a double quote escaped, a control character as a hex escape (and a hex
// digit after one too, which the escape would take in), a leading "@" doubled (QSettings
// reads "@String(...)" and the like as other types even within quotes).
QByteArray quoted(QByteArrayView text)
{
    QByteArray out = text.startsWith('@') ? "\"@" : "\"";
    bool afterHex = false;
    for (const char c : text) {
        const auto u = static_cast<uchar>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
            afterHex = false;
        } else if (u < 0x20 || u == 0x7f || (afterHex && hexDigit(c))) {
            out += "\\x" + QByteArray::number(u, 16);
            afterHex = true;
        } else {
            out += c;
            afterHex = false;
        }
    }
    return out + '"';
}

// The value a setting's text reads as when it was typed by hand; none where it is in the
// form QSettings writes, which QSettings reads right:
// - a whole text in double quotes whose escapes are a backslash's, a quote's or a hex
//   character's ("MAIN ROAD, KOCHI", the hashes and values with commas or semicolons);
// - a text out of quotes whose every backslash escapes a backslash or a quote, with no
//   comma, semicolon or bare quote (SHOP\\SQLEXPRESS), or that begins with "@@".
// Anything else reads as typed: DbServer=SHOP\SQLEXPRESS, a UNC path \\server\x, a
// connection string with its semicolons, an address with its commas. A text in quotes
// whose backslashes QSettings would take otherwise ("SHOP\SQLEXPRESS") reads as the text
// between its quotes.
std::optional<QByteArray> typedValue(QByteArrayView text)
{
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) {
        const QByteArrayView inner = text.sliced(1, text.size() - 2);
        bool escapes = true;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == '"')
                return text.toByteArray(); // a quote inside: the quotes are part of the text
            if (inner[i] != '\\')
                continue;
            const char next = i + 1 < inner.size() ? inner[i + 1] : '\0';
            if (next == '\\' || next == '"' || (next == 'x' && i + 2 < inner.size() && hexDigit(inner[i + 2])))
                ++i;
            else
                escapes = false;
        }
        return escapes ? std::nullopt : std::optional(inner.toByteArray());
    }
    bool escaped = text.startsWith("@@");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',' || c == ';' || c == '"')
            return text.toByteArray();
        if (c == '\\') {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (next != '\\' && next != '"')
                return text.toByteArray();
            escaped = true;
            ++i;
        }
    }
    return escaped ? std::nullopt : std::optional(text.toByteArray());
}

// True when `path` is not there, as far as can be known: a file in a folder that cannot
// be read is not known to be absent.
bool absent(const QString &path)
{
    // By the reason of the failure: the type it reports is "not found" for a folder on
    // the way that is a file as well.
    std::error_code error;
    (void)std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    return error == std::errc::no_such_file_or_directory;
}

// Every setting that take() reads, in the order vemo-settings' help lists them, with the
// text of Module2 it fills; `set`: one that vemo-settings --set writes (the sign-in
// password hashes have options of their own).
struct Key
{
    const char *name;
    QString *value;
    bool set;
};
const Key kKeys[] = {{"ShopTitle", &Module2::ShopTitle, true},
                     {"ReportTitle", &Module2::ReportTitle, true},
                     {"ShopAddress", &Module2::ShopAddress, true},
                     {"ShopPhone", &Module2::ShopPhone, true},
                     {"ShopAddress2", &Module2::ShopAddress2, true},
                     {"ShopPhone2", &Module2::ShopPhone2, true},
                     {"ShopPlaceOfSupply", &Module2::ShopPlaceOfSupply, true},
                     {"InstallFolder", &Module2::InstallFolder, true},
                     {"AppFolder", &Module2::AppFolder, true},
                     {"ConnectionString", &Module2::ConnectionString, true},
                     {"DbServer", &Module2::DbServer, true},
                     {"DbName", &Module2::DbName, true},
                     {"DbUser", &Module2::DbUser, true},
                     {"OwnerUserName", &Module2::OwnerUserName, true},
                     {"FullAccessPasswordHash", &Module2::FullAccessPasswordHash, false},
                     {"RestrictedPasswordHash", &Module2::RestrictedPasswordHash, false}};

bool knownKey(const QByteArray &key)
{
    return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const Key &k) { return key == k.name; });
}

// What the file read at the start lacks: why it could not be read whole, and the
// settings it could not take (none named where it could not be read at all); empty when
// it was read whole, or when there was none.
struct Fault
{
    QString why;
    QStringList keys;
};
Fault &startFault()
{
    static Fault fault;
    return fault;
}

void warnNotWhole(const QString &file, const QString &why)
{
    if (!why.isEmpty())
        qWarning("The settings file %s cannot be read whole: %s; the defaults stand in for what it lacks.",
                 qPrintable(file), qPrintable(why));
}

// Why the lines that were left out could not be read, in a few words.
QString unreadWhy(const ParsedSettings &parsed)
{
    const QStringList &lines = parsed.unread();
    if (lines.isEmpty())
        return {};
    QString list = lines.last();
    if (lines.size() > 1)
        list = lines.first(lines.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + list;
    return lines.size() == 1 ? QStringLiteral("%1 is not a setting of the form KEY=VALUE in UTF-8 text").arg(list)
                             : QStringLiteral("%1 are not settings of the form KEY=VALUE in UTF-8 text").arg(list);
}

void take(const QSettings *s)
{
    using namespace Module2;
    ShopTitle = textOf(s, "ShopTitle", QStringLiteral("VEMO MINI SUPER MARKET"));
    ReportTitle = textOf(s, "ReportTitle", QStringLiteral("VEMO MINI SUPER MARKET "));
    ShopAddress = textOf(s, "ShopAddress", QStringLiteral("MAIN ROAD, PALARIVATTOM, KOCHI - 682025"));
    ShopPhone = textOf(s, "ShopPhone", QStringLiteral("PH: 0484 2345678"));
    ShopAddress2 = textOf(s, "ShopAddress2", QStringLiteral("MAIN ROAD, PALARIVATTOM, KOCHI"));
    ShopPhone2 = textOf(s, "ShopPhone2", QStringLiteral("PH: 0484 2345678, 9847012345"));
    ShopPlaceOfSupply = textOf(s, "ShopPlaceOfSupply", QString()); // no default: the owner sets it
    InstallFolder = folderOf(s, "InstallFolder", defaultInstallFolder());
    AppFolder = folderOf(s, "AppFolder", InstallFolder + QStringLiteral("/Report"));
    ConnectionString = textOf(s, "ConnectionString", QStringLiteral("SQLite:VemoData.db"));
    DbServer = textOf(s, "DbServer", QString());
    DbName = textOf(s, "DbName", QStringLiteral("VemoData"));
    DbUser = textOf(s, "DbUser", QStringLiteral("sa"));
    OwnerUserName = textOf(s, "OwnerUserName", QString()).toUpper();
    FullAccessPasswordHash = textOf(s, "FullAccessPasswordHash", QString());
    RestrictedPasswordHash = textOf(s, "RestrictedPasswordHash", QString());
    QString warning;
    DbPassword = readDbPassword(&warning);
    if (!warning.isEmpty())
        qWarning("%s", qPrintable(warning));
}
} // namespace

namespace detail {

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vemo");
}


std::optional<QByteArray> contentOf(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    return bytes;
}

Line lineOf(QByteArray text)
{
    Line line;
    line.cr = text.endsWith('\r');
    if (line.cr)
        text.chop(1);
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return line;
    if (trimmed.startsWith(';') || trimmed.startsWith('#')) {
        line.kind = Line::Comment;
        return line;
    }
    if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
        line.kind = Line::Section;
        line.section = trimmed.sliced(1, trimmed.size() - 2).trimmed();
        return line;
    }
    const qsizetype eq = text.indexOf('=');
    line.key = (eq < 0 ? trimmed : text.left(eq).trimmed());
    // A line that is not read whole is not read at all: a value's bytes that are not
    // UTF-8 text would read as other characters.
    if (eq < 0 || line.key.isEmpty() || trimmed.startsWith('[') || !QByteArrayView(text).isValidUtf8()) {
        line.kind = Line::NotRead;
        if (eq < 0)
            line.key = trimmed.left(std::find_if(trimmed.begin(), trimmed.end(),
                                                 [](char c) { return c == ' ' || c == '\t' || c == ':'; })
                                    - trimmed.begin());
        return line;
    }
    line.kind = Line::Setting;
    line.value = text.mid(eq + 1).trimmed();
    qsizetype valueAt = eq + 1;
    while (valueAt < text.size() && (text[valueAt] == ' ' || text[valueAt] == '\t'))
        ++valueAt;
    line.head = text.left(valueAt);
    return line;
}

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty()) // the newline of the last line, or no bytes
        lines.removeLast();
    return lines;
}

QByteArray valueText(const QString &value)
{
    const QByteArray text = value.toUtf8();
    const bool control = std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; });
    return !control && text == text.trimmed() && typedValue(text) == text ? text : quoted(text);
}

ReadableText readableText(const QByteArray &bytes)
{
    ReadableText read;
    const QList<QByteArray> lines = linesOf(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = lineOf(lines[i]);
        if (line.kind == Line::NotRead) {
            const bool named = knownKey(line.key);
            read.unread << (named ? QStringLiteral("line %1 (%2)").arg(i + 1).arg(QString::fromUtf8(line.key))
                                  : QStringLiteral("line %1").arg(i + 1));
            if (named && !read.unreadKeys.contains(QString::fromUtf8(line.key)))
                read.unreadKeys << QString::fromUtf8(line.key);
            read.text += '\n';
        } else if (const std::optional<QByteArray> typed = line.kind == Line::Setting ? typedValue(line.value)
                                                                                      : std::nullopt) {
            read.text += line.head + quoted(*typed) + (line.cr ? "\r\n" : "\n");
        } else {
            read.text += lines[i] + '\n';
        }
    }
    return read;
}

ParsedSettings::ParsedSettings(const QString &path, const QByteArray &bytes) : m_text(readableText(bytes))
{
    const QByteArray &text = m_text.text;
    if (m_copy.open() && m_copy.write(text) == text.size() && m_copy.flush()) {
        m_settings.emplace(m_copy.fileName(), QSettings::IniFormat);
        m_same = true;
    } else {
        m_settings.emplace(path, QSettings::IniFormat);
        m_same = contentOf(path) == bytes;
    }
}

} // namespace detail

QString filePath()
{
    return configFolder() + QStringLiteral("/backoffice.ini");
}

QString dbPasswordFilePath()
{
    return configFolder() + QStringLiteral("/db-password");
}

QString defaultInstallFolder()
{
    return QDir::homePath() + QStringLiteral("/Vemo_Supermarket");
}

void load()
{
    loadFrom(filePath());
}

void loadFrom(const QString &iniFile)
{
    // At the start there are no values in hand: what the file holds, the defaults for
    // the rest.
    QString error;
    const std::optional<QByteArray> content = contentOf(iniFile, &error);
    const ParsedSettings parsed(iniFile, content.value_or(QByteArray()));
    loaded() = {iniFile, content, false};
    // A file that is not there is a first start, not a fault; one that cannot be
    // reached (its folder cannot be read, or is not a folder) is.
    startFault() = {};
    if (content)
        startFault() = {unreadWhy(parsed), parsed.unreadKeys()};
    else if (!absent(iniFile))
        startFault().why = QStringLiteral("it cannot be read (%1)").arg(error);
    warnNotWhole(iniFile, startFault().why);
    take(parsed.settings());
}

QString loadFault()
{
    return startFault().why;
}

QStringList loadFaultKeys()
{
    return startFault().keys;
}

bool refresh()
{
    LoadedFile &file = loaded();
    // Nothing read yet, or a file that is gone: the values in hand stay.
    if (file.path.isEmpty() || !QFileInfo::exists(file.path))
        return false;
    // A file that cannot be read keeps the values in hand; any other is read as it
    // stands, as at the start: our own writes replace the file whole, so a reader never
    // meets one of them half-written.
    const std::optional<QByteArray> content = contentOf(file.path);
    if (!content) {
        if (!file.unreadableSaid) // said once, not at every press
            qWarning("The settings file %s cannot be read; the settings in hand stay until it can.",
                     qPrintable(file.path));
        file.unreadableSaid = true;
        return false;
    }
    file.unreadableSaid = false;
    if (content == file.content)
        return false;
    const ParsedSettings parsed(file.path, *content);
    warnNotWhole(file.path, unreadWhy(parsed));
    file.content = content;
    take(parsed.settings());
    return true;
}

namespace {
class PressRefresh : public QObject
{
public:
    PressRefresh(QObject *owner, std::function<void()> changed) : QObject(owner), m_changed(std::move(changed))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            break;
        case QEvent::ShortcutOverride: // a key's first delivery; a shortcut takes the key before KeyPress
        case QEvent::KeyPress:
            // Shift, Ctrl, Alt or AltGr alone does nothing: the key pressed with it is the use.
            switch (static_cast<const QKeyEvent *>(event)->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
                return false;
            default:
                break;
            }
            break;
        default:
            return false;
        }
        // The window, the widget and its parents each receive a press, with the time of
        // the press it came from, before the program goes back to its event loop. A
        // press without a time (made by a program) is read each time it arrives.
        const quint64 time = static_cast<const QInputEvent *>(event)->timestamp();
        if (time != 0 && time == m_lastPress && m_delivering)
            return false;
        m_lastPress = time;
        if (!m_delivering) {
            m_delivering = true;
            QMetaObject::invokeMethod(this, [this] { m_delivering = false; }, Qt::QueuedConnection);
        }
        if (refresh() && m_changed)
            m_changed();
        return false;
    }

private:
    std::function<void()> m_changed;
    quint64 m_lastPress = 0;
    bool m_delivering = false; // until the event loop runs again
};
} // namespace

QObject *refreshAtEachPress(QObject *owner, std::function<void()> changed)
{
    return new PressRefresh(owner, std::move(changed));
}

QStringList knownKeys()
{
    QStringList keys;
    for (const Key &k : kKeys)
        if (k.set)
            keys << QLatin1String(k.name);
    return keys;
}

const QString *valueRead(const QString &key)
{
    for (const Key &k : kKeys)
        if (k.set && key == QLatin1String(k.name))
            return k.value;
    return nullptr;
}

QString userName()
{
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER", QStringLiteral("$USER"));
}

QString toolWhere()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return QFileInfo(QDir(folder).filePath(QStringLiteral("vemo-settings"))).isExecutable()
        ? QStringLiteral("\nvemo-settings lies in the folder\n%1").arg(QDir::toNativeSeparators(folder))
        : QString();
}

QString readDbPassword(QString *warning)
{
    QFile f(dbPasswordFilePath());
    if (!f.exists())
        return QString();
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (f.permissions() & others) {
        if (warning)
            *warning = QStringLiteral("The database password file %1 can be read by other users; it is ignored "
                                      "until its permissions are 0600.").arg(f.fileName());
        return QString();
    }
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace Settings
