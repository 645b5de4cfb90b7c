/*
 * Tests the stock report window, which lists each item's opening stock at the start of the period,
 * its sales, purchases with free goods, adjustments and closing stock, keeps them in the
 * StkAsOnDate work table, and copies them into StockRepPrint for the viewer. The fixture spans
 * January 2020; view sets the period, runs the View and returns the grid's data rows without the
 * header.
 */
#include "StockTestSupport.h"

#include "../report/ReportSupport.h"
#include "report/form1.h"
#include "stock/StockQueries.h"
#include "stock/frmStockReport.h"

using namespace stock;

namespace {

class StockReportTest : public StockWindowTest
{
protected:
    // January 2020: item 1 only an opening stock; item 2 bought with free goods on
    // the 10th; item 3 sold, returned and adjusted on both sides of the 11th; item 4
    // created on the 31st and sold that day; item 5 created in February; item 6 with
    // no creation day.
    void fixture()
    {
        item(1, QStringLiteral("RICE"), 10);
        item(2, QStringLiteral("OIL"), 10);
        item(3, QStringLiteral("SOAP"), 20);
        item(4, QStringLiteral("NEW TEA"), 0, QStringLiteral("2020-01-31"));
        item(5, QStringLiteral("LATER"), 7, QStringLiteral("2020-02-01"));
        item(6, QStringLiteral("OLD SALT"), 4, QVariant());
        purchase(2, QStringLiteral("2020-01-10"), 5, 1);
        sale(3, QStringLiteral("2020-01-05"), 3);
        sale(3, QStringLiteral("2020-01-20"), 4);
        sale(3, QStringLiteral("2020-01-21"), -1); // a return
        purchase(3, QStringLiteral("2020-01-25"), 10, 2);
        adjust(3, QStringLiteral("2020-01-02"), -2);
        adjust(3, QStringLiteral("2020-01-31"), 1);
        sale(3, QStringLiteral("2020-02-01"), 50); // after the period
        purchase(4, QStringLiteral("2020-01-31"), 6, 0);
        sale(4, QStringLiteral("2020-01-31"), 1);
        sale(5, QStringLiteral("2020-01-15"), 1);
        sale(6, QStringLiteral("2020-01-15"), 1);
    }

    QList<QStringList> view(QDate from, QDate to)
    {
        setPeriod(w, from, to);
        w->cmdView_Click();
        QList<QStringList> rows;
        for (int r = 1; r < w->MSHF()->rows(); ++r)
            rows << gridRow(w->MSHF(), r);
        return rows;
    }

    void SetUp() override
    {
        StockWindowTest::SetUp();
        w = open<frmStockReport>("frmStockReport");
        ASSERT_TRUE(w);
    }

    frmStockReport *w = nullptr;
};

TEST_F(StockReportTest, ListsEveryItemWithItsMovementsAndClosingStock)
{
    fixture();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("STOCK REPORT"));
    const QList<QStringList> rows = view(QDate(2020, 1, 1), QDate(2020, 1, 31));
    EXPECT_EQ(gridRow(w->MSHF(), 0),
              QStringList({"S.No.", "CODE", "ITEM NAME", "OP_STK", "SALE QTY", "P_QTY", "Adj_Qty", "CL_STK"}));
    // SOAP traced: opening 20, sales 3 + 4 - 1 = 6, bought 10 + 2 free = 12, adjusted -2 + 1 = -1,
    // closing 20 - 6 + 12 - 1 = 25. LATER, created in February, shows zeros: neither its opening 7
    // nor its January sale counts.
    const QList<QStringList> expected{
        {"1", "1", "RICE", "10.00", "0.00", "0.00", "0.00", "10.00"},
        // Free goods received inside the period count as stock received.
        {"2", "2", "OIL", "10.00", "0.00", "6.00", "0.00", "16.00"},
        {"3", "3", "SOAP", "20.00", "6.00", "12.00", "-1.00", "25.00"},
        // Created on the last day: its day's movements count.
        {"4", "4", "NEW TEA", "0.00", "1.00", "6.00", "0.00", "5.00"},
        {"5", "5", "LATER", "0.00", "0.00", "0.00", "0.00", "0.00"},
        // No creation day: an old item.
        {"6", "6", "OLD SALT", "4.00", "1.00", "0.00", "0.00", "3.00"},
    };
    EXPECT_EQ(rows, expected);
    // The View also leaves its start date in Module2::FromDateText, in the dd/MMM/yyyy form the
    // print rows carry.
    EXPECT_EQ(Module2::FromDateText, QStringLiteral("01/Jan/2020"));
}

