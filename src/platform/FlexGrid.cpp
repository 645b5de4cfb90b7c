/*
 * Keeps a grid whose row 0 is a heading row, held in m_headings, and whose rows 1 and up are data
 * rows stored in a GridTable one row lower. Alongside it sit optional per-cell background colours
 * and per-row stripe bits. Edits never signal views directly: they widen a dirty rectangle or set
 * a reset flag and queue one publish(). publish() turns all pending edits into a single reset, row
 * insertion or removal, dataChanged and headerDataChanged, then emits published. Views only see
 * the published row and column counts, so FlexGrid calls publish() itself before anything that
 * depends on layout. FlexGrid also keeps the current and selected cells in grid coordinates, and
 * turns widths set in twips into pixel widths that give spare room to text columns.
 */
#include "platform/FlexGrid.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include "platform/Format.h"
#include "platform/Twips.h"

// ---------------------------------------------------------------------------
// FlexGridModel

FlexGridModel::FlexGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Fixed columns fall back to this brush in data() when they have no colour of their own and no
    // stripe.
    m_fixedBrush = QApplication::palette().button();
    m_headerFont.setBold(true);
}

// Edits made in one pass of the event loop share one publish(): the flag stays set until publish()
// clears it, and the queued call only runs once control is back in the event loop.
void FlexGridModel::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &FlexGridModel::publish, Qt::QueuedConnection);
}

// Takes grid coordinates, with data rows counted from 1; publish() subtracts one for the view. An
// empty data rectangle has top above bottom and an empty heading span has right below left, which
// is how publish() leaves them. Example: marking (0,2)–(3,4) on a clean state gives heading span
// 2..4 and data rows 1..3 over columns 2..4.
void FlexGridModel::markCells(int row1, int col1, int row2, int col2)
{
    if (row1 == 0) {
        // When the heading span is empty, it starts at col1 rather than taking the minimum with
        // the stale left edge of 0.
        m_headerLeft = m_headerRight < m_headerLeft ? col1 : std::min(m_headerLeft, col1);
        m_headerRight = std::max(m_headerRight, col2);
        row1 = 1;
    }
    // A change to the heading row alone leaves row1 at 1 and row2 at 0, so the data rectangle is
    // left alone.
    if (row1 <= row2) {
        if (m_dirtyTop > m_dirtyBottom) {
            m_dirtyTop = row1;
            m_dirtyBottom = row2;
            m_dirtyLeft = col1;
            m_dirtyRight = col2;
        } else {
            m_dirtyTop = std::min(m_dirtyTop, row1);
            m_dirtyBottom = std::max(m_dirtyBottom, row2);
            m_dirtyLeft = std::min(m_dirtyLeft, col1);
            m_dirtyRight = std::max(m_dirtyRight, col2);
        }
    }
    schedule();
}

void FlexGridModel::markReset()
{
    m_needReset = true;
    schedule();
}

void FlexGridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    // Rows the views know that go away: they would come back with other contents.
    if (rows - 1 < m_publishedRows)
        m_needReset = true;
    // Headings exist only while the grid has at least one row; the table holds every row but the
    // heading row.
    m_headings.resize(rows > 0 ? std::size_t(m_cols) : 0);
    m_table.setRows(std::max(rows - 1, 0));
    // Colours and stripes are allocated only when first used: an empty vector means no per-cell
    // colour or no stripes, so only existing storage is resized.
    if (!m_back.empty())
        m_back.resize(std::size_t(rows) * std::size_t(m_cols), NoColour);
    if (!m_striped.empty())
        m_striped.resize((std::size_t(rows) + 63) / 64, 0);
    // Clears the bits past the new end of the last word, so growing the grid again does not bring
    // back old stripes. Example: at 66 rows, rows % 64 is 2, so only the bits for rows 64 and 65
    // survive.
    if (rows < m_rows && rows % 64 && !m_striped.empty())
        m_striped.back() &= (std::uint64_t(1) << (rows % 64)) - 1;
    m_rows = rows;
    schedule();
}

// Colours are laid out row by row with m_cols entries per row, so a change of width copies the
// kept columns into a new vector rather than resizing it.
void FlexGridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    const int keep = std::min(cols, m_cols);
    // Stays empty if no colours were allocated, so the copy loop does nothing.
    std::vector<QRgb> back(m_back.empty() ? 0 : std::size_t(m_rows) * std::size_t(cols), NoColour);
    for (int r = 0; r < m_rows && !back.empty(); ++r) {
        for (int c = 0; c < keep; ++c)
            back[std::size_t(r) * std::size_t(cols) + std::size_t(c)] = m_back[at(r, c)];
    }
    m_back = std::move(back);
    if (m_rows > 0)
        m_headings.resize(std::size_t(cols));
    m_table.setCols(cols);
    m_cols = cols;
    // New columns get an empty alignment, which data() reads as "right for numbers, left
    // otherwise".
    m_colAlign.resize(std::size_t(cols), Qt::Alignment());
    markReset();
}

