#include "shell/Module2.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/Format.h"
#include "platform/MsgBox.h"

namespace Module2 {

bool OpenConnection()
{
    const db::ConnectionTarget target = db::ConnectionTarget::parse(ConnectionString, InstallFolder);
    if (DbConnection.open(target, DbUser, DbPassword))
        return true;
    qWarning("Database connection failed: %s", qPrintable(DbConnection.lastError()));
    MsgBox(QStringLiteral("NET WORK PROBLEM OR DATABASE NOT CONNECTED"), vbInformation, ShopTitle);
    return false;
}

void NewRecordset()
{
    DbRecordset = std::make_unique<db::Recordset>();
}

void CloseRecordset()
{
    if (DbRecordset)
        DbRecordset->Close();
    DbRecordset.reset();
}

void NewLookupRecordset()
{
    LookupRecordset = std::make_unique<db::Recordset>();
}

void CloseLookupRecordset()
{
    if (LookupRecordset)
        LookupRecordset->Close();
    LookupRecordset.reset();
}

db::Recordset &OpenRecordset(const QString &sql, const QVariantList &params)
{
    NewRecordset();
    DbRecordset->Open(sql, DbConnection, params);
    return *DbRecordset;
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
    if (!edit || edit->text().isEmpty() || ReadsAsNumber(edit->text()))
        return;
    if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(QString());
    else
        edit->setText(QString());
}

} // namespace Module2
