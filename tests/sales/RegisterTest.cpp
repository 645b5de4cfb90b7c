/*
 * Exercises each sales register window one at a time through its own controls. The tests cover the
 * inputs it refuses and the messages it shows, the bills its View selects, how it formats and
 * totals them, and the order its sort buttons give. They also cover what its print writes to the
 * print table and the report viewer. Each test seeds the bill table with addBill or plain SQL,
 * opens the window by name, sets pickers, lists and boxes directly and calls the click handlers,
 * then reads the grid, labels and boxes. Messages are counted through messages and answered in
 * advance with MsgBoxScript::answer.
 */
#include "SalesTestSupport.h"

#include <QApplication>
#include <QTest>

#include "report/form1.h"
#include "sales/fBillToBill.h"
#include "sales/frmDailyCashsales.h"
#include "sales/frmDailyS_R.h"
#include "sales/frmMonthlyCashSales.h"
#include "sales/frmMonthlyCreditSales.h"
#include "sales/frmSalesByValue.h"
#include "sales/frmUserReport.h"
#include "sales/frmmonthlySR.h"

using namespace sales;

namespace {

// The fixture day of the daily registers. dayFixture puts bills on the days on either side of it
// to test both edges.
const QDate kDay(2024, 3, 10);

class RegisterTest : public WindowTest
{
protected:


    // The day's fixture of the daily registers: one bill the day before and one the day
    // after, three on the day on counters 1 and 3.
    void dayFixture()
    {
        // Bill 100 sits one second before the day starts and bill 104 at the first second after it
        // ends, so a day bound off by one shows up at either edge.
        addBill(db, {.no = 100, .date = QStringLiteral("2024-03-09"), .time = QStringLiteral("23:59:59")});
        addBill(db, {.no = 101, .time = QStringLiteral("10:05:00"), .net = 520, .disc = 20, .total = 500,
                     .cash = 0.0, .card = 200.0, .counter = 1});
        addBill(db, {.no = 102, .time = QStringLiteral("15:45:00"), .net = 800, .disc = 0, .total = 800,
                     .cash = 150.0, .card = 50.0, .type = QStringLiteral("CREDIT BILL"), .counter = 3});
        // Bill 103 is at midnight, the first moment of the day, and shows as 12:00 AM.
        addBill(db, {.no = 103, .time = QStringLiteral("00:00:00"), .net = 123456789.5, .disc = 0,
                     .total = 123456789.5, .cash = 0.0, .mobile = 0.5, .points = 1000.0,
                     .type = QStringLiteral("POINTS SALES"), .counter = 3});
        addBill(db, {.no = 104, .date = QStringLiteral("2024-03-11"), .time = QStringLiteral("00:00:00")});
    }

};

TEST_F(RegisterTest, DailyRegisterListsTheDayWithItsPaymentSplitAndTotals)
{
    dayFixture();
    auto *w = open<frmDailyS_R>("frmDailyS_R");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" DAILY SALES REPORT"));
    EXPECT_EQ(w->Combo1->count(), 6);
    EXPECT_EQ(w->Combo1->currentText(), QString());
    // Before any View the cash box reads 0.00.
    EXPECT_EQ(boxText(w, "Text1"), QStringLiteral("0.00"));

    w->DTPicker1->setDate(kDay);
    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    FlexGrid *g = w->MSHF();
    EXPECT_EQ(gridRow(g, 0), QStringList({"BILL NO", "BILL DATE", "TIME", "AMOUNT", "Discount", "TOTAL", "CASH",
                                          "CARD", "PASS", "Mobile Pay", "POINTS"}));
    ASSERT_EQ(g->rows(), 4);
    // Times show in 12-hour form without seconds, and dates as dd/MM/yyyy. Cash for bill 101 is
    // the 500 total less 200 card, which gives 300.
    EXPECT_EQ(gridRow(g, 1), QStringList({"101", "10/03/2024", "10:05 AM", "520.00", "20.00", "500.00", "300.00",
                                          "200.00", "0.00", "0.00", "0.00"}));
    // A credit bill keeps the cash it recorded; amounts of nine digits show in full.
    EXPECT_EQ(gridRow(g, 2), QStringList({"102", "10/03/2024", "03:45 PM", "800.00", "0.00", "800.00", "150.00",
                                          "50.00", "0.00", "0.00", "0.00"}));
    // Cash for the points sale is the total less 0.50 mobile and 1000 points: 123455789.00.
    EXPECT_EQ(gridRow(g, 3), QStringList({"103", "10/03/2024", "12:00 AM", "123456789.50", "0.00", "123456789.50",
                                          "123455789.00", "0.00", "0.00", "0.50", "1000.00"}));
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("3"));
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("101"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("103"));
    EXPECT_EQ(boxText(w, "Text1"), QStringLiteral("123456239.00"));
    EXPECT_EQ(boxText(w, "Text2"), QStringLiteral("250.00"));
    EXPECT_EQ(boxText(w, "Text3"), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(w, "tMobilePay"), QStringLiteral("0.50"));
    EXPECT_EQ(boxText(w, "Text4"), QStringLiteral("1000.00"));
    // Summing AMOUNT instead would give 520 + 800 + 123456789.50 = 123458109.50, which this check
    // tells apart.
    EXPECT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("123458089.50")); // TOTAL, not AMOUNT

    // One counter: chosen from the list or typed as its digit.
    for (const char *counter : {"COUNTER-3", "3"}) {
        // Both the list text and a bare digit select counter 3, and tCounter then shows the digit.
        w->Combo1->setEditText(QString::fromLatin1(counter));
        w->cmdView_Click();
        EXPECT_EQ(gridColumn(g, 0), QStringList({"102", "103"})) << counter;
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("tCounter"))->text(), QStringLiteral("3"));
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RegisterTest, DailyRegisterWithoutBillsShowsZeros)
{
    dayFixture();
    auto *w = open<frmDailyS_R>("frmDailyS_R");
    w->DTPicker1->setDate(kDay);
    w->Combo1->setEditText(QStringLiteral("COUNTER-2"));
    w->cmdView_Click();
    // An empty day leaves only the header row, and each count and box shows a plain 0 rather than
    // 0.00.
    EXPECT_EQ(w->MSHF()->rows(), 1);
    EXPECT_EQ(w->MSHF()->textMatrix(0, 0), QStringLiteral("BILL NO"));
    for (const char *label : {"lTotalBills", "lStart", "lEnd"})
        EXPECT_EQ(labelText(w, label), QStringLiteral("0")) << label;
    for (const char *box : {"Text1", "Text2", "Text3", "tMobilePay", "Text4", "tTotalAmount"})
        EXPECT_EQ(boxText(w, box), QStringLiteral("0")) << box;
}

