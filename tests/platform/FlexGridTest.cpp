/*
 * Google Test cases for FlexGrid, a table view driven through grid-style calls in which row 0
 * holds the column headings and widths are given in twips. Each test gets a fresh fixture grid,
 * shown at 600 by 300 pixels. It drives the grid through textMatrix, the current cell and
 * selection, the fill style and redraw, then checks the result through those calls and through the
 * Qt model behind the view. In that model, grid row r appears as model row r - 1 and row 0 appears
 * as the horizontal header. Tests process pending events before reading the model or geometry, so
 * the view has caught up by then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/FlexGrid.h"
#include "platform/Twips.h"

namespace {

// Colour for even data rows in changeCellColour, and a sample colour for ranges elsewhere.
const QColor Stripe = QColor(146, 170, 216);

// The stripe procedure of a report window, written as the windows write it.
void changeCellColour(FlexGrid &grid, int firstCol, int lastCol)
{
    // Redraw goes off so the per-row colour writes are held back until the end. Repeat fill style
    // makes setCellBackColor paint the whole selection from (row, firstCol) to (row, lastCol)
    // instead of one cell. For example, with columns 1 to 3, row 4 gets Stripe in columns 1, 2 and
    // 3 because 4 is even, and row 5 gets white.
    grid.setRedraw(false);
    grid.setFillStyle(FlexGrid::FillStyle::Repeat);
    // Only data rows 1 to rows() - 1 are visited, so the heading row is never coloured. A row
    // whose column-0 key is empty keeps whatever colour it had.
    for (int row = 1; row <= grid.rows() - 1; ++row) {
        if (!grid.textMatrix(row, 0).isEmpty()) {
            grid.setRow(row);
            grid.setCol(firstCol);
            grid.setRowSel(row);
            grid.setColSel(lastCol);
            grid.setCellBackColor(row % 2 == 0 ? Stripe : QColor(Qt::white));
        }
    }
    // Puts back Single so that later setCellBackColor calls colour only the current cell; the
    // stripes test depends on this.
    grid.setFillStyle(FlexGrid::FillStyle::Single);
    grid.setRedraw(true);
}

class FlexGridTest : public ::testing::Test
{
protected:
    // The grid is shown and events are processed so that cellRect, the viewport and the header
    // have real geometry for the click tests.
    void SetUp() override
    {
        grid.resize(600, 300);
        grid.show();
        QApplication::processEvents();
    }

    // Writes the texts into row 0, which the model exposes as horizontal header text.
    void headings(const QStringList &texts)
    {
        for (int c = 0; c < texts.size(); ++c)
            grid.setTextMatrix(0, c, texts[c]);
    }

    FlexGrid grid;
};

TEST_F(FlexGridTest, RowZeroIsTheHeaderAndACellLikeAnyOther)
{
    // A new grid has one heading row and one data row in two columns.
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.cols(), 2);
    grid.setCols(3);
    grid.setRows(4);
    headings({QStringLiteral("BILL NO"), QStringLiteral("BILL DATE"), QStringLiteral("AMOUNT")});
    grid.setTextMatrix(1, 0, QStringLiteral("101"));
    grid.setTextMatrix(3, 2, QStringLiteral("12.50"));
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("BILL DATE"));
    EXPECT_EQ(grid.textMatrix(3, 2), QStringLiteral("12.50"));
    // A cell inside the grid that was never written reads as an empty string.
    EXPECT_EQ(grid.textMatrix(2, 2), QString());
    // Outside the grid: nothing read, nothing written, nothing broken.
    EXPECT_EQ(grid.textMatrix(4, 0), QString());
    // Both writes fall outside the 4-row, 3-column grid. The test only requires that they return
    // normally.
    grid.setTextMatrix(-1, 0, QStringLiteral("x"));
    grid.setTextMatrix(0, 3, QStringLiteral("x"));

    QApplication::processEvents();
    QAbstractItemModel *model = grid.model();
    // 4 grid rows minus the heading row give 3 model rows. Model index (0,0) is grid cell (1,0)
    // and (2,2) is grid cell (3,2).
    EXPECT_EQ(model->rowCount(), 3); // the data rows; the heading row is the header
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("AMOUNT"));
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("101"));
    EXPECT_EQ(model->data(model->index(2, 2)).toString(), QStringLiteral("12.50"));
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
    // No row numbers are shown at the side.
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    // General alignment: numbers to the right, other texts to the left.
    EXPECT_TRUE(model->data(model->index(2, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_TRUE(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);

    // The header stays on screen when the rows scroll.
    grid.setRows(500);
    // After the grid grows to 500 rows and scrolls to row 400, the headings are still in the
    // header rather than in a row that has scrolled out of view.
    grid.setTopRow(400);
    EXPECT_EQ(grid.topRow(), 400);
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("BILL NO"));
}

TEST_F(FlexGridTest, AddItemAppendsTabSeparatedRows)
{
    grid.setCols(3);
    grid.setRows(2);
    // Tab-separated fields fill the columns; the fourth field has no column of the three and is
    // dropped. Appending an empty string adds an empty row, and index 0 inserts above the heading.
    // Trace from rows 0 and 1: RICE is appended as row 2, the empty row as row 3, and HEAD is
    // inserted at 0, pushing them to rows 3 and 4, for 5 rows.
    grid.addItem(QStringLiteral("1\tRICE\t45.00\textra ignored"));
    grid.addItem(QString());
    grid.addItem(QStringLiteral("HEAD"), 0);
    ASSERT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.textMatrix(0, 0), QStringLiteral("HEAD"));
    EXPECT_EQ(grid.textMatrix(3, 1), QStringLiteral("RICE"));
    EXPECT_EQ(grid.textMatrix(3, 2), QStringLiteral("45.00"));
    EXPECT_EQ(grid.textMatrix(4, 0), QString());
    // Removing row 0 shifts every row up one, so RICE goes back from row 3 to row 2.
    grid.removeItem(0);
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("RICE"));

    // The append-then-write fill of a report window: n records give n + 2 rows, the
    // last one empty.
    grid.clear();
    // Trace from 2 rows: each addItem appends at the end, then the record is written one row above
    // it. Record 1 makes rows 0 to 2 and writes row 1, and so on, until record 3 leaves 5 rows
    // with row 4 empty and 4 model rows.
    grid.setRows(2);
    for (int record = 1; record <= 3; ++record) {
        grid.addItem(QString());
        grid.setTextMatrix(record, 0, QString::number(record));
    }
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.textMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(grid.textMatrix(4, 0), QString());
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 0)).toString(), QStringLiteral("3"));
}

TEST_F(FlexGridTest, ClearEmptiesEveryCellAndColourButKeepsTheShape)
{
    grid.setCols(3);
    grid.setRows(4);
    headings({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (int r = 1; r < 4; ++r)
        grid.setRowTexts(r, {QString::number(r), QStringLiteral("x"), QStringLiteral("y")});
    // Colours every cell, heading row included, so the test can check that clear removes colours
    // and header text as well as cell text.
    grid.setRangeBackColor(0, 0, 3, 2, Stripe);
    grid.clear();
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 3);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(grid.textMatrix(r, c), QString()) << r << ',' << c;
            EXPECT_FALSE(grid.cellBackColor(r, c).isValid()) << r << ',' << c;
        }
    }
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 0), Qt::BackgroundRole).isValid());
}

TEST_F(FlexGridTest, StripesFollowTheRowNumberAndSkipEmptyKeyCells)
{
    grid.setCols(4);
    // Rows 1 to 6 with keys except row 3, striped over columns 1 to 3. Column 0 and heading row 0
    // stay uncoloured, row 3 is skipped, and even rows get Stripe.
    grid.setRows(7);
    for (int r = 1; r < 7; ++r) {
        if (r != 3) // row 3 has an empty key cell
            grid.setTextMatrix(r, 0, QString::number(r));
    }
    changeCellColour(grid, 1, 3);
    for (int r = 1; r < 7; ++r) {
        const QColor expected = r == 3 ? QColor() : (r % 2 == 0 ? Stripe : QColor(Qt::white));
        EXPECT_FALSE(grid.cellBackColor(r, 0).isValid()) << "row " << r << " column 0 is not striped";
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(grid.cellBackColor(r, c), expected) << r << ',' << c;
    }
    EXPECT_FALSE(grid.cellBackColor(0, 1).isValid());
    // Model row 1 is grid row 2, an even row, so it reads Stripe through the background role.
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 2), Qt::BackgroundRole).value<QBrush>().color(), Stripe);

    // Single fill style colours the current cell only, whatever the selection.
    grid.setRow(1);
    grid.setCol(1);
    grid.setRowSel(6);
    grid.setColSel(3);
    grid.setCellBackColor(Qt::red);
    EXPECT_EQ(grid.cellBackColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(grid.cellBackColor(1, 2), QColor(Qt::white));
    EXPECT_EQ(grid.cellBackColor(2, 1), Stripe);
    // The selection may run in either direction.
    grid.setFillStyle(FlexGrid::FillStyle::Repeat);
    // The current cell (6,3) and selection end (5,2) span rows 5 to 6 and columns 2 to 3. Both
    // corners turn green, and column 1 keeps row 5's white.
    grid.setRow(6);
    grid.setCol(3);
    grid.setRowSel(5);
    grid.setColSel(2);
    grid.setCellBackColor(Qt::green);
    EXPECT_EQ(grid.cellBackColor(5, 2), QColor(Qt::green));
    EXPECT_EQ(grid.cellBackColor(6, 3), QColor(Qt::green));
    EXPECT_EQ(grid.cellBackColor(5, 1), QColor(Qt::white));
}

TEST_F(FlexGridTest, RedrawOffHoldsEveryNotificationUntilItIsOn)
{
    grid.setCols(3);
    grid.setRows(3);
    QApplication::processEvents();
    QAbstractItemModel *model = grid.model();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

    // With redraw off, growing to 1001 rows and 3000 writes emit no model signal and updates are
    // disabled. Turning redraw back on sends at most two signals for all of it.
    grid.setRedraw(false);
    grid.setRows(1001);
    for (int r = 1; r <= 1000; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setTextMatrix(r, c, QString::number(r * 10 + c));
    EXPECT_EQ(changed.count() + reset.count() + inserted.count(), 0);
    EXPECT_FALSE(grid.updatesEnabled());
    grid.setRedraw(true);
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_LE(changed.count() + reset.count() + inserted.count(), 2);
    EXPECT_EQ(model->rowCount(), 1000);
    // Model row 999 is grid row 1000, written as 1000 * 10 + 2 = 10002.
    EXPECT_EQ(model->data(model->index(999, 2)).toString(), QStringLiteral("10002"));

    // With redraw on, a run of changes still reaches the view as one notification.
    changed.clear();
    for (int r = 1; r <= 1000; ++r)
        grid.setTextMatrix(r, 1, QStringLiteral("x"));
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("x"));
}

TEST_F(FlexGridTest, DoubleClickMakesTheClickedRowCurrent)
{
    grid.setCols(3);
    grid.setRows(6);
    for (int r = 1; r < 6; ++r)
        grid.setTextMatrix(r, 0, QString::number(1000 + r));
    QSignalSpy clicks(&grid, &FlexGrid::dblClick);
    int rowAtSignal = -1;
    // The slot reads row() while the signal is being delivered, which shows that the clicked row
    // is current before dblClick is emitted.
    QObject::connect(&grid, &FlexGrid::dblClick, &grid, [&] { rowAtSignal = grid.row(); });

    const QRect cell = grid.cellRect(3, 1);
    ASSERT_TRUE(cell.isValid());
    // Cell (3,1) sits in the row whose key in column 0 is 1003.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(rowAtSignal, 3);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.textMatrix(grid.row(), 0), QStringLiteral("1003"));

    // Heading row: row 0.
    QHeaderView *header = grid.horizontalHeader();
    // Double-clicks the middle of the header section for column 1; the grid reports it as row 0.
    const QPoint onHeading(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onHeading);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(rowAtSignal, 0);

    // Below the last row: nothing.
    const QRect last = grid.cellRect(5, 0);
    // The point lies 40 pixels below the last of the 5 rows, where there is no cell, so no signal
    // follows.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(FlexGridTest, KeyboardAndMouseMoveTheCurrentCell)
{
    grid.setCols(3);
    grid.setRows(6);
    QSignalSpy moves(&grid, &FlexGrid::rowColChange);
    // A click makes (2,2) current; Down then Left move it to (3,1). The selection row follows the
    // current row, and each of the three moves signals rowColChange.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 2).center());
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 2);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.rowSel(), 3);
    EXPECT_GE(moves.count(), 3);
}

TEST_F(FlexGridTest, ColumnsResizeAndKeepTheirTextsAndWidths)
{
    grid.setCols(3);
    grid.setRows(3);
    grid.setRowTexts(1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // setColWidth and colWidth work in twips, while QTableView::columnWidth gives pixels, hence
    // twipsToPixels in the checks. Growing to 5 columns keeps the texts and widths and adds empty
    // columns.
    grid.setColWidth(0, 900);
    grid.setColWidth(2, 1500);
    grid.setCols(5);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.textMatrix(1, 4), QString());
    grid.setColWidth(4, 600);
    grid.refresh();
    EXPECT_EQ(grid.colWidth(0), 900);
    EXPECT_EQ(grid.colWidth(4), 600);
    EXPECT_EQ(grid.columnWidth(2), twipsToPixels(1500));
    EXPECT_EQ(grid.columnWidth(4), twipsToPixels(600));
    // Shrinking to 2 columns keeps column 1's text and column 0's width. Column 2 is now outside
    // the grid and reads empty.
    grid.setCols(2);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.textMatrix(1, 2), QString());
    grid.refresh();
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.columnWidth(0), twipsToPixels(900));
}

// A column narrower than its heading or its widest figure widens on screen; the
// width it was given stays readable as given, and a hidden column stays hidden.
TEST_F(FlexGridTest, NarrowColumnsWidenToTheirHeadingAndWidestFigure)
{
    grid.setCols(4);
    grid.setRows(4);
    grid.setColumnType(1, CellType::number(QStringLiteral("########0.00")));
    grid.setColumnType(2, CellType::number(QStringLiteral("########0.00")));
    const QStringList headings = {QStringLiteral("A"), QStringLiteral("N"),
                                  QStringLiteral("TOTAL PURCHASE RATE"), QStringLiteral("HIDDEN")};
    for (int c = 0; c < 4; ++c)
        grid.setTextMatrix(0, c, headings[c]);
    grid.setTextMatrix(1, 1, QStringLiteral("5"));
    grid.setTextMatrix(2, 1, QStringLiteral("-123456789.50"));
    grid.setTextMatrix(3, 1, QStringLiteral("42"));
    // Column 0 at 900 twips fits "A" and stays as set. Column 1 at 300 twips is widened on screen
    // past its widest figure, and column 2 past its heading measured in bold. Column 3 at 0 stays
    // hidden, and colWidth still returns the 300 twips that were set.
    grid.setColWidth(0, 900);
    grid.setColWidth(1, 300);
    grid.setColWidth(2, 300);
    grid.setColWidth(3, 0);
    grid.refresh();
    QCoreApplication::processEvents();

    const QFontMetrics body(grid.font());
    EXPECT_EQ(grid.columnWidth(0), twipsToPixels(900));
    EXPECT_GT(grid.columnWidth(1), body.horizontalAdvance(QStringLiteral("-123456789.50")));
    QFont bold = grid.font();
    bold.setBold(true);
    EXPECT_GT(grid.columnWidth(2), QFontMetrics(bold).horizontalAdvance(headings[2]));
    EXPECT_EQ(grid.columnWidth(3), 0);
    EXPECT_EQ(grid.colWidth(1), 300);
}

// Room the columns leave in the grid goes to a text column that cuts its texts short,
// up to its longest text; with no room left, the column keeps its width.
TEST_F(FlexGridTest, ATextColumnCutShortTakesTheRoomLeftInTheGrid)
{
    const QString name = QStringLiteral("NILGIRI VALLEY PREMIUM MATTA RICE 1KG");
    grid.setCols(2);
    grid.setRows(3);
    grid.setTextMatrix(1, 1, name);
    grid.setTextMatrix(2, 1, QStringLiteral("SALT"));
    grid.setColWidth(0, 600);
    // In a 600-pixel grid, 600 plus 900 twips leave room, so column 1 grows past the full length
    // of the long name.
    grid.setColWidth(1, 900);
    grid.refresh();
    QCoreApplication::processEvents();
    const int whole = grid.fontMetrics().horizontalAdvance(name);
    EXPECT_GT(grid.columnWidth(1), whole);

    // 1500 twips is exactly 600 plus 900, so only about 40 pixels are spare. Column 1 then ends
    // shorter than the name but never below its set 900 twips.
    grid.resize(twipsToPixels(1500) + 40, 300);
    QCoreApplication::processEvents();
    EXPECT_LT(grid.columnWidth(1), whole);
    EXPECT_GE(grid.columnWidth(1), twipsToPixels(900));
}

// Figures wider than their column in a grid with no room to spare: the text columns
// give the room back, down to their headings, so that every column stays in view.
TEST_F(FlexGridTest, WideFiguresTakeTheirRoomFromTextColumns)
{
    grid.setCols(3);
    grid.setRows(2);
    grid.setColumnType(0, CellType::number());
    grid.setColumnType(2, CellType::number(QStringLiteral("########0.00")));
    grid.setRowTexts(0, {QStringLiteral("No"), QStringLiteral("NAME"), QStringLiteral("AMT")});
    grid.setRowTexts(1, {QStringLiteral("1"), QStringLiteral("NILGIRI VALLEY PREMIUM MATTA RICE 1KG"),
                         QStringLiteral("-123456789.50")});
    // 600 + 2400 + 500 = 3500 twips, and the grid is sized to exactly that plus both frame edges
    // and the vertical scroll bar, so nothing is spare. Column 2 needs more than 500 twips for
    // "-123456789.50", so column 1 gives up room but keeps more than its bold heading "NAME", and
    // the header fits in the viewport.
    grid.setColWidth(0, 600);
    grid.setColWidth(1, 2400);
    grid.setColWidth(2, 500);
    grid.resize(twipsToPixels(3500) + 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width(), 300);
    grid.refresh();
    QCoreApplication::processEvents();

    EXPECT_LE(grid.horizontalHeader()->length(), grid.viewport()->width());
    EXPECT_GT(grid.columnWidth(2), grid.fontMetrics().horizontalAdvance(QStringLiteral("-123456789.50")));
    EXPECT_LT(grid.columnWidth(1), twipsToPixels(2400));
    QFont bold = grid.font();
    bold.setBold(true);
    EXPECT_GT(grid.columnWidth(1), QFontMetrics(bold).horizontalAdvance(QStringLiteral("NAME")));
}

TEST_F(FlexGridTest, FortyThousandRowsFillStripeAndClick)
{
    const int records = 40000;
    // Redraw stays off while 40000 rows are filled, with keys in column 0 and amounts in column
    // 10. Then every row is striped across columns 0 to 10.
    grid.setCols(11);
    grid.setRedraw(false);
    grid.setRows(records + 1);
    for (int r = 1; r <= records; ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 10, QStringLiteral("%1.00").arg(r));
    }
    grid.setRedraw(true);
    changeCellColour(grid, 0, 10);
    EXPECT_EQ(grid.rows(), records + 1);
    EXPECT_EQ(grid.model()->rowCount(), records);
    EXPECT_EQ(grid.textMatrix(records, 10), QStringLiteral("40000.00"));
    // Row 32768 and row 40000 are even and get Stripe, and row 39999 is odd and gets white.
    EXPECT_EQ(grid.cellBackColor(32768, 5), Stripe);
    EXPECT_EQ(grid.cellBackColor(39999, 10), QColor(Qt::white));
    EXPECT_EQ(grid.cellBackColor(records, 0), Stripe);

    grid.setTopRow(39990);
    // rowAt gives the view row, one less than the grid row, so adding one gives the grid row at
    // the bottom edge. It must be the last record, meaning the view is scrolled as far as it goes.
    EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 1) + 1, records) << "scrolled to the end";
    QSignalSpy clicks(&grid, &FlexGrid::dblClick);
    // Cell (39995,0) is on screen after the scroll; double-clicking it makes row 39995 current,
    // and its key reads back.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(39995, 0).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid.row(), 39995);
    EXPECT_EQ(grid.textMatrix(grid.row(), 0), QStringLiteral("39995"));
}

} // namespace
