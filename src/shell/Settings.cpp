#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "shell/Module2.h"

namespace Settings {

namespace {
QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vemo");
}

QString textOf(const QSettings &s, const char *key, const QString &fallback)
{
    return s.value(QLatin1String(key), fallback).toString();
}

// A folder setting may start with "~/" for the user's home folder.
QString folderOf(const QSettings &s, const char *key, const QString &fallback)
{
    QString folder = textOf(s, key, fallback);
    if (folder.startsWith(QStringLiteral("~/")))
        folder = QDir::homePath() + folder.mid(1);
    return QDir::cleanPath(folder);
}

// The file and the bytes it held when it was last read: a change is seen by its
// content, which a write within the same clock tick cannot hide.
struct LoadedFile
{
    QString path;
    QByteArray content;
};
LoadedFile &loaded()
{
    static LoadedFile file;
    return file;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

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
    using namespace Module2;
    loaded() = {iniFile, contentOf(iniFile)};
    const QSettings s(iniFile, QSettings::IniFormat);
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

bool refresh()
{
    // Nothing read yet, or a file that is gone: the values in hand stay.
    const QString path = loaded().path;
    if (path.isEmpty() || !QFileInfo::exists(path) || contentOf(path) == loaded().content)
        return false;
    loadFrom(path);
    return true;
}

QStringList knownKeys()
{
    return {QStringLiteral("ShopTitle"),     QStringLiteral("ReportTitle"),     QStringLiteral("ShopAddress"),
            QStringLiteral("ShopPhone"),     QStringLiteral("ShopAddress2"),    QStringLiteral("ShopPhone2"),
            QStringLiteral("ShopPlaceOfSupply"), QStringLiteral("InstallFolder"), QStringLiteral("AppFolder"),
            QStringLiteral("ConnectionString"), QStringLiteral("DbServer"),     QStringLiteral("DbName"),
            QStringLiteral("DbUser"),        QStringLiteral("OwnerUserName")};
}

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The folder and the file are the owner's alone before anything is written into them.
void makePrivateFolder()
{
    QDir().mkpath(configFolder());
    QFile::setPermissions(configFolder(), kOwnerOnly | QFile::ExeOwner);
}

void makePrivateFile(const QString &file)
{
    if (!QFileInfo::exists(file)) {
        QFile f(file);
        f.open(QIODevice::WriteOnly, kOwnerOnly);
    }
    QFile::setPermissions(file, kOwnerOnly);
}
} // namespace

void setValue(const QString &key, const QString &value)
{
    makePrivateFolder();
    makePrivateFile(filePath());
    {
        QSettings s(filePath(), QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }
    QFile::setPermissions(filePath(), kOwnerOnly);
}

bool storeDbPassword(const QString &password, QString *error)
{
    makePrivateFolder();
    QSaveFile f(dbPasswordFilePath());
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(password.toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QFile::setPermissions(dbPasswordFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    return true;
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
