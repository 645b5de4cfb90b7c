#pragma once

#include <QString>

namespace db {

// The sum of expr in millionths, a whole number: SUM(...) of each row's value rounded
// to a millionth.
inline QString exactUnits(const QString &expr)
{
    return QStringLiteral("SUM(CAST(ROUND((%1) * 1000000, 0) AS BIGINT))").arg(expr);
}

// A whole number of millionths (exactUnits, or a sum of such) as the amount it is.
inline QString unitsAsAmount(const QString &units)
{
    return QStringLiteral("(%1 / 1000000.0)").arg(units);
}

// A whole number of millionths x numerator / denominator, divided once.
inline QString unitsRatio(const QString &units, const QString &numerator, const QString &denominator)
{
    return QStringLiteral("(%1 * (%2) / ((%3) * 1000000.0))").arg(units, numerator, denominator);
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

// exactSum(expr) x numerator / denominator, the exact sum divided once: a taxable value
// is the lines' exact amount x 100 / (100 + rate), so lines at 12 % whose amounts come
// to 222.74 give 198.875 and show 198.88, where adding each line's quotient in binary
// gives 198.87499... and 198.87. Both factors are SQL numbers (a rate column may stand
// in the denominator).
inline QString exactSumRatio(const QString &expr, const QString &numerator, const QString &denominator)
{
    return unitsRatio(exactUnits(expr), numerator, denominator);
}

// "SUM(expr)" of quotients (taxable values: amounts divided by 1.12), exact where
// their sum is a decimal of up to six places: each row counts in thousandths of a
// millionth, whose remainders a day's thousand rows cannot carry to half a millionth,
// and the sum is rounded to millionths once. Bills whose taxable values add up to
// exactly 198.875 show 198.88, where millionths of each would give 198.874999.
inline QString quotientSum(const QString &expr)
{
    return QStringLiteral("(ROUND(SUM(CAST(ROUND((%1) * 1000000000, 0) AS BIGINT)) / 1000.0, 0) / 1000000.0)").arg(expr);
}

} // namespace db
