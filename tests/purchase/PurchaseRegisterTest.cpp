/*
 * Drives the purchase register windows through their View, sort, print, double-click and export
 * handlers against a seeded database, and checks the grids, total boxes, message prompts and
 * report tables they produce. Each test opens a window and sets its date pickers through period.
 * Where the window has a supplier picker, the test sets its text. It then calls the click handlers
 * directly, in the order a user would. The fixture seeds bills for four suppliers in SetUp and
 * closes any open bill viewer in TearDown, so no viewer carries over to the next test. messages
 * records each prompt with its icon, and MsgBoxScript scripts the answer to a question.
 */
#include "PurchaseTestSupport.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "TestOffice.h"
#include "purchase/PurchaseQueries.h"
#include "purchase/frmIWPurRep.h"
#include "purchase/frmItemPurchaseReport.h"
#include "purchase/frmMPreport.h"
#include "purchase/frmPurBillView.h"
#include "purchase/frmTotPurchaseReport.h"
#include "purchase/frmTotalPurchase.h"
#include "purchase/frmmonthlyPR.h"

using namespace purchase;

namespace {

// The test period; GRN 705 is dated one day after kTo, so every register has to leave it out.
const QDate kFrom(2024, 6, 1);
const QDate kTo(2024, 6, 10);

class PurchaseRegisterTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The supplier master feeds the monthly register's picker, including the quoted name and
        // the nameless row.
        addSuppliers(db);
        // 701: three lines, margins 10, 20, 30; 702: one line, margin 40; 706: one line
        // of a supplier without a tax type; 703: a TOT bill whose line has no margin;
        // 704: a TOT bill without lines; 705: after the period.
        addHeader(db, {.grn = 701, .scode = 1, .net = 1000.50});
        addHeader(db, {.grn = 702, .date = QStringLiteral("2024-06-10"), .scode = 2,
                       .supplier = QStringLiteral("DELHI TRADERS"), .taxType = QStringLiteral("IGST"), .net = 250.25});
        addHeader(db, {.grn = 703, .date = QStringLiteral("2024-06-10"), .scode = 3,
                       .supplier = QStringLiteral("TOT TRADERS"), .taxType = QStringLiteral("TOT"), .net = 1000.50});
        addHeader(db, {.grn = 704, .date = QStringLiteral("2024-06-09"), .scode = 3,
                       .supplier = QStringLiteral("TOT TRADERS"), .taxType = QStringLiteral("TOT"), .net = 250.25});
        addHeader(db, {.grn = 705, .date = QStringLiteral("2024-06-11"), .scode = 1, .net = 7.0});
        addHeader(db, {.grn = 706, .scode = 4, .supplier = QStringLiteral("O'BRIEN FOODS"), .taxType = QString(),
                       .net = 100.0, .billNo = QStringLiteral("X'1")});
        addLine(db, {.grn = 701, .code = 30, .name = QStringLiteral("RICE"), .qty = 4, .margin = 30.0});
        addLine(db, {.grn = 701, .code = 10, .name = QStringLiteral("SUGAR"), .qty = 10, .fqty = 2, .margin = 10.0});
        // All three of tea's tax amounts are NULL, so the item-wise register has to treat them as
        // adding nothing.
        addLine(db, {.grn = 701, .code = 20, .name = QStringLiteral("TEA"), .qty = 1, .margin = 20.0,
                     .cgstAmt = QVariant(), .sgstAmt = QVariant(), .igstAmt = QVariant()});
        addLine(db, {.grn = 702, .code = 10, .name = QStringLiteral("SUGAR"), .qty = 4, .margin = 40.0,
                     .date = QStringLiteral("2024-06-10"), .supplier = QStringLiteral("DELHI TRADERS")});
        addLine(db, {.grn = 703, .code = 40, .name = QStringLiteral("SALT"), .date = QStringLiteral("2024-06-10"),
                     .supplier = QStringLiteral("TOT TRADERS")});
        // This sugar line lies outside the period; only the older item-wise test, whose period
        // runs to the month's end, picks it up.
        addLine(db, {.grn = 705, .code = 10, .name = QStringLiteral("SUGAR"), .date = QStringLiteral("2024-06-11")});
        addLine(db, {.grn = 706, .code = 50, .name = QStringLiteral("OATS"), .margin = 5.0,
                     .supplier = QStringLiteral("O'BRIEN FOODS")});
    }
    void TearDown() override
    {
        // Double-clicks open the bill viewer through the shell, and it stays open unless it is
        // closed here.
        shell::closeWindow(QStringLiteral("frmPurBillView"));
        WindowTest::TearDown();
    }

    // Sets both pickers of any register window; called without dates it selects the test period.
    template <typename T>
    void period(T *w, QDate from = kFrom, QDate to = kTo)
    {
        w->DTP1->setDate(from);
        w->DTP2->setDate(to);
    }

};

