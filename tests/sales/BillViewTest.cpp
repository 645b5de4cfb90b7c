/*
 * Drives the bill viewer and the daily register against a test database seeded with three bills.
 * Bill 500 has a header and four lines, including a half return and one item sold at a second
 * rate. Bill 501 has a header only, and bill 502 has lines only. Each test opens the viewer by
 * handing a bill number over, then reads its boxes and grid, steps between bills or reprints.
 * Scripted messages record every prompt, so a test can check that nothing was said, or exactly
 * what was.
 */
#include "SalesTestSupport.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "sales/FrmBillView.h"
#include "sales/Receipt.h"
#include "sales/frmDailyS_R.h"

using namespace sales;

namespace {

class BillViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module2::ShopTitle = QStringLiteral("VEMO TEST SHOP");
        // Bill 500 is paid 200 cash plus 40 card, which matches total 240 = net 250 less discount
        // 10; the customer name carries spaces that the viewer is expected to trim, since tBillTo
        // shows RAVI.
        addBill(db, {.no = 500, .time = QStringLiteral("15:45:10"), .net = 250, .disc = 10, .total = 240,
                     .cash = 200.0, .card = 40.0, .counter = 3, .custCode = 17, .custName = QStringLiteral(" RAVI "),
                     .cashRet = 10});
        // APPLE's two lines share code and rate 90, so 1.5 - 0.5 nets to one grid row of QTY 1.00
        // and NET AMT 90.00.
        addLine(500, 12, "APPLE", 100, 90, 1.5);
        addLine(500, 12, "APPLE", 100, 90, -0.5);   // a returned half
        // RICE at 55 and at 50 differ in rate and stay two rows, so the bill's quantity is 1 + 2 +
        // 1 = 4.
        addLine(500, 11, "RICE", 60, 55, 2);
        addLine(500, 11, "RICE", 60, 50, 1);        // the same item at a second rate
        // Bill 501 has no lines and names its own staff, which tUser must show instead of bill
        // 500's user.
        addBill(db, {.no = 501, .total = 120, .cash = 120.0, .staff = QStringLiteral("BINDU")});
        addLine(502, 13, "SALT", 20, 18, 3);        // lines without a header
    }
    void TearDown() override
    {
        shell::closeWindow(QStringLiteral("frmDailyS_R"));
        closeEverything();
    }

    void addLine(int bill, int code, const char *name, double mrp, double rate, double qty)
    {
        // Amount is stored as qty x rate, so a negative quantity records a return with a negative
        // amount; every line falls on 10 March 2024.
        db.exec(QStringLiteral("INSERT INTO sales (BillNo, BillDate, iCode, iName, Mrp, SaleRate, Qty, Amount) "
                               "VALUES (?, '2024-03-10', ?, ?, ?, ?, ?, ?)"),
                {bill, code, QString::fromLatin1(name), mrp, rate, qty, qty * rate});
    }

    // Tests compare the result to null and to an earlier pointer, so this is how they learn which
    // viewer, if any, is open.
    static FrmBillView *viewer() { return qobject_cast<FrmBillView *>(shell::openInstance(QStringLiteral("FrmBillView"))); }

    // Hands the number over as the register does, then fetches the viewer that this opened.
    static FrmBillView *handOver(qint32 bill)
    {
        handOverBill(bill);
        return viewer();
    }

    static QStringList computed(FrmBillView *v)
    {
        // Order matters to every expectation: total quantity, MRP total, amount saved, total paid.
        return {v->tTotalQty->text(), v->tMrpTotal->text(), v->tSaved->text(), v->tTotalPaid->text()};
    }

    TestDatabase db;
    // Records each message box raised during a test; a count of zero means the viewer stayed
    // silent.
    ScriptedMessages messages;
};