TEST_F(RegisterTest, DailyRegisterRefusesAMissingOrUnknownCounter)
{
    dayFixture();
    auto *w = open<frmDailyS_R>("frmDailyS_R");
    w->DTPicker1->setDate(kDay);
    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    ASSERT_EQ(w->MSHF()->rows(), 4);

    // Enter in the list runs View: with an empty text it is refused and the grid stays.
    w->Combo1->setEditText(QStringLiteral("  "));
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.prompts().at(0), QStringLiteral("Please Select The Counter No."));
    EXPECT_EQ(messages.icon(0), vbCritical);
    EXPECT_EQ(w->MSHF()->rows(), 4);

    // A typed text naming no counter is refused before any query, naming the text.
    w->Combo1->setEditText(QStringLiteral("all counter"));
    w->cmdView_Click();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.prompts().at(1).contains(QStringLiteral("all counter")));
    EXPECT_EQ(w->MSHF()->rows(), 4);
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("3"));

    // Enter in the picker moves to the list and runs nothing.
    QTest::keyClick(w->DTPicker1, Qt::Key_Return);
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(RegisterTest, DailyPrintCarriesTheViewedDayAndCounter)
{
    dayFixture();
    // A row left by an earlier print must stay while the answer is Cancel, and must be gone once
    // this print writes its own rows.
    db.exec(QStringLiteral("INSERT INTO SalesPrint (FromDate) VALUES ('earlier print')"));
    auto *w = open<frmDailyS_R>("frmDailyS_R");
    w->DTPicker1->setDate(kDay);
    // The leading blank is ignored, and the printed counter is COUNTER-3.
    w->Combo1->setEditText(QStringLiteral(" COUNTER-3"));
    w->cmdView_Click();
    // The inputs change after View: the print still belongs to the rows on screen.
    w->DTPicker1->setDate(kDay.addDays(1));
    w->Combo1->setEditText(QStringLiteral("COUNTER-1"));

    // Cancel writes nothing and opens no viewer, so the table keeps only the earlier row.
    MsgBoxScript::answer(vbCancel);
    w->cmdprint_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.prompts().at(0),
              QStringLiteral("DO YOU WANT TO PREVIEW THE RECORD- (OK To Print, Cancel To Exit ) "));
    EXPECT_EQ(MsgBoxScript::records().at(0).buttonSet(), vbOKCancel);
    EXPECT_EQ(tableRows(QStringLiteral("SalesPrint")).size(), 1);
    EXPECT_FALSE(report::viewerIsOpen());

    MsgBoxScript::answer(vbOK);
    w->cmdprint_Click();
    const QList<QStringList> rows = tableRows(QStringLiteral("SalesPrint"));
    // OK replaces the table's content with the two viewed rows. Amounts print without padding, and
    // cash is derived as on screen.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"10/Mar/2024", "10/Mar/2024", "COUNTER-3", "102", "10/Mar/2024", "800", "0", "800",
                                    "150", "50", "0", "0", "0"}));
    EXPECT_EQ(rows[1], QStringList({"10/Mar/2024", "10/Mar/2024", "COUNTER-3", "103", "10/Mar/2024", "123456789.5",
                                    "0", "123456789.5", "123455789", "0", "0", "0.5", "1000"}));
    // The print sets the report file, and the viewer's query reads the whole print table.
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("SalesReport.rpt"));
    ASSERT_TRUE(report::viewerIsOpen());
    EXPECT_EQ(report::openViewer()->tsql->text(), QStringLiteral("SELECT * FROM SalesPrint"));
}