TEST_F(PurchaseRegisterTest, MonthlyRegisterListsGrnsWithLinesAndTheMeanOfTheirMargins)
{
    auto *w = open<frmMPreport>("frmMPreport");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MONTHLY PURCHASE REPORT"));
    // Supplier names from the master (the nameless one left out), then ALL SUPPLIER;
    // the text starts empty and TOTAL shows "0" once loaded.
    QStringList names;
    for (int i = 0; i < w->Combo1->count(); ++i)
        names << w->Combo1->itemText(i);
    EXPECT_EQ(names, QStringList({"DELHI TRADERS", "KERALA AGENCIES", "O'BRIEN FOODS", "TOT TRADERS", "ALL SUPPLIER"}));
    EXPECT_EQ(w->Combo1->currentText(), QString());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("0"));
    EXPECT_EQ(w->tMargin->text(), QStringLiteral("0.00"));

    period(w);
    w->Combo1->setEditText(QStringLiteral("ALL SUPPLIER"));
    w->cmdView_Click();
    FlexGrid *g = w->MSHF();
    ASSERT_EQ(g->rows(), 5) << "704 has no lines, 705 lies outside";
    EXPECT_EQ(gridRow(g, 0), QStringList({"S.No", "Grn No", "Bill No", "Date", "Supplier Name", "Amount", "Spl Disc%",
                                          "Disc Amt", "Net Amount", "Margin"}));
    EXPECT_EQ(gridRow(g, 1), QStringList({"1", "701", "B701", "05/06/2024", "KERALA AGENCIES", "1000.50", "0.00", "0.00",
                                          "1000.50", "20.00"}));
    EXPECT_EQ(gridColumn(g, 1), QStringList({"701", "702", "703", "706"}));
    EXPECT_EQ(g->textMatrix(3, 9), QString()) << "703's line has no margin";
    // The total adds the net amounts of the listed GRNs: 1000.50 + 250.25 + 1000.50 + 100.00 =
    // 2351.25.
    EXPECT_EQ(w->Text1->text(), QStringLiteral("2351.25"));
    // Every GRN with a margin counts once: (20 + 40 + 5) / 3, not the mean over the
    // five lines (21).
    EXPECT_EQ(w->tMargin->text(), QStringLiteral("21.67"));
    EXPECT_EQ(g->cellBackColor(1, 0), QColor(153, 204, 255));
    EXPECT_EQ(g->cellBackColor(2, 9), QColor(255, 204, 204));

    // The sorts order by the margin column, with 703's empty margin first when ascending; the
    // serial column is renumbered after each sort.
    w->cmdAss_Click();
    EXPECT_EQ(gridColumn(g, 1), QStringList({"703", "706", "701", "702"}));
    w->CmdDesc_Click();
    EXPECT_EQ(gridColumn(g, 1), QStringList({"702", "701", "706", "703"}));
    EXPECT_EQ(gridColumn(g, 0), QStringList({"1", "2", "3", "4"}));

    // A supplier with a quote in the name is a parameter like any other.
    w->Combo1->setEditText(QStringLiteral("  O'BRIEN FOODS "));
    // The picker text is trimmed before use, so the padded name still matches 706.
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(g, 2), QStringList({"X'1"}));
    EXPECT_EQ(w->tMargin->text(), QStringLiteral("5.00"));

    // The same words in small letters are a supplier's name: nothing listed, and no
    // mean of the earlier View stays on screen.
    w->Combo1->setEditText(QStringLiteral("all supplier"));
    w->cmdView_Click();
    EXPECT_EQ(g->rows(), 1);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("0"));
    EXPECT_EQ(w->tMargin->text(), QStringLiteral("0.00"));
    EXPECT_EQ(messages.count(), 0);

    // Enter in the list goes back to the first picker and in the pickers moves on:
    // neither runs View (an empty list would be refused).
    w->Combo1->setEditText(QStringLiteral("   "));
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    QTest::keyClick(w->DTP2, Qt::Key_Return);
    EXPECT_EQ(messages.count(), 0);

    // An empty list is refused; the grid and boxes stay as they are.
    w->cmdView_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"Please Select The Supplier Name"}));
    EXPECT_EQ(messages.icon(0), vbCritical);
}

