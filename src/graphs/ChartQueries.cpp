/*
 * Builds the SQL behind the sales charts and turns each result into a list of ChartPoint. Each
 * *Points function runs its query through readChartRows, which reads field c into grid column c
 * with the given CellType, then takes the label, value and shown text of each point from those
 * columns. The year chart first refills the BarChartYear work table and then reads it back in time
 * order. Every date window goes through periodFilter and periodParams, and the engine-specific
 * pieces, datename and selectTop, come from the SqlDialect.
 */
#include "graphs/ChartQueries.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "db/TableReader.h"
#include "db/WorkTable.h"
#include "platform/Format.h"

namespace graphs {

// Counts calendar month boundaries crossed and ignores the day: from November of one year to
// February of the next gives 12 + 2 - 11 = 3.
int monthChanges(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

qint64 dayChanges(const QDate &from, const QDate &to)
{
    // Negative when `to` comes before `from`.
    return from.daysTo(to);
}

db::Query yearChartFill(const db::SqlDialect &dialect, const QDate &from, const QDate &to)
{
    // The last day belongs to the period, as in every other window. The bills are
    // summed per day first, along the date index, so that the month functions run
    // once a day rather than once a bill.
    const QString month = dialect.datename(QStringLiteral("mm"), QStringLiteral("t.BillDate"));
    // The month-name expression fills %1 three times, once in the select and twice in the group
    // by, so each group carries a single name; %2 is the period filter.
    return {QStringLiteral("insert into BarChartYear select %1, Month(t.BillDate), Year(t.BillDate), sum(t.Amount) "
                           "from (select BillDate, sum(NetAmount) as Amount from salestemp where %2 group by BillDate) t "
                           "group by %1, Month(t.BillDate), Year(t.BillDate)")
                .arg(month, db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query yearChartQuery()
{
    // Sorting by year then month number keeps the bars in time order, which sorting on the month
    // name would not.
    return {QStringLiteral("select MonthName, MonthNumber, YearNo, NetAmount from BarChartYear "
                           "order by YearNo, MonthNumber")};
}

db::Query dayChartQuery(const QDate &from, const QDate &to)
{
    // One point per bill date in the window, in date order.
    return {QStringLiteral("Select BillDate, sum(NetAmount) from salesTemp where %1 group by BillDate "
                           "order by BillDate")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query categoryChartQuery(const db::SqlDialect &dialect, const QDate &from, const QDate &to)
{
    // The lines are summed per item first and the few item sums joined to the item
    // master, rather than a year of lines one by one; lines of an item the master does
    // not hold are left out by the join all the same.
    return {dialect.selectTop(30, QStringLiteral("sum(S.Qty), I.Catagory from (select iCode, sum(Qty) as Qty from Sales "
                                                 "where %1 group by iCode) S join Items I on S.iCode = I.iCode "
                                                 "group by I.Catagory order by sum(S.Qty) desc")
                                      .arg(db::periodFilter(QStringLiteral("BillDate")))),
            db::periodParams(from, to)};
}

db::Query counterChartQuery(const QDate &from, const QDate &to)
{
    return {QStringLiteral("Select Counter, sum(NetAmount) from salesTemp where %1 group by Counter order by Counter")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query staffChartQuery(const QDate &from, const QDate &to)
{
    return {QStringLiteral("Select Staff, sum(NetAmount) from salesTemp where %1 group by Staff order by Staff")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query itemNameQuery(double code)
{
    // The item code is bound as a parameter rather than written into the text.
    return {QStringLiteral("Select iLongName from Items where iCode = ?"), {code}};
}

db::Query costCompareQuery(const db::SqlDialect &dialect, double code, const QDate &from, const QDate &to)
{
    // The parameters follow the placeholders: the item code first, then the two bounds of the
    // period.
    QVariantList params{code};
    params << db::periodParams(from, to);
    // Grouping on SaleRate yields each distinct rate once; up to 30 of them are returned, lowest
    // first.
    return {dialect.selectTop(30, QStringLiteral("SaleRate from Sales where iCode = ? and %1 group by SaleRate "
                                                 "order by SaleRate")
                                      .arg(db::periodFilter(QStringLiteral("BillDate")))),
            params};
}

GridTable readChartRows(db::Connection &c, const db::Query &query, const std::vector<CellType> &types,
                        const Progress &progress)
{
    GridTable rows(types);
    db::TableLayout layout;
    // Field c of the result goes to column c, so the types must list the query's fields in order.
    for (int col = 0; col < int(types.size()); ++col)
        layout.fieldOf.push_back(col);
    // The row count returned is not needed; `rows` holds the result.
    db::readTable(c, query, layout, rows, progress);
    return rows;
}

QString amountText(double value)
{
    // Shown with two decimals and no fixed number of integer digits.
    return Format(value, QStringLiteral("##########0.00"));
}

QList<ChartPoint> yearChartPoints(db::Connection &c, const QDate &from, const QDate &to, const Progress &progress)
{
    // The work table is refilled for this window before it is read, so the points never mix
    // windows.
    db::refillTables(c, {QStringLiteral("BarChartYear")}, {yearChartFill(c.dialect(), from, to)});
    const GridTable rows = readChartRows(
        c, yearChartQuery(), {CellType::text(), CellType::number(), CellType::number(), CellType::number()}, progress);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r) {
        const double value = rows.column(3).number(r);
        // The label is the trimmed month name followed by the year column's text.
        points.append({rows.text(r, 0).trimmed() + QLatin1Char(' ') + rows.text(r, 2), value, amountText(value)});
    }
    return points;
}

QList<ChartPoint> dayChartPoints(db::Connection &c, const QDate &from, const QDate &to, const Progress &progress)
{
    const GridTable rows = readChartRows(
        c, dayChartQuery(from, to), {CellType::moment(QStringLiteral("DD/MM/YYYY")), CellType::number()}, progress);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r) {
        const double value = rows.column(1).number(r);
        points.append({rows.text(r, 0), value, amountText(value)});
    }
    return points;
}

QList<ChartPoint> categoryChartPoints(db::Connection &c, const QDate &from, const QDate &to,
                                      const Progress &progress)
{
    const GridTable rows = readChartRows(c, categoryChartQuery(c.dialect(), from, to),
                                         {CellType::number(QStringLiteral("########0")), CellType::text()}, progress);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r)
        points.append({rows.text(r, 1), rows.number(r, 0), rows.text(r, 0)});
    return points;
}

QList<ChartPoint> counterChartPoints(db::Connection &c, const QDate &from, const QDate &to,
                                     const Progress &progress)
{
    const GridTable rows = readChartRows(
        c, counterChartQuery(from, to), {CellType::number(), CellType::number(QStringLiteral("#########0"))}, progress);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r)
        points.append({QStringLiteral("Counter _ ") + rows.text(r, 0), rows.number(r, 1), rows.text(r, 1)});
    return points;
}

QList<ChartPoint> staffChartPoints(db::Connection &c, const QDate &from, const QDate &to, const Progress &progress)
{
    const GridTable rows = readChartRows(c, staffChartQuery(from, to),
                                         {CellType::text(), CellType::number(QStringLiteral("#########0"))}, progress);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r)
        points.append({rows.text(r, 0).trimmed(), rows.number(r, 1), rows.text(r, 1)});
    return points;
}

QString itemLongName(db::Connection &c, double code)
{
    const db::Query q = itemNameQuery(code);
    db::Recordset rs;
    rs.open(q, c);
    // An unknown code gives an empty name rather than an error.
    return rs.atEOF() ? QString() : rs.text(0).trimmed();
}

QList<ChartPoint> costComparePoints(db::Connection &c, double code, const QDate &from, const QDate &to,
                                    const Progress &progress)
{
    const GridTable rows =
        readChartRows(c, costCompareQuery(c.dialect(), code, from, to), {CellType::number()}, progress);

    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r) {
        const double rate = rows.column(0).number(r);
        // The rate is rounded to a whole number by the mask and read back with Val, so the bar
        // height and its shown text agree, while the label keeps the unrounded rate.
        const QString rounded = Format(rate, QStringLiteral("########0"));
        points.append({numberText(rate), Val(rounded), rounded});
    }
    return points;
}

} // namespace graphs