TEST_F(RegisterTest, PeriodRegisterIncludesBothDaysAndSortsThreeWays)
{
    // Bills on the days just outside the period test both bounds. Bill 13 at 23:59:59 on the end
    // day shows that the last day counts in full.
    addBill(db, {.no = 10, .date = QStringLiteral("2024-02-29"), .total = 5});
    addBill(db, {.no = 11, .date = QStringLiteral("2024-03-01"), .total = 300, .counter = 2});
    addBill(db, {.no = 12, .date = QStringLiteral("2024-03-15"), .total = 100, .counter = 1});
    addBill(db, {.no = 13, .date = QStringLiteral("2024-03-31"), .time = QStringLiteral("23:59:59"), .total = 200,
                 .counter = 2});
    addBill(db, {.no = 14, .date = QStringLiteral("2024-04-01"), .total = 7});
    auto *w = open<frmmonthlySR>("frmmonthlySR");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("   MONTHLY SALES REPORT"));
    EXPECT_EQ(w->Combo1->count(), 7);
    EXPECT_EQ(w->cmdAss->toolTip(), QStringLiteral("Ascending Order"));
    w->DTP1->setDate(QDate(2024, 3, 1));
    w->DTP2->setDate(QDate(2024, 3, 31));
    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));

    w->cmdView_Click();
    // View gives 11, 12, 13. Ascending sorts by total, 100, 200, 300, and Descending reverses
    // that, while first and last bill stay the lowest and highest numbers.
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"11", "12", "13"}));
    w->cmdAss_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"12", "13", "11"}));
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("11"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("13"));
    w->CmdDesc_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"11", "13", "12"}));
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("11"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("13"));
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("3"));
    EXPECT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("600.00"));

    // Preview asks nothing and prints the rows in the order on screen.
    w->DTP2->setDate(QDate(2024, 12, 31));
    w->cmdprint_Click();
    EXPECT_EQ(messages.count(), 0);
    const QList<QStringList> rows = tableRows(QStringLiteral("SalesPrint"));
    ASSERT_EQ(rows.size(), 3);
    QStringList printed;
    for (const QStringList &row : rows)
        printed << row[3];
    EXPECT_EQ(printed, QStringList({"11", "13", "12"}));
    EXPECT_EQ(rows[0].mid(0, 3), QStringList({"01/Mar/2024", "31/Mar/2024", "ALL COUNTER"}));

    w->Combo1->setEditText(QStringLiteral("COUNTER-2"));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"11", "13"}));

    // Enter walks the inputs and stops at View without running it.
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RegisterTest, PeriodRegisterRefusesMoreThanTenThousandBills)
{
    // 10000 bills on the 1st of May and one more on the 2nd.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10001) "
        "INSERT INTO salestemp (BillNo, BillDate, BillTime, NetAmount, DiscAmount, Total, CashPaid, CardPaid, "
        "MealsPaid, MobilePay, PointsUsed, BillType, Counter) "
        "SELECT i, CASE WHEN i <= 10000 THEN '2024-05-01' ELSE '2024-05-02' END, '09:00:00', 10, 0, 10, 10, 0, 0, 0, 0, "
        "'CASH/CREDIT', 1 FROM n"));
    auto *w = open<frmmonthlySR>("frmmonthlySR");
    w->DTP1->setDate(QDate(2024, 5, 1));
    w->DTP2->setDate(QDate(2024, 5, 1));
    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    // 10000 bills are accepted, and the grid holds them below its header row.
    EXPECT_EQ(w->MSHF()->rows(), 10001);
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("10000"));
    // 10000 bills of 10 each total 100000.00.
    EXPECT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("100000.00"));
    EXPECT_EQ(messages.count(), 0);

    w->DTP2->setDate(QDate(2024, 5, 2));
    // One bill more is refused with the information icon.
    w->cmdView_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.prompts().at(0), QStringLiteral("Too Many Records - Please Select Minimum Period"));
    EXPECT_EQ(messages.icon(0), vbInformation);
    // The grid is blanked; the count, range and totals of the last accepted view stay.
    EXPECT_EQ(w->MSHF()->rows(), 2);
    EXPECT_EQ(w->MSHF()->textMatrix(0, 0), QString());
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("10000"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("10000"));
    EXPECT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("100000.00"));

    // The empty counter is refused after the grid was blanked as well.
    w->DTP2->setDate(QDate(2024, 5, 1));
    w->cmdView_Click();
    // Restoring the accepted period fills the grid again, so the next refusal has a full grid to
    // blank.
    ASSERT_EQ(w->MSHF()->rows(), 10001);
    w->Combo1->setEditText(QString());
    w->cmdView_Click();
    EXPECT_EQ(messages.prompts().at(1), QStringLiteral("Please Select The Counter No."));
    // The counter refusal also resets the grid to two rows with empty cells.
    EXPECT_EQ(w->MSHF()->rows(), 2);
    EXPECT_EQ(w->MSHF()->textMatrix(1, 0), QString());
}

