#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "db/Query.h"

namespace db {
class Connection;
}

namespace stock {

// Stock as on a date: the period of the report. Closing stock is the item's opening
// stock plus every purchase (bought and free quantity) and adjustment up to the
// to-date, less every sale line (returns are negative lines) up to it; it does not
// depend on the from-date. Items created after the to-date are listed with zeros;
// an item with no creation date counts as an old item.
struct StockPeriod
{
    QDate from = {};
    QDate to = {};
};

// The statements that refill StkAsOnDate, in order; run them in one transaction.
QList<db::Query> stockAsOnDateStatements(const StockPeriod &p);
// Refills StkAsOnDate in one transaction: whole or not at all.
void refillStockAsOnDate(db::Connection &c, const StockPeriod &p);
// The list read back: code, name, OP_STK, SALE QTY, P_QTY, Adj_Qty, CL_STK.
db::Query stockAsOnDateList();

// Optimum stock: the period's sales lines per item and MRP with the level, of one
// supplier or of all (an empty supplier).
struct OptimumSelection
{
    QDate from = {};
    QDate to = {};
    QString supplier = {};
    double levelPercent = 0;
};
db::Query optimumStockQuery(const OptimumSelection &s);
// The update of the item levels and of OptimumStock from OptimumStockTemp (one row
// per item, the quantity sold), the level taken at `levelPercent`.
QList<db::Query> optimumStockUpdate(double levelPercent);

// The suppliers, for the supplier list.
QString supplierListSql();
// A supplier's credit days as stored; empty when the supplier has none.
QString supplierCreditDays(db::Connection &c, const QString &supplier);

// An item's sales of the listed period, as OptimumStockTemp keeps them.
struct ItemSold
{
    qint64 code = 0;
    QString name = {};
    double qty = 0;
};
// Refills OptimumStockTemp with the items sold (those with a quantity above 0) and
// updates the levels from it (optimumStockUpdate), in one transaction.
void updateOptimumStock(db::Connection &c, const QList<ItemSold> &items, double levelPercent);

// The items whose running stock is 0 or below, in one of four orders.
enum class ZeroStockOrder { Name, Code, StockAscending, StockDescending };
db::Query zeroStockQuery(ZeroStockOrder order);
// Sets every stock below 0 to 0, in one transaction.
void zeroNegativeStock(db::Connection &c);

// The three change logs over a period (both days included).
db::Query stockAdjustLogQuery(const QDate &from, const QDate &to);
db::Query productEditLogQuery(const QDate &from, const QDate &to);
// counter 0: every counter.
db::Query saleRateLogQuery(const QDate &from, const QDate &to, int counter);

// Which log a purge empties: a fixed table and its date column.
enum class ChangeLog { StockAdjust, ProductEdit, BillRateChanged };
db::Query logPurgeQuery(ChangeLog log, const QDate &from, const QDate &to);
// Empties the log over the period, in one transaction.
void purgeLog(db::Connection &c, ChangeLog log, const QDate &from, const QDate &to);

} // namespace stock
