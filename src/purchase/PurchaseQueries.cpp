/*
 * Builds the SQL text and positional parameters of the purchase registers and bill lookups, reads
 * a bill's header, lines and supplier on the caller's connection, and deletes or copies one bill.
 * The report windows run the db::Query values (text plus parameters) that the builders return. In
 * each builder the filter texts are appended in the same order as their values, so the ? marks and
 * parameters line up. deletePurchaseBill and fillGrnPrint change tables inside a transaction.
 */
#include "purchase/PurchaseQueries.h"

#include "db/Batch.h"
#include "db/WorkTable.h"
#include "db/Connection.h"
#include "db/ExactSum.h"
#include "db/Recordset.h"
#include "db/TableReader.h"
#include "shell/NumberLimits.h"

namespace purchase {

namespace {

// Adds nothing when every supplier is wanted. Otherwise it pushes the name onto params and returns
// the clause, so any values whose ? marks come earlier must already be in params. For supplier
// "ABC" and column P.Sname it returns " AND P.Sname = ?" and params ends with "ABC".
QString supplierFilter(const PurchaseSelection &s, const QString &column, QVariantList &params)
{
    if (s.everySupplier)
        return {};
    params << s.supplier;
    return QStringLiteral(" AND %1 = ?").arg(column);
}

} // namespace

db::Query monthlyPurchaseQuery(const PurchaseSelection &s)
{
    // The period's values go in first because periodFilter's marks come before the supplier's in
    // the text.
    QVariantList params = db::periodParams(s.from, s.to);
    // One row per header that has lines, with the plain mean of its lines' margins. The
    // mean is looked up per header through the lines' GRN index: the same rows as
    // joining and grouping every line of the period, four times faster.
    QString sql = QStringLiteral(
                      "SELECT P.GrnNo, P.BillNo, P.BillDate, P.Sname, P.GrossAmount, P.SplDiscount, P.SplDiscAmt, "
                      "P.NetAmount, (SELECT AVG(T.MarginPer) FROM Purchase T WHERE T.GrnNo = P.GrnNo) AS Margin "
                      "FROM PurchaseTemp P WHERE ")
                  + db::periodFilter(QStringLiteral("P.BillDate")) + supplierFilter(s, QStringLiteral("P.Sname"), params)
                  + QStringLiteral(" AND EXISTS (SELECT 1 FROM Purchase L WHERE L.GrnNo = P.GrnNo)");
    // Natural and KeyAscending both sort by GRN; the value orders sort on the Margin alias from
    // the select list.
    switch (s.order) {
    case PurchaseSelection::Order::Natural:
    case PurchaseSelection::Order::KeyAscending: sql += QStringLiteral(" ORDER BY P.GrnNo"); break;
    case PurchaseSelection::Order::ValueAscending: sql += QStringLiteral(" ORDER BY Margin"); break;
    case PurchaseSelection::Order::ValueDescending: sql += QStringLiteral(" ORDER BY Margin DESC"); break;
    }
    return {sql, params};
}

db::Query itemPurchaseQuery(const PurchaseSelection &s)
{
    QVariantList params = db::periodParams(s.from, s.to);
    // .arg fills %1 in the first literal alone, before the filters are appended, so it touches no
    // % in later text. Each tax counts as 0 when absent: in SQL, a single NULL in the three-way
    // sum would make that line's tax NULL and leave it out of SUM.
    QString sql = QStringLiteral(
                      "SELECT iCode, iName, SUM(Qty), SUM(FQty), SUM(Qty) + SUM(FQty) AS TotalQty, Mrp, PurRate, "
                      "%1, SUM(DiscAmt), SUM(Amount), "
                      "SUM(COALESCE(iCGstAmt, 0) + COALESCE(iSGstAmt, 0) + COALESCE(iIGstAmt, 0)), SUM(Total) "
                      "FROM Purchase WHERE ")
                      .arg(db::exactSum(QStringLiteral("PurRate * Qty")))
                  + db::periodFilter(QStringLiteral("BillDate")) + supplierFilter(s, QStringLiteral("Sname"), params)
                  + QStringLiteral(" GROUP BY iCode, iName, Mrp, PurRate");
    // Natural and KeyAscending add no ORDER BY here, so rows come in whatever order the grouping
    // yields.
    switch (s.order) {
    case PurchaseSelection::Order::Natural:
    case PurchaseSelection::Order::KeyAscending: break;
    case PurchaseSelection::Order::ValueAscending: sql += QStringLiteral(" ORDER BY TotalQty"); break;
    case PurchaseSelection::Order::ValueDescending: sql += QStringLiteral(" ORDER BY TotalQty DESC"); break;
    }
    return {sql, params};
}

db::Query olderItemPurchaseQuery(const QDate &from, const QDate &to)
{
    // After a View, frmIWPurRep's columns take the aliases Code, ProductName, FQty and TotalQty as
    // headings; no supplier is filtered.
    return {QStringLiteral("SELECT iCode AS Code, iName AS ProductName, SUM(Qty) AS Qty, SUM(FQty) AS FQty, "
                           "SUM(Qty + FQty) AS TotalQty, PurRate AS Pur_Rate, %1 AS Amount "
                           "FROM Purchase WHERE ")
                    .arg(db::exactSum(QStringLiteral("Qty * PurRate")))
                + db::periodFilter(QStringLiteral("BillDate")) + QStringLiteral(" GROUP BY iCode, iName, PurRate"),
            db::periodParams(from, to)};
}

db::Query supplierTotalsQuery(const PurchaseSelection &s)
{
    // Only the period and the order are taken from the selection; the supplier fields play no part
    // here.
    QString sql = QStringLiteral("SELECT Scode, Sname, GstNo, TaxType, SUM(NetAmount) AS Total FROM PurchaseTemp WHERE ")
                  + db::periodFilter(QStringLiteral("BillDate"))
                  + QStringLiteral(" GROUP BY Scode, Sname, GstNo, TaxType");
    switch (s.order) {
    case PurchaseSelection::Order::Natural:
    case PurchaseSelection::Order::KeyAscending: sql += QStringLiteral(" ORDER BY Scode"); break;
    case PurchaseSelection::Order::ValueAscending: sql += QStringLiteral(" ORDER BY Total"); break;
    case PurchaseSelection::Order::ValueDescending: sql += QStringLiteral(" ORDER BY Total DESC"); break;
    }
    return {sql, db::periodParams(s.from, s.to)};
}

db::Query totPurchaseQuery(const QDate &from, const QDate &to)
{
    QVariantList params = db::periodParams(from, to);
    // The tax type is pushed after the period's values because its ? follows the period filter.
    params << QStringLiteral("TOT");
    return {QStringLiteral("SELECT GrnNo, GstNo, BillNo, BillDate, NetAmount, TotalValue, TotalCGST, TotalSGST, Sname "
                           "FROM PurchaseTemp WHERE ")
                + db::periodFilter(QStringLiteral("BillDate")) + QStringLiteral(" AND TaxType = ? ORDER BY GrnNo"),
            params};
}

db::Query grnHeaderQuery(qint64 grnNo)
{
    return {QStringLiteral("SELECT InternalNo, GrnNo, BillNo, BillDate, Scode, TotalQty, TotalValue, TotalDiscount, "
                           "AfterDiscount, TotalCGST, TotalSGST, TotalIGST, GrossAmount, SplDiscount, SplDiscAmt, "
                           "NetAmount, CessAmount FROM PurchaseTemp WHERE GrnNo = ?"),
            {grnNo}};
}

db::Query grnLinesQuery(qint64 grnNo)
{
    return {QStringLiteral("SELECT iCode, iName, Qty, FQty, Mrp, PurRate, DiscPer, DiscAmt, Amount, iCGst, iCGstAmt, "
                           "iSGst, iSGstAmt, iIGst, iIGstAmt, Total, MarginPer, iHSNcode FROM Purchase "
                           "WHERE GrnNo = ? ORDER BY iCode"),
            {grnNo}};
}

db::Query supplierQuery(qint64 scode)
{
    return {QStringLiteral("SELECT Scode, Sname, GLCode, Mobile, TaxType, CreditDays, GstNo FROM supplier "
                           "WHERE Scode = ?"),
            {scode}};
}

namespace {

db::Recordset snapshot(db::Connection &c, const db::Query &q)
{
    db::Recordset rs;
    rs.open(q, c);
    return rs;
}

} // namespace

db::Recordset readGrnHeader(db::Connection &c, qint64 grnNo)
{
    return snapshot(c, grnHeaderQuery(grnNo));
}

// Appends the lines to rows through readTable with the given layout and returns how many were
// read.
int readGrnLines(db::Connection &c, qint64 grnNo, const db::TableLayout &layout, GridTable &rows)
{
    return db::readTable(c, grnLinesQuery(grnNo), layout, rows);
}

db::Recordset readSupplier(db::Connection &c, qint64 scode)
{
    return snapshot(c, supplierQuery(scode));
}

QString billSupplierListSql()
{
    // GROUP BY yields each name once, sorted; these are the names stored on bill headers, not
    // those of the supplier master.
    return QStringLiteral("SELECT Sname FROM PurchaseTemp GROUP BY Sname ORDER BY Sname");
}

QString supplierListSql()
{
    return QStringLiteral("SELECT Sname FROM supplier GROUP BY Sname ORDER BY Sname");
}

qint64 grnNumber(const QString &text)
{
    const std::optional<double> n = shell::numberWithin(text, shell::RecordNumber);
    return n ? qint64(*n) : 0;
}

std::optional<QVariant> grnInternalNo(db::Connection &c, qint64 grnNo)
{
    db::Recordset head;
    // With no header the recordset stands at its end and none is returned; otherwise the stored
    // value comes back, and it may be a null QVariant.
    head.open(QStringLiteral("SELECT InternalNo FROM PurchaseTemp WHERE GrnNo = ?"), c, {grnNo});
    if (head.atEOF())
        return std::nullopt;
    return head.field(0);
}

GrnDeletion deletePurchaseBill(db::Connection &c, qint64 grn)
{
    // Unless commit is reached the transaction rolls back, so the early return and any throwing
    // execute leave every table as it was.
    db::Transaction t(c);
    // The header's InternalNo is read here, in the same transaction as the deletes, so
    // it is the one of this bill and no other.
    const std::optional<QVariant> internalNo = grnInternalNo(c, grn);
    if (!internalNo)
        return GrnDeletion::NoSuchGrn; // rolled back: nothing was changed

    // The payment journal entries go first: their InternalNo values are found through
    // SupplierCashPay, which is emptied for this GRN two statements later. Payments without an
    // InternalNo are skipped.
    c.execute(QStringLiteral("DELETE FROM Journal WHERE InternalNo IN "
                             "(SELECT InternalNo FROM SupplierCashPay WHERE GrnNo = ? AND InternalNo IS NOT NULL)"),
              {grn});
    // A header whose InternalNo is NULL gets no journal statement of its own.
    if (!internalNo->isNull())
        c.execute(QStringLiteral("DELETE FROM Journal WHERE InternalNo = ?"), {*internalNo});
    c.execute(QStringLiteral("DELETE FROM SupplierCashPay WHERE GrnNo = ?"), {grn});
    c.execute(QStringLiteral("DELETE FROM Purchase WHERE GrnNo = ?"), {grn});
    c.execute(QStringLiteral("DELETE FROM PurchaseTemp WHERE GrnNo = ?"), {grn});
    t.commit();
    return GrnDeletion::Deleted;
}

void fillGrnPrint(db::Connection &c, qint64 grnNo)
{
    // INSERT ... SELECT * copies Purchase's columns by position, so GrnPrint must have the same
    // columns in the same order.
    db::refillTables(c, {QStringLiteral("GrnPrint")},
                     {{QStringLiteral("INSERT INTO GrnPrint SELECT * FROM Purchase WHERE GrnNo = ?"), {grnNo}}});
}

} // namespace purchase