void FlexGridModel::setColumnType(int col, const CellType &type)
{
    // The unsigned cast rejects negative and too-large columns in one comparison.
    if (unsigned(col) >= unsigned(m_cols))
        return;
    m_table.setType(col, type);
    // Only data rows depend on the column type, so the heading cell is not marked.
    if (m_rows > 1)
        markCells(1, col, m_rows - 1, col);
}

// Takes a table of data rows only; the heading row is kept. The incoming table is forced to the
// grid's width, and any column whose kind or mask text differs gets the type already set on the
// grid. All colours and stripes are dropped. Example: a table of 10 rows makes m_rows 11.
void FlexGridModel::setTable(GridTable &&rows)
{
    rows.setCols(m_cols);
    for (int c = 0; c < m_cols; ++c) {
        if (rows.type(c).kind != m_table.type(c).kind || rows.type(c).mask.text() != m_table.type(c).mask.text())
            rows.setType(c, m_table.type(c));
    }
    const int newRows = rows.rows() + 1;
    // Fewer rows than the views know means known rows would change meaning, so only a reset can
    // show it; more rows publish as an insertion.
    if (newRows - 1 < m_publishedRows)
        m_needReset = true;
    m_table = std::move(rows);
    // The grid may have had no rows and so no headings; it now has a heading row.
    if (m_headings.size() != std::size_t(m_cols))
        m_headings.resize(std::size_t(m_cols));
    m_back.clear();
    m_striped.clear();
    m_rows = newRows;
    if (m_rows > 1 && m_cols > 0)
        markCells(1, 0, m_rows - 1, m_cols - 1);
    schedule();
}

QString FlexGridModel::text(int row, int col) const
{
    if (!contains(row, col))
        return {};
    if (row == 0)
        return m_headings[std::size_t(col)];
    return m_table.text(row - 1, col);
}

// Picks the text that is likely widest among a column's values. For moments it is the first
// non-null one. For numbers it is the longer text of the largest and smallest values, since either
// can be longest. Example: 5, -1200 and 300 give top 300 and bottom -1200, and the longer text, as
// formatted, is returned. Any other kind, or an all-null column, gives an empty string.
QString FlexGridModel::widestFigure(int col) const
{
    if (unsigned(col) >= unsigned(m_cols))
        return {};
    const GridColumn &column = m_table.column(col);
    // A column can hold fewer entries than the table has rows, so the scan stops at whichever is
    // smaller.
    const int rows = std::min(m_table.rows(), column.size());
    int top = -1, bottom = -1;
    for (int r = 0; r < rows; ++r) {
        if (column.isNull(r))
            continue;
        if (column.kind() == CellKind::Moment)
            return m_table.text(r, col);
        if (column.kind() != CellKind::Number)
            return {};
        const double v = column.number(r);
        if (top < 0 || v > column.number(top))
            top = r;
        if (bottom < 0 || v < column.number(bottom))
            bottom = r;
    }
    if (top < 0)
        return {};
    const QString high = m_table.text(top, col);
    const QString low = m_table.text(bottom, col);
    // On a tie in length the larger value's text wins.
    return low.size() > high.size() ? low : high;
}

bool FlexGridModel::isEmpty(int row, int col) const
{
    if (!contains(row, col))
        return true;
    if (row == 0)
        return m_headings[std::size_t(col)].isEmpty();
    return m_table.isEmpty(row - 1, col);
}

void FlexGridModel::setText(int row, int col, const QString &text)
{
    if (!contains(row, col)) {
        qWarning("FlexGrid: cell (%d, %d) is outside the grid of %d x %d", row, col, m_rows, m_cols);
        return;
    }
    if (row == 0)
        m_headings[std::size_t(col)] = text;
    else
        m_table.setText(row - 1, col, text);
    markCells(row, col, row, col);
}

void FlexGridModel::setRowTexts(int row, const QStringList &texts, int firstCol)
{
    if (unsigned(row) >= unsigned(m_rows) || firstCol < 0) {
        qWarning("FlexGrid: row %d is outside the grid of %d rows", row, m_rows);
        return;
    }
    // Texts past the last column are dropped; a firstCol at or past the width gives a count of
    // zero or less and changes nothing.
    const int count = std::min<int>(int(texts.size()), m_cols - firstCol);
    if (count <= 0)
        return;
    for (int k = 0; k < count; ++k) {
        if (row == 0)
            m_headings[std::size_t(firstCol + k)] = texts[k];
        else
            m_table.setText(row - 1, firstCol + k, texts[k]);
    }
    markCells(row, firstCol, row, firstCol + count - 1);
}

