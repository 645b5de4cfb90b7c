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

// The file, the bytes and the keys of its last reading that was taken (no bytes when it
// could not be read), and the bytes of the last one refused: a change is seen by its
// content, which a write within the same clock tick cannot hide, and a bad file is
// judged once.
struct LoadedFile
{
    QString path;
    std::optional<QByteArray> content;
    QStringList keys;
    std::optional<QByteArray> refused;
    bool unreadableSaid = false;
};
LoadedFile &loaded()
{
    static LoadedFile file;
    return file;
}

// The lines of `bytes` that were written whole: a last line without its newline was cut
// short, and its value is not taken.
QByteArray wholeLines(const QByteArray &bytes)
{
    return bytes.left(bytes.lastIndexOf('\n') + 1);
}

// Where the value of a line (the text after its "=") ends when QSettings would read it
// as a list, at a comma outside quotes; -1 when it would not. It ends at a ";" outside
// quotes, which starts a comment. The settings tool quotes every value with a comma, so
// such a value was typed by hand.
qsizetype handTypedListEnd(QByteArrayView value)
{
    bool quoted = false;
    bool comma = false;
    qsizetype i = 0;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            ++i; // an escaped character separates nothing
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            break;
        else if (!quoted && c == ',')
            comma = true;
    }
    return comma ? std::min(i, value.size()) : -1;
}

// A line with a value typed by hand with commas (ShopAddress=MAIN ROAD, THRISSUR) quoted
// whole, so that it reads as it stands, every character kept, instead of as the list of
// its parts, which a text setting would read as an empty text. Other lines as they are.
QByteArray quotedIfHandTypedList(const QByteArray &line)
{
    const QByteArray head = line.trimmed();
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || head.startsWith('[') || head.startsWith(';') || head.startsWith('#'))
        return line;
    QByteArray value = line.mid(eq + 1);
    const bool cr = value.endsWith('\r');
    if (cr)
        value.chop(1);
    const qsizetype end = handTypedListEnd(value);
    if (end < 0)
        return line;
    const QByteArray text = value.left(end).trimmed();
    if (text.endsWith('\\')) // a backslash at the end continues the value on the next line
        return line;
    QByteArray escaped = text;
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return line.left(eq + 1) + '"' + escaped + '"' + value.mid(end) + (cr ? "\r" : "");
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

// The keys that take() reads.
const char *const kReadKeys[] = {"ShopTitle",        "ReportTitle",   "ShopAddress",      "ShopPhone",
                                 "ShopAddress2",     "ShopPhone2",    "ShopPlaceOfSupply", "InstallFolder",
                                 "AppFolder",        "ConnectionString", "DbServer",       "DbName",
                                 "DbUser",           "OwnerUserName", "FullAccessPasswordHash",
                                 "RestrictedPasswordHash"};

QStringList keysIn(const QSettings *s)
{
    QStringList keys;
    for (const char *key : kReadKeys)
        if (s->contains(QLatin1String(key)))
            keys << QLatin1String(key);
    return keys;
}

// Why a file is not whole where no values are in hand yet (the start); empty: it is.
QString faultAtStart(const QByteArray &bytes, const ParsedSettings &parsed)
{
    if (bytes.isEmpty())
        return QStringLiteral("it is empty");
    if (!bytes.endsWith('\n'))
        return QStringLiteral("its last line is not ended, so it was cut short or is still being written");
    if (!parsed.ok())
        return QStringLiteral("it is not a settings file of the INI form throughout");
    return QString();
}

// A file the program takes while it runs: read whole, not empty, its last line ended
// (the settings tool writes each line with its newline, so a file cut at any other byte
// lacks it), an INI file throughout, and holding every key of the values in hand (the
// tool never removes one, so a file cut at a line's end lacks some). Anything else is a
// file being written or damaged, and the values in hand are worth more than the
// defaults it would bring.
bool wholeFile(const QByteArray &bytes, const ParsedSettings &parsed, const QStringList &keysInHand)
{
    if (!faultAtStart(bytes, parsed).isEmpty())
        return false;
    for (const QString &key : keysInHand)
        if (!parsed.settings()->contains(key))
            return false;
    return true;
}

// Why the file read at the start could not be read whole; empty when it was, or when
// there was none.
QString &startFault()
{
    static QString fault;
    return fault;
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

QByteArray readableText(const QByteArray &bytes)
{
    QByteArray text;
    for (const QByteArray &line : wholeLines(bytes).split('\n'))
        text += quotedIfHandTypedList(line) + '\n';
    text.chop(1);
    return text;
}

ParsedSettings::ParsedSettings(const QString &path, const QByteArray &bytes)
{
    const QByteArray text = readableText(bytes);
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
    loaded() = {iniFile, content, keysIn(parsed.settings()), std::nullopt, false};
    // A file that is not there is a first start, not a fault; one that cannot be
    // reached (its folder cannot be read, or is not a folder) is.
    startFault().clear();
    if (content || !absent(iniFile)) {
        startFault() = content ? faultAtStart(*content, parsed)
                               : QStringLiteral("it cannot be read (%1)").arg(error);
        if (!startFault().isEmpty())
            qWarning("The settings file %s cannot be read whole: %s; the defaults stand in for what it lacks.",
                     qPrintable(iniFile), qPrintable(startFault()));
    }
    take(parsed.settings());
}

QString loadFault()
{
    return startFault();
}

bool refresh()
{
    LoadedFile &file = loaded();
    // Nothing read yet, or a file that is gone: the values in hand stay.
    if (file.path.isEmpty() || !QFileInfo::exists(file.path))
        return false;
    const std::optional<QByteArray> content = contentOf(file.path);
    if (!content) {
        if (!file.unreadableSaid) // said once, not at every press
            qWarning("The settings file %s cannot be read; the settings in hand stay until it can.",
                     qPrintable(file.path));
        file.unreadableSaid = true;
        return false;
    }
    file.unreadableSaid = false;
    if (content == file.content || content == file.refused)
        return false;
    const ParsedSettings parsed(file.path, *content);
    if (!wholeFile(*content, parsed, file.keys)) {
        qWarning("The settings file %s is empty or not whole (being written?); the settings in hand stay until "
                 "it is whole.",
                 qPrintable(file.path));
        file.refused = content;
        return false;
    }
    file.content = content;
    file.keys = keysIn(parsed.settings());
    file.refused.reset();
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
    return {QStringLiteral("ShopTitle"),     QStringLiteral("ReportTitle"),     QStringLiteral("ShopAddress"),
            QStringLiteral("ShopPhone"),     QStringLiteral("ShopAddress2"),    QStringLiteral("ShopPhone2"),
            QStringLiteral("ShopPlaceOfSupply"), QStringLiteral("InstallFolder"), QStringLiteral("AppFolder"),
            QStringLiteral("ConnectionString"), QStringLiteral("DbServer"),     QStringLiteral("DbName"),
            QStringLiteral("DbUser"),        QStringLiteral("OwnerUserName")};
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
