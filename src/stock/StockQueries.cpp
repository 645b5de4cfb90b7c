#include "stock/StockQueries.h"

#include "db/Batch.h"
#include "db/WorkTable.h"
#include "db/Connection.h"
#include "db/ExactSum.h"
#include "db/Recordset.h"

namespace stock {

namespace {

// The item's movements in `table` before the period (`<name>Bdt`) and inside it
// (`<name>`), summed in one grouped pass and joined to the items as `alias`; an item
// without movements gets NULLs, read as 0. (Not COALESCE over a subquery per item:
// SQL Server runs such a subquery twice, once to test it and once for the value.)
QString movementSums(const QString &alias, const QString &table, const QString &dateColumn, const QString &expr,
                     const QString &name)
{
    return QStringLiteral("LEFT JOIN (SELECT iCode, SUM(CASE WHEN %3 < ? THEN %4 END) AS %5Bdt, "
                          "SUM(CASE WHEN %3 >= ? THEN %4 END) AS %5 FROM %2 WHERE %3 < ? GROUP BY iCode) %1 "
                          "ON %1.iCode = i.iCode")
        .arg(alias, table, dateColumn, expr, name);
}

} // namespace

QList<db::Query> stockAsOnDateStatements(const StockPeriod &p)
{
    const QDate dayAfter = p.to.addDays(1);
    // An item exists on the to-date when it was created on or before it, or when its
    // creation day is unknown (an old item).
    const QString existing = QStringLiteral("(i.CreatedDate IS NULL OR LTRIM(RTRIM(i.CreatedDate)) = '' OR i.CreatedDate < ?)");

    // Each table's sums come from one pass over its item index, grouped per item: a
    // search per item and per sum cannot seek to the dates in the sales index (they
    // follow the name and rates), so it read every line twice.
    const QString joins = QStringList{
        movementSums(QStringLiteral("s"), QStringLiteral("sales"), QStringLiteral("BillDate"), QStringLiteral("Qty"),
                     QStringLiteral("SaleQty")),
        movementSums(QStringLiteral("p"), QStringLiteral("Purchase"), QStringLiteral("BillDate"),
                     QStringLiteral("COALESCE(Qty, 0) + COALESCE(FQty, 0)"), QStringLiteral("PurQty")),
        movementSums(QStringLiteral("a"), QStringLiteral("StockAdjust"), QStringLiteral("AdjustDate"),
                     QStringLiteral("AdjustQty"), QStringLiteral("AdjQty")),
    }.join(QLatin1Char(' '));
    const QString sums = QStringLiteral("COALESCE(s.SaleQtyBdt, 0), COALESCE(p.PurQtyBdt, 0), COALESCE(a.AdjQtyBdt, 0), "
                                        "COALESCE(s.SaleQty, 0), COALESCE(p.PurQty, 0), COALESCE(a.AdjQty, 0)");

    return {
        {QStringLiteral("DELETE FROM StkAsOnDate"), {}},
        {QStringLiteral("INSERT INTO StkAsOnDate SELECT i.iCode, i.iName, COALESCE(i.OpStock, 0), ") + sums
             + QStringLiteral(", 0 FROM items i ") + joins + QStringLiteral(" WHERE ") + existing
             + QStringLiteral(" ORDER BY i.iCode"),
         // the sales, purchases and adjustments of the joins, then the items
         {p.from, p.from, dayAfter, p.from, p.from, dayAfter, p.from, p.from, dayAfter, dayAfter}},
        {QStringLiteral("INSERT INTO StkAsOnDate SELECT i.iCode, i.iName, 0, 0, 0, 0, 0, 0, 0, 0 FROM items i "
                        "WHERE NOT ") + existing + QStringLiteral(" ORDER BY i.iCode"),
         {dayAfter}},
        {QStringLiteral("UPDATE StkAsOnDate SET ClStock = (OpStock + PurQty + AdjQty + PurQtyBdt + AdjQtyBdt) "
                        "- (SaleQtyBdt + SaleQty)"),
         {}},
    };
}

db::Query stockAsOnDateList()
{
    return {QStringLiteral("SELECT iCode, LTRIM(RTRIM(iName)), (OpStock + PurQtyBdt + AdjQtyBdt - SaleQtyBdt), SaleQty, "
                           "PurQty, AdjQty, ClStock FROM StkAsOnDate ORDER BY iCode"),
            {}};
}

db::Query optimumStockQuery(const OptimumSelection &s)
{
    // The lines are summed first and the supplier looked up once per group, not once
    // per line: the same groups, as an item has one supplier.
    QString lines = QStringLiteral("SELECT iCode, iName, Mrp, ") + db::exactSum(QStringLiteral("Qty"))
                    + QStringLiteral(" AS Qty FROM sales WHERE ")
                    + db::periodFilter(QStringLiteral("BillDate"));
    QVariantList params{s.levelPercent};
    params << db::periodParams(s.from, s.to);
    if (!s.supplier.isEmpty()) {
        lines += QStringLiteral(" AND iCode IN (SELECT iCode FROM items WHERE Supplier = ?)");
        params << s.supplier;
    }
    lines += QStringLiteral(" GROUP BY iCode, iName, Mrp");
    return {QStringLiteral("SELECT g.iCode, LTRIM(RTRIM(g.iName)), g.Mrp, g.Qty, LTRIM(RTRIM(i.Supplier)), "
                           "ROUND(g.Qty * ? / 100.0, 0) FROM (")
                + lines + QStringLiteral(") g LEFT JOIN items i ON i.iCode = g.iCode ORDER BY g.iCode"),
            params};
}

QList<db::Query> optimumStockUpdate(double levelPercent)
{
    const QString level = QStringLiteral("ROUND(t.OpStock * ? / 100.0, 0)");
    return {
        {QStringLiteral("UPDATE items SET MiniStock = (SELECT ") + level
             + QStringLiteral(" FROM OptimumStockTemp t WHERE t.iCode = items.iCode) "
                              "WHERE iCode IN (SELECT t.iCode FROM OptimumStockTemp t WHERE ")
             + level + QStringLiteral(" > 0)"),
         {levelPercent, levelPercent}},
        {QStringLiteral("UPDATE OptimumStock SET OpStock = (SELECT t.OpStock FROM OptimumStockTemp t "
                        "WHERE t.iCode = OptimumStock.iCode) WHERE iCode IN (SELECT iCode FROM OptimumStockTemp)"),
         {}},
        {QStringLiteral("INSERT INTO OptimumStock SELECT iCode, iName, OpStock FROM OptimumStockTemp "
                        "WHERE iCode NOT IN (SELECT iCode FROM OptimumStock WHERE iCode IS NOT NULL)"),
         {}},
    };
}

db::Query zeroStockQuery(ZeroStockOrder order)
{
    QString orderBy;
    switch (order) {
    case ZeroStockOrder::Name: orderBy = QStringLiteral("iName"); break;
    case ZeroStockOrder::Code: orderBy = QStringLiteral("iCode"); break;
    case ZeroStockOrder::StockAscending: orderBy = QStringLiteral("Stock ASC"); break;
    case ZeroStockOrder::StockDescending: orderBy = QStringLiteral("Stock DESC"); break;
    }
    return {QStringLiteral("SELECT iCode, LTRIM(RTRIM(iName)), Mrp, SaleRate, OpStock, MiniStock, Stock FROM items "
                           "WHERE Stock <= 0 ORDER BY ")
                + orderBy,
            {}};
}

db::Query stockAdjustLogQuery(const QDate &from, const QDate &to)
{
    // The quantities are read as numbers, so a large one shows in full.
    return {QStringLiteral("SELECT iCode, LTRIM(RTRIM(iName)), OpStock, AdjustQty, ClStock, AdjustDate FROM StockAdjust "
                           "WHERE ")
                + db::periodFilter(QStringLiteral("AdjustDate")) + QStringLiteral(" ORDER BY iCode, AdjustDate"),
            db::periodParams(from, to)};
}

db::Query productEditLogQuery(const QDate &from, const QDate &to)
{
    return {QStringLiteral("SELECT iCode, LTRIM(RTRIM(iLongName)), Barcode, Mrp, OldRate, SaleRate, ModifiedDate, "
                           "ModifiedTime FROM ProductEdit WHERE ")
                + db::periodFilter(QStringLiteral("ModifiedDate")),
            db::periodParams(from, to)};
}

db::Query saleRateLogQuery(const QDate &from, const QDate &to, int counter)
{
    QString sql = QStringLiteral(
        "SELECT B.BillNo, B.BillDate, T.BillTime, B.Counter, LTRIM(RTRIM(B.Staff)), B.iCode, LTRIM(RTRIM(B.iName)), B.Mrp, "
        "B.SaleRate, B.SaleRateA, B.SaleRateA - B.SaleRate FROM BillRateChanged B "
        "JOIN SalesTemp T ON T.BillNo = B.BillNo WHERE ")
        + db::periodFilter(QStringLiteral("B.BillDate"));
    QVariantList params = db::periodParams(from, to);
    if (counter > 0) {
        sql += QStringLiteral(" AND B.Counter = ?");
        params << counter;
    }
    sql += QStringLiteral(" ORDER BY B.BillNo");
    return {sql, params};
}

db::Query logPurgeQuery(ChangeLog log, const QDate &from, const QDate &to)
{
    QString table, column;
    switch (log) {
    case ChangeLog::StockAdjust: table = QStringLiteral("StockAdjust"), column = QStringLiteral("AdjustDate"); break;
    case ChangeLog::ProductEdit: table = QStringLiteral("ProductEdit"), column = QStringLiteral("ModifiedDate"); break;
    case ChangeLog::BillRateChanged:
        table = QStringLiteral("BillRateChanged"), column = QStringLiteral("BillDate");
        break;
    }
    return {QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + db::periodFilter(column),
            db::periodParams(from, to)};
}

void refillStockAsOnDate(db::Connection &c, const StockPeriod &p)
{
    db::executeAll(c, stockAsOnDateStatements(p));
}

QString supplierListSql()
{
    return QStringLiteral("Select sname from supplier group by sname order by sname");
}

QString supplierCreditDays(db::Connection &c, const QString &supplier)
{
    db::Recordset rs;
    rs.open(QStringLiteral("Select CreditDays from supplier where sname = ?"), c, {supplier});
    return rs.atEOF() || rs.isNull(0) ? QString() : rs.text(0);
}

void updateOptimumStock(db::Connection &c, const QList<ItemSold> &items, double levelPercent)
{
    QList<db::Query> batch;
    for (const ItemSold &item : items) {
        if (item.qty > 0)
            batch.append({QStringLiteral("INSERT INTO OptimumStockTemp VALUES (?, ?, ?)"),
                          {item.code, item.name, item.qty}});
    }
    batch += optimumStockUpdate(levelPercent);
    db::refillTables(c, {QStringLiteral("OptimumStockTemp")}, batch);
}

void zeroNegativeStock(db::Connection &c)
{
    db::executeAll(c, {{QStringLiteral("UPDATE items SET Stock = 0 WHERE Stock < 0")}});
}

void purgeLog(db::Connection &c, ChangeLog log, const QDate &from, const QDate &to)
{
    db::executeAll(c, {logPurgeQuery(log, from, to)});
}

} // namespace stock
