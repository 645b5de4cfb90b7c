#pragma once

#include <vector>

#include <QDate>
#include <QVariantList>

#include "db/ExactSum.h"
#include "gst/GstQueries.h"

namespace db {
class Connection;
}

// The figures of the GST windows over the period's sales lines, each the exact value
// of its formula rounded once. A line's taxable value is its amount x 100 / (100 + its
// GST rate + its cess), its tax at a rate that taxable value x the rate / 100; an empty
// rate or cess counts 0, and a bill date's time of day plays no part. The database
// gives exact sums of the amounts per group of rates (in millionths); the quotients of
// the groups are added here as fractions (db::QuotientSum).
namespace gst {

// A group of lines: the exact sum of their amounts in millionths, and their rates in
// thousandths of a per cent (db::rateUnits).
struct LineGroup
{
    qint64 units = 0;
    qint64 cgst = 0, sgst = 0, igst = 0, cess = 0;
};

// Adds the group's taxable value, and its tax at `rate`, where `gst` is the group's
// full GST rate (its two halves, or iIGst, as the window reads it).
void addTaxable(db::QuotientSum &sum, const LineGroup &g, qint64 gst);
void addTax(db::QuotientSum &sum, const LineGroup &g, qint64 rate, qint64 gst);

// The day-wise slabs: SalesGst refilled (salesGstFill), then per day its first and last
// bill, the day, and the nine figures of the slabs (Sales 0%, then Sales and Tax of 5,
// 12, 18 and 28); a day whose lines are all at other rates has zeros. With them the
// count and value of the lines at those other rates (an empty rate is 0 %, in its slab).
struct SalesGstDays
{
    std::vector<QVariantList> days;
    int otherLines = 0;
    double otherValue = 0;
};
SalesGstDays salesGstDays(db::Connection &c, const Period &p);


// The period's sales per full rate and cess (ratePairs), merged as their rates read.
std::vector<LineGroup> readRatePairs(db::Connection &c, const Period &p);
// Per full rate, ascending: amount, rate, taxable value and GST, each over all the
// rate's cess percentages.
std::vector<QVariantList> salesPerRate(const std::vector<LineGroup> &pairs);
// The cess contained in those sales.
double salesCess(const std::vector<LineGroup> &pairs);

// The day-wise GST summary: both work tables refilled (refillDailyGst), then per day its
// first and last bill, the day, the amount, taxable value, CGST and SGST; and the same
// lines per full rate and cess, for its rate grid (salesPerRate), read with them.
struct DailyGst
{
    std::vector<QVariantList> days;
    std::vector<LineGroup> ratePairs;
};
DailyGst dailyGst(db::Connection &c, const Period &p);

// The HSN summary: HsnGstReport refilled (one row per code, blanks trimmed, and pair of
// half rates: code, quantity, amount, taxable value, the two rates), then per code:
// code, quantity, value, taxable value, IGST (0), CGST, SGST, codes ascending.
std::vector<QVariantList> hsnSummary(db::Connection &c, const Period &p);

} // namespace gst
