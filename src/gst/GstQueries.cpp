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

// A line's rate or tax, an empty one read as 0 (as the sales windows read it): NULL, or
// the empty text the billing program may leave, which SQLite's arithmetic reads as 0
// where a comparison would not (on SQL Server the column is a number). So the lines of
// an empty rate group with those at 0 %, grouped on and selected as this same
// expression, and an empty tax is no tax charged.
QString numberOf(const QString &column)
{
    return QStringLiteral("(COALESCE(%1, 0) + 0.0)").arg(column);
}

// The three taxes of a line, an empty one 0; `prefix` names the line's table ("s.").
QString taxesOf(const QString &prefix = {})
{
    return QStringLiteral("COALESCE(%1iCGstAmt, 0) + COALESCE(%1iSGstAmt, 0) + COALESCE(%1iIGstAmt, 0)").arg(prefix);
}

// The lines of one tax type in `table` over the period, a row a rate (an empty one at
// 0 %): their amounts, the rate, their taxes.
db::Query perRate(const QString &table, const QString &taxType, const Period &p)
{
    const QString rate = numberOf(QStringLiteral("iIGst"));
    QVariantList params = db::periodParams(p.from, p.to);
    params << taxType;
    return {QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 AND TaxType = ? GROUP BY %2 ORDER BY %2")
                .arg(db::exactSum(QStringLiteral("Amount")), rate, db::exactSum(taxesOf()), table,
                     db::periodFilter("BillDate")),
            params};
}
} // namespace

db::Query b2bRegisterQuery(const Period &p)
{
    const QString rate = numberOf(QStringLiteral("s.iIGst"));
    return {QStringLiteral("SELECT %1, CAST(t.BillNo AS VARCHAR(20)), t.BillDate, t.NetAmount, %2, %3, %4, %5, "
                           "MAX(CASE WHEN %7 <> 0 THEN 1 ELSE 0 END) "
                           "FROM Sales1 s INNER JOIN SalesTemp1 t ON s.BillNo = t.BillNo "
                           "WHERE %6 "
                           "GROUP BY t.GstNo, t.BillNo, t.BillDate, t.NetAmount, %2, t.Cname "
                           "ORDER BY t.BillNo, %2")
                .arg(trimmed("t.GstNo"), rate, db::exactSum(QStringLiteral("s.Amount")),
                     db::exactSum(taxesOf(QStringLiteral("s."))), trimmed("t.Cname"), db::periodFilter("t.BillDate"),
                     numberOf(QStringLiteral("s.iIGstAmt"))),
            db::periodParams(p.from, p.to)};
}

