#include "analysis/AnalysisQueries.h"

#include "db/ExactSum.h"
#include "db/Recordset.h"

namespace analysis {

namespace {

QVariantList periodAndCounter(const Period &p)
{
    QVariantList params = db::periodParams(p.from, p.to);
    if (p.counter > 0)
        params << p.counter;
    return params;
}

QString counterFilter(const Period &p, const QString &column = QStringLiteral("Counter"))
{
    return p.counter > 0 ? QStringLiteral(" AND ") + column + QStringLiteral(" = ?") : QString();
}

// The item columns of the per-item sums; the value is the net quantity times the
// group's rate, not the stored line amounts; quantities and values are added exactly, so
// that neither the order the lines are read in nor binary fractions move a shown figure.
const QString kItemColumns = QStringLiteral("S.iCode, LTRIM(RTRIM(S.iName)), S.Mrp, S.SaleRate, ")
                             + db::exactSum(QStringLiteral("S.Qty")) + QStringLiteral(", ")
                             + db::exactSum(QStringLiteral("S.Qty * S.SaleRate"));
const QString kItemGroup = QStringLiteral(" GROUP BY S.iCode, S.iName, S.Mrp, S.SaleRate");

} // namespace

db::Query itemSalesQuery(const Period &p)
{
    return {QStringLiteral("SELECT ") + kItemColumns + QStringLiteral(" FROM sales S WHERE ")
                + db::periodFilter(QStringLiteral("S.BillDate")) + counterFilter(p, QStringLiteral("S.Counter"))
                + kItemGroup + QStringLiteral(" ORDER BY S.iName, S.iCode, S.SaleRate, S.Mrp"),
            periodAndCounter(p)};
}

db::Query saleReturnQuery(const Period &p)
{
    return {QStringLiteral("SELECT iCode, LTRIM(RTRIM(iName)), Mrp, SaleRate, Qty, Amount, BillNo, BillDate FROM sales WHERE ")
                + db::periodFilter(QStringLiteral("BillDate")) + QStringLiteral(" AND Qty < 0") + counterFilter(p)
                + QStringLiteral(" ORDER BY BillNo, iName"),
            periodAndCounter(p)};
}

QString groupListSql(GroupSelection::Group group, const db::SqlDialect &dialect)
{
    // Names that differ only in case or trailing blanks are one name to the shop (and
    // to SQL Server): one entry each. Items without one offer nothing to choose.
    const QString column = group == GroupSelection::Group::Category ? QStringLiteral("Catagory")
                                                                     : QStringLiteral("Supplier");
    const QString name = dialect.caseless(QStringLiteral("RTRIM(%1)").arg(column));
    return QStringLiteral("SELECT %2 AS name FROM items WHERE RTRIM(%1) <> '' GROUP BY %2 ORDER BY name")
        .arg(column, name);
}

db::Query groupSalesQuery(const GroupSelection &s, const db::SqlDialect &dialect)
{
    const QString column = s.group == GroupSelection::Group::Category ? QStringLiteral("I.Catagory")
                                                                       : QStringLiteral("I.Supplier");
    QString order;
    switch (s.order) {
    case GroupSelection::Order::Code: order = QStringLiteral(" ORDER BY S.iCode"); break;
    case GroupSelection::Order::Name: order = QStringLiteral(" ORDER BY S.iName"); break;
    case GroupSelection::Order::QtyAscending: order = QStringLiteral(" ORDER BY SUM(S.Qty)"); break;
    case GroupSelection::Order::QtyDescending: order = QStringLiteral(" ORDER BY SUM(S.Qty) DESC"); break;
    }
    QVariantList params{s.name.trimmed()};
    params << db::periodParams(s.from, s.to);
    // Rows equal in the key keep one order from View to View.
    if (s.order != GroupSelection::Order::Code)
        order += QStringLiteral(", S.iCode");
    order += QStringLiteral(", S.SaleRate, S.Mrp");
    // The group's items first, then each item's lines of the period through the
    // (item code, bill date) index: a group holds a small share of the items, so this
    // reads only its lines instead of every line of the period.
    return {QStringLiteral("SELECT ") + kItemColumns + QStringLiteral(" FROM items I CROSS JOIN sales S")
                + QStringLiteral(" WHERE S.iCode = I.iCode AND ") + dialect.caseless(QStringLiteral("RTRIM(") + column + QStringLiteral(")"))
                + QStringLiteral(" = ? AND ")
                + db::periodFilter(QStringLiteral("S.BillDate")) + kItemGroup + order,
            params};
}

db::Query totSalesQuery(const QDate &from, const QDate &to, const QString &billType)
{
    // The bill header and the supplier are conditions on the line, not rows to
    // multiply it by: a supplier name entered twice counts the line once.
    QString header = QStringLiteral("EXISTS (SELECT 1 FROM salestemp ST WHERE ST.BillNo = S.BillNo");
    QVariantList params = db::periodParams(from, to);
    if (!billType.isEmpty()) {
        header += QStringLiteral(" AND ST.BillType = ?");
        params << billType;
    }
    header += QStringLiteral(")");
    return {QStringLiteral("SELECT ") + kItemColumns
                + QStringLiteral(" FROM sales S JOIN items I ON I.iCode = S.iCode WHERE ")
                + db::periodFilter(QStringLiteral("S.BillDate"))
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM supplier Su WHERE Su.Sname = I.Supplier "
                                 "AND Su.TaxType = 'TOT') AND ")
                + header + kItemGroup + QStringLiteral(" ORDER BY S.iCode, S.SaleRate, S.Mrp"),
            params};
}

