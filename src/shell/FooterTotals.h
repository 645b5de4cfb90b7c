#pragma once

#include <QList>
#include <QString>

class FlexGrid;
class QLineEdit;

namespace shell {

// The footer boxes under the grid: each the sum of a grid column over the counted
// rows, written through the box's mask once at the end.
class FooterTotals
{
public:
    // Which rows TotalAll adds up.
    enum class TotalRows {
        All,         // every data row (an entirely empty row adds nothing)
        PositiveKey, // only rows whose key cell shows a number greater than 0
    };

    struct Total
    {
        QLineEdit *box = nullptr;
        int column = 0; // -1: a difference of two other totals
        QString mask = {};
        int minuend = -1;    // indexes into totals() of a difference
        int subtrahend = -1;
    };

    void add(QLineEdit *box, int column, const QString &mask) { m_totals.append(Total{box, column, mask}); }
    // A box that shows one total less another (the exact sums, before their masks),
    // "0" with the others when no row counts.
    void addDifference(QLineEdit *box, QLineEdit *minuend, QLineEdit *subtrahend, const QString &mask);
    const QList<Total> &totals() const { return m_totals; }
    void setRows(TotalRows rows, int keyColumn)
    {
        m_rows = rows;
        m_keyColumn = keyColumn;
    }

    // Every box "0"; then, when a row counts, each box the exact sum of the values its
    // column shows, through the box's mask: three rows showing 0.40 total 1 under a
    // whole-number mask, and two-decimal amounts add up to the paisa.
    void TotalAll(const FlexGrid &grid) const;

private:
    QList<Total> m_totals;
    TotalRows m_rows = TotalRows::All;
    int m_keyColumn = 0;
};

} // namespace shell
