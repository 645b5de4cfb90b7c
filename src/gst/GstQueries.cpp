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

namespace {

// Lines at `oldRate` that do not carry `newRate` and its halves yet (the form of a
// NULL-safe inequality that both engines accept; the rates bound are never NULL), so
// a correction run again writes only what is left.
db::Query linesToRate(double oldRate, double newRate)
{
    return {QStringLiteral("iIGst = ? AND (iIGst <> ? OR iCGst <> ? OR iCGst IS NULL OR iSGst <> ? OR iSGst IS NULL)"),
            {oldRate, newRate, newRate / 2.0, newRate / 2.0}};
}

} // namespace

db::Query gstRateLinesPerDay(const Period &p, double oldRate, double newRate)
{
    const db::Query lines = linesToRate(oldRate, newRate);
    return {QStringLiteral("SELECT BillDate, COUNT(*) FROM sales WHERE %1 AND %2 GROUP BY BillDate ORDER BY BillDate")
                .arg(lines.sql, db::periodFilter("BillDate")),
            lines.params + db::periodParams(p.from, p.to)};
}

db::Query gstRateChange(double oldRate, double newRate, const db::Query &days)
{
    // The days alone bound the bill dates: a second range on them could lead the
    // planner to read the whole period for every batch.
    const db::Query lines = linesToRate(oldRate, newRate);
    QVariantList params{newRate, newRate / 2.0, newRate / 2.0};
    params << lines.params << days.params;
    return {QStringLiteral("UPDATE sales SET iIGst = ?, iCGst = ?, iSGst = ? WHERE %1 AND %2").arg(lines.sql, days.sql),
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

QString gstTableColumns()
{
    return QStringLiteral("(Amount float,iIgst float,BasicRate float,TaxAmount float,CessPercent float)");
}

db::Query gstTableFill(const QString &table, const Period &p)
{
    return {QStringLiteral("INSERT INTO %1 SELECT SUM(Amount), iIGst, SUM(Amount) / (iIGst + CessPercent + 100.0) * 100, "
                           "CAST(STR(SUM(Amount) / (iIGst + CessPercent + 100.0) * iIGst, 10, 4) AS FLOAT), CessPercent "
                           "FROM sales WHERE %2 GROUP BY iIGst, CessPercent")
                .arg(table, db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

db::Query gstTableRates(const QString &table)
{
    return {QStringLiteral("Select sum(Amount),iIgst,sum(BasicRate),sum(TaxAmount) from %1 group by iIgst order by iIgst")
                .arg(table),
            {}};
}

db::Query salesCess(const QString &table)
{
    // The table holds each rate and cess pair's summed amount already: the year's lines
    // need no second grouping.
    return {QStringLiteral("SELECT SUM(CAST(STR(Amount / (iIgst + CessPercent + 100.0) * CessPercent, 10, 4) AS FLOAT)) "
                           "FROM %1")
                .arg(table),
            {}};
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

void changeGstRate(db::Connection &c, const Period &p, double oldRate, double newRate, db::BatchProgress &progress)
{
    const QVariantList period = db::periodParams(p.from, p.to);
    db::runInBatches(c, gstRateLinesPerDay(p, oldRate, newRate), QStringLiteral("BillDate"),
                     [&](const db::Query &days) { return gstRateChange(oldRate, newRate, days); }, progress,
                     {period.at(0), period.at(1)});
}

void refillHsnGst(db::Connection &c, const Period &p)
{
    db::refillTables(c, {QStringLiteral("HsnGstReport")}, {hsnGstFill(p)});
}

namespace {

// Sales lines whose code is not their item's, to the character (case and trailing
// blanks count, as a full rewrite would set them).
QString hsnCodeDiffers(const db::SqlDialect &sql)
{
    return QStringLiteral("sales.iCode = items.iCode AND ")
        + sql.textDiffers(QStringLiteral("sales.iHSNcode"), QStringLiteral("items.iHSNcode"));
}

} // namespace

db::Query hsnCodeLinesPerDay(const db::SqlDialect &sql)
{
    return {QStringLiteral("SELECT sales.BillDate, COUNT(*) FROM sales JOIN items ON %1 "
                           "GROUP BY sales.BillDate ORDER BY sales.BillDate")
                .arg(hsnCodeDiffers(sql))};
}

db::Query hsnCodeCopy(const db::SqlDialect &sql, const db::Query &days)
{
    return {sql.updateJoin(QStringLiteral("sales"), QStringLiteral("iHSNcode"), QStringLiteral("items.iHSNcode"),
                           QStringLiteral("items"), hsnCodeDiffers(sql) + QStringLiteral(" AND ") + days.sql),
            days.params};
}

void updateSalesHsnCodes(db::Connection &c, db::BatchProgress &progress)
{
    const db::SqlDialect &sql = c.dialect();
    db::runInBatches(c, hsnCodeLinesPerDay(sql), QStringLiteral("sales.BillDate"),
                     [&](const db::Query &days) { return hsnCodeCopy(sql, days); }, progress);
}

GstTable::GstTable(db::Connection &c) : m_connection(c)
{
    const db::SqlDialect &d = c.dialect();
    // One left behind by a View that died half-way would make this View fail.
    c.execute(d.dropTempTable(QStringLiteral("GstTable")));
    db::executeAll(c, {{d.createTempTable(QStringLiteral("GstTable"), gstTableColumns())}});
}

GstTable::~GstTable()
{
    try {
        m_connection.execute(m_connection.dialect().dropTempTable(QStringLiteral("GstTable")));
    } catch (const db::DbError &) {
        // The next View drops it before it creates it again.
    }
}

QString GstTable::name() const
{
    return m_connection.dialect().tempTable(QStringLiteral("GstTable"));
}

void GstTable::fill(const Period &p)
{
    db::executeAll(m_connection, {gstTableFill(name(), p)});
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