TEST_F(PurchaseRegisterTest, MonthlyPrintWritesTheTableBeforeItsQuestion)
{
    auto *w = open<frmMPreport>("frmMPreport");
    ASSERT_TRUE(w);
    period(w);
    w->Combo1->setEditText(QStringLiteral("ALL SUPPLIER"));
    w->cmdView_Click();

    // Cancel answers the first print's question only; the second print, with no scripted answer,
    // opens the viewer.
    MsgBoxScript::answer(vbCancel);
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(),
              QStringList({"DO YOU WANT TO PRINT THE RECORD - (OK To PRINT PREVIEW, Cancel To EXIT) "}));
    EXPECT_FALSE(report::viewerIsOpen());
    const QList<QStringList> rows = tableRows(QStringLiteral("SupPurRep"));
    ASSERT_EQ(rows.size(), 4) << "Cancel leaves the rows written";
    // The table keeps raw numbers (1000.5, 0) and month-name dates, unlike the grid's two-decimal
    // text; its first two cells are the period.
    EXPECT_EQ(rows[0], QStringList({"01/Jun/2024", "10/Jun/2024", "1", "701", "B701", "05/Jun/2024", "KERALA AGENCIES",
                                    "1000.5", "0", "0", "1000.5"}));
    EXPECT_EQ(rows[3][4], QStringLiteral("X'1"));

    w->cmdprint_Click();
    EXPECT_TRUE(report::viewerIsOpen());
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("SupPurPrint.rpt"));

    // Refusals write nothing. The date check tests the period that prints, the last
    // View's: pickers reversed after a View of a right period would print that period.
    db.exec(QStringLiteral("DELETE FROM SupPurRep"));
    period(w, kTo, kFrom);
    w->cmdView_Click();
    w->cmdprint_Click();
    period(w);
    w->cmdView_Click();
    w->Combo1->setEditText(QString());
    w->cmdprint_Click();
    // mid(2) skips the two print questions asked above; the View with reversed pickers adds no
    // prompt of its own.
    EXPECT_EQ(messages.prompts().mid(2),
              QStringList({"The Start Date is Greater Than the End Date", "Please Select the Supplier"}));
    EXPECT_EQ(db.count(QStringLiteral("SupPurRep")), 0);
}

