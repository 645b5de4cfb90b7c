#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "db/Query.h"

namespace db {
class Connection;
class SqlDialect;
} // namespace db

// The profit rules that every profit window shares, as SQL of both engines, and the
// queries of the profit windows as free functions of their inputs.
namespace profit {

// The profit percent of one bill line (the markup on cost, real division):
//   a returned line (qty < 0) with a cost: its markup with the sign turned;
//   a returned line without a cost: -100;   a sold line without a cost: +100;
//   a line of quantity 0: 0 (no sale, no cost: nothing earned; the line still
//   counts once in a mean of line percents);
//   any other line: (sale - cost) * 100 / cost.
// `t` qualifies the columns ("s." or empty).
QString LineProfitPercent(const QString &t = {});

// The percent of one line per unit, as the profit view of a bill shows it: 100 when
// the line's cost (qty * purrate) is 0, the markup reversed when it is below 0. Both
// branches multiply by 100.0 before they divide: integer rate columns would otherwise
// divide as integers on SQL Server (0 for any markup below 100 %), money ones to four
// places.
QString UnitProfitPercent();

enum class Order { ByCode, PercentAscending, PercentDescending };

// The item-profit query: one row per item code, name, MRP, sale rate and purchase
// rate of the period's bill lines (names that differ only in letter case are one):
// net quantity, sale, purchase, profit and the plain mean of the lines' percents. With
// a category, only the lines of items of that category.
struct ItemProfitInput
{
    QDate from = {};
    QDate to = {};
    std::optional<QString> category = {};
    Order order = Order::ByCode;
};

db::Query itemProfitRows(const ItemProfitInput &in);

// The rows of spGetProfitNew for a period: the ten columns of ProfitPercent, one row
// per item code, name, MRP, sale rate and purchase rate, ProfitPer the plain mean of
// the lines' percents. On SQL Server the stored procedure (db/spGetProfitNew.sql),
// given the two days as yyyymmdd text, fills the table; on SQLite one query of the
// program does, with the same figures.
db::Query fillProfitPercent(const db::SqlDialect &dialect, const QDate &from, const QDate &to);
// The band of ProfitPercent from `low` to `high` percent, both included, compared at
// the two decimals the list shows, ordered by percent.
db::Query profitBandRows(double low, double high, bool descending);
// ProfitPercent refilled for the period (fillProfitPercent) in one transaction: a
// failing procedure leaves the last rows.
void refillProfitPercent(db::Connection &c, const QDate &from, const QDate &to);

// The bill-wise profit: the period's lines into BillWiseProfit, then one row per bill.
db::Query fillBillWiseProfit(const QDate &from, const QDate &to);
db::Query billWiseRows(Order order);
// BillWiseProfit refilled for the period (fillBillWiseProfit) in one transaction.
void refillBillWiseProfit(db::Connection &c, const QDate &from, const QDate &to);

// The profit view of one bill: its lines, and its header.
db::Query billProfitLines(qint64 billNo);
db::Query billProfitHeader(qint64 billNo);
// The header as read: bill number, date, time, user, counter, total; none when the
// bill is not found.
struct BillProfitHeader
{
    QString billNo = {};
    QVariant date = {};
    QVariant time = {};
    QString user = {};
    QString counter = {};
    QVariant total = {};
};
std::optional<BillProfitHeader> readBillProfitHeader(db::Connection &c, qint64 billNo);

// The period summary's figures.
db::Query saleAndCostOfLines(const QDate &from, const QDate &to);   // sale value, purchase value
db::Query expensesOfPeriod(const QDate &from, const QDate &to);     // journal, ledger type 10
db::Query discountAndTotalOfBills(const QDate &from, const QDate &to);
db::Query purchaseTotalOfPeriod(const QDate &from, const QDate &to);
// The sums of one of these queries' one row, in field order (a sum over no rows is 0).
QList<double> readSums(db::Connection &c, const db::Query &q);

// The value of the present stock at the item master's purchase rates, with the mask
// "#########0.00"; "0.00" when there is no item.
QString presentStockValue(db::Connection &connection);

// The categories of the item master, for the category profit list.
QString categoryList();

// The print table of the period summary: emptied, then its one row of ten values
// (the period texts, then the figures), inside the caller's transaction.
void writeSaleProfitPrint(db::Connection &connection, const QVariantList &row);

} // namespace profit
