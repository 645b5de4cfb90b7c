#include "purchase/PurchaseDeletion.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "shell/Module2.h"

namespace purchase {

qint64 GrnNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

GrnDeletion DeletePurchaseBill(const QString &grnText)
{
    const qint64 grn = GrnNumber(grnText);
    if (grn == 0)
        return GrnDeletion::NotAWholeNumber;

    db::Connection &c = Module2::DbConnection;
    db::Transaction t(c);
    // The header's InternalNo is read here, in the same transaction as the deletes, so
    // it is the one of this bill and no other.
    db::Recordset head;
    head.Open(QStringLiteral("SELECT InternalNo FROM PurchaseTemp WHERE GrnNo = ?"), c, {grn});
    if (head.atEOF())
        return GrnDeletion::NoSuchGrn; // rolled back: nothing was changed
    const QVariant internalNo = head.Fields(0);

    c.execute(QStringLiteral("DELETE FROM Journal WHERE InternalNo IN "
                             "(SELECT InternalNo FROM SupplierCashPay WHERE GrnNo = ? AND InternalNo IS NOT NULL)"),
              {grn});
    if (!internalNo.isNull())
        c.execute(QStringLiteral("DELETE FROM Journal WHERE InternalNo = ?"), {internalNo});
    c.execute(QStringLiteral("DELETE FROM SupplierCashPay WHERE GrnNo = ?"), {grn});
    c.execute(QStringLiteral("DELETE FROM Purchase WHERE GrnNo = ?"), {grn});
    c.execute(QStringLiteral("DELETE FROM PurchaseTemp WHERE GrnNo = ?"), {grn});
    t.commit();
    return GrnDeletion::Deleted;
}

} // namespace purchase
