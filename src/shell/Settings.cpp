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
#include <QStandardPaths>

#include "platform/PasswordHash.h"
#include "shell/FileReplacement.h"
#include "shell/Module2.h"
#include "shell/SettingsFault.h"
#include "shell/SettingsFormat.h"

namespace Settings {

using namespace detail;

namespace {

// Every setting that the program reads, in the order vemo-settings' help lists them, with
// the text of Module2 it fills and its default; `set`: one that vemo-settings --set writes
// (the sign-in password hashes have options of their own); `signIn`: one that the owner
// and passwords command sets; `used`: false for one the program reads, as files of earlier
// versions hold it, but does nothing with. A Hash counts only in the form of a hash that
// the program writes: any other text there (a password typed in by hand) is a line not
// read.
struct Key
{
    enum Form { Text, Folder, Name, Hash };
    const char *name;
    QString *value;
    QString (*fallback)();
    Form form = Text;
    bool set = true;
    bool signIn = false;
    bool used = true;
};
const Key kKeys[] = {
    {"ShopTitle", &Module2::ShopTitle, [] { return QStringLiteral("VEMO MINI SUPER MARKET"); }},
    {"ReportTitle", &Module2::ReportTitle, [] { return QStringLiteral("VEMO MINI SUPER MARKET "); }},
    {"ShopAddress", &Module2::ShopAddress, [] { return QStringLiteral("MAIN ROAD, PALARIVATTOM, KOCHI - 682025"); }},
    {"ShopPhone", &Module2::ShopPhone, [] { return QStringLiteral("PH: 0484 2345678"); }},
    {"ShopAddress2", &Module2::ShopAddress2, [] { return QStringLiteral("MAIN ROAD, PALARIVATTOM, KOCHI"); }},
    {"ShopPhone2", &Module2::ShopPhone2, [] { return QStringLiteral("PH: 0484 2345678, 9847012345"); }},
    // No default: the owner sets it.
    {"ShopPlaceOfSupply", &Module2::ShopPlaceOfSupply, [] { return QString(); }},
    {"InstallFolder", &Module2::InstallFolder, [] { return defaultInstallFolder(); }, Key::Folder},
    // After InstallFolder, which its default lies in.
    {"AppFolder", &Module2::AppFolder, [] { return Module2::InstallFolder + QStringLiteral("/Report"); }, Key::Folder},
    {"ConnectionString", &Module2::ConnectionString, [] { return QStringLiteral("SQLite:VemoData.db"); }},
    // The log-on of earlier versions' report templates: the reports read the database
    // that ConnectionString opens.
    {"DbServer", &Module2::DbServer, [] { return QString(); }, Key::Text, true, false, false},
    {"DbName", &Module2::DbName, [] { return QStringLiteral("VemoData"); }, Key::Text, true, false, false},
    {"DbUser", &Module2::DbUser, [] { return QStringLiteral("sa"); }},
    {"OwnerUserName", &Module2::OwnerUserName, [] { return QString(); }, Key::Name, true, true},
    {"FullAccessPasswordHash", &Module2::FullAccessPasswordHash, [] { return QString(); }, Key::Hash, false, true},
    {"RestrictedPasswordHash", &Module2::RestrictedPasswordHash, [] { return QString(); }, Key::Hash, false, true},
};

const Key *keyNamed(const QString &name)
{
    const auto k = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const Key &each) { return name == QLatin1String(each.name); });
    return k == std::end(kKeys) ? nullptr : k;
}

} // namespace

QStringList detail::programKeys()
{
    QStringList keys;
    for (const Key &k : kKeys)
        keys << QLatin1String(k.name);
    return keys;
}

QString detail::builtIn(const QString &key)
{
    const Key *k = keyNamed(key);
    return k ? k->fallback() : QString();
}

QString detail::programKey(QByteArrayView typed)
{
    for (const Key &k : kKeys)
        if (typed.compare(k.name, Qt::CaseInsensitive) == 0)
            return QLatin1String(k.name);
    return typed.compare(kLastSaveFolder, Qt::CaseInsensitive) == 0 ? QString(kLastSaveFolder) : QString();
}

