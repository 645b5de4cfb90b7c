/*
 * Drives three change-log windows of the stock menu: the stock adjustment log, the product edit
 * log and the sale rate difference log. Each test seeds the log tables through the fixture
 * helpers, sets the period on the DTP1 and DTP2 pickers, calls the click handlers and LogPurge
 * directly, and then checks the grid, the prompts recorded in messages and the rows left in the
 * tables. An unscripted question lets a print or purge go on; MsgBoxScript::answer(vbCancel) makes
 * the next one refuse it.
 */
#include "StockTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "../report/ReportSupport.h"
#include "report/form1.h"
#include "stock/frmProductEditReport.h"
#include "stock/frmSaleRateDiff.h"
#include "stock/frmStockAdjustReport.h"

using namespace stock;

namespace {

// January 2020; the fixtures put rows on both sides of it, so each listing and purge shows which
// rows the period bounds keep.
const QDate kFrom(2020, 1, 1);
const QDate kTo(2020, 1, 31);

class ChangeLogTest : public StockWindowTest
{
protected:
    // Adjustments given as code, date, quantity and stock before; only the three January ones fall
    // in kFrom..kTo, and each closing stock is before plus quantity, e.g. 12 + -3 = 9.
    void adjustments()
    {
        adjust(7, QStringLiteral("2020-01-09"), 2, 5);
        adjust(3, QStringLiteral("2020-01-05"), -3, 12);
        adjust(7, QStringLiteral("2020-01-04"), 123456789.5, 0); // wider than eight characters
        adjust(3, QStringLiteral("2019-12-31"), 1, 11);
        adjust(3, QStringLiteral("2020-02-01"), 1, 11);
    }
    // Bill headers 11 on counter 2 and 12 on counter 3, then four rate changes: bill 13 has no
    // header and bill 14 is in February, so a January listing shows bills 11 and 12 only. Padded
    // names check that the grid trims them.
    void rateChanges()
    {
        addBill(db, {.no = 11, .date = QStringLiteral("2020-01-05"), .time = QStringLiteral("09:15:00"), .counter = 2});
        addBill(db, {.no = 12, .date = QStringLiteral("2020-01-06"), .time = QStringLiteral("18:40:00"), .counter = 3});
        const QString sql = QStringLiteral("INSERT INTO BillRateChanged VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db.exec(sql, {12, "2020-01-06", 3, " RAVI ", 5, " TEA ", 60.0, 55.0, 52.0});
        db.exec(sql, {11, "2020-01-05", 2, "ANIL", 4, "SOAP", 55.0, 45.0, 50.0});
        db.exec(sql, {13, "2020-01-07", 2, "ANIL", 4, "SOAP", 55.0, 45.0, 50.0}); // no bill header
        db.exec(sql, {14, "2020-02-07", 2, "ANIL", 4, "SOAP", 55.0, 45.0, 50.0});
    }
};

TEST_F(ChangeLogTest, StockAdjustLogListsThePeriodInFullAndPrintsIt)
{
    copyTemplates();
    adjustments();
    auto *w = open<frmStockAdjustReport>("frmStockAdjustReport");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stock Adjust Report"));
    setPeriod(w, kFrom, kTo);
    w->cmdView_Click();
    const FlexGrid *g = w->MSHF();
    EXPECT_EQ(gridRow(g, 0),
              QStringList({"S No", "CODE", "Product Name", "Op_Stock", "Adjust Qty", "Cl_Stock", "Adjust Date"}));
    // A header and three rows, ordered by code and then date: code 3 on the 5th comes before code
    // 7 on the 4th.
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(gridRow(g, 1), QStringList({"1", "3", "ITEM", "12.00", "-3.00", "9.00", "05/01/2020"}));
    EXPECT_EQ(gridRow(g, 2), QStringList({"2", "7", "ITEM", "0.00", "123456789.50", "123456789.50", "04/01/2020"}));
    EXPECT_EQ(gridRow(g, 3), QStringList({"3", "7", "ITEM", "5.00", "2.00", "7.00", "09/01/2020"}));

    // Printed in full, after the question; a later change of the pickers does not
    // change the period the rows belong to.
    w->DTP2->setDate(QDate(2020, 1, 20));
    // Printing copies the listed rows into StockAdjRep, the View's period in front of each and
    // quantities without fixed decimals, e.g. 123456789.5.
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(),
              QStringList({"DO YOU WANT TO PRINT THE RECORD - (OK To PRINT PREVIEW, Cancel To EXIT) "}));
    const QList<QStringList> printed = tableRows(QStringLiteral("StockAdjRep"));
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[1], QStringList({"01/Jan/2020", "31/Jan/2020", "2", "7", "ITEM", "0", "123456789.5",
                                       "123456789.5", "04/Jan/2020"}));
    // An empty failure text means the viewer opened StockAdjPrint.rpt from the copied templates.
    ASSERT_TRUE(report::openViewer());
    EXPECT_EQ(report::openViewer()->failureText(), QString());
}