db::Query counterSummaryQuery(const Period &p, bool cashSide)
{
    const QString cash = cashSide ? QStringLiteral("SUM(COALESCE(Total, 0) - (COALESCE(CardPaid, 0) + "
                                                   "COALESCE(MealsPaid, 0) + COALESCE(MobilePay, 0) + "
                                                   "COALESCE(PointsUsed, 0)))")
                                  : QStringLiteral("SUM(CashPaid)");
    // The filters exclude the other side's two types, as the stored data has always
    // been read; otherBillTypesQuery tells what that leaves doubled or out.
    const QString types = cashSide ? QStringLiteral("BillType NOT IN ('CREDIT BILL', 'HOME DELIVERY')")
                                   : QStringLiteral("BillType NOT IN ('CASH/CREDIT', 'POINTS SALES')");
    return {QStringLiteral("SELECT Counter, SUM(NetAmount), SUM(DiscAmount), SUM(Total), ") + cash
                + QStringLiteral(", SUM(CardPaid), SUM(MealsPaid), SUM(MobilePay), SUM(PointsUsed) FROM salestemp WHERE ")
                + db::periodFilter(QStringLiteral("BillDate")) + QStringLiteral(" AND ") + types
                + QStringLiteral(" GROUP BY Counter ORDER BY Counter"),
            db::periodParams(p.from, p.to)};
}

db::Query creditPaymentQuery(const Period &p)
{
    return {QStringLiteral("SELECT -SUM(Amount) FROM Cust_Trans WHERE ") + db::periodFilter(QStringLiteral("TransDate"))
                + QStringLiteral(" AND TransType = 2"),
            db::periodParams(p.from, p.to)};
}

db::Query otherBillTypesQuery(const Period &p)
{
    return {QStringLiteral("SELECT "
                           "COUNT(CASE WHEN BillType IS NOT NULL THEN 1 END), "
                           "COALESCE(SUM(CASE WHEN BillType IS NOT NULL THEN Total END), 0), "
                           "COUNT(CASE WHEN BillType IS NULL THEN 1 END), "
                           "COALESCE(SUM(CASE WHEN BillType IS NULL THEN Total END), 0) "
                           "FROM salestemp WHERE ")
                + db::periodFilter(QStringLiteral("BillDate"))
                + QStringLiteral(" AND (BillType IS NULL OR BillType NOT IN "
                                 "('CASH/CREDIT', 'POINTS SALES', 'CREDIT BILL', 'HOME DELIVERY'))"),
            db::periodParams(p.from, p.to)};
}

db::Query mobilePayQuery(const Period &p)
{
    // Bills that recorded no payment type form a group of their own, named so.
    return {QStringLiteral("SELECT COALESCE(LTRIM(RTRIM(MobilePayType)), '(NOT RECORDED)'), SUM(MobilePay) FROM salestemp WHERE ")
                + db::periodFilter(QStringLiteral("BillDate")) + counterFilter(p)
                + QStringLiteral(" GROUP BY MobilePayType ORDER BY MobilePayType"),
            periodAndCounter(p)};
}

QVariant creditPaid(db::Connection &c, const Period &p)
{
    const db::Query paid = creditPaymentQuery(p);
    db::Recordset rs;
    rs.open(paid, c);
    return rs.atEOF() ? QVariant() : rs.field(0);
}

OtherBillTypes otherBillTypes(db::Connection &c, const Period &p)
{
    const db::Query other = otherBillTypesQuery(p);
    db::Recordset rs;
    rs.open(other, c);
    if (rs.atEOF())
        return {};
    return {.otherCount = rs.field(0).toInt(),
            .otherTotal = rs.number(1),
            .missingCount = rs.field(2).toInt(),
            .missingTotal = rs.number(3)};
}

} // namespace analysis
