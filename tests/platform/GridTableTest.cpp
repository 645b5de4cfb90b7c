#include <gtest/gtest.h>

#include "platform/FlexGrid.h"
#include "platform/GridTable.h"

namespace {

// An amount column, a date column, a time column and a text column.
GridTable billRows()
{
    GridTable rows({CellType::number(QStringLiteral("########0.00"), true), CellType::moment(QStringLiteral("DD/MM/YYYY")),
                    CellType::moment(QStringLiteral("HH:MM AM/PM")), CellType::text()});
    rows.column(0).appendNumber(2.675);
    rows.column(1).appendMoment(QDate(2024, 3, 10), QTime());
    rows.column(2).appendMoment(QDate(), QTime(15, 45, 30));
    rows.column(3).appendText(QStringLiteral("ANIL"));
    rows.appendedRow();
    rows.column(0).appendMissing(); // a missing amount reads as 0
    rows.column(1).appendNull();
    rows.column(2).appendNull();
    rows.column(3).appendText(QString());
    rows.appendedRow();
    return rows;
}

TEST(GridTable, TypedCellsShowThroughTheirMaskAndReadAsShown)
{
    const GridTable rows = billRows();
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("2.68"));
    EXPECT_DOUBLE_EQ(rows.number(0, 0), 2.68); // what is shown, not 2.675
    qint64 units = 0;
    ASSERT_TRUE(rows.scaled(0, 0, 2, units));
    EXPECT_EQ(units, 268);
    EXPECT_EQ(rows.text(0, 1), QStringLiteral("10/03/2024"));
    EXPECT_EQ(rows.date(0, 1), QDate(2024, 3, 10));
    EXPECT_DOUBLE_EQ(rows.number(0, 1), 10); // a date's text starts with its day
    EXPECT_EQ(rows.text(0, 2), QStringLiteral("03:45 PM"));
    EXPECT_EQ(rows.time(0, 2), QTime(15, 45, 30));
    EXPECT_EQ(rows.text(1, 0), QStringLiteral("0.00"));
    EXPECT_TRUE(rows.isNumber(1, 0));
    EXPECT_TRUE(rows.isEmpty(1, 1));
    EXPECT_EQ(rows.text(1, 1), QString());
    EXPECT_FALSE(rows.date(1, 1).isValid());
}

TEST(GridTable, AMomentReadsAsTheTextOfItsOwnMask)
{
    // The same moment in columns of other masks, row after row, and a new day.
    GridTable rows({CellType::moment(QStringLiteral("DD/MM/YYYY")), CellType::moment(QStringLiteral("YYYY-MM-DD")),
                    CellType::moment(QStringLiteral("HH:MM AM/PM"))});
    for (const QDate &day : {QDate(2024, 3, 10), QDate(2024, 3, 10), QDate(2024, 3, 11)}) {
        rows.column(0).appendMoment(day, QTime());
        rows.column(1).appendMoment(day, QTime());
        rows.column(2).appendMoment(day, QTime(15, 45));
        rows.appendedRow();
    }
    for (int r = 0; r < 3; ++r) {
        EXPECT_DOUBLE_EQ(rows.number(r, 0), r < 2 ? 10 : 11) << r;
        EXPECT_DOUBLE_EQ(rows.number(r, 1), 2024) << r;
        EXPECT_DOUBLE_EQ(rows.number(r, 2), 3) << r;
    }
}