TEST_F(ChangeLogTest, StockAdjustDateChecksAndCancelledPrint)
{
    adjustments();
    auto *w = open<frmStockAdjustReport>("frmStockAdjustReport");
    ASSERT_TRUE(w);
    // A stray row shows whether a print rewrote the table: the refused print leaves it, the
    // cancelled print after a View replaces it with the three listed rows.
    db.exec(QStringLiteral("INSERT INTO StockAdjRep (SNo) VALUES (99)"));

    // Before any View a print carries the pickers' period: reversed, it is refused.
    setPeriod(w, kTo, kFrom);
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"The Start Date is Greater Than the End Date"}));
    EXPECT_EQ(messages.icon(0), vbCritical);
    EXPECT_EQ(db.count(QStringLiteral("StockAdjRep")), 1);

    // View refuses it too, and keeps the rows of the last View.
    setPeriod(w, kFrom, kTo);
    w->cmdView_Click();
    setPeriod(w, kTo, kFrom);
    w->cmdView_Click();
    EXPECT_EQ(messages.prompts().last(), QStringLiteral("Start Date is Greater Than The End Date"));
    EXPECT_EQ(w->MSHF()->rows(), 4);

    // Cancel leaves the rows written; no viewer. The rows print under the period of
    // the View that listed them, whatever the pickers show since.
    MsgBoxScript::answer(vbCancel);
    w->cmdprint_Click();
    EXPECT_EQ(db.count(QStringLiteral("StockAdjRep")), 3);
    EXPECT_FALSE(report::openViewer());
}

TEST_F(ChangeLogTest, AViewerThatCannotOpenTheTemplateSaysSo)
{
    adjustments(); // no templates copied: StockAdjPrint.rpt is missing
    auto *w = open<frmStockAdjustReport>("frmStockAdjustReport");
    ASSERT_TRUE(w);
    setPeriod(w, kFrom, kTo);
    w->cmdView_Click();
    w->cmdprint_Click();
    ASSERT_TRUE(report::openViewer());
    // Without the templates the viewer still opens, and its failure text names the file it could
    // not open.
    EXPECT_TRUE(report::openViewer()->failureText().contains(QStringLiteral("StockAdjPrint.rpt")))
        << report::openViewer()->failureText().toStdString();
}

TEST_F(ChangeLogTest, PurgeDeletesExactlyThePeriodInOneTransaction)
{
    adjustments();
    auto *w = open<frmStockAdjustReport>("frmStockAdjustReport");
    ASSERT_TRUE(w);
    // A one-day period holding only the code 3 adjustment, so the grid lists one row under its
    // header.
    setPeriod(w, QDate(2020, 1, 5), QDate(2020, 1, 5));
    w->cmdView_Click();

    MsgBoxScript::answer(vbCancel);
    w->LogPurge();
    EXPECT_EQ(db.count(QStringLiteral("StockAdjust")), 5);
    EXPECT_EQ(w->MSHF()->rows(), 2);

    // A failing delete: told, nothing deleted.
    db.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON StockAdjust BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    // The trigger aborts the delete; five rows still there show the purge is undone as a whole,
    // and the prompt carries the database's error text.
    w->LogPurge();
    EXPECT_TRUE(messages.prompts().last().contains(QStringLiteral("kept")));
    EXPECT_EQ(db.count(QStringLiteral("StockAdjust")), 5);
    db.exec(QStringLiteral("DROP TRIGGER keep"));

    // Counting first lets the check below see only this third purge's prompts: its question, then
    // the confirmation.
    const int before = messages.count();
    w->LogPurge();
    EXPECT_EQ(messages.prompts().mid(before),
              QStringList({"DELETE THE RECORDS - (OK To DELETE THE STOCK REPORT, Cancel To EXIT) ",
                           "STOCK REPORT DELETED"}));
    EXPECT_EQ(db.count(QStringLiteral("StockAdjust")), 4);
    EXPECT_EQ(w->MSHF()->rows(), 1);
}

