#pragma once

#include <vector>

#include <QString>
#include <QtGlobal>

namespace db {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The sum of expr in millionths, a whole number: SUM(...) of each row's value rounded
// to a millionth. The scale is a decimal: a money or integer column times a whole
// number stays money or integer on SQL Server, and overflows past its range.
inline QString exactUnits(const QString &expr)
{
    return QStringLiteral("SUM(CAST(ROUND((%1) * 1000000.0, 0) AS BIGINT))").arg(expr);
}

// A whole number of millionths (exactUnits, or a sum of such) as the amount it is.
inline QString unitsAsAmount(const QString &units)
{
    return QStringLiteral("(%1 / 1000000.0)").arg(units);
}

// "SUM(expr)" of an amount, added exactly: each row's value counts in millionths (a
// quantity to three decimals times a rate to two or three is exact there), so the
// result is the nearest double to the exact decimal sum and its mask rounds it once,
// halves away from zero: lines summing to 675.695 show 675.70, where adding their
// binary products gives 675.6949... and 675.69. NULL over no rows, as SUM.
inline QString exactSum(const QString &expr)
{
    return unitsAsAmount(exactUnits(expr));
}

// A sum of quotients, millionths x numerator / denominator, held exactly and rounded
// once: the taxable values of a day's lines at several rates, each group's exact amount
// divided by its own 100 + rates. Quotients of one denominator add as whole numbers;
// those of different denominators are compared as one fraction only when the sum is
// rounded, so a day of 1 169 lines whose taxable value is exactly 10 458.375 shows
// 10 458.38, and one whose value is 0.684999762 shows 0.68, however many rows and rates
// it adds. Rates go in as whole thousandths of a per cent (rateUnits).
class QuotientSum
{
public:
    // units: whole millionths; a zero denominator (rates adding up to -100 %) adds nothing.
    void add(qint64 units, qint64 numerator = 1, qint64 denominator = 1);
    void add(const QuotientSum &other);
    bool isEmpty() const { return m_terms.empty(); }

    // The sum rounded once, half away from zero, to `places` decimals (0 to 6), as a
    // whole number of those places: 10458.375 at 2 places is 1045838.
    qint64 rounded(int places) const;
    // The sum rounded to `places` as the nearest double: the figure a mask shows as it is.
    double amount(int places = 2) const;
    // The nearest double to the exact sum, not rounded (a work table's value).
    double approximate() const;

private:
    struct Term
    {
        qint64 denominator;
        Int128 numerator; // in millionths x denominator
    };
    std::vector<Term> m_terms;
};

// Adds whole millionths to a sum of them, checked as the database's own SUM of them is:
// past the 64 bits the sum fails as SQLite's does ("integer overflow"), never wraps to a
// wrong figure. The GST windows read their amounts summed this way.
void addUnits(qint64 &sum, qint64 units);

// A rate in per cent as whole thousandths (2.5 is 2500); an empty rate is 0.
qint64 rateUnits(double rate);

} // namespace db