TEST(GridTable, WrittenTextsAreKeptAsWrittenAndTheValueFollows)
{
    GridTable rows = billRows();
    struct Case
    {
        int col;
        const char *text;
        const char *shown;
        bool number;
        double value;
    };
    const Case cases[] = {
        {0, "12.50", "12.50", true, 12.5},   // what the mask writes: stored as the value
        {0, "12.5", "12.5", true, 12.5},     // kept as written, read as its number
        {0, "N/A", "N/A", false, 0},         // no number: shown, never printed as one
        {0, "-0.10", "-0.10", true, -0.1},
        {1, "11/03/2024", "11/03/2024", false, 11},
        {1, "2024-03-12", "2024-03-12", false, 2024},
        {1, "CLOSED", "CLOSED", false, 0},
        {2, "09:05 AM", "09:05 AM", false, 9},
        {3, "VIJAY", "VIJAY", false, 0},
        {3, "7", "7", true, 7},
    };
    for (const Case &c : cases) {
        rows.setText(0, c.col, QString::fromUtf8(c.text));
        EXPECT_EQ(rows.text(0, c.col), QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(rows.isNumber(0, c.col), c.number) << c.text;
        EXPECT_DOUBLE_EQ(rows.number(0, c.col), c.value) << c.text;
    }
    rows.setText(0, 1, QStringLiteral("11/03/2024"));
    EXPECT_EQ(rows.date(0, 1), QDate(2024, 3, 11));
    rows.setText(0, 1, QStringLiteral("2024-03-12"));
    EXPECT_EQ(rows.date(0, 1), QDate(2024, 3, 12));

    // Written texts move with their rows.
    rows.setText(1, 0, QStringLiteral("N/A"));
    rows.insertRows(0, 2);
    EXPECT_EQ(rows.rows(), 4);
    EXPECT_EQ(rows.text(3, 0), QStringLiteral("N/A"));
    EXPECT_EQ(rows.text(0, 0), QString());
    EXPECT_EQ(rows.text(2, 3), QStringLiteral("7"));
    rows.removeRow(1);
    EXPECT_EQ(rows.text(2, 0), QStringLiteral("N/A"));
    EXPECT_EQ(rows.text(1, 3), QStringLiteral("7"));
    rows.setRows(2);
    rows.setRows(3);
    EXPECT_EQ(rows.text(2, 0), QString()); // a row cut off and grown again is empty
}

TEST(GridTable, AGridOfTypedRowsKeepsItsHeadingsAndStripesTheRowsThatHoldSomething)
{
    FlexGrid grid;
    grid.setCols(4);
    const GridTable typed = billRows();
    for (int c = 0; c < 4; ++c)
        grid.setColumnType(c, typed.type(c));
    grid.setTextMatrix(0, 0, QStringLiteral("AMOUNT"));
    GridTable rows = billRows();
    rows.setRows(3);
    rows.setText(1, 0, QString()); // nothing at all in row 2's column 0
    rows.setText(2, 0, QStringLiteral("5"));
    grid.setTable(std::move(rows));
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(0, 0), QStringLiteral("AMOUNT"));
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("2.68"));
    EXPECT_EQ(grid.textMatrix(2, 0), QString());
    EXPECT_EQ(grid.textMatrix(3, 0), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(grid.number(3, 0), 5);

    grid.stripeRows(0, 2, QColor(Qt::white), QColor(146, 170, 216));
    EXPECT_EQ(grid.cellBackColor(1, 2), QColor(Qt::white));
    EXPECT_FALSE(grid.cellBackColor(2, 0).isValid()); // empty column 0: not striped
    EXPECT_EQ(grid.cellBackColor(3, 0), QColor(Qt::white));
    EXPECT_FALSE(grid.cellBackColor(1, 3).isValid()); // beyond the striped columns
    grid.setRangeBackColor(3, 0, 3, 3, QColor(Qt::red));
    EXPECT_EQ(grid.cellBackColor(3, 1), QColor(Qt::red));

    // Typed cells still take texts written by hand, and keep them across a re-type.
    grid.setTextMatrix(2, 3, QStringLiteral("TOTAL"));
    grid.setColumnType(3, CellType::number(QStringLiteral("0.00")));
    EXPECT_EQ(grid.textMatrix(2, 3), QStringLiteral("TOTAL"));
    EXPECT_EQ(grid.textMatrix(1, 3), QStringLiteral("ANIL"));
}

} // namespace