namespace {

// The settings of `values` into Module2, the defaults for those it lacks; a folder may
// start with "~/" for the user's home folder, and the owner's name is in capitals.
void take(const QHash<QString, QString> &values)
{
    for (const Key &k : kKeys) {
        const auto found = values.constFind(QLatin1String(k.name));
        QString value = found == values.cend() ? k.fallback() : *found;
        if (k.form == Key::Folder) {
            if (value.startsWith(QStringLiteral("~/")))
                value = QDir::homePath() + value.mid(1);
            value = QDir::cleanPath(value);
        } else if (k.form == Key::Name) {
            value = value.toUpper();
        }
        *k.value = value;
    }
    QString warning;
    Module2::DbPassword = readDbPassword(&warning);
    if (!warning.isEmpty())
        qWarning("%s", qPrintable(warning));
}

// The file and the bytes of its last reading that was taken (none when it could not be
// read): a change is seen by its content, which a write within the same clock tick
// cannot hide.
struct LoadedFile
{
    QString path;
    std::optional<QByteArray> content;
    bool unreadableSaid = false;
    quint64 readings = 0; // how many new contents (or failures to read) were read
};
LoadedFile &loaded()
{
    static LoadedFile file;
    return file;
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

// True for a folder of this system's whole: begun by "/", or by "~/" for the home folder.
bool wholePath(const QString &folder)
{
    return folder.startsWith(QLatin1Char('/')) || folder.startsWith(QLatin1String("~/"));
}

// True for a ConnectionString that names no database: empty, or "SQLite:" with no file.
bool namesNoDatabase(const QString &connection)
{
    // Quotes around nothing name nothing either: "" typed on the command line, or a
    // quoted empty value read back from the file.
    QString text = connection.trimmed();
    while (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.sliced(1, text.size() - 2).trimmed();
    const QString sqlite = QStringLiteral("SQLite:");
    return text.isEmpty() || (text.startsWith(sqlite, Qt::CaseInsensitive) && text.mid(sqlite.size()).trimmed().isEmpty());
}

// Why the value `value` of `k`, on a line that reads, is not taken: a hash that is not in
// the form the program writes (a password typed in by hand), so that no owner is taken on
// it; a folder that is no whole path, which would be another folder for each folder the
// program starts from; a ConnectionString that names no database.
std::optional<Reading::Unread::Why> refused(const Key &k, const QString &value)
{
    if (k.form == Key::Hash && !value.isEmpty() && !PasswordHash::isHash(value))
        return Reading::Unread::NotAHash;
    if (k.form == Key::Folder && !wholePath(value))
        return Reading::Unread::NotWhole;
    if (k.value == &Module2::ConnectionString && namesNoDatabase(value))
        return Reading::Unread::NoDatabase;
    return std::nullopt;
}

// Fills the settings texts of Module2 from `bytes`, the content of the settings file
// `path` (none where it could not be read: `error` says why), as the program's start does.
void loadBytes(const QString &path, const std::optional<QByteArray> &bytes, const QString &error = {})
{
    // At the start there are no values in hand: what the file holds, the defaults for
    // the rest.
    Reading reading = readSettings(bytes.value_or(QByteArray()));
    loaded() = {path, bytes, false, loaded().readings + 1};
    // A file that is not there is a first start, not a fault; one that cannot be
    // reached (its folder cannot be read, or is not a folder) is.
    lastFault() = {};
    if (bytes) {
        lastFault() = faultOf(reading);
    } else if (!absent(path)) {
        lastFault().why = QStringLiteral("it cannot be read (%1)").arg(error);
        lastFault().unreadable = true;
        lastFault().effect = kAllBuiltIn;
    }
    warnNotWhole(path, lastFault());
    take(reading.values);
}

} // namespace

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vemo");
}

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
    QString error;
    const std::optional<QByteArray> content = shell::wholeFile(iniFile, &error);
    loadBytes(iniFile, content, error);
}

void loadAsWritten(const Changes &changes)
{
    loadBytes(filePath(), withValues(shell::wholeFile(filePath()).value_or(QByteArray()), changes.values));
    if (changes.dbPassword)
        Module2::DbPassword = *changes.dbPassword;
}

std::optional<Reading::Unread::Why> detail::refusal(const QString &key, const QString &value)
{
    const Key *k = keyNamed(key);
    return k ? refused(*k, value) : std::nullopt;
}

QString valueProblem(const QString &key, const QString &value, QString *mend)
{
    const std::optional<Reading::Unread::Why> why = refusal(key, value);
    if (why == Reading::Unread::NotWhole) {
        if (mend)
            *mend = QStringLiteral("Give %1 a whole path, as /srv/vemo or ~/Vemo_Supermarket.").arg(key);
        return QStringLiteral("the value of %1, \"%2\", is no whole path of this system (begun by / or ~/): it "
                              "would lie in another folder for each folder the program starts from")
            .arg(key, value);
    }
    if (why == Reading::Unread::NoDatabase) {
        if (mend)
            *mend = QStringLiteral("Give %1 SQLite: and the database file (as SQLite:/srv/vemo/VemoData.db), or an "
                                   "ODBC connection string.").arg(key);
        return QStringLiteral("the value of %1 names no database").arg(key);
    }
    return {};
}

