#include "shell/Module2.h"
#include "shell/Database.h"
#include "shell/DatabaseFile.h"
#include "shell/ProgramStart.h"
#include "shell/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "db/Schema.h"
#include "platform/DateBox.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"

namespace {
// Date boxes title their messages with the shop's title, as every message of the program.
[[maybe_unused]] const bool dateBoxTitle = (DateBox::setMessageTitle([] { return Module2::ShopTitle; }), true);
} // namespace

namespace Module2 {

bool OpenConnection()
{
    // A line of the settings file that was not taken may name the shop's database: none
    // is opened in its place, the built-in one included.
    if (!Settings::connectionFault().isEmpty()) {
        qWarning("No database is opened until %s of the settings file %s mended.",
                 qPrintable(Settings::connectionFault()), Settings::connectionFaultLines() > 1 ? "are" : "is");
        MsgBox(shell::settingsPrompt(Settings::loadedPath()), vbCritical, ShopTitle);
        return false;
    }
    const db::ConnectionTarget target = db::ConnectionTarget::parse(ConnectionString, InstallFolder);
    // A file that is there but that the user may not read or write is told as such, with
    // its owner: SQLite would say only that it cannot open it, or let the first report
    // fail on "attempt to write a readonly database".
    if (bool unreadable = false; target.engine == db::Engine::Sqlite) {
        if (const QString fault = shell::databaseFileFault(target.sqliteFile, &unreadable); !fault.isEmpty()) {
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
            prompt += QStringLiteral("\n\n") + shell::databaseFileMend(target, InstallFolder);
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
                        file ? QStringLiteral("\n\n") + shell::databaseFileMend(target, InstallFolder)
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
