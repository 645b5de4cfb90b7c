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
#include "shell/SettingsFormat.h"

namespace Settings {

using namespace detail;

namespace {

// Every setting that the program reads, in the order vemo-settings' help lists them, with
// the text of Module2 it fills and its default; `set`: one that vemo-settings --set writes
// (the sign-in password hashes have options of their own); `signIn`: one that the owner
// and passwords command sets. A Hash counts only in the form of a hash that the program
// writes: any other text there (a password typed in by hand) is a line not read.
struct Key
{
    enum Form { Text, Folder, Name, Hash };
    const char *name;
    QString *value;
    QString (*fallback)();
    Form form = Text;
    bool set = true;
    bool signIn = false;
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
    {"DbServer", &Module2::DbServer, [] { return QString(); }},
    {"DbName", &Module2::DbName, [] { return QStringLiteral("VemoData"); }},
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

// What the file read at the start lacks: why it could not be read whole, the settings it
// could not take (none named where it could not be read at all) and how many of its lines
// were not read; empty when it was read whole, or when there was none.
struct Fault
{
    QString why;
    bool encoding = false;
    QStringList keys;
    qsizetype lines = 0;
};
Fault &startFault()
{
    static Fault fault;
    return fault;
}

// "line 3", "line 3 and line 5", "line 3, line 5 and line 9".
QString listed(const QStringList &lines)
{
    return lines.size() < 2 ? lines.value(0)
                            : lines.first(lines.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
            + lines.last();
}

// Why `reading` could not take the file whole, in a few words, and the settings named on
// the lines it left out. A hash that is not in the form the program writes is taken out
// of the reading's values and told with its line, so that no owner is taken on it.
Fault faultOf(Reading &reading)
{
    Fault fault;
    if (!reading.encoding.isEmpty()) {
        fault.why = reading.encoding;
        fault.encoding = true;
        return fault;
    }
    QStringList lines;
    for (const Reading::Unread &u : reading.unread) {
        const bool named = u.general && keyNamed(u.key);
        lines << (named ? QStringLiteral("line %1 (%2)").arg(u.line).arg(u.key) : QStringLiteral("line %1").arg(u.line));
        if (named && !fault.keys.contains(u.key))
            fault.keys << u.key;
    }
    QStringList hashes;
    for (const Key &k : kKeys) {
        const QString key = QLatin1String(k.name);
        if (k.form != Key::Hash || reading.values.value(key).isEmpty() || PasswordHash::isHash(reading.values[key]))
            continue;
        hashes << QStringLiteral("line %1 (%2)").arg(reading.lines.value(key)).arg(key);
        reading.values.remove(key);
        if (!fault.keys.contains(key))
            fault.keys << key;
    }
    fault.lines = lines.size() + hashes.size();
    QStringList why;
    if (!lines.isEmpty())
        why << (lines.size() == 1 ? QStringLiteral("%1 is not a setting of the form KEY=VALUE in UTF-8 text")
                                  : QStringLiteral("%1 are not settings of the form KEY=VALUE in UTF-8 text"))
                   .arg(listed(lines));
    if (!hashes.isEmpty())
        why << (hashes.size() == 1 ? QStringLiteral("%1 holds no password hash that vemo-settings writes")
                                   : QStringLiteral("%1 hold no password hash that vemo-settings writes"))
                   .arg(listed(hashes));
    fault.why = why.join(QStringLiteral("; "));
    return fault;
}

void warnNotWhole(const QString &file, const QString &why)
{
    if (!why.isEmpty())
        qWarning("The settings file %s cannot be read whole: %s; the defaults stand in for what it lacks.",
                 qPrintable(file), qPrintable(why));
}

// Fills the settings texts of Module2 from `bytes`, the content of the settings file
// `path` (none where it could not be read: `error` says why), as the program's start does.
void loadBytes(const QString &path, const std::optional<QByteArray> &bytes, const QString &error = {})
{
    // At the start there are no values in hand: what the file holds, the defaults for
    // the rest.
    Reading reading = readSettings(bytes.value_or(QByteArray()));
    loaded() = {path, bytes, false};
    // A file that is not there is a first start, not a fault; one that cannot be
    // reached (its folder cannot be read, or is not a folder) is.
    startFault() = {};
    if (bytes)
        startFault() = faultOf(reading);
    else if (!absent(path))
        startFault().why = QStringLiteral("it cannot be read (%1)").arg(error);
    warnNotWhole(path, startFault().why);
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

QString loadFault()
{
    return startFault().why;
}

bool loadFaultIsEncoding()
{
    return startFault().encoding;
}

QStringList loadFaultKeys()
{
    return startFault().keys;
}

qsizetype loadFaultLines()
{
    return startFault().lines;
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
    const std::optional<QByteArray> content = shell::wholeFile(file.path);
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
    Reading reading = readSettings(*content);
    warnNotWhole(file.path, faultOf(reading).why);
    file.content = content;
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

QStringList settableKeys()
{
    QStringList keys;
    for (const Key &k : kKeys)
        if (k.set)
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