TEST_F(RegisterTest, StaffRegisterListsOneMembersBillsOfEveryCounterAndType)
{
    // Bills of one staff member on several counters and types; bill 4 falls after the period and
    // bill 5 has no staff, so neither is listed.
    addBill(db, {.no = 1, .date = QStringLiteral("2024-03-01"), .total = 10, .counter = 1,
                 .staff = QStringLiteral("BINDU")});
    addBill(db, {.no = 2, .date = QStringLiteral("2024-03-01"), .total = 20, .card = 5.0, .counter = 4});
    addBill(db, {.no = 3, .date = QStringLiteral("2024-03-31"), .total = 30, .cash = 7.0, .card = 5.0,
                 .type = QStringLiteral("HOME DELIVERY"), .counter = 6});
    addBill(db, {.no = 4, .date = QStringLiteral("2024-04-01"), .total = 40});
    addBill(db, {.no = 5, .date = QStringLiteral("2024-03-05"), .total = 50, .staff = QVariant()});
    auto *w = open<frmUserReport>("frmUserReport");
    ASSERT_TRUE(w);
    QStringList staff;
    for (int i = 0; i < w->Combo1->count(); ++i)
        staff << w->Combo1->itemText(i);
    // The list holds each staff name once, in alphabetical order here, and a null staff adds no
    // entry.
    EXPECT_EQ(staff, QStringList({"ANIL", "BINDU"}));
    EXPECT_EQ(w->Combo1->currentText(), QString());

    w->DTP1->setDate(QDate(2024, 3, 1));
    w->DTP2->setDate(QDate(2024, 3, 31));
    // With no name chosen, View is refused with the critical icon.
    w->cmdView_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.prompts().at(0), QStringLiteral("Please Select The User Name"));
    EXPECT_EQ(messages.icon(0), vbCritical);

    // Blanks around the name are trimmed before it is matched.
    w->Combo1->setEditText(QStringLiteral("  ANIL "));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"2", "3"}));
    // Cash is total less card, 20 - 5 = 15, except for the home-delivery bill, which keeps its
    // recorded 7 instead of 30 - 5 = 25. Text1 is 15 + 7 = 22.
    EXPECT_EQ(gridColumn(w->MSHF(), 6), QStringList({"15.00", "7.00"}));
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("2"));
    EXPECT_EQ(boxText(w, "Text1"), QStringLiteral("22.00"));
    // This window has no first-bill label.
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lStart")), nullptr);

    w->cmdprint_Click();
    const QList<QStringList> rows = tableRows(QStringLiteral("SalesPrint"));
    ASSERT_EQ(rows.size(), 2);
    // Print rows carry the viewed period, the trimmed name, then the bill number and date.
    EXPECT_EQ(rows[1].mid(0, 5), QStringList({"01/Mar/2024", "31/Mar/2024", "ANIL", "3", "31/Mar/2024"}));

    // A name with no bills: an empty list and zero totals, no message.
    w->Combo1->setEditText(QStringLiteral("NOBODY"));
    w->cmdView_Click();
    EXPECT_EQ(w->MSHF()->rows(), 1);
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("0"));
    // With no bills the total box shows a plain 0, and no message is added to the earlier one.
    EXPECT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("0"));
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(RegisterTest, CreditRegisterListsCreditAndHomeDeliveryBills)
{
    // Only credit and home-delivery bills are listed. Cash/credit, points, untyped and next-day
    // bills are not.
    addBill(db, {.no = 1, .total = 800, .cash = 0.0, .card = 800.0, .type = QStringLiteral("CREDIT BILL")});
    addBill(db, {.no = 2, .total = 90, .cash = 40.0, .type = QStringLiteral("HOME DELIVERY"), .counter = 2});
    addBill(db, {.no = 3, .type = QStringLiteral("CASH/CREDIT")});
    addBill(db, {.no = 4, .type = QStringLiteral("POINTS SALES")});
    addBill(db, {.no = 5, .type = QVariant()});
    addBill(db, {.no = 6, .date = QStringLiteral("2024-03-11"), .type = QStringLiteral("CREDIT BILL")});
    auto *w = open<frmMonthlyCreditSales>("frmMonthlyCreditSales");
    ASSERT_TRUE(w);
    w->DTPicker1->setDate(kDay);
    w->DTPicker2->setDate(kDay);
    w->cmdView_Click();
    // With the counter text empty, View is refused.
    EXPECT_EQ(messages.prompts(), QStringList({"Please Select the Counter"}));

    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"1", "2"}));
    EXPECT_EQ(gridRow(w->MSHF(), 1).mid(5, 3), QStringList({"800.00", "0.00", "800.00"}));
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("1"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("2"));
    // Text1 sums the cash column: 0 for the card-paid credit bill and the recorded 40 for the home
    // delivery.
    EXPECT_EQ(boxText(w, "Text1"), QStringLiteral("40.00"));

    // The inputs turned around after View: the print keeps the viewed period.
    w->DTPicker1->setDate(kDay.addDays(5));
    w->cmdprint_Click();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(tableRows(QStringLiteral("SalesPrint")).size(), 2);

    // A viewed period that runs backwards lists nothing and is not printed.
    w->cmdView_Click();
    EXPECT_EQ(w->MSHF()->rows(), 1);
    w->cmdprint_Click();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.prompts().at(1), QStringLiteral("The Start Date Is Greater Than The End Date"));
    EXPECT_EQ(messages.icon(1), vbCritical);
    EXPECT_EQ(tableRows(QStringLiteral("SalesPrint")).size(), 2);
}

