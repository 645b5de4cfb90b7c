#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariant>

#include "db/Query.h"
#include "db/Recordset.h"

class GridTable;

namespace db {
class Connection;
struct TableLayout;
}

namespace purchase {

// The texts of the supplier lists that stand for every supplier. They are compared
// character for character: the same words in small letters are a supplier's name.
inline const QString AllSupplier = QStringLiteral("ALL SUPPLIER");   // the monthly register
inline const QString AllSuppliers = QStringLiteral("ALL SUPPLIERS"); // the item-wise register

// What a purchase register selects: the period, the supplier's name (empty: every
// supplier) and the order of its rows.
struct PurchaseSelection
{
    enum class Order { Natural, KeyAscending, ValueAscending, ValueDescending };

    QDate from = {};
    QDate to = {};
    QString supplier = {}; // trimmed; empty = every supplier
    bool everySupplier = true;
    Order order = Order::Natural;
};

// The GRNs of a period that have lines, one row per header: GrnNo, BillNo, BillDate, Sname,
// GrossAmount, SplDiscount, SplDiscAmt, NetAmount, the lines' average margin. Order:
// KeyAscending by GRN, Value* by the margin.
db::Query monthlyPurchaseQuery(const PurchaseSelection &s);

// The period's purchase lines per item code, name, MRP and rate: iCode, iName, sum Qty,
// sum FQty, TotalQty, Mrp, PurRate, purchase value, sum DiscAmt, sum Amount, tax, sum
// Total. Order: Natural none, Value* by TotalQty. The supplier is the one stored on
// each line.
db::Query itemPurchaseQuery(const PurchaseSelection &s);

// The older item-wise register: iCode, iName, sum Qty, sum FQty, total quantity,
// PurRate, quantity x rate, per item code, name and rate.
db::Query olderItemPurchaseQuery(const QDate &from, const QDate &to);

// The bills of a period per supplier code, name, GSTIN and tax type with the sum of
// their net amounts. Order: KeyAscending by Scode, Value* by the sum.
db::Query supplierTotalsQuery(const PurchaseSelection &s);

// The period's bills of tax type TOT: GrnNo, GstNo, BillNo, BillDate, NetAmount,
// TotalValue, TotalCGST, TotalSGST, Sname; in GRN order.
db::Query totPurchaseQuery(const QDate &from, const QDate &to);

// One purchase bill: its header (InternalNo, GrnNo, BillNo, BillDate, Scode, TotalQty,
// TotalValue, TotalDiscount, AfterDiscount, TotalCGST, TotalSGST, TotalIGST,
// GrossAmount, SplDiscount, SplDiscAmt, NetAmount, CessAmount), its lines (iCODE,
// iName, Qty, FQty, mrp, PurRate, DiscPer, DiscAmt, Amount, iCGst, iCGstAmt, iSGst,
// iSGstAmt, iIGst, iIGstAmt, Total, MarginPer, iHSNcode; by item code) and the
// supplier of a code (scode, sname, GLCode, mobile, TaxType, CreditDays, GstNo).
db::Query grnHeaderQuery(qint64 grnNo);
db::Query grnLinesQuery(qint64 grnNo);
db::Query supplierQuery(qint64 scode);
// The same, read: the header and the supplier as snapshots (at their end when there is
// none), the lines appended to `rows` (their number returned).
db::Recordset readGrnHeader(db::Connection &c, qint64 grnNo);
int readGrnLines(db::Connection &c, qint64 grnNo, const db::TableLayout &layout, GridTable &rows);
db::Recordset readSupplier(db::Connection &c, qint64 scode);

// The suppliers named on purchase bills, and those of the supplier master, for the
// supplier lists.
QString billSupplierListSql();
QString supplierListSql();

// The GRN number of a text, read as every number box is (shell::RecordNumber): a whole
// number from 1, blanks around it allowed; 0 otherwise ("1", NUL, "3" among them).
qint64 grnNumber(const QString &text);

// The InternalNo of a GRN's header as stored (NULL when the header has none); none
// when no header bears the number.
std::optional<QVariant> grnInternalNo(db::Connection &c, qint64 grnNo);

// What the deletion of one purchase bill came to.
enum class GrnDeletion {
    Deleted,   // lines, header, journal entries and payments gone
    NoSuchGrn, // no header bears the number; nothing changed
};

// Deletes one purchase bill in one transaction: its lines (Purchase), its header
// (PurchaseTemp), the journal entries of the header's InternalNo (read inside the
// transaction) and of each of its supplier payments, and the payments
// (SupplierCashPay). A failing statement rolls everything back and throws db::DbError.
// Stock is not touched.
GrnDeletion deletePurchaseBill(db::Connection &c, qint64 grn);

// Refills GrnPrint with the lines of one GRN, in one transaction.
void fillGrnPrint(db::Connection &c, qint64 grnNo);

} // namespace purchase
