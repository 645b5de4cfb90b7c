#include "profit/ProfitQueries.h"

#include "db/Connection.h"
#include "db/ExactSum.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "db/WorkTable.h"
#include "platform/Format.h"

namespace profit {

namespace {

// The journal's ledger type of expenses.
constexpr int kExpenseLedger = 10;

// A group's `rate` times its exact quantity `qty` (a sum over its lines), in whole
// millionths: what the exact sum of its lines' products comes to, since the rate is
// the same on every line of the group.
QString millionthsOf(const QString &rate, const QString &qty)
{
    return QStringLiteral("CAST(ROUND(%1 * %2 * 1000000.0, 0) AS BIGINT)").arg(rate, qty);
}

QString lineValues(const QString &t)
{
    return QStringLiteral("%1Qty * %1SaleRate, %1Qty * %1PurRate, (%1Qty * %1SaleRate) - (%1Qty * %1PurRate)")
        .arg(t);
}

} // namespace

QString LineProfitPercent(const QString &t)
{
    // A sold line with a cost, nearly every line, is tried first: it takes the last
    // case's formula, as it would after the others.
    return QStringLiteral("(CASE WHEN %1Qty > 0 AND %1PurRate > 0 "
                          "THEN ((%1Qty * %1SaleRate) - (%1Qty * %1PurRate)) * 100.0 / (%1Qty * %1PurRate) "
                          "WHEN %1Qty < 0 AND %1PurRate > 0 "
                          "THEN ((%1Qty * %1SaleRate) - (%1Qty * %1PurRate)) * 100.0 / (%1Qty * %1PurRate) * -1 "
                          "WHEN %1Qty < 0 AND %1PurRate = 0 THEN -100 "
                          "WHEN %1Qty > 0 AND %1PurRate = 0 THEN 100 "
                          "WHEN %1Qty = 0 THEN 0 "
                          "ELSE ((%1Qty * %1SaleRate) - (%1Qty * %1PurRate)) * 100.0 / (%1Qty * %1PurRate) END)")
        .arg(t);
}

QString UnitProfitPercent()
{
    return QStringLiteral("(CASE WHEN (Qty * PurRate) = 0 THEN 100 "
                          "WHEN (Qty * PurRate) < 0 THEN (SaleRate - PurRate) * 100.0 / PurRate * -1 "
                          "ELSE (SaleRate - PurRate) * 100.0 / PurRate END)");
}

// ---- Item profit ------------------------------------------------------------------------

namespace {

// One row per item code, name, MRP, sale rate and purchase rate of the lines that
// `from` and `where` select (columns qualified by `t`): the ten values of an item row.
// The lines are grouped where they lie, along the item index, rather than copied into
// a work table first; names that differ only in letter case make one row.
// The rates are the same on every line of a row, so the sale, purchase and profit
// amounts are the rate (or the margin) times the row's exact quantity, taken to
// millionths as the exact sum of the lines' products would be: the same figures,
// with one sum over the lines in place of four.
QString itemRowsSelect(const QString &t, const QString &from, const QString &where)
{
    const QString qty = db::exactSum(t + QStringLiteral("Qty"));
    const auto timesQty = [&](const QString &rate) {
        return QStringLiteral("(%1 / 1000000.0)").arg(millionthsOf(rate, qty));
    };
    return QStringLiteral("SELECT %1iCode, LTRIM(RTRIM(%1iName)), %1Mrp, %1SaleRate, %1PurRate, %5, "
                          "%6, %7, %8, "
                          "avg(%2) AS AvgPercent FROM %3 WHERE %4 GROUP BY %1iCode, %1iName, %1Mrp, %1SaleRate, %1PurRate")
        .arg(t, LineProfitPercent(t), from, where, qty, timesQty(t + QStringLiteral("SaleRate")),
             timesQty(t + QStringLiteral("PurRate")),
             timesQty(QStringLiteral("(%1SaleRate - %1PurRate)").arg(t)));
}

} // namespace

db::Query itemProfitRows(const ItemProfitInput &in)
{
    const QString t = in.category ? QStringLiteral("s.") : QString();
    QString order;
    switch (in.order) {
    case Order::ByCode: order = t + QStringLiteral("iCode"); break;
    case Order::PercentAscending: order = QStringLiteral("AvgPercent, ") + t + QStringLiteral("iCode"); break;
    case Order::PercentDescending: order = QStringLiteral("AvgPercent DESC, ") + t + QStringLiteral("iCode"); break;
    }
    db::Query q{{}, db::periodParams(in.from, in.to)};
    if (!in.category) {
        q.sql = itemRowsSelect({}, QStringLiteral("sales"), db::periodFilter(QStringLiteral("BillDate")));
    } else {
        // The category is the item master's at the time of the View; a line whose item
        // is missing there belongs to no category.
        q.sql = itemRowsSelect(t, QStringLiteral("sales s JOIN items i ON i.iCode = s.iCode"),
                               db::periodFilter(QStringLiteral("s.BillDate")) + QStringLiteral(" AND i.Catagory = ?"));
        q.params << in.category->trimmed();
    }
    q.sql += QStringLiteral(" ORDER BY ") + order;
    return q;
}

// ---- Profit band ------------------------------------------------------------------------

db::Query fillProfitPercent(const db::SqlDialect &dialect, const QDate &from, const QDate &to)
{
    const db::Query select{itemRowsSelect({}, QStringLiteral("sales"), db::periodFilter(QStringLiteral("BillDate"))),
                           db::periodParams(from, to)};
    // The days as ISO text yyyymmdd: SQL Server reads that form as the same date whatever
    // the login's language and date format, into the procedure's date arguments or into
    // a text argument that a shop's own procedure compares with a date.
    const QString iso = QStringLiteral("yyyyMMdd");
    return dialect.insertFromProcedure(QStringLiteral("ProfitPercent"), QStringLiteral("spGetProfitNew"),
                                       {from.toString(iso), to.toString(iso)}, select);
}

db::Query profitBandRows(double low, double high, bool descending)
{
    return {QStringLiteral("SELECT iCode, iName, Mrp, SaleRate, PurRate, Qty, SaleTotal, PurTotal, ProfitTotal, "
                           "ProfitPer FROM ProfitPercent WHERE round(ProfitPer, 2) >= ? AND round(ProfitPer, 2) <= ? "
                           "ORDER BY ProfitPer%1")
                .arg(descending ? QStringLiteral(" DESC") : QString()),
            {low, high}};
}

// ---- Bill-wise profit -------------------------------------------------------------------

db::Query fillBillWiseProfit(const QDate &from, const QDate &to)
{
    return {QStringLiteral("INSERT INTO BillWiseProfit SELECT BillNo, BillDate, iCode, %1, %2 FROM sales WHERE %3")
                .arg(lineValues({}), LineProfitPercent(), db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query billWiseRows(Order order)
{
    QString by;
    switch (order) {
    // By bill number in the grouping's own order, so that the grouped bills are not
    // sorted a second time.
    case Order::ByCode: by = QStringLiteral("B.BillNo, S.BillDate, S.BillTime, S.Counter, S.Staff"); break;
    case Order::PercentAscending: by = QStringLiteral("Prfot"); break;
    case Order::PercentDescending: by = QStringLiteral("Prfot DESC"); break;
    }
    // The lines are summed per bill first and only then joined to the bill headers, so
    // that the year's lines are grouped on one number rather than on five header
    // columns. A header stored twice still adds its bill's lines twice, as a join of
    // every line would.
    return {QStringLiteral("SELECT B.BillNo, S.BillDate, S.BillTime, S.Counter, LTRIM(RTRIM(S.Staff)), "
                           "sum(B.Sale), sum(B.Cost), sum(B.Profit), avg(B.Pct) AS Prfot "
                           "FROM (SELECT BillNo, %2 AS Sale, %3 AS Cost, %4 AS Profit, "
                           "avg(ProfitPercent) AS Pct FROM BillWiseProfit GROUP BY BillNo) B "
                           "JOIN salestemp S ON B.BillNo = S.BillNo "
                           "GROUP BY B.BillNo, S.BillDate, S.BillTime, S.Counter, S.Staff ORDER BY %1")
                .arg(by, db::exactSum(QStringLiteral("SaleRate")), db::exactSum(QStringLiteral("PurRate")),
                     db::exactSum(QStringLiteral("Profit")))};
}

db::Query billProfitLines(qint64 billNo)
{
    return {QStringLiteral("SELECT iCode, LTRIM(RTRIM(iName)), Mrp, SaleRate, PurRate, Qty, %1 FROM sales "
                           "WHERE BillNo = ?")
                .arg(UnitProfitPercent()),
            {billNo}};
}

db::Query billProfitHeader(qint64 billNo)
{
    return {QStringLiteral("SELECT BillNo, BillDate, BillTime, LTRIM(RTRIM(Staff)), Counter, NetAmount "
                           "FROM salestemp WHERE BillNo = ?"),
            {billNo}};
}

// ---- Period summary ----------------------------------------------------------------------

db::Query saleAndCostOfLines(const QDate &from, const QDate &to)
{
    // The lines are summed per item and rates along the item index, each group's exact
    // sale and cost taken in millionths as the item rows take them, then added up.
    const QString qty = db::exactSum(QStringLiteral("Qty"));
    return {QStringLiteral("SELECT SUM(Sale) / 1000000.0, SUM(Cost) / 1000000.0 FROM (SELECT %2 AS Sale, %3 AS Cost "
                           "FROM sales WHERE %1 GROUP BY iCode, iName, Mrp, SaleRate, PurRate) g")
                .arg(db::periodFilter(QStringLiteral("BillDate")), millionthsOf(QStringLiteral("SaleRate"), qty),
                     millionthsOf(QStringLiteral("PurRate"), qty)),
            db::periodParams(from, to)};
}

db::Query expensesOfPeriod(const QDate &from, const QDate &to)
{
    db::Query q{QStringLiteral("SELECT sum(TransAmount) FROM Journal WHERE %1 AND LedgerType = ?")
                    .arg(db::periodFilter(QStringLiteral("TransDate"))),
                db::periodParams(from, to)};
    q.params << kExpenseLedger;
    return q;
}

db::Query discountAndTotalOfBills(const QDate &from, const QDate &to)
{
    return {QStringLiteral("SELECT sum(DiscAmount), sum(Total) FROM salestemp WHERE %1")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query purchaseTotalOfPeriod(const QDate &from, const QDate &to)
{
    return {QStringLiteral("SELECT sum(NetAmount) FROM PurchaseTemp WHERE %1")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

void refillProfitPercent(db::Connection &c, const QDate &from, const QDate &to)
{
    db::refillTables(c, {QStringLiteral("ProfitPercent")}, {fillProfitPercent(c.dialect(), from, to)});
}

void refillBillWiseProfit(db::Connection &c, const QDate &from, const QDate &to)
{
    db::refillTables(c, {QStringLiteral("BillWiseProfit")}, {fillBillWiseProfit(from, to)});
}

std::optional<BillProfitHeader> readBillProfitHeader(db::Connection &c, qint64 billNo)
{
    db::Recordset rs;
    const db::Query header = billProfitHeader(billNo);
    rs.open(header, c);
    if (rs.atEOF() || rs.isNull(0))
        return std::nullopt;
    return BillProfitHeader{rs.text(0), rs.field(1), rs.field(2), rs.text(3), rs.text(4), rs.field(5)};
}

QList<double> readSums(db::Connection &c, const db::Query &q)
{
    db::Recordset rs;
    rs.open(q, c);
    QList<double> sums;
    for (int f = 0; f < rs.fieldCount(); ++f)
        sums << (rs.atEOF() || rs.isNull(f) ? 0.0 : rs.number(f));
    return sums;
}

QString presentStockValue(db::Connection &connection)
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT %1 FROM items").arg(db::exactSum(QStringLiteral("Stock * PurRate"))), connection);
    const double value = rs.atEOF() || rs.isNull(0) ? 0.0 : rs.number(0);
    return Format(value, QStringLiteral("#########0.00"));
}

QString categoryList()
{
    return QStringLiteral("SELECT Catagory FROM items GROUP BY Catagory ORDER BY Catagory");
}

void writeSaleProfitPrint(db::Connection &connection, const QVariantList &row)
{
    db::refillTables(connection, {QStringLiteral("SaleProfit")},
                     {{QStringLiteral("INSERT INTO SaleProfit VALUES (?,?,?,?,?,?,?,?,?,?)"), row}});
}

} // namespace profit