// The grid is built before the inputs; it must not take the first place in the tab
// order, so that the window opens on its first picker.
TEST_F(RegisterTest, RegistersOpenOnTheFirstPickerAndTabThroughInputsAndButtons)
{
    // Each window should open with focus on DTPicker1 and tab through its inputs and buttons
    // before it reaches the grid.
    struct Case { const char *name; QStringList order; };
    const Case cases[] = {
        {"frmMonthlyCreditSales", {"DTPicker1", "DTPicker2", "Combo1", "cmdView", "cmdprint", "cmdRefresh", "MSHF"}},
        {"frmDailyCashsales", {"DTPicker1", "Combo1", "cmdView", "cmdprint", "cmdRefresh", "MSHF"}},
        {"frmMonthlyCashSales", {"DTPicker1", "DTPicker2", "Combo1", "cmdView", "cmdprint", "cmdRefresh", "MSHF"}},
    };
    for (const Case &c : cases) {
        QWidget *w = open<QWidget>(c.name);
        ASSERT_TRUE(w);
        // The window has to be active before the focus widget is read.
        w->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        ASSERT_TRUE(QApplication::focusWidget()) << c.name;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("DTPicker1")) << c.name;

        QStringList order;
        QWidget *x = w->findChild<QWidget *>(QStringLiteral("DTPicker1"));
        // The walk follows the focus chain from DTPicker1 and keeps visible, tab-focusable widgets
        // that have a name. Names starting with qt_ are skipped, and 100 steps bound the walk.
        for (int i = 0; x && i < 100 && order.size() < c.order.size(); ++i, x = x->nextInFocusChain()) {
            if (x->isVisibleTo(w) && (x->focusPolicy() & Qt::TabFocus) && !x->objectName().isEmpty()
                && !x->objectName().startsWith(QStringLiteral("qt_")))
                order << x->objectName();
        }
        EXPECT_EQ(order, c.order) << c.name;
        shell::closeWindow(QString::fromLatin1(c.name));
    }
}