TEST_F(ChangeLogTest, ProductEditLogShowsRatesDaysAndTimes)
{
    const QString sql = QStringLiteral("INSERT INTO ProductEdit VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The February row stays outside the period; the padded name shows trimmed, the date as
    // dd/MM/yyyy and 14:05:09 on a 12-hour clock.
    db.exec(sql, {5, " TEA 250G ", "8901", 60.0, 52.0, 55.5, "2020-01-06", "14:05:09"});
    db.exec(sql, {4, "SOAP", "8902", 20.0, 18.0, 19.0, "2020-02-06", "09:00:00"});
    auto *w = open<frmProductEditReport>("frmProductEditReport");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PRODUCT EDIT REPORT"));
    setPeriod(w, kFrom, kTo);
    w->cmdView_Click();
    ASSERT_EQ(w->MSHF()->rows(), 2);
    EXPECT_EQ(gridRow(w->MSHF(), 1), QStringList({"1", "5", "TEA 250G", "8901", "60.00", "52.00", "55.50",
                                                   "06/01/2020", "02:05:09 PM"}));

    child<QPushButton>(w, "cmdprint")->click();
    EXPECT_EQ(messages.prompts(), QStringList({"No Print Or Preview Available Now"}));
    EXPECT_EQ(messages.icon(0), vbInformation);

    child<QPushButton>(w, "cmdRefresh")->click();
    // Refresh keeps the grid's two rows but blanks their cells, and the period stays as set.
    EXPECT_EQ(w->MSHF()->rows(), 2);
    EXPECT_EQ(w->MSHF()->textMatrix(1, 1), QString());
    EXPECT_EQ(w->DTP1->date(), kFrom);

    // Only the January row is purged; the February one remains.
    w->LogPurge();
    EXPECT_EQ(messages.prompts().last(), QStringLiteral("PRODUCT EDIT REPORT DELETED"));
    EXPECT_EQ(db.count(QStringLiteral("ProductEdit")), 1);
}

TEST_F(ChangeLogTest, SaleRateLogFiltersByCounterTotalsAndHandsOverTheBill)
{
    rateChanges();
    auto *w = open<frmSaleRateDiff>("frmSaleRateDiff");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SALE RATE DIFFERENCE - REPORT FOR A PERIOD"));
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("0.00"));
    setPeriod(w, kFrom, kTo);

    w->cmdView_Click();
    // With no counter chosen the View is refused and the grid's first row stays empty.
    EXPECT_EQ(messages.prompts(), QStringList({"Please Select The Counter No."}));
    EXPECT_EQ(w->MSHF()->textMatrix(1, 0), QString());

    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    // Bills 11 and 12 only. The last column is the third rate less the second: 50 - 45 = 5.00 for
    // bill 11 and 52 - 55 = -3.00 for bill 12, which tTotal sums to 2.00.
    ASSERT_EQ(w->MSHF()->rows(), 3);
    EXPECT_EQ(gridRow(w->MSHF(), 1), QStringList({"11", "05/01/2020", "09:15 AM", "2", "ANIL", "4", "SOAP", "55.00",
                                                   "45.00", "50.00", "5.00"}));
    EXPECT_EQ(gridRow(w->MSHF(), 2)[10], QStringLiteral("-3.00"));
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("2.00"));

    w->Combo1->setEditText(QStringLiteral("COUNTER-12")); // read by its last character
    w->cmdView_Click();
    // The last character, 2, selects counter 2, so only bill 11 is listed and tCounter shows 2.
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"11"}));
    EXPECT_EQ(w->tCounter->text(), QStringLiteral("2"));

    // Zeroed first so the check proves the double click hands over the chosen row's bill number,
    // and the bill viewer opens.
    Module2::ViewBillNo = 0;
    w->MSHF()->setRow(1);
    w->MSHF_DblClick();
    EXPECT_EQ(Module2::ViewBillNo, 11);
    EXPECT_TRUE(shell::openInstance(QStringLiteral("FrmBillView")));

    // The purge takes every counter's rows of the period, listed or not.
    w->Combo1->setEditText(QStringLiteral("COUNTER-3"));
    const int before = messages.count();
    w->LogPurge();
    EXPECT_EQ(messages.prompts().mid(before),
              QStringList({"DELETE THE RECORDS - (OK To DELETE THE REPORT, Cancel To EXIT) ", "REPORT DELETED"}));
    // The one row left is bill 14 of February: bills 11, 12 and 13 of January go although counter
    // 3 was chosen and bill 13 was never listed.
    EXPECT_EQ(db.count(QStringLiteral("BillRateChanged")), 1);
    EXPECT_EQ(w->MSHF()->rows(), 1);
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("0"));

    child<QPushButton>(w, "cmdPreview")->click();
    EXPECT_EQ(messages.prompts().last(), QStringLiteral("No Print or Preview Available Now"));
}

} // namespace
