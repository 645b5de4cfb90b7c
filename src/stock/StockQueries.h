#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "db/Query.h"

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
QList<db::Query> StockAsOnDateStatements(const StockPeriod &p);
// The list read back: code, name, OP_STK, SALE QTY, P_QTY, Adj_Qty, CL_STK.
db::Query StockAsOnDateList();

// Optimum stock: the period's sales lines per item and MRP with the level, of one
// supplier or of all (an empty supplier).
struct OptimumSelection
{
    QDate from = {};
    QDate to = {};
    QString supplier = {};
    double levelPercent = 0;
};
db::Query OptimumStockQuery(const OptimumSelection &s);
// The update of the item levels and of OptimumStock from OptimumStockTemp (one row
// per item, the quantity sold), the level taken at `levelPercent`.
QList<db::Query> OptimumStockUpdate(double levelPercent);

// The items whose running stock is 0 or below, in one of four orders.
enum class ZeroStockOrder { Name, Code, StockAscending, StockDescending };
db::Query ZeroStockQuery(ZeroStockOrder order);

// The three change logs over a period (both days included).
db::Query StockAdjustLogQuery(const QDate &from, const QDate &to);
db::Query ProductEditLogQuery(const QDate &from, const QDate &to);
// counter 0: every counter.
db::Query SaleRateLogQuery(const QDate &from, const QDate &to, int counter);

// Which log a purge empties: a fixed table and its date column.
enum class ChangeLog { StockAdjust, ProductEdit, BillRateChanged };
db::Query LogPurgeQuery(ChangeLog log, const QDate &from, const QDate &to);

} // namespace stock
