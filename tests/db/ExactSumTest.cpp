// Sums of quotients held exactly and rounded once.
#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "db/DbError.h"
#include "db/ExactSum.h"

namespace {

using Term = std::tuple<qint64, qint64, qint64>; // millionths, numerator, denominator

// Each case is checked twice: term by term, then split alternately into two sums joined by
// add(QuotientSum). Both must round alike, so joining keeps the sum exact. Example: 222740000
// millionths × 100000/112000 is exactly 198.875; to 2 places that is 19887.5, which rounds away
// from zero to 19888.
TEST(QuotientSum, RoundsTheExactSumOnceHalvesAwayFromZero)
{
    // Twelve unlike denominators near 2^20 over sums near a billion rupees: their common
    // denominator is far past 128 bits.
    std::vector<Term> unlike;
    const qint64 primes[] = {1048573, 1048571, 1048559, 1048549, 1048517, 1048507,
                             1048497, 1048487, 1048483, 1048447, 1048433, 1048423};
    for (int i = 0; i < 12; ++i)
        unlike.push_back({999999999999937 - 7919 * i, 100000 + i, primes[i]});
    const struct
    {
        const char *what;
        std::vector<Term> terms;
        // Digits kept after the point: rounded is the sum times 10^places. A third plus a sixth of
        // 0.01 is 0.005; at 2 places that is 0.5, which gives 1.
        int places;
        qint64 rounded;
    } cases[] = {
        {"222.74 at 12 %: exactly 198.875", {{222740000, 100000, 112000}}, 2, 19888},
        {"a negative half goes away from zero", {{-1005000, 1, 1}}, 2, -101},
        {"just under a negative half stays", {{-1004999, 1, 1}}, 2, -100},
        {"a third and a sixth of a paisa make a half", {{10000, 1, 3}, {10000, 1, 6}}, 2, 1},
        {"and below zero", {{-10000, 1, 3}, {-10000, 1, 6}}, 2, -1},
        {"a hair under the half across two rates",
         {{28769990, 2500, 105000}, {1, 1, 5}},
         2, 68}, // 0.684999762 and a fifth of a millionth
        {"CGST of 28.76999 at 2.5 % to 4 places", {{28769990, 2500, 105000}}, 4, 6850},
        {"twelve unlike denominators", unlike, 2, 114455089862},
        {"sums near the 64-bit edge", {{9000000000000000000, 100000, 128000}, {-8999999999999999999, 28000, 128000},
                                      {123456789, 1, 3}}, 2, 506250000004115},
        {"a zero denominator adds nothing", {{5000000, 1, 0}, {1000000, 1, 1}}, 2, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db::QuotientSum sum;
        for (const auto &[units, numerator, denominator] : c.terms)
            sum.add(units, numerator, denominator);
        EXPECT_EQ(sum.rounded(c.places), c.rounded);
        // Added in halves, one sum into another, the same.
        db::QuotientSum first, second;
        for (std::size_t i = 0; i < c.terms.size(); ++i)
            (i % 2 ? second : first).add(std::get<0>(c.terms[i]), std::get<1>(c.terms[i]), std::get<2>(c.terms[i]));
        first.add(second);
        EXPECT_EQ(first.rounded(c.places), c.rounded);
    }
    // Rates become thousandths of a percent as integers: 2.5 gives 2500.
    EXPECT_EQ(db::rateUnits(2.5), 2500);
    EXPECT_EQ(db::rateUnits(0.25), 250);
    EXPECT_EQ(db::rateUnits(14.0), 14000);
}

} // namespace

TEST(ExactUnits, ASumPastSixtyFourBitsFailsAndKeepsItsValue)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max(), bottom = std::numeric_limits<qint64>::min();
    const struct
    {
        qint64 sum, add;
        bool fails;
    } cases[] = {{top - 1, 1, false}, {top, 1, true}, {bottom + 1, -1, false}, {bottom, -1, true},
                 {top, bottom, false}, {999000000000000000, 9 * 999000000000000000LL, true}};
    for (const auto &c : cases) {
        qint64 sum = c.sum;
        if (c.fails)
            EXPECT_THROW(db::addUnits(sum, c.add), db::DbError) << c.sum << " + " << c.add;
        else
            EXPECT_NO_THROW(db::addUnits(sum, c.add)) << c.sum << " + " << c.add;
        // The ternary computes c.sum + c.add only when the add succeeds, so the test never
        // overflows. After a throw, sum must still hold its old value.
        EXPECT_EQ(sum, c.fails ? c.sum : c.sum + c.add);
    }
}