TEST_F(RegisterTest, DailyCashRegisterListsCashBillsAndPrintsRowNumbersAndTimes)
{
    // Bill 7 records 999 cash, but its cash shows as 500 - 200 = 300. Bill 8's card payment
    // exceeds its total, so its cash is -10.
    addBill(db, {.no = 7, .time = QStringLiteral("15:45:00"), .total = 500, .cash = 999.0, .card = 200.0});
    addBill(db, {.no = 8, .total = 50, .card = 60.0, .type = QStringLiteral("POINTS SALES")});
    addBill(db, {.no = 9, .total = 30, .cash = 30.0, .type = QStringLiteral("WHOLESALE"), .counter = 2});
    // Credit, home-delivery and untyped bills are left out, while wholesale and points sales are
    // listed.
    addBill(db, {.no = 10, .type = QStringLiteral("CREDIT BILL")});
    addBill(db, {.no = 11, .type = QStringLiteral("HOME DELIVERY")});
    addBill(db, {.no = 12, .type = QVariant()});
    auto *w = open<frmDailyCashsales>("frmDailyCashsales");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" DAILY CASH SALES"));
    w->DTPicker1->setDate(kDay);
    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"7", "8", "9"}));
    // Cash is the total less the other payments for every listed type.
    EXPECT_EQ(gridColumn(w->MSHF(), 6), QStringList({"300.00", "-10.00", "30.00"}));
    // 300 - 10 + 30 gives 320.
    EXPECT_EQ(boxText(w, "Text1"), QStringLiteral("320.00"));
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("7"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("9"));

    w->cmdprint_Click();
    EXPECT_EQ(messages.count(), 0);
    const QList<QStringList> rows = tableRows(QStringLiteral("fDailyCashS"));
    ASSERT_EQ(rows.size(), 3);
    // Print rows are numbered from 1 in screen order and carry the time with its seconds.
    EXPECT_EQ(rows[0], QStringList({"10/Mar/2024", "ALL COUNTER", "1", "7", "10/Mar/2024", "15:45:00", "100", "0",
                                    "500", "300"}));
    EXPECT_EQ(rows[2].mid(2, 2), QStringList({"3", "9"}));
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("fDailyCashSPri.rpt"));

    w->Combo1->setEditText(QStringLiteral("COUNTER-2"));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"9"}));
}

TEST_F(RegisterTest, PeriodCashRegisterFindsTheLowestAndHighestBillAndChecksThePrintedPeriod)
{
    // Numbering restarted: by date the first bill is not the lowest number.
    addBill(db, {.no = 50, .date = QStringLiteral("2024-03-12")});
    addBill(db, {.no = 40, .date = QStringLiteral("2024-03-13"), .time = QStringLiteral("08:00:00")});
    // The credit bill is left out of a cash register.
    addBill(db, {.no = 45, .date = QStringLiteral("2024-03-14"), .type = QStringLiteral("CREDIT BILL")});
    auto *w = open<frmMonthlyCashSales>("frmMonthlyCashSales");
    ASSERT_TRUE(w);
    w->DTPicker1->setDate(QDate(2024, 3, 12));
    w->DTPicker2->setDate(QDate(2024, 3, 14));
    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"50", "40"}));
    // lStart and lEnd are the lowest and highest bill numbers, 40 and 50, not the first and last
    // rows listed.
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("40"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("50"));

    w->cmdprint_Click();
    const QList<QStringList> rows = tableRows(QStringLiteral("MonthCashSales"));
    ASSERT_EQ(rows.size(), 2);
    // Row numbers follow screen order, so bill 40 is row 2.
    EXPECT_EQ(rows[1], QStringList({"12/Mar/2024", "14/Mar/2024", "ALL COUNTER", "2", "40", "13/Mar/2024",
                                    "08:00:00", "100", "0", "100", "100"}));
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("MonthCashSalesP.rpt"));

    // A start after the end lists nothing. The print then refuses with a message and leaves the
    // print table as it was.
    w->DTPicker1->setDate(QDate(2024, 3, 15));
    w->cmdView_Click();
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"The Start Date Is Greater Than The End Date"}));
    EXPECT_EQ(tableRows(QStringLiteral("MonthCashSales")).size(), 2);
}

TEST_F(RegisterTest, BillRangeChecksItsBounds)
{
    // Bill 9 is a credit bill from another year: the range selects by number only, whatever the
    // date or type.
    addBill(db, {.no = 9, .date = QStringLiteral("2023-01-01"), .type = QStringLiteral("CREDIT BILL")});
    addBill(db, {.no = 10, .counter = 6});
    auto *w = open<fBillToBill>("fBillToBill");
    ASSERT_TRUE(w);
    struct Case { const char *from, *to, *message; int icon; };
    // Empty, fractional and zero bounds are refused as missing, with the information icon. A start
    // above the end is refused as reversed, with the critical icon.
    const Case refused[] = {
        {"", "5", "Please Enter The Bill No.", vbInformation},
        {"0.5", "3", "Please Enter The Bill No.", vbInformation},
        {"3", "0", "Please Enter The Bill No.", vbInformation},
        {"10", "9", "The Start Bill No is Greater Than The End Bill No", vbCritical},
    };
    for (const Case &c : refused) {
        w->Text1->setText(QString::fromLatin1(c.from));
        w->Text2->setText(QString::fromLatin1(c.to));
        const int before = messages.count();
        w->cmdView_Click();
        ASSERT_EQ(messages.count(), before + 1) << c.from << ".." << c.to;
        EXPECT_EQ(messages.prompts().last(), QString::fromLatin1(c.message));
        EXPECT_EQ(messages.icon(before), c.icon);
    }
    // Letters never stand in a bound box.
    w->Text1->setText(QStringLiteral("abc"));
    // The box rejects the letters, and its text stays empty.
    EXPECT_EQ(w->Text1->text(), QString());

    w->Text1->setText(QStringLiteral("10"));
    w->Text2->setText(QStringLiteral("10"));
    // Equal bounds select just that bill.
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"10"}));
    w->Text1->setText(QStringLiteral("9"));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"9", "10"}));
    EXPECT_EQ(gridRow(w->MSHF(), 1).mid(1, 1), QStringList({"01/01/2023"}));
    // Cash of 100 from each bill sums to 200.00.
    EXPECT_EQ(boxText(w, "Text3"), QStringLiteral("200.00"));
    EXPECT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("200.00"));
}