TEST_F(BillViewTest, ShowsTheHandedOverBillWithItsLinesAndFigures)
{
    FrmBillView *v = handOver(500);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("SPECIAL BILL VIEW"));
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("500"));
    EXPECT_EQ(v->tSearch->text(), QStringLiteral("500"));
    EXPECT_EQ(v->tDate->text(), QStringLiteral("10/03/2024"));
    EXPECT_EQ(v->tTime->text(), QStringLiteral("03:45:10 PM"));
    EXPECT_EQ(v->tCounterNo->text(), QStringLiteral("3"));
    EXPECT_EQ(v->tUser->text(), QStringLiteral("ANIL"));
    EXPECT_EQ(v->tCustomerCode->text(), QStringLiteral("17"));
    EXPECT_EQ(v->tBillTo->text(), QStringLiteral("RAVI"));
    EXPECT_EQ(v->tCashPaid->text(), QStringLiteral("200.00"));
    EXPECT_EQ(v->tCashReturned->text(), QStringLiteral("10.00"));
    EXPECT_EQ(v->tBillType->text(), QStringLiteral("CASH/CREDIT"));

    FlexGrid *g = v->MSHF;
    EXPECT_EQ(gridRow(g, 0), QStringList({"S.No.", "CODE", "ITEM NAME", "MRP", "Sale Rate", "QTY", "NET AMT"}));
    // One heading row plus three item rows: the two APPLE lines merged and the two RICE rates kept
    // apart.
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(gridRow(g, 1), QStringList({"1", "12", "APPLE", "100.00", "90.00", "1.00", "90.00"}));
    // The serial number is dropped and the two RICE rows are sorted, so the test does not depend
    // on which rate is listed first.
    QStringList rice{gridRow(g, 2).mid(1).join(QLatin1Char('|')), gridRow(g, 3).mid(1).join(QLatin1Char('|'))};
    rice.sort();
    EXPECT_EQ(rice, QStringList({"11|RICE|60.00|50.00|1.00|50.00", "11|RICE|60.00|55.00|2.00|110.00"}));
    // Serials are numbered 1 to 3 down the rows, whatever order the rows arrive in.
    EXPECT_EQ(gridColumn(g, 0), QStringList({"1", "2", "3"}));
    // 4 items, worth 280 at MRP, for a bill of 240 paid 200 + 40.
    EXPECT_EQ(computed(v), QStringList({"4.00", "280.00", "40.00", "240.00"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(BillViewTest, MoneyIsComputedFromTheQuantitiesAsSold)
{
    // Dal: 0.385 and 134.754 at 5.00, 675.695 in all; oil: 0.385 at 80.00 (MRP 100).
    addBill(db, {.no = 700, .net = 706.5, .total = 706.5, .cash = 706.5});
    addLine(700, 1, "DAL", 6, 5, 0.385);
    addLine(700, 1, "DAL", 6, 5, 134.754);
    addLine(700, 2, "OIL", 100, 80, 0.385);
    // Quantity total 135.53 is the sum of the grid's rounded quantities, 135.14 + 0.39, while
    // saved uses the exact MRP: 849.334 - 706.5 = 142.834, shown as 142.83.
    FrmBillView *v = handOver(700);
    ASSERT_TRUE(v);
    // The quantities keep the grid's two places; NET AMT is the exact sum rounded once.
    EXPECT_EQ(gridRow(v->MSHF, 1), QStringList({"1", "1", "DAL", "6.00", "5.00", "135.14", "675.70"}));
    EXPECT_EQ(gridRow(v->MSHF, 2), QStringList({"2", "2", "OIL", "100.00", "80.00", "0.39", "30.80"}));
    // MRP 135.139 x 6 + 0.385 x 100 = 849.334, not 135.14 x 6 + 0.39 x 100 = 849.84.
    EXPECT_EQ(computed(v), QStringList({"135.53", "849.33", "142.83", "706.50"}));

    // The receipt says what was sold and saved.
    struct RestoreLayout
    {
        // Captures the layout number on construction and puts it back on scope exit, so layout 2
        // cannot leak into later tests even if this test ends early.
        int was = Module2::PrintNo;
        ~RestoreLayout() { Module2::PrintNo = was; }
    } restore;
    Module2::PrintNo = 2;
    // Layout 2 prints the exact quantities 135.139 and 0.385, not the grid's two places.
    const QByteArray receipt = Receipt::buildReceipt(v->shownBill());
    EXPECT_TRUE(receipt.contains("135.139")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("  0.385")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("YOU HAVE SAVED Rs.142.83")) << receipt.toStdString();
}

TEST_F(BillViewTest, EveryHeadingFitsItsColumn)
{
    FrmBillView *v = handOver(500);
    ASSERT_TRUE(v);
    QHeaderView *h = v->MSHF->horizontalHeader();
    for (int c = 0; c < v->MSHF->cols(); ++c) {
        SCOPED_TRACE(v->MSHF->textMatrix(0, c).toStdString());
        // Each column must be at least as wide as its heading needs; the trace names the heading
        // that fails.
        EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c));
    }
    // The designed widths stay where they are wide enough.
    EXPECT_EQ(v->MSHF->colWidth(2), 4800);
}

TEST_F(BillViewTest, BillsWithoutHeaderOrLinesShowWhatThereIs)
{
    // Bill 999 has no header and no lines: only the heading row remains, the date is blank, and
    // the two quantity totals show "0" without decimals.
    FrmBillView *v = handOver(999);
    EXPECT_EQ(v->MSHF->rows(), 1);
    EXPECT_EQ(v->MSHF->textMatrix(0, 2), QStringLiteral("ITEM NAME"));
    EXPECT_EQ(v->tDate->text(), QString());
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("999"));
    EXPECT_EQ(computed(v), QStringList({"0", "0", "0.00", "0.00"}));

    v->tSearch->setText(QStringLiteral("501"));   // a header without lines
    v->cmdView_Click();
    // With no lines the MRP total is 0, so saved is 0 - 120 = -120.00.
    EXPECT_EQ(computed(v), QStringList({"0", "0", "-120.00", "120.00"}));
    EXPECT_EQ(v->tUser->text(), QStringLiteral("BINDU"));

    v->cmdNext_Click();                              // 502: lines without a header
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("502"));
    EXPECT_EQ(v->tUser->text(), QString());
    // No header means nothing is paid and no user is shown: 3 x 20 = 60 at MRP, all counted as
    // saved.
    EXPECT_EQ(computed(v), QStringList({"3.00", "60.00", "60.00", "0.00"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(BillViewTest, SearchStepsThroughNumbers)
{
    FrmBillView *v = handOver(1);
    // Previous only decrements the number without checking that a bill exists, so 1 steps to 0 and
    // then to -1.
    v->CmdPrevious_Click();
    EXPECT_EQ(v->tSearch->text(), QStringLiteral("0"));
    v->CmdPrevious_Click();
    EXPECT_EQ(v->tSearch->text(), QStringLiteral("-1"));
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("-1"));

    // Editing rejects a non-number by emptying the box, and View on an empty box raises a critical
    // prompt.
    v->tSearch->setText(QStringLiteral("5x"));      // not a number: the box empties
    EXPECT_EQ(v->tSearch->text(), QString());
    v->cmdView_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"Please Enter The Bill No"}));
    EXPECT_EQ(messages.icon(0), vbCritical);

    v->tSearch->setText(QStringLiteral("499"));
    // Next from 499 lands on 500, whose header sets the bill type.
    v->cmdNext_Click();
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("500"));
    EXPECT_EQ(v->tBillType->text(), QStringLiteral("CASH/CREDIT"));

    // Refresh loads the bill that was handed over, not the one reached since.
    v->cmdRefresh_Click();
    // Refresh replaces the viewer by deferred deletion; flushing those events lets viewer() find
    // the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmBillView *fresh = viewer();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->tSearch->text(), QStringLiteral("1"));
    // The new viewer is back on bill 1, which has no header, so its bill type is blank.
    EXPECT_EQ(fresh->tBillType->text(), QString());
}

