#include "graphs/ChartQueries.h"

#include "db/SqlDialect.h"

namespace graphs {

namespace {

const QString kCostCompare = QStringLiteral("CostCompare");

} // namespace

int MonthChanges(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

qint64 DayChanges(const QDate &from, const QDate &to)
{
    return from.daysTo(to);
}

db::Query YearChartClear()
{
    return {QStringLiteral("delete from BarChartYear")};
}

db::Query YearChartFill(const db::SqlDialect &dialect, const QDate &from, const QDate &to)
{
    // The last day belongs to the period, as in every other window. The bills are
    // summed per day first, along the date index, so that the month functions run
    // once a day rather than once a bill.
    const QString month = dialect.datename(QStringLiteral("mm"), QStringLiteral("t.BillDate"));
    return {QStringLiteral("insert into BarChartYear select %1, Month(t.BillDate), Year(t.BillDate), sum(t.Amount) "
                           "from (select BillDate, sum(NetAmount) as Amount from salestemp where %2 group by BillDate) t "
                           "group by %1, Month(t.BillDate), Year(t.BillDate)")
                .arg(month, db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query YearChartQuery()
{
    return {QStringLiteral("select MonthName, MonthNumber, YearNo, NetAmount from BarChartYear "
                           "order by YearNo, MonthNumber")};
}

db::Query DayChartQuery(const QDate &from, const QDate &to)
{
    return {QStringLiteral("Select BillDate, sum(NetAmount) from salesTemp where %1 group by BillDate "
                           "order by BillDate")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query CategoryChartQuery(const db::SqlDialect &dialect, const QDate &from, const QDate &to)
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

db::Query CounterChartQuery(const QDate &from, const QDate &to)
{
    return {QStringLiteral("Select Counter, sum(NetAmount) from salesTemp where %1 group by Counter order by Counter")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query StaffChartQuery(const QDate &from, const QDate &to)
{
    return {QStringLiteral("Select Staff, sum(NetAmount) from salesTemp where %1 group by Staff order by Staff")
                .arg(db::periodFilter(QStringLiteral("BillDate"))),
            db::periodParams(from, to)};
}

db::Query ItemNameQuery(double code)
{
    return {QStringLiteral("Select iLongName from Items where iCode = ?"), {code}};
}

QString CostCompareCreate(const db::SqlDialect &dialect)
{
    return dialect.createTempTable(kCostCompare, QStringLiteral("(SaleRate float)"));
}

db::Query CostCompareFill(const db::SqlDialect &dialect, double code, const QDate &from, const QDate &to)
{
    QVariantList params{code};
    params << db::periodParams(from, to);
    return {QStringLiteral("insert into %1 (SaleRate) select SaleRate from Sales where iCode = ? and %2 "
                           "group by SaleRate")
                .arg(dialect.tempTable(kCostCompare), db::periodFilter(QStringLiteral("BillDate"))),
            params};
}

db::Query CostCompareQuery(const db::SqlDialect &dialect)
{
    return {dialect.selectTop(30, QStringLiteral("SaleRate from %1 group by SaleRate order by SaleRate")
                                      .arg(dialect.tempTable(kCostCompare)))};
}

QString CostCompareDrop(const db::SqlDialect &dialect)
{
    return dialect.dropTempTable(kCostCompare);
}

} // namespace graphs