TEST_F(RegisterTest, BillRangePreviewFillsTheTableBeforeItAsks)
{
    // A credit bill paid fully by card, so its cash column is 0.
    addBill(db, {.no = 9, .net = 123456789.25, .total = 123456789.25, .cash = 0.0, .card = 123456789.25,
                 .type = QStringLiteral("CREDIT BILL")});
    addBill(db, {.no = 10});
    auto *w = open<fBillToBill>("fBillToBill");

    // Before any View the bounds in the boxes are checked.
    w->Text1->setText(QStringLiteral("5"));
    w->Text2->setText(QStringLiteral("3"));
    // Before any View, the print checks the bounds in the boxes and uses wording unlike View's
    // message.
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"The Start Bill Is Greater Than The End Bill"}));
    EXPECT_TRUE(tableRows(QStringLiteral("BilltoBillRep")).isEmpty());

    w->Text1->setText(QStringLiteral("9"));
    w->Text2->setText(QStringLiteral("10"));
    w->cmdView_Click();
    w->Text1->setText(QStringLiteral("20"));   // the print keeps the viewed bounds
    MsgBoxScript::answer(vbCancel);
    // Unlike the daily print, this one fills the table before it asks. Cancel still leaves both
    // rows but opens no viewer.
    w->cmdprint_Click();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.prompts().at(1), QStringLiteral("DO YOU WANT TO PRINT THE RECORD - (OK To PRINT, Cancel To EXIT) "));
    const QList<QStringList> rows = tableRows(QStringLiteral("BilltoBillRep"));
    ASSERT_EQ(rows.size(), 2);   // written although the answer was Cancel
    EXPECT_EQ(rows[0], QStringList({"9", "10", "9", "10/Mar/2024", "123456789.25", "0", "123456789.25", "0",
                                    "123456789.25", "0", "0", "0"}));
    EXPECT_FALSE(report::viewerIsOpen());

    MsgBoxScript::answer(vbOK);
    w->cmdprint_Click();
    // OK opens the viewer with the bill-range report file.
    EXPECT_TRUE(report::viewerIsOpen());
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("BilltoBillPri.rpt"));
}