TEST_F(BillViewTest, RegisterDoubleClickHandsTheBillOverOnlyWhenTheViewerOpens)
{
    // Bill 502 gets a header here so that the register lists all three bills.
    addBill(db, {.no = 501 + 1, .type = QStringLiteral("CASH/CREDIT")});
    auto *w = qobject_cast<frmDailyS_R *>(shell::OpenWindow(QStringLiteral("frmDailyS_R")));
    ASSERT_TRUE(w);
    // The empty row of a fresh window hands nothing over.
    w->MSHF()->setRow(1);
    w->MSHF_DblClick();
    EXPECT_EQ(viewer(), nullptr);

    w->DTPicker1->setDate(QDate(2024, 3, 10));
    w->Combo1->setEditText(QStringLiteral("ALL COUNTER"));
    w->cmdView_Click();
    ASSERT_EQ(gridColumn(w->MSHF(), 0), QStringList({"500", "501", "502"}));

    FlexGrid *g = w->MSHF();
    // A real double-click through the viewport on row 2, which is bill 501, takes the same path a
    // user would.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(2, 0).center());
    FrmBillView *v = viewer();
    ASSERT_TRUE(v);
    EXPECT_EQ(Module2::ViewBillNo, 501);
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("501"));

    // Open already: only brought forward, still showing its bill.
    g->setRow(1);
    w->MSHF_DblClick();
    EXPECT_EQ(viewer(), v);
    EXPECT_EQ(Module2::ViewBillNo, 500);
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("501"));

    // Closed: the next hand-over opens it afresh on the new bill.
    v->cmdClose_Click();
    // Closing also defers deletion; flushing makes the next double-click open a fresh viewer on
    // bill 500.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->MSHF_DblClick();
    ASSERT_TRUE(viewer());
    EXPECT_EQ(viewer()->tBillNo->text(), QStringLiteral("500"));
    EXPECT_EQ(viewer()->tUser->text(), QStringLiteral("ANIL"));
}