// at_ is in grid coordinates, 0..m_rows, where m_rows appends. In an empty grid the new row
// becomes the heading row. Inserting at 0 moves the old headings down into the first data row and
// leaves the new heading row blank for the tabbed text. Tab-separated parts fill cells from column
// 0; extra parts are ignored and missing ones leave cells empty. Example: "a\tb" in three columns
// fills columns 0 and 1.
void FlexGridModel::insertRow(int at_, QStringView tabbedText)
{
    if (at_ < 0 || at_ > m_rows) {
        qWarning("FlexGrid: cannot insert a row at %d in a grid of %d rows", at_, m_rows);
        return;
    }
    if (m_rows == 0) {
        m_headings.assign(std::size_t(m_cols), QString());
        m_rows = 1;
    } else if (at_ == 0) {
        // The heading row moves down into the data rows.
        m_table.insertRows(0, 1);
        for (int c = 0; c < m_cols; ++c)
            m_table.setText(0, c, m_headings[std::size_t(c)]);
        std::fill(m_headings.begin(), m_headings.end(), QString());
        ++m_rows;
    } else {
        m_table.insertRows(at_ - 1, 1);
        ++m_rows;
    }
    if (!m_back.empty())
        m_back.insert(m_back.begin() + std::ptrdiff_t(at(at_, 0)), std::size_t(m_cols), NoColour);
    // Stripe bits are rebuilt one by one: the old bits are read (m_rows is already one higher), a
    // clear bit is put in at at_, and the result is packed back into 64-bit words.
    if (!m_striped.empty()) {
        std::vector<bool> bits;
        for (int r = 0; r < m_rows - 1; ++r)
            bits.push_back(isStriped(r));
        bits.insert(bits.begin() + at_, false);
        m_striped.assign((std::size_t(m_rows) + 63) / 64, 0);
        for (int r = 0; r < m_rows; ++r)
            if (bits[std::size_t(r)])
                m_striped[std::size_t(r) / 64] |= std::uint64_t(1) << (r % 64);
    }
    if (!tabbedText.isEmpty()) {
        int c = 0;
        for (const QStringView part : tabbedText.tokenize(u'\t')) {
            if (c >= m_cols)
                break;
            if (at_ == 0)
                m_headings[std::size_t(c++)] = part.toString();
            else
                m_table.setText(at_ - 1, c++, part.toString());
        }
    }
    // An insertion before the last row, among rows the views know, shifts every later row, so it
    // needs a reset; an append publishes as an insertion. The at_ == 0 branch is reached only when
    // the grid was empty, so the new row is published as a heading change.
    if (at_ < m_rows - 1 && at_ - 1 < m_publishedRows)
        m_needReset = true; // rows the views know move down
    else if (at_ == 0)
        markCells(0, 0, 0, std::max(m_cols - 1, 0));
    schedule();
}

// Always ends in a reset, because every later row shifts up. Removing row 0 promotes the first
// data row to headings, or blanks the headings when it was the only row.
void FlexGridModel::removeRow(int at_)
{
    if (unsigned(at_) >= unsigned(m_rows)) {
        qWarning("FlexGrid: no row %d to remove in a grid of %d rows", at_, m_rows);
        return;
    }
    if (at_ == 0) {
        // Row 1 becomes the heading row.
        for (int c = 0; c < m_cols; ++c)
            m_headings[std::size_t(c)] = m_rows > 1 ? m_table.text(0, c) : QString();
        if (m_rows > 1)
            m_table.removeRow(0);
    } else {
        m_table.removeRow(at_ - 1);
    }
    // Each row's colours are a run of m_cols entries, so one erase removes the row.
    if (!m_back.empty()) {
        const auto offset = std::ptrdiff_t(at(at_, 0));
        m_back.erase(m_back.begin() + offset, m_back.begin() + offset + m_cols);
    }
    if (!m_striped.empty()) {
        std::vector<bool> bits;
        for (int r = 0; r < m_rows; ++r)
            bits.push_back(isStriped(r));
        bits.erase(bits.begin() + at_);
        m_striped.assign((std::size_t(m_rows - 1) + 63) / 64, 0);
        for (int r = 0; r < m_rows - 1; ++r)
            if (bits[std::size_t(r)])
                m_striped[std::size_t(r) / 64] |= std::uint64_t(1) << (r % 64);
    }
    --m_rows;
    // Keeps the rule that headings exist only while there is a row.
    if (m_rows == 0)
        m_headings.clear();
    markReset();
}

// Keeps the grid's size, but empties every heading and cell value and drops all colours and
// stripes.
void FlexGridModel::clearCells()
{
    std::fill(m_headings.begin(), m_headings.end(), QString());
    m_table.clearValues();
    m_back.clear();
    m_striped.clear();
    if (m_rows > 0 && m_cols > 0)
        markCells(0, 0, m_rows - 1, m_cols - 1);
}

// Row r is bit r % 64 of word r / 64; an empty vector means no row is striped.
bool FlexGridModel::isStriped(int row) const
{
    if (m_striped.empty() || unsigned(row) >= unsigned(m_rows))
        return false;
    return (m_striped[std::size_t(row) / 64] >> (row % 64)) & 1;
}