TEST_F(RegisterTest, ValueRegisterSelectsByPeriodAndTotal)
{
    // Bills just below 100 and just above 500 test both value bounds to the cent; bill 5 lies
    // outside the period.
    addBill(db, {.no = 1, .date = QStringLiteral("2024-03-01"), .total = 100});
    addBill(db, {.no = 2, .date = QStringLiteral("2024-03-31"), .total = 500, .type = QStringLiteral("CREDIT BILL"),
                 .counter = 5});
    addBill(db, {.no = 3, .date = QStringLiteral("2024-03-15"), .total = 99.99});
    addBill(db, {.no = 4, .date = QStringLiteral("2024-03-15"), .total = 500.01});
    addBill(db, {.no = 5, .date = QStringLiteral("2024-04-01"), .total = 200});
    auto *w = open<frmSalesByValue>("frmSalesByValue");
    ASSERT_TRUE(w);
    EXPECT_EQ(labelText(w, "lTotalBills"), QString());
    w->DTP1->setDate(QDate(2024, 3, 1));
    w->DTP2->setDate(QDate(2024, 3, 31));
    // A start value of 0.50 is refused as no value, with the information icon.
    w->Text1->setText(QStringLiteral("0.50"));
    w->Text2->setText(QStringLiteral("500"));
    w->cmdView_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"Please Enter The Bill Value"}));
    EXPECT_EQ(messages.icon(0), vbInformation);
    // A start of 600, above the 500 end, is refused with the critical icon.
    w->Text1->setText(QStringLiteral("600"));
    w->cmdView_Click();
    EXPECT_EQ(messages.prompts().last(), QStringLiteral("The Start Value is Greater Than The End Value"));
    EXPECT_EQ(messages.icon(1), vbCritical);

    w->Text1->setText(QStringLiteral("100"));
    w->cmdView_Click();
    // The bounds 100 and 500 themselves are included; 99.99 and 500.01 are not.
    EXPECT_EQ(gridColumn(w->MSHF(), 0), QStringList({"1", "2"}));
    EXPECT_EQ(labelText(w, "lTotalBills"), QStringLiteral("2"));
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("1"));
    EXPECT_EQ(labelText(w, "lEnd"), QStringLiteral("2"));

    w->Text1->setText(QStringLiteral("1000"));
    w->Text2->setText(QStringLiteral("2000"));
    w->cmdView_Click();
    // A range with no bills leaves the header row and zero labels, without a message.
    EXPECT_EQ(w->MSHF()->rows(), 1);
    EXPECT_EQ(labelText(w, "lStart"), QStringLiteral("0"));
    EXPECT_EQ(boxText(w, "Text3"), QStringLiteral("0"));
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(RegisterTest, RangeRegistersReportAFailedQueryInTheirOwnWords)
{
    addBill(db, {.no = 1});
    auto *w = open<fBillToBill>("fBillToBill");
    w->Text1->setText(QStringLiteral("1"));
    w->Text2->setText(QStringLiteral("5"));
    w->cmdView_Click();
    ASSERT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("100.00"));
    // Dropping the bill table makes the next query fail.
    db.exec(QStringLiteral("DROP TABLE salestemp"));
    w->cmdView_Click();
    // The failure shows the window's own message rather than any database error text.
    EXPECT_EQ(messages.prompts(), QStringList({"Please Select The Valied Records"}));
    EXPECT_EQ(messages.icon(0), vbInformation);
    // The totals of the last good view stay, while the grid's first data cell is cleared.
    EXPECT_EQ(boxText(w, "tTotalAmount"), QStringLiteral("100.00"));
    EXPECT_EQ(w->MSHF()->textMatrix(1, 0), QString());
}

// Every register query is answered from an index: the bill-date or bill-number index,
// or, for one staff member's bills, the staff index.
TEST_F(RegisterTest, EveryRegisterQueryUsesAnIndex)
{
    addBill(db, {.no = 1});
    // Each entry pairs a window with the inputs its View needs.
    struct Window { const char *name; std::function<void(QWidget *)> setUp; };
    const auto allCounters = [](QWidget *w) {
        w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("ALL COUNTER"));
    };
    const auto counter3 = [](QWidget *w) {
        w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("COUNTER-3"));
    };
    const auto bounds = [](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("1"));
        w->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("900"));
    };
    const Window windows[] = {
        {"frmDailyS_R", allCounters},         {"frmDailyS_R", counter3},
        {"frmmonthlySR", allCounters},        {"frmmonthlySR", counter3},
        {"frmUserReport", [](QWidget *w) {
             w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("ANIL"));
         }},
        {"frmMonthlyCreditSales", allCounters}, {"frmDailyCashsales", counter3},
        {"frmMonthlyCashSales", allCounters}, {"fBillToBill", bounds},
        {"frmSalesByValue", bounds},
    };
    for (const Window &win : windows) {
        // Each register is opened as a BillRegister, whose lastBillQuery returns the SQL and
        // parameters of its last View.
        auto *w = open<BillRegister>(win.name);
        ASSERT_TRUE(w);
        win.setUp(w);
        w->cmdView_Click();
        ASSERT_EQ(messages.count(), 0) << win.name << ": " << messages.prompts().join(QLatin1Char('|')).toStdString();
        const auto &q = w->lastBillQuery();
        db::Recordset plan;
        // The same SQL and parameters are run with EXPLAIN QUERY PLAN in front. Column 3 of each
        // plan row is SQLite's detail text, which names any index used.
        plan.open(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, Module2::DbConnection, q.params);
        QStringList details;
        for (; !plan.atEOF(); plan.moveNext())
            details << plan.text(3);
        const QString text = details.join(QStringLiteral("; "));
        // Either bill index passes. The staff index passes only for the staff register, and only
        // when it serves the staff match and both date bounds.
        EXPECT_TRUE(text.contains(QStringLiteral("ix_salestemp_BillDate_BillNo"))
                    || text.contains(QStringLiteral("ix_salestemp_BillNo"))
                    || (QByteArray(win.name) == "frmUserReport"
                        && text.contains(QStringLiteral("ix_salestemp_Staff_BillDate (Staff=? AND BillDate>? AND BillDate<?)"))))
            << win.name << ": " << text.toStdString();
        shell::closeWindow(QString::fromLatin1(win.name));
    }
}

} // namespace