TEST_F(PurchaseRegisterTest, DoubleClickHandsTheGrnToTheViewerWhichKeepsItsBillWhileOpen)
{
    auto *w = open<frmMPreport>("frmMPreport");
    ASSERT_TRUE(w);
    period(w);
    w->Combo1->setEditText(QStringLiteral("ALL SUPPLIER"));
    w->cmdView_Click();
    // Unsorted, row 2 holds GRN 702, so the viewer has to open on Delhi Traders' bill.
    w->MSHF()->setRow(2);
    w->MSHF_DblClick();
    auto *viewer = qobject_cast<frmPurBillView *>(shell::openInstance(QStringLiteral("frmPurBillView")));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(Module2::ViewGrnNo, 702);
    EXPECT_EQ(viewer->tGrnNo->text(), QStringLiteral("702"));
    EXPECT_EQ(viewer->tcustname->text(), QStringLiteral("DELHI TRADERS"));

    w->MSHF()->setRow(1);
    // The second double-click still updates ViewGrnNo, even though the open viewer does not
    // reload.
    w->MSHF_DblClick();
    EXPECT_EQ(Module2::ViewGrnNo, 701);
    EXPECT_EQ(viewer->tGrnNo->text(), QStringLiteral("702")) << "an open viewer keeps its bill";
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PurchaseRegisterTest, OlderMonthlyRegisterTakesEveryTextAsASupplierName)
{
    auto *w = open<frmmonthlyPR>("frmmonthlyPR");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("   MONTHLY PURCHASE REPORT"));
    // The older form has no ALL SUPPLIER entry, no margin box and no sort buttons, so ALL SUPPLIER
    // typed into it matches no supplier.
    EXPECT_EQ(w->Combo1->findText(QStringLiteral("ALL SUPPLIER")), -1);
    EXPECT_EQ(w->tMargin, nullptr);
    EXPECT_EQ(w->cmdAss, nullptr);
    period(w);
    w->Combo1->setEditText(QStringLiteral("ALL SUPPLIER"));
    w->cmdView_Click();
    EXPECT_EQ(w->MSHF()->rows(), 1);
    w->Combo1->setEditText(QStringLiteral("KERALA AGENCIES"));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 1), QStringList({"701"}));
    // In the period only 701 belongs to Kerala Agencies (705 comes after it), so the total is
    // 701's net alone.
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1000.50"));
}

TEST_F(PurchaseRegisterTest, ItemWiseRegisterSumsLinesPerItemAndRateAndPrintsWithoutAQuestion)
{
    auto *w = open<frmItemPurchaseReport>("frmItemPurchaseReport");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Combo1->itemText(w->Combo1->count() - 1), QStringLiteral("ALL SUPPLIERS"));
    period(w);
    w->Combo1->setEditText(QStringLiteral("ALL SUPPLIERS"));
    QTest::keyClick(w->Combo1, Qt::Key_Return); // back to the first picker
    // Two rows is the grid before any View has run.
    EXPECT_EQ(w->MSHF()->rows(), 2);
    QTest::keyClick(w->DTP2, Qt::Key_Return); // runs View
    // A heading row plus one row per item in the period: sugar, rice, tea, salt and oats.
    EXPECT_EQ(w->MSHF()->rows(), 6);
    w->CmdDesc_Click();
    FlexGrid *g = w->MSHF();
    // Sugar: 10 (+2 free) and 4 more at the same rate and MRP in another bill.
    EXPECT_EQ(gridRow(g, 1), QStringList({"1", "10", "SUGAR", "14.00", "2.00", "16.00", "10.00", "5.00", "70.00", "0.00",
                                          "70.00", "1.00", "71.00"}));
    ASSERT_EQ(g->rows(), 6);
    EXPECT_EQ(g->textMatrix(2, 1), QStringLiteral("30"));
    // Tea's tax amounts are all missing: its tax column adds nothing.
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, 1) == QLatin1String("20")) {
            EXPECT_EQ(g->textMatrix(r, 11), QStringLiteral("0.00"));
        }
    }
    w->cmdAss_Click();
    // Ascending reverses the order, putting sugar in the last of the five data rows.
    EXPECT_EQ(g->textMatrix(5, 1), QStringLiteral("10"));

    // The supplier is the one on each line; small letters are a name.
    w->Combo1->setEditText(QStringLiteral("DELHI TRADERS"));
    w->cmdView_Click();
    // Only 702's sugar line names Delhi Traders, so there is one row, with quantity 4.
    EXPECT_EQ(gridColumn(g, 3), QStringList({"4.00"}));
    w->Combo1->setEditText(QStringLiteral("all suppliers"));
    w->cmdView_Click();
    EXPECT_EQ(g->rows(), 1);

    w->Combo1->setEditText(QStringLiteral("ALL SUPPLIERS"));
    w->cmdView_Click();
    // Print writes the five item rows to fItemPurRep and sets the report file without asking
    // anything.
    w->cmdprint_Click();
    EXPECT_EQ(messages.count(), 0) << "no question";
    const QList<QStringList> rows = tableRows(QStringLiteral("fItemPurRep"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].size(), 15);
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("fItemPurPrint.rpt"));
}