// Only one stripe column range and one pair of colours are active at a time. An even grid row
// takes the even colour and an odd row the odd colour. Rows whose first column is empty are not
// striped, but this only ever sets bits, so a row striped earlier stays striped.
void FlexGridModel::stripeRows(int firstCol, int lastCol, QRgb odd, QRgb even)
{
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, m_cols - 1);
    if (m_rows < 2 || m_cols < 1 || firstCol > lastCol)
        return;
    // Stripes laid earlier stay as colours of their own where the new ones do not reach.
    if (!m_striped.empty() && (firstCol != m_stripeFirst || lastCol != m_stripeLast || odd != m_stripeOdd
                               || even != m_stripeEven)) {
        // Before the old parameters are replaced, each striped row's old colour is written into
        // the old column range wherever no explicit colour is set. Example: stripes on columns
        // 0..2 followed by stripeRows(3,5) leave columns 0..2 coloured as before.
        for (int r = 1; r < m_rows; ++r) {
            if (isStriped(r)) {
                const QRgb colour = r % 2 == 0 ? m_stripeEven : m_stripeOdd;
                if (m_back.empty())
                    m_back.assign(std::size_t(m_rows) * std::size_t(m_cols), NoColour);
                for (int c = m_stripeFirst; c <= m_stripeLast && c < m_cols; ++c)
                    if (m_back[at(r, c)] == NoColour)
                        m_back[at(r, c)] = colour;
            }
        }
    }
    m_stripeFirst = firstCol;
    m_stripeLast = lastCol;
    m_stripeOdd = odd;
    m_stripeEven = even;
    if (m_striped.empty())
        m_striped.assign((std::size_t(m_rows) + 63) / 64, 0);
    for (int r = 1; r < m_rows; ++r) {
        if (m_table.isEmpty(r - 1, 0))
            continue;
        m_striped[std::size_t(r) / 64] |= std::uint64_t(1) << (r % 64);
        // The stripe covers what the cells held before.
        if (!m_back.empty())
            std::fill_n(m_back.begin() + std::ptrdiff_t(at(r, firstCol)), lastCol - firstCol + 1, NoColour);
    }
    markCells(1, firstCol, m_rows - 1, lastCol);
}

// An explicit colour beats a stripe, and a stripe applies only inside its column range. Example:
// row 4, inside the range and striped, with no explicit colour, gives m_stripeEven.
QRgb FlexGridModel::backColour(int row, int col) const
{
    if (!contains(row, col))
        return NoColour;
    if (!m_back.empty() && m_back[at(row, col)] != NoColour)
        return m_back[at(row, col)];
    if (col >= m_stripeFirst && col <= m_stripeLast && isStriped(row))
        return row % 2 == 0 ? m_stripeEven : m_stripeOdd;
    return NoColour;
}

void FlexGridModel::setBackColour(int row1, int col1, int row2, int col2, QRgb colour)
{
    // Corners may be given in any order and are clipped to the grid; a range that is wholly
    // outside the grid does nothing.
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, m_rows - 1);
    col2 = std::min(col2, m_cols - 1);
    if (row1 > row2 || col1 > col2)
        return;
    if (m_back.empty()) {
        // Removing colour where none is stored and nothing is striped changes nothing, so no
        // storage is allocated.
        if (colour == NoColour && m_striped.empty())
            return;
        m_back.assign(std::size_t(m_rows) * std::size_t(m_cols), NoColour);
    }
    for (int r = row1; r <= row2; ++r)
        std::fill_n(m_back.begin() + std::ptrdiff_t(at(r, col1)), col2 - col1 + 1, colour);
    // A colour set over a stripe replaces it; removing a colour removes the stripe too.
    if (!m_striped.empty() && col1 <= m_stripeFirst && col2 >= m_stripeLast) {
        for (int r = row1; r <= row2; ++r)
            m_striped[std::size_t(r) / 64] &= ~(std::uint64_t(1) << (r % 64));
    }
    markCells(row1, col1, row2, col2);
}

void FlexGridModel::setFixedCols(int count)
{
    m_fixedCols = std::max(count, 0);
    // The fixed-column brush is part of every data cell's background, so all data cells are
    // marked.
    if (m_rows > 1 && m_cols > 0)
        markCells(1, 0, m_rows - 1, m_cols - 1);
}

void FlexGridModel::setColAlignment(int col, Qt::Alignment alignment)
{
    if (unsigned(col) >= unsigned(m_cols))
        return;
    m_colAlign[std::size_t(col)] = alignment;
    // The mark also covers the heading row.
    if (m_rows > 0)
        markCells(0, col, m_rows - 1, col);
}