TEST_F(BillViewTest, AFailedLoadIsReportedAndClearsTheHeader)
{
    FrmBillView *v = handOver(500);
    // Without the sales table the reload fails: the header boxes clear, but the bill number and
    // computed totals keep their earlier values.
    db.exec(QStringLiteral("DROP TABLE sales"));
    v->cmdView_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"No Bill No Found"}));
    EXPECT_EQ(messages.icon(0), vbCritical);
    EXPECT_EQ(v->tDate->text(), QString());
    EXPECT_EQ(v->tTotal->text(), QString());
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("500"));
    EXPECT_EQ(v->tTotalQty->text(), QStringLiteral("4.00"));   // the computed boxes stay
}

TEST_F(BillViewTest, PrintReprintsTheShownBillOnTheReceiptPort)
{
    // The receipt printer's settings are read from the database at each reprint, so
    // that a port set while the program runs takes effect at once.
    db.exec(QStringLiteral("UPDATE PrinterSet SET PrintNo = 1, PortNo = 'receipt.prn', PrintTop = 0, PrintEnd = 0"));
    // PortNo is relative, and the test expects the file under the install folder.
    const QString port = QDir(Module2::InstallFolder).filePath(QStringLiteral("receipt.prn"));
    FrmBillView *v = handOver(500);

    // Cancel answers only the first prompt; the next print is answered OK, so it writes the port
    // file.
    MsgBoxScript::answer(vbCancel);
    v->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"DO YOU WANT TO PRINT THE LAST BILL- (OK To PRINT, Cancel To EXIT) "}));
    EXPECT_FALSE(QFile::exists(port));

    v->cmdprint_Click();
    QFile f(port);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // PrintNo 1 selects the 48-column layout, and the file must match it byte for byte.
    EXPECT_EQ(bytes, Receipt::ReceiptLayout48(v->shownBill()));
    EXPECT_TRUE(bytes.contains("Date    : 10/03/2024              Time:03:45 PM\r\n"));
    EXPECT_TRUE(bytes.contains("Customer : 17 , RAVI\r\n"));
    EXPECT_TRUE(bytes.contains("APPLE                  100.00   90.00  1   90.00\r\n"));
    f.close();

    // No layout: nothing is written and nothing is said.
    QFile::remove(port);
    db.exec(QStringLiteral("UPDATE PrinterSet SET PrintNo = 0"));
    v->cmdprint_Click();
    EXPECT_FALSE(QFile::exists(port));
    // Three prompts so far: the cancelled one, the printed one, and the confirmation still asked
    // with no layout.
    EXPECT_EQ(messages.count(), 3);

    // A port that cannot be opened is named; the viewer keeps its bill.
    db.exec(QStringLiteral("UPDATE PrinterSet SET PrintNo = 2, PortNo = 'missing-folder/lp0'"));
    v->cmdprint_Click();
    // Confirmation plus an error, so the fifth message, index 4, must name the port that could not
    // be opened.
    ASSERT_EQ(messages.count(), 5);
    EXPECT_TRUE(messages.prompts().at(4).contains(QStringLiteral("missing-folder/lp0")));
    EXPECT_EQ(v->tBillNo->text(), QStringLiteral("500"));
}

} // namespace
