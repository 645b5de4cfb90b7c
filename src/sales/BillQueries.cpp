/*
 * Builds the SQL text and positional parameters of the bill registers and of the bill viewer, over
 * salestemp and sales. Every register query uses the same select list from billColumns, whose
 * sixth column is a cash expression, followed by a WHERE clause, an optional counter filter and an
 * ORDER BY. Parameters are listed in the order of their "?" placeholders. The two read functions
 * at the end run the viewer's line and header queries on the connection given.
 */
#include "sales/BillQueries.h"

#include "db/ExactSum.h"
#include "db/TableReader.h"

namespace sales {

namespace {

// A counter above 0 narrows to that counter; 0 or below adds nothing, so every counter is listed.
QString counterFilter(const BillSelection &s)
{
    return s.counter > 0 ? QStringLiteral(" AND Counter = ?") : QString();
}

// Parameters bind by position, so the counter's value comes after the period's: its filter follows
// kPeriod in every statement that uses both.
QVariantList periodAndCounter(const BillSelection &s)
{
    QVariantList params = db::periodParams(s.from, s.to);
    if (s.counter > 0)
        params << s.counter;
    return params;
}

// Every order other than BillNo ends on BillNo, so bills with equal dates or totals still list in
// bill-number order.
QString orderBy(BillSelection::Order order)
{
    switch (order) {
    case BillSelection::Order::BillNo: return QStringLiteral(" ORDER BY BillNo");
    case BillSelection::Order::BillDate: return QStringLiteral(" ORDER BY BillDate, BillNo");
    case BillSelection::Order::TotalAscending: return QStringLiteral(" ORDER BY Total, BillNo");
    case BillSelection::Order::TotalDescending: return QStringLiteral(" ORDER BY Total DESC, BillNo");
    }
    return {};
}

// Built once, when the program's statics start, and shared by every period query.
const QString kPeriod = db::periodFilter(QStringLiteral("BillDate"));

} // namespace

QString PaymentSplit()
{
    // Example: a CASH/CREDIT bill with Total 500, CardPaid 200 and the other payments null gives
    // 500 - 200 = 300; a CREDIT BILL with CashPaid null gives 0.
    return QStringLiteral(
        "CASE WHEN BillType IN ('CASH/CREDIT', 'POINTS SALES') "
        "THEN COALESCE(Total, 0) - (COALESCE(CardPaid, 0) + COALESCE(MealsPaid, 0) + COALESCE(MobilePay, 0) "
        "+ COALESCE(PointsUsed, 0)) "
        "ELSE COALESCE(CashPaid, 0) END");
}

QString cashAsTotalLessOthers()
{
    return QStringLiteral("COALESCE(Total, 0) - (COALESCE(CardPaid, 0) + COALESCE(MealsPaid, 0) "
                          "+ COALESCE(MobilePay, 0) + COALESCE(PointsUsed, 0))");
}

QString billColumns(const QString &cash)
{
    return QStringLiteral("BillNo, BillDate, BillTime, NetAmount, DiscAmount, Total, %1, "
                          "CardPaid, MealsPaid, MobilePay, PointsUsed")
        .arg(cash);
}

// The day register orders by date and bill number whatever order the selection holds.
db::Query dailySalesQuery(const BillSelection &s)
{
    return {QStringLiteral("SELECT ") + billColumns(PaymentSplit()) + QStringLiteral(" FROM salestemp WHERE ")
                + kPeriod + counterFilter(s) + orderBy(BillSelection::Order::BillDate),
            periodAndCounter(s)};
}

db::Query periodSalesQuery(const BillSelection &s)
{
    return {QStringLiteral("SELECT ") + billColumns(PaymentSplit()) + QStringLiteral(" FROM salestemp WHERE ")
                + kPeriod + counterFilter(s) + orderBy(s.order),
            periodAndCounter(s)};
}

db::Query staffSalesQuery(const BillSelection &s)
{
    // The staff name is appended after the period parameters because its placeholder follows
    // kPeriod; the counter is not applied here.
    return {QStringLiteral("SELECT ") + billColumns(PaymentSplit()) + QStringLiteral(" FROM salestemp WHERE ")
                + kPeriod + QStringLiteral(" AND Staff = ?") + orderBy(BillSelection::Order::BillNo),
            db::periodParams(s.from, s.to) << s.staff};
}

db::Query creditSalesQuery(const BillSelection &s)
{
    // For these two bill types the cash figure is the cash the bill recorded.
    return {QStringLiteral("SELECT ") + billColumns(PaymentSplit())
                + QStringLiteral(" FROM salestemp WHERE BillType IN ('CREDIT BILL', 'HOME DELIVERY') AND ") + kPeriod
                + counterFilter(s) + orderBy(BillSelection::Order::BillNo),
            periodAndCounter(s)};
}

db::Query cashBillQuery(const BillSelection &s)
{
    return {QStringLiteral("SELECT ") + billColumns(cashAsTotalLessOthers())
                + QStringLiteral(" FROM salestemp WHERE BillType NOT IN ('CREDIT BILL', 'HOME DELIVERY') AND ")
                + kPeriod + counterFilter(s) + orderBy(BillSelection::Order::BillDate),
            periodAndCounter(s)};
}

// Neither the period nor the counter applies: low and high bind to the two bill-number
// placeholders.
db::Query billRangeQuery(const BillSelection &s)
{
    return {QStringLiteral("SELECT ") + billColumns(PaymentSplit())
                + QStringLiteral(" FROM salestemp WHERE BillNo >= ? AND BillNo <= ?")
                + orderBy(BillSelection::Order::BillNo),
            {s.low, s.high}};
}

db::Query salesByValueQuery(const BillSelection &s)
{
    // Example: low 100 and high 250 keep the period's bills with totals from 100 to 250, both
    // included.
    return {QStringLiteral("SELECT ") + billColumns(PaymentSplit()) + QStringLiteral(" FROM salestemp WHERE ")
                + kPeriod + QStringLiteral(" AND Total >= ? AND Total <= ?") + orderBy(BillSelection::Order::BillNo),
            db::periodParams(s.from, s.to) << s.low << s.high};
}

QString staffListSql()
{
    return QStringLiteral("Select Staff from salesTemp group by Staff order by Staff");
}

db::Query billLinesQuery(const QVariant &billNo)
{
    // Lines with the same item, name, MRP and rate merge into one, their quantities summed; the
    // amount column is db::exactSum over Qty * SaleRate.
    return {QStringLiteral("SELECT iCode, iName, Mrp, SaleRate, SUM(Qty), %1 FROM sales "
                           "WHERE BillNo = ? GROUP BY iCode, iName, Mrp, SaleRate ORDER BY iName")
                .arg(db::exactSum(QStringLiteral("Qty * SaleRate"))),
            {billNo}};
}

db::Query billHeaderQuery(const QVariant &billNo)
{
    return {QStringLiteral("SELECT BillNo, BillDate, BillTime, Counter, Staff, CustCode, CustName, OpPoints, "
                           "BillPoints, ClPoints, DiscAmount, Total, CashPaid, CardPaid, MealsPaid, MobilePay, "
                           "PointsUsed, CashRet, UhSaved, BillType FROM salestemp WHERE BillNo = ?"),
            {billNo}};
}

int readBillLines(db::Connection &c, const QVariant &billNo, const db::TableLayout &layout, GridTable &rows)
{
    return db::readTable(c, billLinesQuery(billNo), layout, rows);
}

db::Recordset readBillHeader(db::Connection &c, const QVariant &billNo)
{
    // Opened at once, so the recordset returned already sits on the header row, or at its end for
    // an unknown bill number.
    const db::Query q = billHeaderQuery(billNo);
    db::Recordset rs;
    rs.open(q, c);
    return rs;
}

} // namespace sales
