#include "shell/FooterTotals.h"

#include <algorithm>
#include <vector>

#include <QLineEdit>

#include "platform/FlexGrid.h"
#include "platform/Format.h"

namespace shell {

namespace {

// Places that a column is summed in: its mask's, or enough for the quantities and
// rates of text cells.
int placesOf(const CellType &type)
{
    return type.kind == CellKind::Number && type.mask.isNumber() ? type.mask.decimals() : 6;
}

// Places that a factor of a product is taken to: the value behind its cell, at least
// to the three decimals of a quantity. Money is computed from the quantity sold or
// held (0.385), never from the quantity as shown (0.39).
int factorPlaces(const CellType &type)
{
    return std::max(placesOf(type), 4);
}

// The value behind a cell in units of 10^-places: a number's stored value, not as
// its mask rounds it (0.385 shown as 0.39 gives 3850 at four places).
bool storedUnits(const FlexGrid &grid, int row, int column, int places, qint64 &units)
{
    const QVariant v = grid.value(row, column);
    if (v.typeId() == QMetaType::Double)
        return scaledValue(v.toDouble(), places, units);
    return grid.table().scaled(row - 1, column, places, units);
}

// The same as a double, for a product too large to count in units.
double storedNumber(const FlexGrid &grid, int row, int column)
{
    const QVariant v = grid.value(row, column);
    return v.typeId() == QMetaType::Double ? v.toDouble() : grid.number(row, column);
}

struct Sum
{
    int places = 0;
    qint64 units = 0;
    double inexact = 0; // values, or a sum, too large to count in units
};

// Adds one row's value of a total: exact in units where it fits, else as a double.
void addRow(Sum &sum, const FlexGrid &grid, int row, const FooterTotals::Total &t)
{
    const int column = t.column;
    const int factor = t.factorColumn;
    qint64 units = 0;
    qint64 next = 0;
    if (factor >= 0) {
        // A product, exact in the places of both columns together.
        const int places = factorPlaces(grid.columnType(column));
        qint64 a = 0, b = 0;
        if (grid.table().cols() > std::max(column, factor) && storedUnits(grid, row, column, places, a)
            && storedUnits(grid, row, factor, sum.places - places, b)
            && !__builtin_mul_overflow(a, b, &units) && !__builtin_add_overflow(sum.units, units, &next))
            sum.units = next;
        else
            sum.inexact += storedNumber(grid, row, column) * storedNumber(grid, row, factor);
        return;
    }
    if (grid.table().cols() > column && grid.table().scaled(row - 1, column, sum.places, units)) {
        if (__builtin_add_overflow(sum.units, units, &next))
            sum.inexact += double(units) / double(powerOfTen(sum.places));
        else
            sum.units = next;
    } else {
        sum.inexact += grid.number(row, column);
    }
}

} // namespace

void FooterTotals::addDifference(QLineEdit *box, QLineEdit *minuend, QLineEdit *subtrahend, const QString &mask,
                                 const QString &initial)
{
    Total t{box, -1, mask, -1, initial};
    for (qsizetype i = 0; i < m_totals.size(); ++i) {
        if (m_totals[i].box == minuend)
            t.minuend = int(i);
        if (m_totals[i].box == subtrahend)
            t.subtrahend = int(i);
    }
    Q_ASSERT(t.minuend >= 0 && t.subtrahend >= 0);
    m_totals.append(t);
}

void FooterTotals::TotalAll(const FlexGrid &grid) const
{
    if (m_totals.isEmpty())
        return;
    for (const Total &t : m_totals)
        t.box->setText(QStringLiteral("0"));

    std::vector<Sum> sums(std::size_t(m_totals.size()));
    for (qsizetype i = 0; i < m_totals.size(); ++i) {
        const Total &t = m_totals[i];
        if (t.column >= 0)
            sums[std::size_t(i)].places = t.factorColumn >= 0 ? factorPlaces(grid.columnType(t.column))
                                                                    + factorPlaces(grid.columnType(t.factorColumn))
                                                              : placesOf(grid.columnType(t.column));
    }

    bool anyRow = false;
    const int rows = grid.rows();
    const int cols = grid.cols();
    for (int r = 1; r < rows; ++r) {
        if (m_rows == TotalRows::PositiveKey) {
            if (!(grid.number(r, m_keyColumn) > 0))
                continue;
        } else {
            // An empty row counts, adding 0: the one empty row that a fill by
            // appending leaves shows as 0 through each box's mask ("0.00").
            anyRow = true;
            bool empty = true;
            for (int c = 0; c < cols && empty; ++c)
                empty = grid.isEmpty(r, c);
            if (empty)
                continue;
        }
        anyRow = true;
        for (qsizetype i = 0; i < m_totals.size(); ++i) {
            if (m_totals[i].column >= 0)
                addRow(sums[std::size_t(i)], grid, r, m_totals[i]);
        }
    }
    if (!anyRow)
        return;
    // The nearest double to an exact decimal sum writes back as that decimal.
    std::vector<double> values(std::size_t(m_totals.size()), 0.0);
    for (qsizetype i = 0; i < m_totals.size(); ++i) {
        const Sum &sum = sums[std::size_t(i)];
        if (m_totals[i].column >= 0)
            values[std::size_t(i)] = double(sum.units) / double(powerOfTen(sum.places)) + sum.inexact;
    }
    for (qsizetype i = 0; i < m_totals.size(); ++i) {
        const Total &t = m_totals[i];
        if (t.column < 0 && t.minuend >= 0)
            values[std::size_t(i)] = values[std::size_t(t.minuend)] - values[std::size_t(t.subtrahend)];
        if (t.column >= 0 || t.minuend >= 0)
            t.box->setText(Format(values[std::size_t(i)], t.mask));
    }
}

} // namespace shell
