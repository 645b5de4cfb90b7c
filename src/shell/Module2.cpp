#include "shell/Module2.h"
#include "shell/Database.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStorageInfo>

#include "db/Schema.h"
#include "platform/DateBox.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "shell/Settings.h"

namespace {
// Date boxes title their messages with the shop's title, as every message of the program.
[[maybe_unused]] const bool dateBoxTitle = (DateBox::setMessageTitle([] { return Module2::ShopTitle; }), true);

// How to mend a database file that is not the shop's database (missing, unreadable, not
// a database, without the program's tables): the setting that names it, or the file put
// back where the setting points.
QString databaseFileMend(const QString &file)
{
    return QStringLiteral("Point the setting ConnectionString at the shop's database:\n"
                          "vemo-settings --connection-string SQLite:FILE\n"
                          "or put the shop's database back as %1.")
               .arg(QDir::toNativeSeparators(file))
        + Settings::toolWhere();
}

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

// Why a database file that is there cannot serve the program, with the mend: the user may
// not read it, or may not write it or its folder, where SQLite keeps its journal and
// write-ahead log (every report writes its work into the database). Empty when it can
// be read and written, or is not there: the open says what then. `unreadable` is set
// for a file that cannot be opened at all.
QString databaseFileFault(const QString &file, bool *unreadable)
{
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    if (!info.isFile())
        return {};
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
} // namespace

namespace Module2 {

bool OpenConnection()
{
    const db::ConnectionTarget target = db::ConnectionTarget::parse(ConnectionString, InstallFolder);
    // A file that is there but that the user may not read or write is told as such, with
    // its owner: SQLite would say only that it cannot open it, or let the first report
    // fail on "attempt to write a readonly database".
    if (bool unreadable = false; target.engine == db::Engine::Sqlite) {
        if (const QString fault = databaseFileFault(target.sqliteFile, &unreadable); !fault.isEmpty()) {
            qWarning("%s", qPrintable(fault));
            MsgBox(unreadable ? QStringLiteral("NET WORK PROBLEM OR DATABASE NOT CONNECTED\n\n") + fault : fault,
                   vbCritical, ShopTitle);
            DbConnection.close();
            return false;
        }
    }
    if (!DbConnection.open(target, DbUser, DbPassword)) {
        // The owner sees why (the driver's or the connection's own words), not only that.
        const QString reason = db::withoutSecrets(DbConnection.lastError(), ConnectionString, DbPassword);
        qWarning("Database connection failed: %s", qPrintable(reason));
        QString prompt = QStringLiteral("NET WORK PROBLEM OR DATABASE NOT CONNECTED");
        if (!reason.isEmpty())
            prompt += QStringLiteral("\n\n") + reason;
        if (target.engine == db::Engine::Sqlite)
            prompt += QStringLiteral("\n\n") + databaseFileMend(target.sqliteFile);
        MsgBox(prompt, vbCritical, ShopTitle);
        return false;
    }
    // A file that opens is not yet the shop's database (an empty file opens as an empty
    // database): without the tables the windows read, every one of them would fail.
    const QString missing = DbConnection.firstMissingTable(db::schemaTables());
    if (!missing.isEmpty()) {
        const bool file = target.engine == db::Engine::Sqlite;
        const QString where = file
            ? QStringLiteral("The database file %1").arg(QDir::toNativeSeparators(target.sqliteFile))
            : QStringLiteral("The database");
        MsgBox(QStringLiteral("%1 has no table %2, so it is not the shop's database or it is incomplete.%3")
                   .arg(where, missing,
                        file ? QStringLiteral("\n\n") + databaseFileMend(target.sqliteFile)
                             : QStringLiteral(" Point the setting ConnectionString at the shop's database.")),
               vbCritical, ShopTitle);
        DbConnection.close();
        return false;
    }
    if (!DbConnection.walNote().isEmpty()) {
        qWarning("%s", qPrintable(DbConnection.walNote()));
        MsgBox(DbConnection.walNote(), vbExclamation, ShopTitle);
    }
    return true;
}

void NewRecordset()
{
    DbRecordset = std::make_unique<db::Recordset>();
}

void CloseRecordset()
{
    if (DbRecordset)
        DbRecordset->close();
    DbRecordset.reset();
}

namespace {
QLineEdit *editOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return nullptr;
}
} // namespace

void SelectAllText(QWidget *control)
{
    if (QLineEdit *edit = editOf(control))
        edit->setSelection(0, edit->text().size());
}

void ClearIfNotNumeric(QWidget *control)
{
    QLineEdit *edit = editOf(control);
    if (!edit || edit->text().isEmpty() || readsAsNumber(edit->text()))
        return;
    if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(QString());
    else
        edit->setText(QString());
}

} // namespace Module2

db::Connection &shell::connection()
{
    return Module2::DbConnection;
}