// The only place that signals views. A set reset flag or a change in column count resets
// everything. Otherwise a change in row count is announced as rows added or removed at the end,
// then the dirty rectangle, clipped to the published size, as dataChanged. Example: dirty rows
// 1..3 with 2 published rows gives bottom 2 and dataChanged over view rows 0..1. A queued call
// still pending after a direct call finds nothing dirty unless new edits came in.
void FlexGridModel::publish()
{
    m_scheduled = false;
    const int dataRows = std::max(m_rows - 1, 0);
    const bool reset = m_needReset || m_cols != m_publishedCols;
    bool headingsChanged = false;
    bool cellsChanged = false;
    if (reset) {
        beginResetModel();
        m_publishedRows = dataRows;
        m_publishedCols = m_cols;
        m_needReset = false;
        endResetModel();
    } else {
        if (dataRows > m_publishedRows) {
            // The published count changes between the begin and end calls, so rowCount() reports
            // the new count by the time endInsertRows() runs.
            beginInsertRows({}, m_publishedRows, dataRows - 1);
            m_publishedRows = dataRows;
            endInsertRows();
        } else if (dataRows < m_publishedRows) {
            beginRemoveRows({}, dataRows, m_publishedRows - 1);
            m_publishedRows = dataRows;
            endRemoveRows();
        }
        const int bottom = std::min(m_dirtyBottom, m_publishedRows);
        const int right = std::min(m_dirtyRight, m_publishedCols - 1);
        cellsChanged = m_dirtyTop <= bottom && m_dirtyLeft <= right;
        if (cellsChanged)
            emit dataChanged(index(m_dirtyTop - 1, m_dirtyLeft), index(bottom - 1, right));
        headingsChanged = m_headerLeft <= std::min(m_headerRight, m_publishedCols - 1);
        if (headingsChanged)
            emit headerDataChanged(Qt::Horizontal, m_headerLeft, std::min(m_headerRight, m_publishedCols - 1));
    }
    // Restores the empty data rectangle and heading span that markCells() tests for.
    m_dirtyTop = 1;
    m_dirtyBottom = 0;
    m_headerLeft = 0;
    m_headerRight = -1;
    // The second flag is true whenever something visible may have changed; FlexGrid re-measures
    // column widths on it.
    emit published(reset, reset || headingsChanged || cellsChanged);
}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    // Reports the published count, not m_rows - 1, so views never see rows that no signal
    // announced.
    return parent.isValid() ? 0 : m_publishedRows;
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_publishedCols;
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    // View row 0 is grid row 1, because the heading row is served by headerData().
    const int row = index.row() + 1;
    const int col = index.column();
    if (!index.isValid() || !contains(row, col))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table.text(row - 1, col);
    case Qt::BackgroundRole: {
        const QRgb colour = backColour(row, col);
        if (colour != NoColour)
            return QBrush(QColor::fromRgba(colour));
        // Fixed columns get the palette brush only when no explicit or stripe colour applies.
        if (col < m_fixedCols)
            return m_fixedBrush;
        return {};
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment alignment = m_colAlign[std::size_t(col)];
        if (alignment)
            return int(alignment);
        // With no alignment set for the column, numbers align right and everything else left, both
        // centred vertically.
        return int(Qt::AlignVCenter | (m_table.isNumber(row - 1, col) ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (!contains(0, section))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_headings[std::size_t(section)];
    case Qt::FontRole:
        return m_headerFont;
    case Qt::BackgroundRole: {
        const QRgb colour = backColour(0, section);
        return colour != NoColour ? QVariant(QBrush(QColor::fromRgba(colour))) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---------------------------------------------------------------------------
// Cell painting

namespace {

// Paints a cell straight from the model: its colour, its text in its alignment,
// cut short with an ellipsis where the cell is too narrow, and the selection. The general item delegate asks the model
// for a dozen roles and lays every text out anew, several times the cost of the
// cell's own work on a grid that is repainted as it scrolls.
class CellPainter : public QStyledItemDelegate
{
public:
    CellPainter(FlexGridModel *model, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row() + 1;
        const int col = index.column();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        // The selection highlight replaces the cell's own background instead of blending with it.
        if (selected) {
            painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
        } else {
            const QVariant background = m_model->data(index, Qt::BackgroundRole);
            if (background.isValid())
                painter->fillRect(option.rect, qvariant_cast<QBrush>(background));
        }
        // Reads the text by grid row, so the heading row is never painted here.
        QString text = m_model->text(row, col);
        if (!text.isEmpty()) {
            // Goes through data(), so an explicit column alignment or the number rule applies here
            // as in other views.
            const auto alignment = Qt::Alignment(m_model->data(index, Qt::TextAlignmentRole).toInt());
            // Text sits 3 pixels in from each side of the cell.
            const QRect box = option.rect.adjusted(3, 0, -3, 0);
            // A text cut short shows that it was cut.
            const QFontMetrics metrics = painter->fontMetrics();
            if (metrics.horizontalAdvance(text) > box.width())
                text = metrics.elidedText(text, Qt::ElideRight, box.width());
            painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(box, int(alignment | Qt::TextSingleLine), text);
        }
        // The focused cell gets a dotted frame in the text colour of its state.
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    FlexGridModel *m_model;
};

} // namespace

// ---------------------------------------------------------------------------
// FlexGrid

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new FlexGridModel(this))
{
    // The header font follows the widget's own font in bold, replacing the model's default font.
    QFont headerFont = font();
    headerFont.setBold(true);
    m_model->setHeaderFont(headerFont);
    setModel(m_model);
    setItemDelegate(new CellPainter(m_model, this));

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Fixed row heights keep scrolling through 50 000 rows cheap.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // Any visible change may need other widths, so the cached measurements are dropped and every
    // width is worked out again.
    connect(m_model, &FlexGridModel::published, this, [this](bool, bool widths) {
        if (widths) {
            m_fit.clear();
            applyColWidths();
            emit columnsResized();
        }
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { onCurrentChanged(current); });
    // A double click on a heading makes the heading row, row 0, of that column current before
    // dblClick is emitted.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        m_row = m_rowSel = 0;
        m_col = m_colSel = std::max(section, 0);
        emit dblClick();
    });

    // Starts as a 2 x 2 grid and publishes at once, so the view has its sizes before the event
    // loop runs.
    setRows(2);
    setCols(2);
    m_model->publish();
}

void FlexGrid::setRows(int rows)
{
    m_model->setRows(rows);
    clampCurrent();
}

void FlexGrid::setCols(int cols)
{
    m_model->setCols(cols);
    // A width of -1 marks a column as not set, which falls back to the header's default section
    // size.
    m_colTwips.resize(std::size_t(std::max(cols, 0)), -1);
    clampCurrent();
}

QString FlexGrid::textMatrix(int row, int col) const
{
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    m_model->setText(row, col, text);
}

void FlexGrid::setRowTexts(int row, const QStringList &texts, int firstCol)
{
    m_model->setRowTexts(row, texts, firstCol);
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (unsigned(col) >= unsigned(cols()))
        return;
    m_colTwips[std::size_t(col)] = twips;
    // A column the view does not know yet gets its width at the next publish. This width skips the
    // sharing of spare room until applyColWidths() runs again.
    if (col < m_model->columnCount())
        applyColWidth(col);
    emit columnsResized();
}

int FlexGrid::colWidth(int col) const
{
    if (unsigned(col) >= unsigned(cols()))
        return 0;
    const int twips = m_colTwips[std::size_t(col)];
    // Gives the width as set, not the widened width on screen.
    return twips >= 0 ? twips : pixelsToTwips(horizontalHeader()->defaultSectionSize());
}

// Works out pixel widths for every published column in three steps. Each column gets its set
// width, widened to fit its figures. Text columns that cut their texts short then take spare room.
// Finally text columns give back room when the columns overflow the viewport. Measurements stay in
// m_fit until the next published change clears them.
void FlexGrid::applyColWidths()
{
    const int count = std::min<int>(int(m_colTwips.size()), m_model->columnCount());
    // What the contents need is measured once per change of the cells, not at every
    // resize: measuring reads every row.
    if (int(m_fit.size()) != count) {
        m_fit.assign(std::size_t(std::max(count, 0)), ColumnFit{});
        for (int c = 0; c < count; ++c)
            m_fit[std::size_t(c)] = {figureWidth(c), textWidth(c)};
    }
    std::vector<int> widths(std::size_t(std::max(count, 0)));
    int total = 0;
    for (int c = 0; c < count; ++c)
        total += widths[std::size_t(c)] = widened(setWidth(c), m_fit[std::size_t(c)].figure);
    // Text columns that cut their texts short take, up to their widest text, the room
    // the columns leave in the grid, then the room of columns set wider than their
    // contents need: names read whole wherever the grid has room for them.
    std::vector<int> wanted(widths.size(), 0), slack(widths.size(), 0);
    qint64 allWanted = 0, allSlack = 0;
    for (int c = 0; c < count; ++c) {
        const std::size_t k = std::size_t(c);
        if (widths[k] < 5 || isColumnHidden(c))
            continue;
        const int need = std::max(m_fit[k].figure, m_fit[k].text);
        if (need > widths[k])
            allWanted += wanted[k] = need - widths[k];
        else
            allSlack += slack[k] = widths[k] - need;
    }
    const qint64 spare = std::max<qint64>(0, viewport()->width() - total);
    // Each wanting column gets its share of what is given, rounded down; whatever the spare room
    // cannot cover comes from the slack, rounded up. Example: a viewport of 500 and widths 100,
    // 100, 200, where column 0 needs 250 and column 2 needs 120: spare is 100, slack is 80, given
    // is 150 and 50 comes from slack, which gives 250, 100, 150.
    if (allWanted > 0 && spare + allSlack > 0) {
        const qint64 given = std::min(allWanted, spare + allSlack);
        const qint64 fromSlack = std::max<qint64>(0, given - spare);
        for (int c = 0; c < count; ++c) {
            const std::size_t k = std::size_t(c);
            if (wanted[k] > 0)
                widths[k] += int(wanted[k] * given / allWanted);
            else if (slack[k] > 0 && fromSlack > 0)
                widths[k] -= int((slack[k] * fromSlack + allSlack - 1) / allSlack);
        }
    }
    // Figures wider than their columns were set leave the grid wider than its room (the
    // window keeps the size it opened at): the text columns give that back, down to
    // their headings. Names may be cut short; figures never.
    qint64 over = -qint64(viewport()->width());
    std::vector<int> give(widths.size(), 0);
    qint64 allGive = 0;
    for (int c = 0; c < count; ++c) {
        const std::size_t k = std::size_t(c);
        if (isColumnHidden(c))
            continue;
        over += widths[k];
        // Only text columns give, and never below their figure width, which includes the heading.
        // Example: 40 pixels over, with 60 and 20 to give, takes 30 and 10.
        if (widths[k] >= 5 && m_model->table().column(c).kind() == CellKind::Text)
            allGive += give[k] = std::max(0, widths[k] - m_fit[k].figure);
    }
    if (over > 0 && allGive > 0) {
        const qint64 taken = std::min(over, allGive);
        for (std::size_t k = 0; k < widths.size(); ++k)
            widths[k] -= int((give[k] * taken + allGive - 1) / allGive);
    }
    for (int c = 0; c < count; ++c)
        setColumnWidth(c, widths[std::size_t(c)]);
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Widths depend only on the viewport width, and the cached measurements keep this from reading
    // every row again.
    if (event->size().width() != event->oldSize().width())
        applyColWidths();
}

void FlexGrid::applyColWidth(int c)
{
    setColumnWidth(c, shownWidth(c));
}

// Turns the twips set for a column into pixels, or uses the default section size when none is set.
int FlexGrid::setWidth(int col) const
{
    const int twips = m_colTwips[std::size_t(col)];
    return twips >= 0 ? twipsToPixels(twips) : horizontalHeader()->defaultSectionSize();
}

int FlexGrid::figureWidth(int col) const
{
    // The wider of the bold heading plus 10 and the widest figure, in the widget font, plus 8.
    return std::max(QFontMetrics(m_model->headerFont()).horizontalAdvance(m_model->text(0, col)) + 10,
                    fontMetrics().horizontalAdvance(m_model->widestFigure(col)) + 8);
}

// Measures only Text columns; other kinds give 0. Example of the selection: weights 10, 50, 30,
// 70, 20, 60 leave 30, 50, 60 and 70 in heaviest.
int FlexGrid::textWidth(int col) const
{
    const GridTable &table = m_model->table();
    if (unsigned(col) >= unsigned(cols()) || table.column(col).kind() != CellKind::Text)
        return 0;
    // Every text is weighed by the widths of its characters (a cheap table), and the
    // few heaviest are measured exactly: names of equal length differ in width.
    const QFontMetrics metrics = fontMetrics();
    std::array<int, 256> latin{};
    const auto weight = [&](const QString &text) {
        int w = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 256) {
                int &known = latin[u];
                // Advances are cached plus one, so 0 means "not measured yet" even for a character
                // whose advance is 0.
                if (known == 0)
                    known = metrics.horizontalAdvance(ch) + 1;
                w += known - 1;
            } else {
                w += metrics.horizontalAdvance(ch);
            }
        }
        return w;
    };
    const GridColumn &column = table.column(col);
    const int rows = std::min(table.rows(), column.size());
    std::array<std::pair<int, int>, 4> heaviest{}; // (weight, row), lightest first
    heaviest.fill({-1, -1});
    for (int r = 0; r < rows; ++r) {
        const int w = weight(column.text(r));
        // A weight must beat the lightest of the four kept; the array is sorted again so that slot
        // 0 stays the lightest. Equal weights do not displace it.
        if (w > heaviest[0].first) {
            heaviest[0] = {w, r};
            std::sort(heaviest.begin(), heaviest.end());
        }
    }
    int widest = 0;
    for (const auto &[w, r] : heaviest)
        if (r >= 0)
            widest = std::max(widest, metrics.horizontalAdvance(table.text(r, col)) + 8);
    return widest;
}

// Sums the widths the visible columns would take before overflow is given back: the set width
// widened to figures, and at least the text width unless under 5 pixels. Columns not yet measured
// count at their shown width.
int FlexGrid::columnsWidth() const
{
    int total = 0;
    for (int c = 0; c < cols(); ++c) {
        if (isColumnHidden(c))
            continue;
        if (unsigned(c) >= m_fit.size()) {
            total += shownWidth(c);
            continue;
        }
        const ColumnFit &fit = m_fit[std::size_t(c)];
        const int width = widened(setWidth(c), fit.figure);
        total += width < 5 ? width : std::max(width, fit.text);
    }
    return total;
}

int FlexGrid::widened(int set, int figure)
{
    // A column set a few pixels wide is carried, not meant to be read: it stays so.
    return set < 5 ? set : std::max(set, figure);
}

int FlexGrid::shownWidth(int col) const
{
    if (unsigned(col) >= unsigned(cols()))
        return 0;
    // Measures the column's figures afresh on every call instead of using the cache.
    return widened(setWidth(col), figureWidth(col));
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    m_model->setColAlignment(col, alignment);
}

void FlexGrid::setFixedCols(int count)
{
    m_model->setFixedCols(count);
}

void FlexGrid::addItem(const QString &text, int index)
{
    // A negative index appends after the last row.
    m_model->insertRow(index < 0 ? rows() : index, text);
}

void FlexGrid::removeItem(int index)
{
    m_model->removeRow(index);
    clampCurrent();
}

void FlexGrid::clear()
{
    m_model->clearCells();
}

// m_row and m_col are the current cell and m_rowSel and m_colSel the other corner of the
// selection, all in grid coordinates with row 0 as the heading row. An empty grid clamps them to
// 0.
void FlexGrid::clampCurrent()
{
    const int lastRow = std::max(rows() - 1, 0);
    const int lastCol = std::max(cols() - 1, 0);
    m_row = std::clamp(m_row, 0, lastRow);
    m_rowSel = std::clamp(m_rowSel, 0, lastRow);
    m_col = std::clamp(m_col, 0, lastCol);
    m_colSel = std::clamp(m_colSel, 0, lastCol);
}

void FlexGrid::setRow(int row)
{
    // Setting the current row also moves the selection corner, collapsing the selection to one
    // row.
    m_row = m_rowSel = std::clamp(row, 0, std::max(rows() - 1, 0));
}

void FlexGrid::setCol(int col)
{
    m_col = m_colSel = std::clamp(col, 0, std::max(cols() - 1, 0));
}

void FlexGrid::setRowSel(int row)
{
    m_rowSel = std::clamp(row, 0, std::max(rows() - 1, 0));
}

void FlexGrid::setColSel(int col)
{
    m_colSel = std::clamp(col, 0, std::max(cols() - 1, 0));
}

void FlexGrid::setCellBackColor(const QColor &colour)
{
    // With Repeat, the whole range from the current cell to the selection corner is coloured;
    // otherwise only the current cell.
    if (m_fillStyle == FillStyle::Repeat)
        setRangeBackColor(m_row, m_col, m_rowSel, m_colSel, colour);
    else
        setRangeBackColor(m_row, m_col, m_row, m_col, colour);
}

void FlexGrid::setRangeBackColor(int row1, int col1, int row2, int col2, const QColor &colour)
{
    // An invalid colour removes the cell colours in the range.
    m_model->setBackColour(row1, col1, row2, col2, colour.isValid() ? colour.rgba() : FlexGridModel::NoColour);
}

QColor FlexGrid::cellBackColor(int row, int col) const
{
    const QRgb colour = m_model->backColour(row, col);
    return colour == FlexGridModel::NoColour ? QColor() : QColor::fromRgba(colour);
}

void FlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    // Turning drawing back on publishes pending edits at once, so the first repaint shows them.
    if (on) {
        m_model->publish();
        setUpdatesEnabled(true);
        viewport()->update();
    } else {
        setUpdatesEnabled(false);
    }
}

