#include "gst/GstQueries.h"

#include "db/Batch.h"
#include "db/Connection.h"
#include "db/ExactSum.h"
#include "db/Recordset.h"
#include "db/WorkTable.h"

namespace gst {

namespace {
// Texts shown trimmed, as SQL Server compares them.
QString trimmed(const QString &column)
{
    return QStringLiteral("LTRIM(RTRIM(%1))").arg(column);
}
} // namespace

db::Query b2bRegisterQuery(const Period &p)
{
    return {QStringLiteral("SELECT %1, CAST(t.BillNo AS VARCHAR(20)), t.BillDate, t.NetAmount, s.iIGst, "
                           "SUM(s.Amount), SUM(COALESCE(s.iCGstAmt, 0) + COALESCE(s.iSGstAmt, 0) + COALESCE(s.iIGstAmt, 0)), %2 "
                           "FROM Sales1 s INNER JOIN SalesTemp1 t ON s.BillNo = t.BillNo "
                           "WHERE %3 "
                           "GROUP BY t.GstNo, t.BillNo, t.BillDate, t.NetAmount, s.iIGst, t.Cname "
                           "ORDER BY t.BillNo, s.iIGst")
                .arg(trimmed("t.GstNo"), trimmed("t.Cname"), db::periodFilter("t.BillDate")),
            db::periodParams(p.from, p.to)};
}

db::Query gstPurchaseQuery(const Period &p)
{
    // Bill numbers and names group as SQL Server groups them: case and trailing blanks aside.
    return {QStringLiteral("SELECT %1, %2, p.BillDate, h.AfterDiscount, p.iIGst, SUM(p.Amount), "
                           "SUM(COALESCE(p.iCGstAmt, 0) + COALESCE(p.iSGstAmt, 0) + COALESCE(p.iIGstAmt, 0)), %3, p.GrnNo, MIN(p.TaxType) "
                           "FROM Purchase p LEFT JOIN PurchaseTemp h ON p.GrnNo = h.GrnNo "
                           "WHERE %4 AND p.TaxType <> 'TOT' "
                           "GROUP BY p.GrnNo, UPPER(RTRIM(p.BillNo)), p.BillDate, p.iIGst, UPPER(RTRIM(p.TaxType)), "
                           "h.AfterDiscount, UPPER(RTRIM(h.GstNo)), UPPER(RTRIM(h.Sname)) "
                           "ORDER BY p.GrnNo, UPPER(RTRIM(p.BillNo)), p.iIGst")
                .arg(trimmed("MIN(h.GstNo)"), trimmed("MIN(p.BillNo)"), trimmed("MIN(h.Sname)"),
                     db::periodFilter("p.BillDate")),
            db::periodParams(p.from, p.to)};
}

db::Query taxTypePurchaseQuery(const Period &p, TaxType type)
{
    const QString taxes = type == TaxType::SGST ? QStringLiteral("TotalCGST, TotalSGST") : QStringLiteral("TotalIGST");
    QVariantList params = db::periodParams(p.from, p.to);
    params << (type == TaxType::SGST ? QStringLiteral("SGST") : QStringLiteral("IGST"));
    return {QStringLiteral("SELECT %1, %2, BillDate, NetAmount, TotalValue, %3, %4 FROM PurchaseTemp "
                           "WHERE %5 AND TaxType = ?")
                .arg(trimmed("GstNo"), trimmed("BillNo"), taxes, trimmed("Sname"), db::periodFilter("BillDate")),
            params};
}

} // namespace gst

namespace gst {

db::Query hsnB2BQuery(const Period &p)
{
    return {QStringLiteral("SELECT LTRIM(RTRIM(MIN(iHSNcode))), %2, SUM(Amount), "
                           "CASE WHEN iIGst = 0 THEN 0.0 ELSE SUM(Amount) END, "
                           "SUM(COALESCE(iIGstAmt, 0)), SUM(COALESCE(iCGstAmt, 0)), SUM(COALESCE(iSGstAmt, 0)), iIGst "
                           "FROM Sales1 WHERE %1 "
                           "GROUP BY RTRIM(iHSNcode), iIGst ORDER BY iIGst, RTRIM(iHSNcode)")
                .arg(db::periodFilter("BillDate"), db::exactSum(QStringLiteral("Qty"))),
            db::periodParams(p.from, p.to)};
}

db::Query rateOfGstQuery(const Period &p, RateSource source)
{
    const bool purchases = source == RateSource::InterStatePurchases;
    QVariantList params = db::periodParams(p.from, p.to);
    params << (purchases ? QStringLiteral("IGST") : QStringLiteral("SGST"));
    return {QStringLiteral("SELECT SUM(Amount), iIGst, SUM(COALESCE(iCGstAmt, 0) + COALESCE(iSGstAmt, 0) + COALESCE(iIGstAmt, 0)) FROM %1 "
                           "WHERE %2 AND TaxType = ? GROUP BY iIGst ORDER BY iIGst")
                .arg(purchases ? QStringLiteral("Purchase") : QStringLiteral("Sales1"), db::periodFilter("BillDate")),
            params};
}

} // namespace gst

