#pragma once

#include <QDate>
#include <QString>

#include "db/Query.h"

namespace db {
class SqlDialect;
}

// The statements of the chart windows, as free functions of their inputs. Every
// period includes both of its days ("BillDate >= first AND BillDate < day after
// last"); a first day after the last selects nothing.
namespace graphs {

// Calendar boundaries crossed from the first date to the second (negative when the
// first is later): month changes whatever the days, and days.
int MonthChanges(const QDate &from, const QDate &to);
qint64 DayChanges(const QDate &from, const QDate &to);

// The year chart: its work table emptied, then refilled with a row per calendar month
// that has bills (month name, month number, year, net amount), then read back in
// calendar order.
db::Query YearChartClear();
db::Query YearChartFill(const db::SqlDialect &dialect, const QDate &from, const QDate &to);
db::Query YearChartQuery();

// A row per bill date with bills: the date, the day's net amount; oldest first.
db::Query DayChartQuery(const QDate &from, const QDate &to);
// The 30 categories with the largest quantity sums: the sum, the category.
db::Query CategoryChartQuery(const db::SqlDialect &dialect, const QDate &from, const QDate &to);
// A row per counter with bills: the counter, its net amount; in counter order.
db::Query CounterChartQuery(const QDate &from, const QDate &to);
// A row per staff name with bills: the name, its net amount; in name order.
db::Query StaffChartQuery(const QDate &from, const QDate &to);

// The sale-rate comparison of one item: the item's long name; the connection's own
// table of the item's distinct sale rates in the period, filled and read back (the 30
// lowest, lowest first), and dropped.
db::Query ItemNameQuery(double code);
QString CostCompareCreate(const db::SqlDialect &dialect);
db::Query CostCompareFill(const db::SqlDialect &dialect, double code, const QDate &from, const QDate &to);
db::Query CostCompareQuery(const db::SqlDialect &dialect);
QString CostCompareDrop(const db::SqlDialect &dialect);

} // namespace graphs