TEST_F(PurchaseRegisterTest, SupplierTotalsInThreeOrders)
{
    auto *w = open<frmTotalPurchase>("frmTotalPurchase");
    ASSERT_TRUE(w);
    period(w);
    // This window has no supplier picker; View lists every supplier with bills in the period, one
    // row per supplier code.
    w->cmdView_Click();
    FlexGrid *g = w->MSHF();
    EXPECT_EQ(gridColumn(g, 1), QStringList({"1", "2", "3", "4"}));
    // TOT Traders' total is 703 plus 704 (1000.50 + 250.25), so bills that have a header but no
    // lines count here.
    EXPECT_EQ(gridRow(g, 3), QStringList({"3", "3", "TOT TRADERS", "GST3", "TOT", "1250.75"}));
    w->cmdAss_Click();
    // Ascending sorts by the total column and Desc reverses it; the serials are renumbered each
    // time.
    EXPECT_EQ(gridColumn(g, 5), QStringList({"100.00", "250.25", "1000.50", "1250.75"}));
    w->CmdDesc_Click();
    EXPECT_EQ(gridColumn(g, 5), QStringList({"1250.75", "1000.50", "250.25", "100.00"}));
    EXPECT_EQ(gridColumn(g, 0), QStringList({"1", "2", "3", "4"}));
}

TEST_F(PurchaseRegisterTest, TotRegisterListsOnlyTotBillsWithTheirTotals)
{
    auto *w = open<frmTotPurchaseReport>("frmTotPurchaseReport");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->printButton()->isEnabled());
    period(w);
    w->cmdView_Click();
    FlexGrid *g = w->MSHF();
    // Only TOT-type headers are listed, 704 included although it has no lines.
    EXPECT_EQ(gridColumn(g, 1), QStringList({"703", "704"}));
    EXPECT_EQ(gridRow(g, 1), QStringList({"1", "703", "GST3", "B703", "10/06/2024", "1000.50", "90.00", "2.25", "2.25",
                                          "TOT TRADERS"}));
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("1250.75"));
    // CGST adds 2.25 from each of the two bills.
    EXPECT_EQ(w->tCgst->text(), QStringLiteral("4.50"));
    period(w, kTo.addDays(-1), kTo.addDays(-1));
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(g, 1), QStringList({"704"}));
    period(w, kFrom, kFrom);
    w->cmdView_Click();
    EXPECT_EQ(g->rows(), 1);
    // An empty View writes 0 in the total, not 0.00.
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("0"));
}

TEST_F(PurchaseRegisterTest, TotExportWithoutTheWorkbookNamesItAndCreatesNothing)
{
    auto *w = open<frmTotPurchaseReport>("frmTotPurchaseReport");
    ASSERT_TRUE(w);
    period(w);
    w->cmdView_Click();
    // Print exports to SGST.xls in the database folder; when that file is absent it only names the
    // file to create.
    w->cmdprint_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.prompts().at(0), "PLEASE CREATE " + QDir::toNativeSeparators(db.folder() + "/SGST.xls"));
    EXPECT_EQ(messages.icon(0), vbInformation);
    EXPECT_FALSE(QFileInfo::exists(db.folder() + "/SGST.xls"));
    EXPECT_EQ(gridColumn(w->MSHF(), 1), QStringList({"703", "704"})); // the grid is left as it was
}