namespace gst {

db::Query salesGstFill(const Period &p)
{
    // A group has one rate, so one sum of taxable values serves the four taxed slabs: the
    // slab of the group's rate takes it, the others 0. Each line is divided by 100 plus
    // its rate, the divisor its slab names, so the figures are those of one sum per
    // slab; a rate of no slab never divides by zero.
    QString slabs = QStringLiteral("CASE WHEN iigst = 0 THEN SUM(amount) ELSE 0 END");
    for (int rate : {5, 12, 18, 28})
        slabs += QStringLiteral(", CASE WHEN iigst = %1 THEN SUM(amount / (100.0 + ABS(iigst)) * 100) ELSE 0 END").arg(rate);
    return {QStringLiteral("INSERT INTO SalesGst SELECT billno, billdate, %1 FROM sales WHERE %2 "
                           "GROUP BY billno, billdate, iigst")
                .arg(slabs, db::periodFilter("billdate")),
            db::periodParams(p.from, p.to)};
}

db::Query salesGstDays()
{
    return {QStringLiteral("select min(billno),max(BillNo),BillDate,sum(Sales0),sum(Sales5),sum(Sales5)*5/100.0,"
                           "sum(Sales12),sum(Sales12)*12/100.0,sum(Sales18),sum(Sales18)*18/100.0,sum(Sales28),"
                           "sum(Sales28)*28/100.0 from SalesGst group by Billdate ORDER BY Billdate"),
            {}};
}

db::Query otherRateLines(const Period &p)
{
    return {QStringLiteral("SELECT COUNT(*), SUM(Amount) FROM sales WHERE %1 "
                           "AND (iIGst IS NULL OR iIGst NOT IN (0, 5, 12, 18, 28))")
                .arg(db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

} // namespace gst

namespace gst {

db::Query gstRatePreview(const Period &p, double rate)
{
    QVariantList params = db::periodParams(p.from, p.to);
    params << rate;
    return {QStringLiteral("SELECT icode, iHSNcode, LTRIM(RTRIM(iname)), mrp, saleRate, iCGst, iSGst, iIGst FROM sales "
                           "WHERE %1 AND iIGst = ? "
                           "GROUP BY icode, iHSNcode, iname, mrp, saleRate, iCGst, iSGst, iIGst ORDER BY icode")
                .arg(db::periodFilter("BillDate")),
            params};
}

db::Query gstRateChange(const Period &p, double oldRate, double newRate)
{
    // Lines that already carry the new rates are left unwritten (the form of a NULL-safe
    // inequality that both engines accept; the rates bound are never NULL).
    QVariantList params{newRate, newRate / 2.0, newRate / 2.0, oldRate};
    params << db::periodParams(p.from, p.to);
    params << newRate << newRate / 2.0 << newRate / 2.0;
    return {QStringLiteral("UPDATE sales SET iIGst = ?, iCGst = ?, iSGst = ? WHERE iIGst = ? AND %1 "
                           "AND (iIGst <> ? OR iCGst <> ? OR iCGst IS NULL OR iSGst <> ? OR iSGst IS NULL)")
                .arg(db::periodFilter("BillDate")),
            params};
}

} // namespace gst

namespace gst {

db::Query hsnGstFill(const Period &p)
{
    return {QStringLiteral("INSERT INTO HsnGstReport SELECT iHSNcode, %2, SUM(Amount), "
                           "SUM(Amount) / (iCGst + iSGst + 100.0) * 100, iCGst, iSGst FROM sales WHERE %1 "
                           "GROUP BY iHSNcode, iCGst, iSGst")
                .arg(db::periodFilter("BillDate"), db::exactSum(QStringLiteral("Qty"))),
            db::periodParams(p.from, p.to)};
}

db::Query hsnGstCodes()
{
    return {QStringLiteral("Select LTRIM(RTRIM(iHSNcode)),SUM(Qty),SUM(Amount),SUM(Taxable),0.0,"
                           "SUM(Taxable * iCGst /100.0),SUM(Taxable * iSGst /100.0) from HsnGstReport "
                           "GROUP BY iHSNcode order by iHSNcode"),
            {}};
}

} // namespace gst

namespace gst {

namespace {

// One row per rate and cess pair of the period's sales lines: the amount, the rate, the
// taxable value, the GST rounded to 4 decimals as the server's STR(x, 10, 4) rounds, the
// cess; the sums as floats, whatever the column types of a shop's server. A derived
// table, not a #table: nothing outlives the statement that reads it.
QString gstPairs()
{
    return QStringLiteral("(SELECT CAST(SUM(Amount) AS FLOAT) AS Amount, iIGst, "
                          "CAST(SUM(Amount) / (iIGst + CessPercent + 100.0) * 100 AS FLOAT) AS BasicRate, "
                          "CAST(STR(SUM(Amount) / (iIGst + CessPercent + 100.0) * iIGst, 10, 4) AS FLOAT) AS TaxAmount, "
                          "CessPercent FROM sales WHERE %1 GROUP BY iIGst, CessPercent) GstTable")
        .arg(db::periodFilter("BillDate"));
}

} // namespace

db::Query gstTableRates(const Period &p)
{
    return {QStringLiteral("Select sum(Amount),iIgst,sum(BasicRate),sum(TaxAmount) from %1 group by iIgst order by iIgst")
                .arg(gstPairs()),
            db::periodParams(p.from, p.to)};
}

db::Query salesCess(const Period &p)
{
    return {QStringLiteral("SELECT SUM(CAST(STR(Amount / (iIgst + CessPercent + 100.0) * CessPercent, 10, 4) AS FLOAT)) "
                           "FROM %1")
                .arg(gstPairs()),
            db::periodParams(p.from, p.to)};
}

db::Query sgstPurchaseRates(const Period &p)
{
    return {QStringLiteral("SELECT SUM(Amount), iIGst, SUM(COALESCE(iCGstAmt, 0) + COALESCE(iSGstAmt, 0) + COALESCE(iIGstAmt, 0)) FROM Purchase "
                           "WHERE %1 AND TaxType = 'SGST' GROUP BY iIGst ORDER BY iIGst")
                .arg(db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

db::Query purchaseCess(const Period &p)
{
    return {QStringLiteral("SELECT SUM(CessAmount) FROM PurchaseTemp WHERE %1").arg(db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

} // namespace gst

namespace gst {

db::Query dailyGstFill(const Period &p)
{
    return {QStringLiteral("INSERT INTO DailyGstTable SELECT BillNo, BillDate, iCGst, iSGst, SUM(Amount), "
                           "SUM(Amount) / (iCGst + iSGst + 100.0) * 100 FROM sales WHERE %1 "
                           "GROUP BY BillNo, BillDate, iCGst, iSGst")
                .arg(db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

db::Query dailyGstTaxes()
{
    // DailyGstTable holds one row per bill, day and pair of rates already: regrouping it
    // on the same columns would give each row back unchanged, so it is copied.
    return {QStringLiteral("Insert into DailyGstTable1 select billno,billdate,amount,BasicAmount,"
                           "BasicAmount * iCgst/100.0,BasicAmount * iSgst/100.0 from DailyGstTable"),
            {}};
}

db::Query dailyGstDays()
{
    return {QStringLiteral("select min(billno),max(BillNo),BillDate,sum(Amount),sum(BasicAmount),sum(iCgst),sum(iSgst) "
                           "from DailyGstTable1 group by Billdate ORDER BY Billdate"),
            {}};
}

db::Query salesPerRate(const Period &p)
{
    return {QStringLiteral("SELECT SUM(Amount), iIGst, SUM(Amount) / (iIGst + 100.0) * 100 FROM sales WHERE %1 "
                           "GROUP BY iIGst ORDER BY iIGst")
                .arg(db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

} // namespace gst

namespace gst {

QString salesRateList()
{
    return QStringLiteral("Select iIGst from Sales group by iIGst order by iIGst");
}

QString itemRateList()
{
    return QStringLiteral("Select iIGst from Items group by iIGst order by iIGst");
}

} // namespace gst

namespace gst {

void refillSalesGst(db::Connection &c, const Period &p)
{
    db::refillTables(c, {QStringLiteral("SalesGst")}, {salesGstFill(p)});
}

OtherRateLines readOtherRateLines(db::Connection &c, const Period &p)
{
    const db::Query q = otherRateLines(p);
    db::Recordset rs;
    rs.open(q, c);
    if (rs.atEOF())
        return {};
    return {rs.field(0).toInt(), rs.field(1).toDouble()};
}

void changeGstRate(db::Connection &c, const Period &p, double oldRate, double newRate)
{
    db::executeAll(c, {gstRateChange(p, oldRate, newRate)});
}

void refillHsnGst(db::Connection &c, const Period &p)
{
    db::refillTables(c, {QStringLiteral("HsnGstReport")}, {hsnGstFill(p)});
}

void updateSalesHsnCodes(db::Connection &c)
{
    const db::SqlDialect &sql = c.dialect();
    const QString statement = sql.updateJoin(
        QStringLiteral("sales"), QStringLiteral("iHSNcode"), QStringLiteral("items.iHSNcode"), QStringLiteral("items"),
        QStringLiteral("sales.iCode = items.iCode AND ")
            + sql.textDiffers(QStringLiteral("sales.iHSNcode"), QStringLiteral("items.iHSNcode")));
    db::executeAll(c, {{statement}});
}

double readSum(db::Connection &c, const db::Query &q)
{
    db::Recordset rs;
    rs.open(q, c);
    return rs.atEOF() ? 0.0 : rs.field(0).toDouble();
}

void refillDailyGst(db::Connection &c, const Period &p)
{
    db::refillTables(c, {QStringLiteral("DailyGstTable"), QStringLiteral("DailyGstTable1")},
                     {dailyGstFill(p), dailyGstTaxes()});
}

} // namespace gst
