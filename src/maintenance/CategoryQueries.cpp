#include "maintenance/CategoryQueries.h"

#include <QSet>

#include "db/Connection.h"

namespace maintenance {

db::Query categoryLinesQuery(const QDate &from, const QDate &to, const QString &category, CategoryOrder order)
{
    // Grouped on the bill and the item only, so a bill's lines of one item, whatever
    // their amounts, make one row with both the amount and the quantity summed.
    QString sql = QStringLiteral(
                      "SELECT s.BillNo, s.BillDate, s.iCode, MAX(s.iName), SUM(s.Amount), SUM(s.Qty), MAX(i.Catagory) "
                      "FROM sales s JOIN items i ON i.iCode = s.iCode "
                      "WHERE %1 AND i.Catagory = ? "
                      "GROUP BY s.BillNo, s.BillDate, s.iCode ")
                      .arg(db::periodFilter(QStringLiteral("s.BillDate")));
    sql += order == CategoryOrder::ByCode ? QStringLiteral("ORDER BY s.iCode, s.BillNo")
                                          : QStringLiteral("ORDER BY s.BillNo, s.iCode");
    QVariantList params = db::periodParams(from, to);
    params << category;
    return {sql, params};
}

namespace {

// Recomputes the totals of the wholesale bills a condition selects, on their lines and
// headers; returns the number of headers. A bill without lines sums to 0 inside its
// subquery: COALESCE around the subquery would run it twice on SQL Server.
int recompute(db::Connection &c, const QString &where, const QVariantList &params)
{
    c.execute(QStringLiteral("UPDATE wsalestemp SET NetAmount = (SELECT COALESCE(SUM(w.Amount), 0) FROM wsales w "
                             "WHERE w.BillNo = wsalestemp.BillNo)") + where, params);
    c.execute(QStringLiteral("UPDATE wsales SET NetAmount = (SELECT MAX(h.NetAmount) FROM wsalestemp h "
                             "WHERE h.BillNo = wsales.BillNo)") + where, params);
    c.execute(QStringLiteral("UPDATE wsalestemp SET CashRet = COALESCE(CashPaid, 0) + COALESCE(CardPaid, 0) "
                             "+ COALESCE(MealsPaid, 0) - NetAmount") + where, params);
    return c.execute(QStringLiteral("UPDATE wsalestemp SET UhSaved = (SELECT COALESCE(SUM(w.Mrp * w.Qty) "
                                    "- SUM(w.SaleRate * w.Qty), 0) FROM wsales w "
                                    "WHERE w.BillNo = wsalestemp.BillNo)") + where, params);
}

} // namespace

QString categoryListSql()
{
    return QStringLiteral("select distinct catagory from items order by catagory ");
}

LineDeletion deleteCategoryLines(db::Connection &c, const QList<BillItem> &pairs, const QDate &from, const QDate &to)
{
    db::TimeoutScope timeout(c, 800);
    db::Transaction t(c);
    LineDeletion result;

    QSet<qint64> touched;
    for (const BillItem &p : pairs) {
        const int n = c.execute(QStringLiteral("DELETE FROM wsales WHERE BillNo = ? AND iCode = ?"),
                                {p.billNo, p.itemCode});
        result.lines += n;
        if (n > 0)
            touched.insert(p.billNo);
    }

    // The bills to recompute: those with lines in the period, then those that lost
    // lines and have none left in it (a bill that lost them all has none to find it by).
    const QString periodBills = QStringLiteral("BillNo IN (SELECT p.BillNo FROM wsales p WHERE %1)")
                                    .arg(db::periodFilter(QStringLiteral("p.BillDate")));
    const QVariantList periodValues = db::periodParams(from, to);
    result.bills = recompute(c, QStringLiteral(" WHERE ") + periodBills, periodValues);
    for (qint64 bill : touched) {
        QVariantList values{bill};
        values += periodValues;
        result.bills += recompute(c, QStringLiteral(" WHERE BillNo = ? AND NOT ") + periodBills, values);
    }
    t.commit();
    return result;
}

} // namespace maintenance
