#pragma once

#include <functional>
#include <vector>

#include <QDate>
#include <QList>
#include <QString>

#include "db/Query.h"
#include "graphs/ChartWidget.h"
#include "platform/GridTable.h"

namespace db {
class Connection;
class SqlDialect;
} // namespace db

// The statements of the chart windows, as free functions of their inputs. Every
// period includes both of its days ("BillDate >= first AND BillDate < day after
// last"); a first day after the last selects nothing.
namespace graphs {

// Calendar boundaries crossed from the first date to the second (negative when the
// first is later): month changes whatever the days, and days.
int monthChanges(const QDate &from, const QDate &to);
qint64 dayChanges(const QDate &from, const QDate &to);

// The year chart: its work table emptied, then refilled with a row per calendar month
// that has bills (month name, month number, year, net amount), then read back in
// calendar order.
db::Query yearChartFill(const db::SqlDialect &dialect, const QDate &from, const QDate &to);
db::Query yearChartQuery();

// A row per bill date with bills: the date, the day's net amount; oldest first.
db::Query dayChartQuery(const QDate &from, const QDate &to);
// The 30 categories with the largest quantity sums: the sum, the category.
db::Query categoryChartQuery(const db::SqlDialect &dialect, const QDate &from, const QDate &to);
// A row per counter with bills: the counter, its net amount; in counter order.
db::Query counterChartQuery(const QDate &from, const QDate &to);
// A row per staff name with bills: the name, its net amount; in name order.
db::Query staffChartQuery(const QDate &from, const QDate &to);

// The sale-rate comparison of one item: the item's long name; the item's distinct sale
// rates in the period, the 30 lowest, lowest first (read at once: no #table, which a
// prepared statement on SQL Server would lose when it returns).
db::Query itemNameQuery(double code);
db::Query costCompareQuery(const db::SqlDialect &dialect, double code, const QDate &from, const QDate &to);

// ---- The charts' series, read on a connection (a failing statement throws DbError;
// `progress` answering false cancels) ----------------------------------------------
using Progress = std::function<bool()>;

// A query read by position into typed columns.
GridTable readChartRows(db::Connection &c, const db::Query &query, const std::vector<CellType> &types,
                        const Progress &progress);
// An amount as a value label shows it: to the cent.
QString amountText(double value);

// A month per series ("January 2024"), its net sales; the work table refilled whole or
// not at all, so a failure leaves the last chart's rows.
QList<ChartPoint> yearChartPoints(db::Connection &c, const QDate &from, const QDate &to, const Progress &progress);
// A bill date per series, its net sales.
QList<ChartPoint> dayChartPoints(db::Connection &c, const QDate &from, const QDate &to, const Progress &progress);
// A category per series (a NULL category labelled with an empty text), its quantity.
QList<ChartPoint> categoryChartPoints(db::Connection &c, const QDate &from, const QDate &to,
                                      const Progress &progress);
// "Counter _ n" per series, its net sales.
QList<ChartPoint> counterChartPoints(db::Connection &c, const QDate &from, const QDate &to,
                                     const Progress &progress);
// A staff name per series (bills without one labelled with an empty text), its net sales.
QList<ChartPoint> staffChartPoints(db::Connection &c, const QDate &from, const QDate &to, const Progress &progress);

// The item's long name, trimmed; empty when no item has the code.
QString itemLongName(db::Connection &c, double code);
// A distinct sale rate of the item per series, labelled with the rate, valued rounded;
// the connection's own rate table is dropped however the reading ends.
QList<ChartPoint> costComparePoints(db::Connection &c, double code, const QDate &from, const QDate &to,
                                    const Progress &progress);

} // namespace graphs
