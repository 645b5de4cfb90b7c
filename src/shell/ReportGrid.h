#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include "db/Query.h"
#include "db/TableReader.h"
#include "platform/GridTable.h"

class FlexGrid;

namespace shell {

// The typed rows of a View, read but not yet in the grid, so that a window can still
// refuse them (too many rows) before anything on screen changes.
struct ViewData
{
    GridTable rows;
    int records = 0;
};

// The result grid of a report window and its typed data: the columns (headings,
// widths, masks, where their values come from), the two ways of filling, the
// stripes, and the typed reading of cells for totals, print rows and hand-overs.
class ReportGrid
{
public:
    // One grid column. Its values come from the query field `field` (by default the
    // column index, less one when the grid has a serial column 0) and show through
    // `mask`: a number mask keeps numbers, a date or time mask dates and times, no
    // mask texts (or numbers shown plainly, with `number`).
    struct Column
    {
        QString heading = {};
        int width = 1000; // twips
        QString mask = {};
        int field = -1;
        bool number = false;     // a number without a mask (bill numbers)
        bool nullAsZero = false; // a missing amount shows as 0 (nothing paid)
        QString viewHeading = {}; // the heading once a View has filled the grid, when
                                  // it differs (a grid bound to its query's labels)

        CellType type() const;
    };

    // How a View's rows go into the grid.
    enum class FillMode {
        ByRecordCount, // rows := records + 1, one row per record
        Append,        // a row appended per record after the prepared empty row:
                       // n records give n + 2 rows, the last one empty
    };

    explicit ReportGrid(FlexGrid *grid) : m_grid(grid) {}
    FlexGrid *grid() const { return m_grid; }

    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }
    // Column 0 holds the serial number; result fields start at column 1.
    void setSerialColumn(bool serial);
    void setFillMode(FillMode mode) { m_fillMode = mode; }
    void setStripes(int firstColumn, int lastColumn, QColor odd, QColor even);
    // A grid without stripes: ChangeCellColour leaves every row as it is.
    void setNoStripes() { m_striped = false; }
    // A grid whose headings appear with its first View: RowHeading writes nothing
    // before a View has filled it.
    void setNoHeadingsBeforeView();

    // Empty rows with the grid's column types, to read a View into.
    ViewData newData() const;
    // Appends the rows of a query to `data`, each field into its column.
    void read(const db::Query &query, ViewData &data, const std::function<bool()> &progress = {}) const;
    // Appends one row of fields worked out by the program, laid out as read lays out a record.
    void append(ViewData &data, const QVariantList &fields) const;
    // Puts a View's rows into the grid in the fill mode; the headings row stays.
    void fill(ViewData &&data);
    // Every cell emptied, the headings too, and two rows left (the prepared grid).
    void clear();

    void RowHeading();
    void setColumnWidths();
    void ChangeCellColour();

    // Values for print rows: a cell as text (trimmed), as the number it shows (a cell
    // that shows no number fails the print with a message naming it), a date cell as
    // "dd/mmm/yyyy".
    QVariant cellText(int row, int column) const;
    QVariant cellNumber(int row, int column) const;
    QVariant cellDateText(int row, int column) const;

    // The standard stripe colours.
    static QColor stripeOdd() { return QColor(255, 255, 255); }
    static QColor stripeEven() { return QColor(146, 170, 216); }

private:
    db::TableLayout layout() const;

    FlexGrid *m_grid;
    QList<Column> m_columns;
    bool m_serial = false;
    FillMode m_fillMode = FillMode::ByRecordCount;
    bool m_striped = true;
    bool m_headingsBeforeView = true;
    bool m_filled = false; // a View has filled the grid
    int m_stripeFirst = 0;
    int m_stripeLast = -1;
    QColor m_stripeOdd = stripeOdd();
    QColor m_stripeEven = stripeEven();
};

} // namespace shell
