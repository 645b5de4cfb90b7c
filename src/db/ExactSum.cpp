#include "db/ExactSum.h"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "db/DbError.h"

namespace db {

namespace {

Int128 pow10(int n)
{
    Int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// floor(a / b) for b > 0.
Int128 floorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// An unsigned whole number of any size, as much of one as comparing a sum of fractions
// needs: products of small factors, sums, comparison.
class Big
{
public:
    explicit Big(UInt128 v = 0)
    {
        for (; v; v >>= 32)
            m_limbs.push_back(std::uint32_t(v));
    }
    void multiply(UInt128 f) // f < 2^64
    {
        UInt128 carry = 0;
        for (std::uint32_t &limb : m_limbs) {
            const UInt128 cur = (UInt128)limb * f + carry;
            limb = std::uint32_t(cur);
            carry = cur >> 32;
        }
        for (; carry; carry >>= 32)
            m_limbs.push_back(std::uint32_t(carry));
        trim();
    }
    void add(const Big &o)
    {
        std::uint64_t carry = 0;
        if (m_limbs.size() < o.m_limbs.size())
            m_limbs.resize(o.m_limbs.size(), 0);
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            const std::uint64_t cur = std::uint64_t(m_limbs[i]) + (i < o.m_limbs.size() ? o.m_limbs[i] : 0) + carry;
            m_limbs[i] = std::uint32_t(cur);
            carry = cur >> 32;
        }
        if (carry)
            m_limbs.push_back(std::uint32_t(carry));
    }
    friend int compare(const Big &a, const Big &b)
    {
        if (a.m_limbs.size() != b.m_limbs.size())
            return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
        for (std::size_t i = a.m_limbs.size(); i-- > 0;)
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        return 0;
    }

private:
    void trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0)
            m_limbs.pop_back();
    }
    std::vector<std::uint32_t> m_limbs; // least significant first
};

struct Fraction
{
    Int128 numerator; // 0 <= numerator < denominator
    Int128 denominator;
};

// floor(2F) for F the sum of the fractions, and whether 2F is a whole number.
std::pair<int, bool> twiceFloor(const std::vector<Fraction> &parts)
{
    if (parts.empty())
        return {0, true};
    if (parts.size() == 1) {
        const Int128 twice = 2 * parts[0].numerator;
        return {int(twice / parts[0].denominator), twice % parts[0].denominator == 0};
    }
    // 2F = 2M / P over the product of the denominators, where no 128 bits would do
    // for many unlike ones.
    Big product(1), twiceSum(0);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Big term(static_cast<UInt128>(2 * parts[i].numerator));
        for (std::size_t j = 0; j < parts.size(); ++j)
            if (j != i)
                term.multiply(static_cast<UInt128>(parts[j].denominator));
        twiceSum.add(term);
        product.multiply(static_cast<UInt128>(parts[i].denominator));
    }
    // 2F < 2 x the number of parts: find the whole number below it step by step.
    int whole = 0;
    Big bound = product;
    for (;;) {
        const int c = compare(bound, twiceSum);
        if (c > 0)
            return {whole, false};
        ++whole;
        if (c == 0)
            return {whole, true};
        bound.add(product);
    }
}

} // namespace

void QuotientSum::add(qint64 units, qint64 numerator, qint64 denominator)
{
    if (denominator == 0)
        return;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const qint64 common = std::gcd(numerator, denominator);
    if (common > 1) {
        numerator /= common;
        denominator /= common;
    }
    const Int128 value = Int128(units) * numerator;
    for (Term &t : m_terms)
        if (t.denominator == denominator) {
            t.numerator += value;
            return;
        }
    m_terms.push_back({denominator, value});
}

void QuotientSum::add(const QuotientSum &other)
{
    for (const Term &t : other.m_terms) {
        bool merged = false;
        for (Term &mine : m_terms)
            if (mine.denominator == t.denominator) {
                mine.numerator += t.numerator;
                merged = true;
                break;
            }
        if (!merged)
            m_terms.push_back(t);
    }
}

qint64 QuotientSum::rounded(int places) const
{
    // In units of the places: each term's whole part, and the fractions left over.
    const Int128 scale = pow10(6 - places);
    Int128 whole = 0;
    std::vector<Fraction> parts;
    for (const Term &t : m_terms) {
        const Int128 divisor = Int128(t.denominator) * scale;
        const Int128 q = floorDiv(t.numerator, divisor);
        whole += q;
        if (const Int128 r = t.numerator - q * divisor; r != 0)
            parts.push_back({r, divisor});
    }
    const auto [twice, exact] = twiceFloor(parts);
    const Int128 floor = whole + twice / 2;
    const bool halfOrMore = twice % 2 == 1;
    // Halves away from zero: up from a positive sum, and a negative one's half stays below.
    const bool up = floor >= 0 ? halfOrMore : halfOrMore && !exact;
    return qint64(floor + (up ? 1 : 0));
}

double QuotientSum::amount(int places) const
{
    return double(rounded(places)) / double(pow10(places));
}

double QuotientSum::approximate() const
{
    long double sum = 0;
    for (const Term &t : m_terms)
        sum += static_cast<long double>(t.numerator) / static_cast<long double>(t.denominator);
    return double(sum / 1000000.0L);
}

void addUnits(qint64 &sum, qint64 units)
{
    qint64 total = 0;
    if (__builtin_add_overflow(sum, units, &total))
        throw DbError(QStringLiteral("integer overflow"));
    sum = total;
}

qint64 rateUnits(double rate)
{
    return std::isfinite(rate) ? qint64(std::llround(rate * 1000.0)) : 0;
}

} // namespace db