TEST_F(PurchaseRegisterTest, TotExportAddsASheetPerClickToTheSgstWorkbook)
{
    // TestOffice supplies the office automation the export needs; the test stops here if it is not
    // available.
    TestOffice office;
    ASSERT_TRUE(office.ready());
    const QString path = db.folder() + "/SGST.xls";
    // The workbook has to exist beforehand: the export adds sheets to it but does not create the
    // file.
    platform::OfficeWorkbook::createEmpty(path, office.options());
    // A TOT bill without a GRN number (listed first, left out of the sheet) and one
    // whose bill number has leading zeros and whose date a single-digit day.
    db.exec(QStringLiteral("INSERT INTO PurchaseTemp (GrnNo, BillNo, BillDate, NetAmount, TotalValue, TotalCGST, "
                           "TotalSGST, Sname, GstNo, TaxType) VALUES "
                           "(NULL, 'NG1', '2024-06-03', 5, 5, 0, 0, 'NO GRN', 'GSTX', 'TOT'),"
                           "(707, '0042', '2024-06-05', 12.4, 10, 1.17, 1.17, '  SMALL TOT  ', '32TTTTT1234F1Z5', "
                           "'TOT')"));

    auto *w = open<frmTotPurchaseReport>("frmTotPurchaseReport");
    ASSERT_TRUE(w);
    period(w);
    w->cmdView_Click();
    // The bill with a NULL GRN sorts first and shows as an empty cell.
    ASSERT_EQ(gridColumn(w->MSHF(), 1), QStringList({"", "703", "704", "707"}));
    w->cmdprint_Click();
    period(w, kFrom, kFrom); // no TOT bill that day: a sheet with the heading row alone
    w->cmdView_Click();
    w->cmdprint_Click();
    // A successful export reports once per click, so two clicks give two prompts.
    EXPECT_EQ(messages.prompts(), QStringList(2, "Exported to Excell Sucessfully"));
    EXPECT_EQ(messages.icon(0), vbInformation);

    auto book = platform::OfficeWorkbook::bind(path, office.options());
    const int sheets = book->sheetCount();
    ASSERT_GE(sheets, 3); // the empty workbook's own sheet and one per export
    const QVariantList header{"S.No.", "GRN No", "GST No", "Bill No", "Bill Date", "VALUE", "TAXABLE", "CGST",
                              "SGST", "SUPPLIER NAME", {}};
    // sheets - 2 is the first export's sheet, read as five rows of eleven cells: the heading,
    // three bills and a blank row.
    const auto full = sheetCells(*book, sheets - 2, 5, 11);
    EXPECT_EQ(full[0], header);
    // The serial numbers are the grid's: the row without a GRN took number 1.
    EXPECT_EQ(full[1], (QVariantList{"2", "703", "GST3", "B703", "10/Jun/2024", 1000.5, 90.0, 2.25, 2.25,
                                     "TOT TRADERS", {}}));
    EXPECT_EQ(full[2].mid(0, 5), (QVariantList{"3", "704", "GST3", "B704", "09/Jun/2024"}));
    EXPECT_EQ(full[2].at(5), QVariant(250.25));
    // The leading zeros survive, the day is zero-padded and the supplier name is trimmed.
    EXPECT_EQ(full[3], (QVariantList{"4", "707", "32TTTTT1234F1Z5", "0042", "05/Jun/2024", 12.4, 10.0, 1.17, 1.17,
                                     "SMALL TOT", {}}));
    // The row after the last bill is left empty.
    EXPECT_EQ(full[4], QVariantList(11));
    // Identifiers stay text, amounts are numbers shown to two decimals.
    for (int c : {0, 1, 2, 3, 4, 9})
        EXPECT_EQ(full[3].at(c).typeId(), QMetaType::QString) << "column " << c;
    for (int c : {5, 6, 7, 8}) {
        EXPECT_EQ(full[3].at(c).typeId(), QMetaType::Double) << "column " << c;
        EXPECT_EQ(book->numberFormat(sheets - 2, 3, c), "0.00") << "column " << c;
    }

    // The second click's sheet holds the heading row alone.
    const auto empty = sheetCells(*book, sheets - 1, 2, 11);
    EXPECT_EQ(empty[0], header);
    EXPECT_EQ(empty[1], QVariantList(11));
    book->close();
}

