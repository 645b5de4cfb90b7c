#include "shell/DatabaseFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "shell/Settings.h"

namespace shell {

namespace {
// 0 when the user the program runs as may `mode` (R_OK, W_OK) `path`, else why not
// (EACCES, EROFS, ...), as the kernel judges it for the program's own opens.
int accessTo(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// Who keeps the user from a file or folder: "belongs to root, and you (nobody) may not",
// or "is yours, but its permissions do not let you"; the path goes to the command that
// mends it.
QString keptFrom(const QFileInfo &info, const QString &chmod, QStringList *chown, QStringList *chmods)
{
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    if (info.ownerId() == ::geteuid()) {
        chmods->append(QStringLiteral("chmod %1 %2").arg(chmod, path));
        return QStringLiteral("is yours, but its permissions do not let you");
    }
    chown->append(path);
    const QString owner = info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
    return QStringLiteral("belongs to %1, and you (%2) may not").arg(owner, Settings::userName());
}

QString mendOf(const QStringList &chown, const QStringList &chmods)
{
    QStringList commands = chmods;
    if (!chown.isEmpty())
        commands.prepend(QStringLiteral("sudo chown %1 %2").arg(Settings::userName(), chown.join(QLatin1Char(' '))));
    return QStringLiteral("To mend it:\n") + commands.join(QLatin1Char('\n'));
}

// Why `file` cannot be reached, with the mend: a folder on its way that the user may not
// enter, the first from the root down. The mend gives the folder what its owner lacks of
// what the program needs: to enter it, and to write in the database's own folder, where
// SQLite writes its journal. Empty when every folder there can be entered.
QString folderFault(const QString &file)
{
    const QString folder = QDir::cleanPath(QFileInfo(file).absolutePath());
    QString path;
    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (accessTo(path, X_OK) != EACCES)
            continue;
        const QFileInfo info(path);
        const bool own = path == folder;
        QString lacks;
        if (own && !info.permissions().testFlag(QFile::WriteOwner))
            lacks += QLatin1Char('w');
        if (!info.permissions().testFlag(QFile::ExeOwner))
            lacks += QLatin1Char('x');
        const QString chmod = QStringLiteral("u+") + (lacks.isEmpty() ? QStringLiteral("x") : lacks);
        QStringList chown, chmods;
        const QString kept = keptFrom(info, chmod, &chown, &chmods);
        // Given back to the user, a folder of no permissions for its owner is still shut.
        if (!chown.isEmpty() && !lacks.isEmpty())
            chmods << QStringLiteral("chmod %1 %2").arg(chmod, QDir::toNativeSeparators(path));
        return QStringLiteral("The database file %1 cannot be reached: %2 %3 %4.\n\n%5")
            .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()),
                 (own ? QStringLiteral("its folder %1") : QStringLiteral("the folder %1 on its way"))
                     .arg(QDir::toNativeSeparators(path)),
                 kept,
                 lacks.contains(QLatin1Char('w')) ? QStringLiteral("enter or write in it") : QStringLiteral("enter it"),
                 mendOf(chown, chmods));
    }
    return {};
}
} // namespace

QString databaseFileMend(const db::ConnectionTarget &target, const QString &installFolder)
{
    const QString file = QDir::toNativeSeparators(target.sqliteFile);
    if (!target.inInstallFolder)
        return QStringLiteral("Point the setting ConnectionString at the shop's database:\n"
                              "vemo-settings --connection-string SQLite:FILE\n"
                              "or put the shop's database back as %1.")
                   .arg(file)
            + Settings::toolWhere();
    // The path came from InstallFolder: a shop's folder moved or renamed is mended there,
    // whatever name the ConnectionString gives the file (the built-in VemoData.db too).
    return QStringLiteral("The setting ConnectionString names the database file by a relative name, in the folder "
                          "that the setting InstallFolder names:\n%1\n"
                          "Point the setting InstallFolder at the folder that holds the shop's database:\n"
                          "vemo-settings --set InstallFolder=/path/to/folder\n"
                          "or the setting ConnectionString at the shop's database:\n"
                          "vemo-settings --connection-string SQLite:FILE\n"
                          "or put the shop's database back as %2.")
               .arg(QDir::toNativeSeparators(QDir(installFolder).absolutePath()), file)
        + Settings::toolWhere();
}

QString databaseFileFault(const QString &file, bool *unreadable)
{
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    // A folder on the way that the user may not enter hides the file from them.
    if (!info.isFile()) {
        const QString fault = folderFault(file);
        *unreadable = !fault.isEmpty();
        return fault;
    }
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    QStringList chown, chmods;
    *unreadable = accessTo(file, R_OK) == EACCES;
    if (*unreadable) {
        const QString kept = keptFrom(info, QStringLiteral("u+rw"), &chown, &chmods);
        return QStringLiteral("The database file %1 %2 read it.\n\n%3").arg(name, kept, mendOf(chown, chmods));
    }
    const int fileWrite = accessTo(file, W_OK);
    const int folderWrite = accessTo(folder.absoluteFilePath(), W_OK | X_OK);
    if (fileWrite == EROFS || folderWrite == EROFS) {
        const QString mount = QDir::toNativeSeparators(QStorageInfo(file).rootPath());
        return QStringLiteral("The database file %1 lies on a file system mounted read-only at %2, and every "
                              "report writes its work into the database.\n\nMount it read-write:\n"
                              "sudo mount -o remount,rw %2\nor copy the database to a disk that can be written "
                              "and point the setting ConnectionString at the copy:\n"
                              "vemo-settings --connection-string SQLite:FILE")
                   .arg(name, mount)
            + Settings::toolWhere();
    }
    QStringList why;
    if (fileWrite == EACCES)
        why << QStringLiteral("it %1 write it").arg(keptFrom(info, QStringLiteral("u+w"), &chown, &chmods));
    if (folderWrite == EACCES)
        why << QStringLiteral("its folder %1 %2 write in it")
                   .arg(QDir::toNativeSeparators(folder.absoluteFilePath()),
                        keptFrom(folder, QStringLiteral("u+wx"), &chown, &chmods));
    if (why.isEmpty())
        return {};
    return QStringLiteral("The database file %1 cannot be written: %2. Every report writes its work into the "
                          "database, and SQLite its journal into the database's folder.\n\n%3")
        .arg(name, why.join(QStringLiteral("; ")), mendOf(chown, chmods));
}

} // namespace shell