void FlexGrid::refresh()
{
    m_model->publish();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Converts the view row at the top of the viewport to a grid row; an empty view gives 1.
int FlexGrid::topRow() const
{
    const int qtRow = rowAt(0);
    return qtRow < 0 ? 1 : qtRow + 1;
}

void FlexGrid::setTopRow(int row)
{
    m_model->publish();
    executeDelayedItemsLayout(); // scroll ranges must know the new rows
    // A row outside the published rows gives an invalid index, and nothing scrolls.
    const QModelIndex index = m_model->index(row - 1, 0);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

// Publishes and lays out first, so the rectangle matches the current contents rather than the last
// published ones.
QRect FlexGrid::cellRect(int row, int col)
{
    m_model->publish();
    executeDelayedItemsLayout();
    return visualRect(m_model->index(row - 1, col));
}

void FlexGrid::onCurrentChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const int row = current.row() + 1;
    const int col = current.column();
    // Emits only when the current cell actually moves.
    if (row == m_row && col == m_col)
        return;
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    emit rowColChange();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The index is taken before the base class handles the event; double clicks outside any cell
    // emit nothing here.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (!index.isValid())
        return;
    m_row = m_rowSel = index.row() + 1;
    m_col = m_colSel = index.column();
    emit dblClick();
}

void FlexGrid::setColumnType(int col, const CellType &type)
{
    m_model->setColumnType(col, type);
}

CellType FlexGrid::columnType(int col) const
{
    return unsigned(col) < unsigned(cols()) ? m_model->table().type(col) : CellType();
}

void FlexGrid::setTable(GridTable &&rows)
{
    m_model->setTable(std::move(rows));
    clampCurrent();
}

bool FlexGrid::isNumber(int row, int col) const
{
    // Heading values are read from the heading text; data cells come from the typed table. Cells
    // outside the grid give false, 0, an invalid date or time, or an empty variant.
    if (row == 0)
        return readsAsNumber(textMatrix(0, col));
    return m_model->contains(row, col) && m_model->table().isNumber(row - 1, col);
}

double FlexGrid::number(int row, int col) const
{
    if (row == 0)
        return Val(textMatrix(0, col));
    return m_model->contains(row, col) ? m_model->table().number(row - 1, col) : 0.0;
}

QDate FlexGrid::date(int row, int col) const
{
    if (row == 0)
        return asDate(textMatrix(0, col));
    return m_model->contains(row, col) ? m_model->table().date(row - 1, col) : QDate();
}

QTime FlexGrid::time(int row, int col) const
{
    if (row == 0)
        return asTime(textMatrix(0, col));
    return m_model->contains(row, col) ? m_model->table().time(row - 1, col) : QTime();
}

QVariant FlexGrid::value(int row, int col) const
{
    if (row == 0)
        return textMatrix(0, col);
    return m_model->contains(row, col) ? m_model->table().value(row - 1, col) : QVariant();
}

void FlexGrid::stripeRows(int firstCol, int lastCol, const QColor &odd, const QColor &even)
{
    // A negative lastCol means through the last column.
    m_model->stripeRows(firstCol, lastCol < 0 ? cols() - 1 : lastCol, odd.rgba(), even.rgba());
}