TEST_F(PurchaseRegisterTest, PurchaseValueIsTheExactSumRoundedOnce)
{
    // 0.385 and 134.754 at 5.00: 675.695, where the rate times the binary sum of the
    // quantities gives 675.6949... and showed 675.69.
    for (double qty : {0.385, 134.754})
        addLine(db, {.grn = 707, .code = 60, .name = QStringLiteral("DAL"), .qty = qty,
                     .date = QStringLiteral("2024-06-20")});
    const QDate day(2024, 6, 20);
    auto *item = open<frmItemPurchaseReport>("frmItemPurchaseReport");
    ASSERT_TRUE(item);
    period(item, day, day);
    item->Combo1->setEditText(QStringLiteral("ALL SUPPLIERS"));
    item->cmdView_Click();
    EXPECT_EQ(gridRow(item->MSHF(), 1).mid(1, 8),
              QStringList({"60", "DAL", "135.14", "0.00", "135.14", "10.00", "5.00", "675.70"}));
    auto *older = open<frmIWPurRep>("frmIWPurRep");
    ASSERT_TRUE(older);
    period(older, day, day);
    older->cmdView_Click();
    // The older register has to agree, both in the row and in its total label.
    EXPECT_EQ(older->MSHF()->textMatrix(1, 6), QStringLiteral("675.70"));
    EXPECT_EQ(older->LTotal->text(), QStringLiteral("675.70"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PurchaseRegisterTest, OlderItemWiseRegisterHeadsItsRowsWithTheQueryLabelsAndKeepsThemOnAFailure)
{
    auto *w = open<frmIWPurRep>("frmIWPurRep");
    ASSERT_TRUE(w);
    // Before any View, the grid carries the form's own column labels.
    EXPECT_EQ(gridRow(w->MSHF(), 0),
              QStringList({"CODE", "Product Name", "Qty", "F_Qty", "Tot_Qty", "Pur_Rate", "Amount"}));
    // The period runs to the month's end so that 705's sugar line counts.
    period(w, kFrom, QDate(2024, 6, 30));
    w->cmdView_Click();
    EXPECT_EQ(gridRow(w->MSHF(), 0),
              QStringList({"Code", "ProductName", "Qty", "FQty", "TotalQty", "Pur_Rate", "Amount"}));
    // Sugar at one rate in three bills; one row per item and rate.
    EXPECT_EQ(gridRow(w->MSHF(), 1).mid(0, 5), QStringList({"10", "SUGAR", "15.00", "2.00", "17.00"}));
    // Sum of the line values: sugar 15 × 5 = 75, rice 20, and tea, salt and oats 5 each, giving
    // 110.
    EXPECT_EQ(w->LTotal->text(), QStringLiteral("110.00"));
    w->cmdprint_Click();
    // Print copies the five grid rows into a table named after the form.
    EXPECT_EQ(tableRows(QStringLiteral("frmIWPurRep")).size(), 5);

    // A failed View is told; the rows and the total stay those of the last View.
    db.exec(QStringLiteral("ALTER TABLE Purchase RENAME TO PurchaseAway"));
    w->cmdView_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.icon(0), vbCritical);
    EXPECT_EQ(gridRow(w->MSHF(), 1).mid(0, 2), QStringList({"10", "SUGAR"}));
    EXPECT_EQ(w->LTotal->text(), QStringLiteral("110.00"));
    db.exec(QStringLiteral("ALTER TABLE PurchaseAway RENAME TO Purchase"));
}

} // namespace