QString loadedPath()
{
    return loaded().path;
}

namespace {
// A reading of the file that takes nothing: the values in hand stay, and the fault that
// says why is the reading's (the connection's fault, of the values in hand, stays too).
// `mend`: how to mend a file that is no text; none for one that cannot be read.
void keepInHand(const QString &why, const QString &mend)
{
    Fault fault;
    fault.why = why;
    fault.notTextMend = mend;
    fault.unreadable = mend.isEmpty();
    fault.inHand = true;
    fault.effect = QStringLiteral("The settings in hand stay until it is mended.");
    fault.connection = lastFault().connection;
    lastFault() = fault;
    ++loaded().readings;
    warnNotWhole(loaded().path, fault);
}
} // namespace

bool refresh()
{
    LoadedFile &file = loaded();
    // Nothing read yet, or a file that is gone: the values in hand stay.
    if (file.path.isEmpty() || !QFileInfo::exists(file.path))
        return false;
    // A file that cannot be read, or that is no text at all, keeps the values in hand; any
    // other is read as it stands, as at the start: our own writes replace the file whole,
    // so a reader never meets one of them half-written.
    QString error;
    const std::optional<QByteArray> content = shell::wholeFile(file.path, &error);
    if (!content) {
        if (!file.unreadableSaid) // said once, not at every press
            keepInHand(QStringLiteral("it cannot be read (%1)").arg(error), {});
        file.unreadableSaid = true;
        file.content.reset(); // read again once it can be
        return false;
    }
    file.unreadableSaid = false;
    if (content == file.content)
        return false;
    file.content = content;
    Reading reading = readSettings(*content);
    if (!reading.notText.why.isEmpty()) {
        keepInHand(reading.notText.why, reading.notText.mend);
        return false;
    }
    lastFault() = faultOf(reading);
    ++file.readings;
    warnNotWhole(file.path, lastFault());
    take(reading.values);
    return true;
}

QString savedValue(const QString &key)
{
    return readSettings(shell::wholeFile(filePath()).value_or(QByteArray())).values.value(key);
}

namespace {
class PressRefresh : public QObject
{
public:
    PressRefresh(QObject *owner, std::function<void()> changed, std::function<void()> read)
        : QObject(owner), m_changed(std::move(changed)), m_read(std::move(read)), m_readings(loaded().readings)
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
        // Told once the press is delivered: a box shown inside its delivery would take
        // the press's place.
        if (loaded().readings != m_readings && m_read)
            QMetaObject::invokeMethod(this, m_read, Qt::QueuedConnection);
        m_readings = loaded().readings;
        return false;
    }

private:
    std::function<void()> m_changed;
    std::function<void()> m_read;
    quint64 m_readings;
    quint64 m_lastPress = 0;
    bool m_delivering = false; // until the event loop runs again
};
} // namespace

QObject *refreshAtEachPress(QObject *owner, std::function<void()> changed, std::function<void()> read)
{
    return new PressRefresh(owner, std::move(changed), std::move(read));
}

QStringList settableKeys()
{
    QStringList keys;
    for (const Key &k : kKeys)
        if (k.set)
            keys << QLatin1String(k.name);
    return keys;
}

QStringList keysNotUsed()
{
    QStringList keys;
    for (const Key &k : kKeys)
        if (!k.used)
            keys << QLatin1String(k.name);
    return keys;
}

bool signInKey(const QString &key)
{
    const Key *k = keyNamed(key);
    return k && k->signIn;
}

const QString *valueRead(const QString &key)
{
    const Key *k = keyNamed(key);
    return k && k->set ? k->value : nullptr;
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
    // Told as what it is before its permissions: a FIFO or a device has those of its own.
    if (const QString kind = shell::notRegular(f.fileName()); !kind.isEmpty()) {
        if (warning)
            *warning = QStringLiteral("The database password file %1 is %2, not a regular file; it is ignored until "
                                      "a regular file takes its place.").arg(f.fileName(), kind);
        return QString();
    }
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (f.permissions() & others) {
        if (warning)
            *warning = QStringLiteral("The database password file %1 can be read by other users; it is ignored "
                                      "until its permissions are 0600.").arg(f.fileName());
        return QString();
    }
    return QString::fromUtf8(shell::wholeFile(f.fileName()).value_or(QByteArray())).trimmed();
}

} // namespace Settings