db::Query gstPurchaseQuery(const Period &p)
{
    // Bill numbers and names group as SQL Server groups them: case and trailing blanks aside.
    const QString rate = numberOf(QStringLiteral("p.iIGst"));
    return {QStringLiteral("SELECT %1, %2, p.BillDate, h.AfterDiscount, %3, %4, %5, %6, p.GrnNo, MIN(p.TaxType) "
                           "FROM Purchase p LEFT JOIN PurchaseTemp h ON p.GrnNo = h.GrnNo "
                           "WHERE %7 AND p.TaxType <> 'TOT' "
                           "GROUP BY p.GrnNo, UPPER(RTRIM(p.BillNo)), p.BillDate, %3, UPPER(RTRIM(p.TaxType)), "
                           "h.AfterDiscount, UPPER(RTRIM(h.GstNo)), UPPER(RTRIM(h.Sname)) "
                           "ORDER BY p.GrnNo, UPPER(RTRIM(p.BillNo)), %3")
                .arg(trimmed("MIN(h.GstNo)"), trimmed("MIN(p.BillNo)"), rate, db::exactSum(QStringLiteral("p.Amount")),
                     db::exactSum(taxesOf(QStringLiteral("p."))), trimmed("MIN(h.Sname)"),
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
    // Sales at 0 %, an empty rate among them, are not taxable.
    const QString rate = numberOf(QStringLiteral("iIGst"));
    const QString amount = db::exactSum(QStringLiteral("Amount"));
    return {QStringLiteral("SELECT LTRIM(RTRIM(MIN(iHSNcode))), %1, %2, CASE WHEN %3 = 0 THEN 0.0 ELSE %2 END, "
                           "%4, %5, %6, %3 FROM Sales1 WHERE %7 "
                           "GROUP BY RTRIM(iHSNcode), %3 ORDER BY %3, RTRIM(iHSNcode)")
                .arg(db::exactSum(QStringLiteral("Qty")), amount, rate,
                     db::exactSum(QStringLiteral("COALESCE(iIGstAmt, 0)")),
                     db::exactSum(QStringLiteral("COALESCE(iCGstAmt, 0)")),
                     db::exactSum(QStringLiteral("COALESCE(iSGstAmt, 0)")), db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

db::Query rateOfGstQuery(const Period &p, RateSource source)
{
    return source == RateSource::InterStatePurchases ? perRate(QStringLiteral("Purchase"), QStringLiteral("IGST"), p)
                                                      : perRate(QStringLiteral("Sales1"), QStringLiteral("SGST"), p);
}

} // namespace gst

namespace gst {

db::Query salesGstFill(const db::SqlDialect &sql, const Period &p)
{
    // Each bill's taxable value in the slab of its rate, its lines' cess left out (the
    // window's figures are worked out exactly from the lines: salesGstDays).
    const QString taxable = QStringLiteral("SUM(amount * 100.0 / (100.0 + COALESCE(iigst, 0) + COALESCE(CessPercent, 0)))");
    QString slabs = QStringLiteral("CASE WHEN COALESCE(iigst, 0) = 0 THEN %1 ELSE 0 END").arg(taxable);
    for (int rate : {5, 12, 18, 28})
        slabs += QStringLiteral(", CASE WHEN iigst = %1 THEN %2 ELSE 0 END").arg(rate).arg(taxable);
    return {QStringLiteral("INSERT INTO SalesGst SELECT billno, %1, %2 FROM sales WHERE %3 "
                           "GROUP BY billno, billdate, iigst")
                .arg(sql.dayOf(QStringLiteral("billdate")), slabs, db::periodFilter("billdate")),
            db::periodParams(p.from, p.to)};
}

db::Query salesGstBills()
{
    return {QStringLiteral("select BillDate,min(billno),max(BillNo) from SalesGst group by BillDate ORDER BY BillDate"), {}};
}

db::Query slabGroups(const Period &p)
{
    return {QStringLiteral("SELECT BillDate, iIGst, CessPercent, %1, COUNT(*) FROM sales WHERE %2 "
                           "GROUP BY iIGst, CessPercent, BillDate")
                .arg(db::exactUnits(QStringLiteral("Amount")), db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

} // namespace gst

namespace gst {

db::Query gstRatePreview(const Period &p, double rate)
{
    QVariantList params = db::periodParams(p.from, p.to);
    params << rate;
    return {QStringLiteral("SELECT icode, iHSNcode, LTRIM(RTRIM(iname)), mrp, saleRate, iCGst, iSGst, iIGst FROM sales "
                           "WHERE %1 AND %2 = ? "
                           "GROUP BY icode, iHSNcode, iname, mrp, saleRate, iCGst, iSGst, iIGst ORDER BY icode")
                .arg(db::periodFilter("BillDate"), numberOf(QStringLiteral("iIGst"))),
            params};
}

namespace {

// The lines of the period, as its reports read them: whatever day date() makes of a
// SQLite text, the text compared with the period's days.
db::Query periodScope(const Period &p)
{
    return {db::periodFilter("BillDate"), db::periodParams(p.from, p.to)};
}

// Lines at `oldRate`, an empty rate read as 0 % as the windows read it, that do not
// carry `newRate` and its halves yet (the form of a NULL-safe inequality that both
// engines accept; the rates bound are never NULL; an empty text differs from every
// number), so a correction run again writes only what is left.
db::Query linesToRate(double oldRate, double newRate)
{
    return {QStringLiteral("%1 = ? AND (iIGst <> ? OR iIGst IS NULL OR iCGst <> ? OR iCGst IS NULL OR iSGst <> ? "
                           "OR iSGst IS NULL)")
                .arg(numberOf(QStringLiteral("iIGst"))),
            {oldRate, newRate, newRate / 2.0, newRate / 2.0}};
}

} // namespace

db::Query gstRateLinesPerDay(const db::SqlDialect &sql, const Period &p, double oldRate, double newRate)
{
    const db::Query lines = linesToRate(oldRate, newRate);
    const db::Query scope = periodScope(p);
    const QString day = sql.dayKeyOf(QStringLiteral("BillDate"));
    return {QStringLiteral("SELECT %1, COUNT(*) FROM sales WHERE %2 AND %3 GROUP BY %1 ORDER BY %1")
                .arg(day, lines.sql, scope.sql),
            lines.params + scope.params};
}

db::Query gstRateLinesPer(const db::SqlDialect &sql, const QString &index, double oldRate, double newRate,
                          const QString &key, const db::Query &where)
{
    const db::Query lines = linesToRate(oldRate, newRate);
    return {QStringLiteral("SELECT %4, COUNT(*) FROM %1 WHERE %2 AND %3 GROUP BY %4 ORDER BY %4")
                .arg(sql.readBy(QStringLiteral("sales"), index), lines.sql, where.sql, key),
            lines.params + where.params};
}

db::Query gstRateChange(const db::SqlDialect &sql, const QString &index, double oldRate, double newRate,
                        const db::Query &where, qint64 most)
{
    // The batch's days alone bound the bill dates, and the lines are read by them.
    const db::Query lines = linesToRate(oldRate, newRate);
    return sql.updateBy(QStringLiteral("sales"), index,
                        {QStringLiteral("iIGst = ?, iCGst = ?, iSGst = ?"), {newRate, newRate / 2.0, newRate / 2.0}},
                        {lines.sql + QStringLiteral(" AND ") + where.sql, lines.params + where.params}, most);
}

} // namespace gst

namespace gst {

db::Query hsnGroups(const Period &p)
{
    return {QStringLiteral("SELECT iHSNcode, iCGst, iSGst, CessPercent, %1, %2 FROM sales WHERE %3 "
                           "GROUP BY iHSNcode, iCGst, iSGst, CessPercent")
                .arg(db::exactUnits(QStringLiteral("Qty")), db::exactUnits(QStringLiteral("Amount")),
                     db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

} // namespace gst

namespace gst {

db::Query ratePairs(const Period &p)
{
    return {QStringLiteral("SELECT iIGst, CessPercent, %1 FROM sales WHERE %2 GROUP BY iIGst, CessPercent")
                .arg(db::exactUnits(QStringLiteral("Amount")), db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

db::Query sgstPurchaseRates(const Period &p)
{
    return perRate(QStringLiteral("Purchase"), QStringLiteral("SGST"), p);
}

db::Query purchaseCess(const Period &p)
{
    return {QStringLiteral("SELECT %1 FROM PurchaseTemp WHERE %2").arg(db::exactSum(QStringLiteral("CessAmount")),
                                                                        db::periodFilter("BillDate")),
            db::periodParams(p.from, p.to)};
}

} // namespace gst

namespace gst {

db::Query dailyGstFill(const db::SqlDialect &sql, const Period &p)
{
    // Each bill's taxable value at a pair of rates, its lines' cess left out (the
    // window's figures are worked out exactly from the lines: dailyGstDays).
    return {QStringLiteral("INSERT INTO DailyGstTable SELECT BillNo, %1, COALESCE(iCGst, 0), COALESCE(iSGst, 0), "
                           "SUM(Amount), SUM(Amount * 100.0 / (100.0 + COALESCE(iCGst, 0) + COALESCE(iSGst, 0) "
                           "+ COALESCE(CessPercent, 0))) FROM sales WHERE %2 "
                           "GROUP BY BillNo, BillDate, iCGst, iSGst")
                .arg(sql.dayOf(QStringLiteral("BillDate")), db::periodFilter("BillDate")),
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

db::Query dailyGstGroups(const db::SqlDialect &sql, const Period &p)
{
    const bool perBill = sql.isSqlite();
    const QString day = perBill ? QStringLiteral("BillDate") : sql.dayOf(QStringLiteral("BillDate"));
    return {QStringLiteral("SELECT %1, %2, iCGst, iSGst, CessPercent, iIGst, %3 FROM sales WHERE %4 "
                           "GROUP BY %5, iCGst, iSGst, CessPercent, iIGst")
                .arg(day, perBill ? QStringLiteral("BillNo, BillNo") : QStringLiteral("MIN(BillNo), MAX(BillNo)"),
                     db::exactUnits(QStringLiteral("Amount")), db::periodFilter("BillDate"),
                     perBill ? QStringLiteral("BillDate, BillNo") : day),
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
    db::refillTables(c, {QStringLiteral("SalesGst")}, {salesGstFill(c.dialect(), p)});
}

QString salesBillDateIndex(db::Connection &c)
{
    // Leads with the bill date and the bill number on both engines (db/schema.sql, and
    // db/SalesReportIndexes.sql on SQL Server, where it is optional).
    const QString index = QStringLiteral("ix_sales_BillDate_BillNo_iIGst_Cess");
    db::Recordset rs;
    rs.open(c.dialect().indexCount(QStringLiteral("sales"), index), c);
    return rs.number(0) > 0 ? index : QString();
}

void changeGstRate(db::Connection &c, const Period &p, double oldRate, double newRate, db::BatchProgress &progress)
{
    const db::SqlDialect &sql = c.dialect();
    const QString index = salesBillDateIndex(c);
    db::runInBatches(c,
                     {QStringLiteral("BillDate"), QStringLiteral("BillNo"), QStringLiteral("rowid"), periodScope(p),
                      gstRateLinesPerDay(sql, p, oldRate, newRate),
                      [&](const QString &key, const db::Query &where) {
                          return gstRateLinesPer(sql, index, oldRate, newRate, key, where);
                      },
                      [&](const db::Query &where, qint64 most, bool byRows) {
                          return gstRateChange(sql, byRows ? db::SqlDialect::byRowid() : index, oldRate, newRate,
                                               where, most);
                      },
                      // The rates are keys of the reports' indexes of the sales lines.
                      true},
                     progress);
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

db::Query hsnCodeLinesPerDay(const db::SqlDialect &sql, const QString &index)
{
    // Every line, read in the order of their bill dates: by the items, a search of each
    // item's lines, they are read in no order at all, several times slower.
    const QString day = sql.dayKeyOf(QStringLiteral("sales.BillDate"));
    return {QStringLiteral("SELECT %1, COUNT(*) FROM %2 JOIN items ON %3 GROUP BY %1 ORDER BY %1")
                .arg(day, sql.readBy(QStringLiteral("sales"), index), hsnCodeDiffers(sql))};
}

db::Query hsnCodeLinesPer(const db::SqlDialect &sql, const QString &index, const QString &key, const db::Query &where)
{
    return {QStringLiteral("SELECT %4, COUNT(*) FROM %1 JOIN items ON %2 WHERE %3 GROUP BY %4 ORDER BY %4")
                .arg(sql.readBy(QStringLiteral("sales"), index), hsnCodeDiffers(sql), where.sql, key),
            where.params};
}

db::Query hsnCodeCopy(const db::SqlDialect &sql, const QString &index, const db::Query &where, qint64 most)
{
    return sql.updateJoin(QStringLiteral("sales"), QStringLiteral("iHSNcode"), QStringLiteral("items.iHSNcode"),
                          QStringLiteral("items"), {hsnCodeDiffers(sql) + QStringLiteral(" AND ") + where.sql, where.params},
                          index, most);
}

void updateSalesHsnCodes(db::Connection &c, db::BatchProgress &progress)
{
    const db::SqlDialect &sql = c.dialect();
    const QString index = salesBillDateIndex(c);
    db::runInBatches(c,
                     {QStringLiteral("sales.BillDate"), QStringLiteral("sales.BillNo"), QStringLiteral("sales.rowid"), {},
                      // SQL Server's index of the bill dates holds neither the item nor the
                      // code: read by it, every line would be looked up; it joins the
                      // whole table better on its own.
                      hsnCodeLinesPerDay(sql, sql.isSqlite() ? index : QString()),
                      [&](const QString &key, const db::Query &where) { return hsnCodeLinesPer(sql, index, key, where); },
                      [&](const db::Query &where, qint64 most, bool byRows) {
                          return hsnCodeCopy(sql, byRows ? db::SqlDialect::byRowid() : index, where, most);
                      }},
                     progress);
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
                     {dailyGstFill(c.dialect(), p), dailyGstTaxes()});
}

} // namespace gst
