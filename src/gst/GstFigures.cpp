/*
 * Computes GST figures from sales lines grouped by rate. Rates are whole thousandths of a percent,
 * so 18 % is 18000, and amounts are whole units added into db::QuotientSum. addTaxable and addTax
 * give every figure its shape: a group's gross units times 100 % or a rate, over 100 % plus tax
 * plus cess. salesGstDays and dailyGst refill their work tables, then fold the grouped lines into
 * rows per day. The rate-pair functions and hsnSummary fold the same way per rate or per code.
 */
#include "gst/GstFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/RowWriter.h"
#include "db/TableReader.h"
#include "db/WorkTable.h"
#include "platform/Format.h"
#include "platform/GridTable.h"

namespace gst {

namespace {

constexpr qint64 Hundred = 100000; // 100 % in thousandths

qint64 units(const QVariant &v)
{
    return v.toLongLong();
}

qint64 rate(const QVariant &v)
{
    return v.isNull() ? 0 : db::rateUnits(v.toDouble());
}

// The smaller and the larger of two bill numbers, either possibly not there yet.
void widen(QVariant &first, QVariant &last, const QVariant &low, const QVariant &high)
{
    // A null bound is replaced by any non-null one; otherwise the two are compared as doubles.
    if (!low.isNull() && (first.isNull() || low.toDouble() < first.toDouble()))
        first = low;
    if (!high.isNull() && (last.isNull() || high.toDouble() > last.toDouble()))
        last = high;
}

} // namespace

// The taxable part of gross units. For example, units 118000 at GST 18000 and cess 0 give 118000 ×
// 100000 / 118000 = 100000.
void addTaxable(db::QuotientSum &sum, const LineGroup &g, qint64 gst)
{
    sum.add(g.units, Hundred, Hundred + gst + g.cess);
}

// One tax's part of gross units. With the same group and a rate of 18000, it gives 118000 × 18000
// / 118000 = 18000.
void addTax(db::QuotientSum &sum, const LineGroup &g, qint64 rate, qint64 gst)
{
    sum.add(g.units, rate, Hundred + gst + g.cess);
}

SalesGstDays salesGstDays(db::Connection &c, const Period &p)
{
    refillSalesGst(c, p);
    // The days and their bills, from the work table; their figures from the lines.
    struct Day
    {
        QVariant first, last;
        std::array<db::QuotientSum, 9> figures;
    };
    std::map<QDate, Day> days;
    db::Recordset bills;
    bills.open(salesGstBills(), c);
    for (; !bills.atEOF(); bills.moveNext()) {
        // A map keyed by date, so rows come out oldest first and every day with bills gets a row.
        Day &d = days[asDate(bills.field(0))];
        widen(d.first, d.last, bills.field(1), bills.field(2));
    }
    // A line's slab and whether the note counts it are one reading of its rate.
    static constexpr qint64 slabs[] = {0, 5000, 12000, 18000, 28000};
    SalesGstDays out;
    qint64 otherUnits = 0;
    db::Recordset groups;
    groups.open(slabGroups(p), c);
    for (; !groups.atEOF(); groups.moveNext()) {
        const LineGroup g{.units = units(groups.field(3)), .igst = rate(groups.field(1)), .cess = rate(groups.field(2))};
        const auto slab = std::find(std::begin(slabs), std::end(slabs), g.igst);
        // A rate outside the slabs adds no day figures; its line count and gross units go to the
        // period's other totals.
        if (slab == std::end(slabs)) {
            out.otherLines += groups.field(4).toInt();
            db::addUnits(otherUnits, g.units);
            continue;
        }
        const int s = int(slab - std::begin(slabs));
        Day &d = days[asDate(groups.field(0))];
        addTaxable(d.figures[s == 0 ? 0 : 2 * s - 1], g, g.igst);
        if (s > 0)
            addTax(d.figures[2 * s], g, g.igst, g.igst);
    }
    db::QuotientSum other;
    // Other sales are kept as gross units, with no taxable or tax split.
    other.add(otherUnits);
    out.otherValue = other.amount();
    for (const auto &[day, d] : days) {
        // Each row is first bill, last bill, date, then the nine figures in slab order.
        QVariantList row{d.first, d.last, day};
        for (const db::QuotientSum &f : d.figures)
            row << f.amount();
        out.days.push_back(row);
    }
    return out;
}

DailyGst dailyGst(db::Connection &c, const Period &p)
{
    refillDailyGst(c, p);
    // A group a bill, or a day's on SQL Server (dailyGstGroups), read typed as a grid is
    // (the bills of a year are many), day by day; a day's groups add as whole millionths
    // per pair of rates and cess first.
    GridTable groups({CellType::moment(QStringLiteral("DD/MM/YYYY")), CellType::number(), CellType::number(),
                      CellType::number(), CellType::number(), CellType::number(), CellType::number(),
                      CellType::number()});
    // Columns 0 to 7 are read into the typed grid: date, first and last bill, CGST, SGST, cess,
    // full rate and gross units.
    db::readTable(c, dailyGstGroups(c.dialect(), p), {{0, 1, 2, 3, 4, 5, 6, 7}}, groups);
    std::map<std::pair<qint64, qint64>, qint64> pairs; // (full rate, cess): millionths
    struct Day
    {
        double first = 0, last = 0;
        bool bills = false;
        std::map<std::tuple<qint64, qint64, qint64>, qint64> rates; // (CGST, SGST, cess): millionths
    };
    std::map<QDate, Day> days;
    Day *day = nullptr;
    QDate current;
    // A null rate counts as 0.
    const auto rateAt = [&](int r, int col) { return groups.column(col).isNull(r) ? 0 : db::rateUnits(groups.number(r, col)); };
    for (int r = 0; r < groups.rows(); ++r) {
        const QDate d = groups.date(r, 0);
        // Rows of one date come together, so the day is looked up only when the date changes.
        // Pointers into a std::map stay valid as other days are added.
        if (!day || d != current) {
            current = d;
            day = &days[d];
        }
        // A group's first and last bill: the bill itself where the groups are bills.
        if (!groups.column(1).isNull(r)) {
            const double first = groups.number(r, 1), last = groups.number(r, 2);
            // The first group with bills sets both bounds; later ones widen them.
            day->first = day->bills ? std::min(day->first, first) : first;
            day->last = day->bills ? std::max(day->last, last) : last;
            day->bills = true;
        }
        const qint64 units = std::llround(groups.number(r, 7));
        // Per day the units add up by (CGST, SGST, cess); for the whole period they add up by
        // (full rate, cess).
        db::addUnits(day->rates[{rateAt(r, 3), rateAt(r, 4), rateAt(r, 5)}], units);
        db::addUnits(pairs[{rateAt(r, 6), rateAt(r, 5)}], units);
    }
    DailyGst out;
    for (const auto &[key, units] : pairs)
        out.ratePairs.push_back({.units = units, .igst = key.first, .cess = key.second});
    std::vector<QVariantList> &rows = out.days;
    for (const auto &[d, figures] : days) {
        db::QuotientSum amount, taxable, cgst, sgst;
        for (const auto &[rates, units] : figures.rates) {
            const LineGroup g{.units = units, .cgst = std::get<0>(rates), .sgst = std::get<1>(rates), .cess = std::get<2>(rates)};
            amount.add(g.units);
            // The total GST is CGST plus SGST. For example, 9000 + 9000 on 118000 units gives
            // taxable 100000, CGST 9000 and SGST 9000.
            addTaxable(taxable, g, g.cgst + g.sgst);
            addTax(cgst, g, g.cgst, g.cgst + g.sgst);
            addTax(sgst, g, g.sgst, g.cgst + g.sgst);
        }
        // A day without bill numbers gets null first and last bills.
        rows.push_back({figures.bills ? QVariant(figures.first) : QVariant(), figures.bills ? QVariant(figures.last) : QVariant(),
                        d, amount.amount(), taxable.amount(), cgst.amount(), sgst.amount()});
    }
    return out;
}

std::vector<LineGroup> readRatePairs(db::Connection &c, const Period &p)
{
    // An empty rate or cess is 0: its lines join those stored with 0.
    std::map<std::pair<qint64, qint64>, qint64> pairs;
    db::Recordset rs;
    rs.open(ratePairs(p), c);
    for (; !rs.atEOF(); rs.moveNext())
        db::addUnits(pairs[{rate(rs.field(0)), rate(rs.field(1))}], units(rs.field(2)));
    std::vector<LineGroup> out;
    for (const auto &[key, sum] : pairs)
        out.push_back({.units = sum, .igst = key.first, .cess = key.second});
    return out;
}

// One row per full rate, in ascending order: amount, rate as a percent (18000 becomes 18.0),
// taxable, tax.
std::vector<QVariantList> salesPerRate(const std::vector<LineGroup> &pairs)
{
    struct Rate
    {
        db::QuotientSum amount, taxable, tax;
    };
    std::map<qint64, Rate> rates;
    for (const LineGroup &g : pairs) {
        Rate &r = rates[g.igst];
        r.amount.add(g.units);
        addTaxable(r.taxable, g, g.igst);
        addTax(r.tax, g, g.igst, g.igst);
    }
    std::vector<QVariantList> rows;
    for (const auto &[rateUnits, r] : rates)
        rows.push_back({r.amount.amount(), double(rateUnits) / 1000.0, r.taxable.amount(), r.tax.amount()});
    return rows;
}

double salesCess(const std::vector<LineGroup> &pairs)
{
    db::QuotientSum cess;
    for (const LineGroup &g : pairs)
        addTax(cess, g, g.cess, g.igst);
    return cess.amount();
}

std::vector<QVariantList> hsnSummary(db::Connection &c, const Period &p)
{
    // One code is one row however the billing program padded it, as SQL Server groups
    // trailing blanks away; a line without a code is in a row of its own, first.
    using Code = std::pair<bool, QString>; // (has a code, the code trimmed)
    struct Pair
    {
        db::QuotientSum qty, amount, taxable;
    };
    struct Figures
    {
        db::QuotientSum qty, amount, taxable, cgst, sgst;
        std::map<std::pair<qint64, qint64>, Pair> pairs; // per pair of half rates, for HsnGstReport
    };
    std::map<Code, Figures> codes;
    db::Recordset rs;
    rs.open(hsnGroups(p), c);
    for (; !rs.atEOF(); rs.moveNext()) {
        const QVariant code = rs.field(0);
        Figures &f = codes[{!code.isNull(), code.toString().trimmed()}];
        const LineGroup g{.units = units(rs.field(5)),
                          .cgst = rate(rs.field(1)),
                          .sgst = rate(rs.field(2)),
                          .cess = rate(rs.field(3))};
        const qint64 qty = units(rs.field(4));
        f.qty.add(qty);
        f.amount.add(g.units);
        addTaxable(f.taxable, g, g.cgst + g.sgst);
        addTax(f.cgst, g, g.cgst, g.cgst + g.sgst);
        addTax(f.sgst, g, g.sgst, g.cgst + g.sgst);
        Pair &pair = f.pairs[{g.cgst, g.sgst}];
        pair.qty.add(qty);
        pair.amount.add(g.units);
        addTaxable(pair.taxable, g, g.cgst + g.sgst);
    }
    // HsnGstReport gets one row per code and pair of half rates. Its figures are approximate, and
    // its rates are written as percents.
    db::refillTables(c, {QStringLiteral("HsnGstReport")}, [&] {
        db::RowWriter w(c, QStringLiteral("HsnGstReport"));
        for (const auto &[code, f] : codes)
            for (const auto &[rates, pair] : f.pairs)
                w.insert({code.first ? QVariant(code.second) : QVariant(QMetaType::fromType<QString>()),
                          pair.qty.approximate(), pair.amount.approximate(), pair.taxable.approximate(),
                          double(rates.first) / 1000.0, double(rates.second) / 1000.0});
        return true;
    });
    std::vector<QVariantList> rows;
    for (const auto &[code, f] : codes)
        rows.push_back({code.first ? QVariant(code.second) : QVariant(QMetaType::fromType<QString>()),
                        f.qty.approximate(), f.amount.amount(), f.taxable.amount(), 0.0, f.cgst.amount(), f.sgst.amount()});
    return rows;
}

} // namespace gst
