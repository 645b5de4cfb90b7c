#pragma once

#include <QDate>
#include <QString>

#include "db/Query.h"
#include "db/Recordset.h"

class GridTable;

namespace db {
class Connection;
struct TableLayout;
}

namespace sales {

// What a bill register selects: the period (a one-day register: the same day
// twice), the counter (0 = every counter), and what a register adds to it.
struct BillSelection
{
    enum class Order { BillNo, BillDate, TotalAscending, TotalDescending };

    QDate from = {};
    QDate to = {};
    int counter = 0;
    QString staff = {};
    double low = 0;  // typed bounds: bill numbers or bill totals
    double high = 0;
    Order order = Order::BillNo;
};

// The cash figure of a bill, as a column expression over salestemp. Cash and points
// sales pay the rest of the total in cash; every other bill type (credit, home
// delivery) keeps the cash it recorded. A missing payment counts as nothing paid.
QString PaymentSplit();
// Cash as the total less the other kinds of payment, whatever the bill type.
QString cashAsTotalLessOthers();
// The select list of a bill row: the eleven columns of the register grid, in order,
// amounts as stored numbers. `cash` is the expression of column 6.
QString billColumns(const QString &cash);

// The queries of the bill registers, one grid row per bill header of salestemp.
db::Query dailySalesQuery(const BillSelection &s);  // the day, by date and bill number
db::Query periodSalesQuery(const BillSelection &s); // the period, in the selection's order
db::Query staffSalesQuery(const BillSelection &s);  // one member of staff's bills
db::Query creditSalesQuery(const BillSelection &s); // credit and home-delivery bills
// The cash registers: bills that are neither credit nor home delivery, cash as the
// total less the other payments.
db::Query cashBillQuery(const BillSelection &s);
db::Query billRangeQuery(const BillSelection &s);    // bill numbers from low to high
db::Query salesByValueQuery(const BillSelection &s); // the period's bills with totals from low to high

// The staff who made bills, for the user list.
QString staffListSql();

// One bill as the bill viewer shows it: its lines per item, name, MRP and rate (iCode,
// iName, Mrp, SaleRate, sum Qty, the exact sum of Qty x SaleRate; by name) and its
// header (BillNo, BillDate, BillTime, Counter, Staff, CustCode, CustName, OpPoints,
// BillPoints, ClPoints, DiscAmount, Total, CashPaid, CardPaid, MealsPaid, MobilePay,
// PointsUsed, CashRet, UhSaved, BillType).
db::Query billLinesQuery(const QVariant &billNo);
db::Query billHeaderQuery(const QVariant &billNo);
// The same, read: the lines appended to `rows` (their number returned), the header as
// a snapshot (at its end when there is none).
int readBillLines(db::Connection &c, const QVariant &billNo, const db::TableLayout &layout, GridTable &rows);
db::Recordset readBillHeader(db::Connection &c, const QVariant &billNo);

} // namespace sales