TEST_F(StockReportTest, ClosingStockDoesNotDependOnWhereThePeriodStarts)
{
    fixture();
    struct Case
    {
        QDate from;
        QString oilOpening, oilBought;
    };
    // Opening and purchases move with the start: from the 11th on, OIL's 5 + 1 bought on the 10th
    // sits in its opening 16 instead of its bought column, while every closing stock stays the
    // same.
    const Case cases[] = {
        {QDate(2019, 12, 1), "10.00", "6.00"},
        {QDate(2020, 1, 1), "10.00", "6.00"},
        {QDate(2020, 1, 10), "10.00", "6.00"},
        {QDate(2020, 1, 11), "16.00", "0.00"},
        {QDate(2020, 1, 31), "16.00", "0.00"},
    };
    for (const Case &c : cases) {
        const QList<QStringList> rows = view(c.from, QDate(2020, 1, 31));
        ASSERT_EQ(rows.size(), 6) << c.from.toString().toStdString();
        QStringList closing;
        for (const QStringList &row : rows)
            closing << row[7];
        EXPECT_EQ(closing, QStringList({"10.00", "16.00", "25.00", "5.00", "0.00", "3.00"}))
            << c.from.toString().toStdString();
        EXPECT_EQ(rows[1][3], c.oilOpening);
        EXPECT_EQ(rows[1][5], c.oilBought);
    }
}

TEST_F(StockReportTest, OneDayPeriodCountsThatDaysMovements)
{
    fixture();
    const QList<QStringList> rows = view(QDate(2020, 1, 20), QDate(2020, 1, 20));
    // SOAP's opening on the 20th is 20 less the -2 adjustment of the 2nd and the sale of 3 on the
    // 5th, 15; selling 4 leaves 11.
    EXPECT_EQ(rows[2], QStringList({"3", "3", "SOAP", "15.00", "4.00", "0.00", "0.00", "11.00"}));
}

TEST_F(StockReportTest, RefusedPeriodAndFailedComputationKeepGridAndWorkTable)
{
    fixture();
    view(QDate(2020, 1, 1), QDate(2020, 1, 31));
    // One work-table row per item of the master, LATER included.
    const int workRows = db.count(QStringLiteral("StkAsOnDate"));
    ASSERT_EQ(workRows, 6);

    view(QDate(2020, 2, 1), QDate(2020, 1, 31));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.prompts()[0], QStringLiteral("Start Date is Greater than End Date"));
    EXPECT_EQ(messages.icon(0), vbInformation);
    // The refused View keeps the header and six rows of the last one.
    EXPECT_EQ(w->MSHF()->rows(), 7);

    // A statement failing half-way leaves the work table as the last View wrote it.
    db.exec(QStringLiteral("CREATE TRIGGER no_new_items BEFORE INSERT ON StkAsOnDate WHEN NEW.iCode = 5 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Item 5's insert aborts part-way, yet the work table holds the same six rows as before.
    view(QDate(2020, 1, 1), QDate(2020, 1, 31));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.prompts()[1].contains(QStringLiteral("refused")));
    EXPECT_EQ(db.count(QStringLiteral("StkAsOnDate")), workRows);
}

TEST_F(StockReportTest, PrintAllAndPrintStockAboveZeroCopyTheirRows)
{
    copyTemplates();
    fixture();
    item(7, QStringLiteral("GONE"), 0);
    // GONE ends January at -2, so it shows which rows each printout copies.
    sale(7, QStringLiteral("2020-01-03"), 2);
    view(QDate(2020, 1, 1), QDate(2020, 1, 31));

    // Preview copies all seven rows, the period in front and quantities without fixed decimals.
    w->cmdPreview_Click();
    const QList<QStringList> all = tableRows(QStringLiteral("StockRepPrint"));
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all[2], QStringList({"01/Jan/2020", "31/Jan/2020", "3", "3", "SOAP", "20", "6", "12", "-1", "25"}));
    ASSERT_TRUE(report::openViewer());
    EXPECT_EQ(report::openViewer()->failureText(), QString());

    w->cmdprint_Click();
    QStringList codes;
    for (const QStringList &row : tableRows(QStringLiteral("StockRepPrint")))
        codes << row[3];
    // Print copies only items whose closing stock is above zero: LATER at 0 and GONE at -2 are
    // left out.
    EXPECT_EQ(codes, QStringList({"1", "2", "3", "4", "6"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(StockReportTest, EmptyItemMasterGivesHeadingsOnly)
{
    view(QDate(2020, 1, 1), QDate(2020, 1, 31));
    // Only the header row, still with its eight columns.
    EXPECT_EQ(w->MSHF()->rows(), 1);
    EXPECT_EQ(w->MSHF()->textMatrix(0, 7), QStringLiteral("CL_STK"));
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
