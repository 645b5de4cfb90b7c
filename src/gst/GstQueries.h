#pragma once

#include <QDate>

#include "db/Batch.h"
#include "db/Query.h"

namespace db {
class Connection;
class SqlDialect;
}

namespace gst {

// A period, both days included.
struct Period
{
    QDate from;
    QDate to;
};

// B2B invoices per invoice and rate: GSTIN, bill no, date, invoice value, rate,
// taxable value, tax, customer name, and 1 where the lines carry IGST (else 0; an empty
// IGST carries none). The sums are exact (db::exactSum); an empty rate (NULL or an empty
// text) is 0 %, in the row of 0 %.
db::Query b2bRegisterQuery(const Period &p);
// Purchase lines under GST (tax type not 'TOT') per GRN, bill and rate: GSTIN, bill
// no, date, bill value, rate, taxable value, tax, supplier name, GRN, tax type. Sums
// and rates as in b2bRegisterQuery.
db::Query gstPurchaseQuery(const Period &p);
// Purchase bill headers of one tax type: GSTIN, bill no, date, net amount, taxable
// value, then CGST and SGST ('SGST') or IGST ('IGST'), supplier name.
enum class TaxType { SGST, IGST };
db::Query taxTypePurchaseQuery(const Period &p, TaxType type);

} // namespace gst

namespace gst {

// B2B lines per HSN code and rate, rate 0 first: HSN, quantity, value, taxable value
// (0 at rate 0), IGST, CGST, SGST, rate. Sums and rates as in b2bRegisterQuery.
db::Query hsnB2BQuery(const Period &p);
// Lines of one tax type per rate (ascending): amount, rate, tax. From `Purchase`
// ('IGST', inter-state purchases) or `Sales1` ('SGST', B2B sales in the state). Sums
// and rates as in b2bRegisterQuery.
enum class RateSource { InterStatePurchases, B2BSales };
db::Query rateOfGstQuery(const Period &p, RateSource source);

} // namespace gst

namespace gst {

// The day-wise slabs: SalesGst refilled from the period's sales lines, one row per
// bill, day and rate, the taxable value in the slab of its rate (a rate outside the
// five slabs gives zeros).
db::Query salesGstFill(const db::SqlDialect &sql, const Period &p);
// The days of SalesGst: day, first and last bill.
db::Query salesGstBills();
// The period's sales lines per rate, cess and stored date: date, rate, cess, the exact
// sum of the amounts in millionths, the number of lines.
db::Query slabGroups(const Period &p);
// SalesGst refilled for the period (salesGstFill) in one transaction.
void refillSalesGst(db::Connection &c, const Period &p);

} // namespace gst

namespace gst {

// The items of the period's sales lines at one rate (an empty one 0 %, as the windows
// read it), one row per distinct item, HSN code, name, MRP, sale rate and the three
// rates, by item code.
db::Query gstRatePreview(const Period &p, double rate);
// The period's sales lines at `oldRate` still to be given `newRate`, per day of the bill
// date (SqlDialect::dayKeyOf).
db::Query gstRateLinesPerDay(const db::SqlDialect &sql, const Period &p, double oldRate, double newRate);
// Those of them that meet `where` (a condition on the bill date), per `key` (the bill
// number, or the rowid); sales read by `index` when given (salesBillDateIndex).
db::Query gstRateLinesPer(const db::SqlDialect &sql, const QString &index, double oldRate, double newRate,
                          const QString &key, const db::Query &where);
// Gives the sales lines at `oldRate` (an empty rate is 0 %) that meet `where` (a
// condition on the bill date and number) the rate `newRate` and its two halves, `most` of
// them at the most (0: all); sales read by `index` when given (SqlDialect::readBy).
db::Query gstRateChange(const db::SqlDialect &sql, const QString &index, double oldRate, double newRate,
                        const db::Query &where, qint64 most = 0);
// Runs gstRateChange in batches of days (db::runInBatches) over the lines the period's
// reports read, and no others: a correction stopped part-way is finished by running it again.
void changeGstRate(db::Connection &c, const Period &p, double oldRate, double newRate, db::BatchProgress &progress);

} // namespace gst

namespace gst {

// The period's sales lines per HSN code (as stored), pair of half rates and cess: code,
// the two rates, cess, the exact sums of the quantities and of the amounts in millionths.
db::Query hsnGroups(const Period &p);
// The sales lines whose HSN code is not their item's, per day of the bill date
// (SqlDialect::dayKeyOf); sales read by `index` when given.
db::Query hsnCodeLinesPerDay(const db::SqlDialect &sql, const QString &index);
// Those of them that meet `where` (a condition on the bill date), per `key` (the bill
// number, or the rowid); sales read by `index` when given.
db::Query hsnCodeLinesPer(const db::SqlDialect &sql, const QString &index, const QString &key, const db::Query &where);
// Gives those of them that meet `where` (a condition on the bill date and number) their
// item's code, `most` of them at the most (0: all); sales read by `index` when given.
db::Query hsnCodeCopy(const db::SqlDialect &sql, const QString &index, const db::Query &where, qint64 most = 0);
// Gives every sales line its item's HSN code, in batches of days (db::runInBatches),
// whatever its bill date holds.
// Only the lines whose code differs are written: rewriting a year of lines that are
// already right would hold the tills' write lock for seconds.
void updateSalesHsnCodes(db::Connection &c, db::BatchProgress &progress);
// The index the corrections' batches read the sales lines by, leading with the bill date
// and the bill number; empty when the database lacks it.
QString salesBillDateIndex(db::Connection &c);

} // namespace gst

namespace gst {

// The period's sales lines per full rate and cess: rate, cess, the exact sum of the
// amounts in millionths.
db::Query ratePairs(const Period &p);
// 'SGST' purchase lines per rate (ascending, an empty rate 0 %): taxable value, rate, tax;
// the sums exact (db::exactSum).
db::Query sgstPurchaseRates(const Period &p);
// The cess of the period's purchase bills, every tax type, added exactly.
db::Query purchaseCess(const Period &p);

// The first field of the query's one row as a number; 0 when there is no row or the
// sum is NULL (nothing in the period).
double readSum(db::Connection &c, const db::Query &q);

} // namespace gst

namespace gst {

// The day-wise GST summary: DailyGstTable from the period's sales lines (per bill, day
// and pair of half rates: amount, taxable value), DailyGstTable1 with the tax amounts;
// and the lines' exact sums per day, pair of rates, cess and full rate: date, first and
// last bill, the two rates, cess, full rate, millionths. SQLite gives them per stored
// date and bill (its index holds the lines in that order, so the groups need no sort);
// SQL Server adds each day's bills itself, in a hash of the day's few rate groups, and
// sends a day's groups where SQLite sends its bills'.
db::Query dailyGstFill(const db::SqlDialect &sql, const Period &p);
db::Query dailyGstTaxes();
db::Query dailyGstGroups(const db::SqlDialect &sql, const Period &p);
// DailyGstTable and DailyGstTable1 refilled for the period, in one transaction.
void refillDailyGst(db::Connection &c, const Period &p);

// The full rates of the bill lines, and of the item master, for the rate correction's
// two lists.
QString salesRateList();
QString itemRateList();

} // namespace gst
