/*
 * Drives the sale-return window and the category and supplier group windows through the
 * AnalysisTest fixture, and checks what they show and what they store. Each test opens a window by
 * name, either with view(), which fills the inputs and shows the result at once, or with open()
 * followed by setInputs() and a button. It then reads the grid rows, total boxes and labels.
 * Message boxes are collected in `messages`: MsgBoxScript::start() begins a fresh collection and
 * MsgBoxScript::answer() scripts a reply. Printing is judged by the rows left in fSaleReturn or
 * SalesCatagory and by the template named in Module2::ReportFile.
 */
#include "AnalysisTestSupport.h"

#include "sales/FrmBillView.h"

namespace {

// Nine empty cells: the foot row the return grid keeps under its lines, and its only row when
// nothing matches.
const QString kEmptyReturnRow = QStringLiteral("||||||||");

TEST_F(AnalysisTest, SaleReturnsListReturnLinesWithNegativeTotals)
{
    // Each case names a counter and gives the grid, totals and prompts expected. tTotal adds each
    // line's seventh cell and tTotalQty its sixth, so for ALL COUNTER -55.00 + -40.00 gives -95.00
    // and -1.00 + -2.00 gives -3.00.
    struct Case
    {
        QString counter;
        QStringList rows;
        QString total, qty;
        QStringList messages;
    } cases[] = {
        {QStringLiteral("ALL COUNTER"),
         {"1|1001|RICE|60.00|55.00|-1.00|-55.00|3.00|11/03/24", "2|1002|SALT|22.00|20.00|-2.00|-40.00|4.00|12/03/24",
          kEmptyReturnRow},
         "-95.00", "-3.00", {}},
        {QStringLiteral("COUNTER-3"), {"1|1002|SALT|22.00|20.00|-2.00|-40.00|4.00|12/03/24", kEmptyReturnRow},
         "-40.00", "-2.00", {}},
        {QStringLiteral("COUNTER-2"), {kEmptyReturnRow}, "0", "0", {}},
        {QStringLiteral("All Counter"), {kEmptyReturnRow}, "0", "0", {"PLEASE SELECT THE COUNTER"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counter.toStdString());
        // Begins a fresh collection for each case, so a prompt from an earlier case cannot satisfy
        // this one.
        MsgBoxScript::start();
        shell::ReportWindow *w = view("frmSaleReturn", {{"DTP1", "2024-03-10"}, {"DTP2", "2024-03-12"},
                                                        {"Combo1", c.counter}});
        ASSERT_TRUE(w);
        // Only the mixed-case "All Counter" is refused, so the entry must match in capitals; the
        // refusal leaves just the foot row and totals of 0.
        EXPECT_EQ(messages.prompts(), c.messages);
        EXPECT_EQ(gridRows(w->MSHF()), c.rows);
        EXPECT_EQ(boxText(w, "tTotal"), c.total);
        EXPECT_EQ(boxText(w, "tTotalQty"), c.qty);
        // Closed so that the next case's view() starts from a newly opened window.
        shell::closeWindow(QStringLiteral("frmSaleReturn"));
    }
    // An empty text is refused with the window's own message; Enter in the list runs View.
    auto *w = open("frmSaleReturn");
    MsgBoxScript::start();
    auto *list = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QTest::keyClick(list, Qt::Key_Return);
    // This wording differs in case from the View's "PLEASE SELECT THE COUNTER", so each check pins
    // its own message.
    EXPECT_EQ(messages.prompts(), QStringList{"Please Select the counter"});
    EXPECT_EQ(messages.icon(0), vbCritical);
}

TEST_F(AnalysisTest, SaleReturnDoubleClickOpensTheBillOfTheRow)
{
    shell::ReportWindow *w = view("frmSaleReturn", {{"DTP1", "2024-03-10"}, {"DTP2", "2024-03-12"},
                                                    {"Combo1", "ALL COUNTER"}});
    ASSERT_TRUE(w);
    FlexGrid *g = w->MSHF();
    // The empty foot row hands nothing over.
    g->setRow(3);
    w->MSHF_DblClick();
    EXPECT_EQ(shell::openInstance(QStringLiteral("FrmBillView")), nullptr);
    // Row 2 is the SALT line, whose eighth cell reads 4.00. Double-clicking its second cell hands
    // bill 4 to the viewer.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(2, 2).center());
    EXPECT_EQ(Module2::ViewBillNo, 4);
    EXPECT_NE(shell::openInstance(QStringLiteral("FrmBillView")), nullptr);
}

TEST_F(AnalysisTest, SaleReturnPrintIsAllOrNothingAndChecksThePrintedPeriod)
{
    // An old row with SNo 99. A failed print must keep it, and a good print replaces it.
    db.exec(QStringLiteral("INSERT INTO fSaleReturn (SNo) VALUES (99)"));
    shell::ReportWindow *w = view("frmSaleReturn", {{"DTP1", "2024-03-10"}, {"DTP2", "2024-03-12"},
                                                    {"Combo1", "ALL COUNTER"}});
    ASSERT_TRUE(w);

    // A failing insert: told, rolled back, the earlier rows kept, no viewer.
    db.exec(QStringLiteral("CREATE TRIGGER fail_second BEFORE INSERT ON fSaleReturn WHEN NEW.SNo = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    w->cmdprint_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.prompts().first().contains(QStringLiteral("disk I/O error")));
    EXPECT_EQ(messages.icon(0), vbCritical);
    EXPECT_EQ(tableRows(QStringLiteral("fSaleReturn")).size(), 1);
    // Cell 3 is SNo, after the from date, the to date and the counter.
    EXPECT_EQ(tableRows(QStringLiteral("fSaleReturn")).first().at(3), QStringLiteral("99"));

    db.exec(QStringLiteral("DROP TRIGGER fail_second"));
    MsgBoxScript::start();
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList());
    // Dates are stored as dd/MMM/yyyy and numbers without the grid's two decimals, so 60.00
    // becomes 60.
    EXPECT_EQ(tableLines(QStringLiteral("fSaleReturn")),
              QStringList({"10/Mar/2024|12/Mar/2024|ALL COUNTER|1|1001|RICE|60|55|-1|-55|3|11/Mar/2024",
                           "10/Mar/2024|12/Mar/2024|ALL COUNTER|2|1002|SALT|22|20|-2|-40|4|12/Mar/2024"}));
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("fSaleReturnPri.rpt"));

    // A View of a reversed period cannot be printed.
    setInputs(w, {{"DTP1", "2024-03-12"}, {"DTP2", "2024-03-10"}});
    w->cmdView_Click();
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList{"The Start Date Is Greater Than The End Date"});
    // The refused print writes nothing, so the two rows of the last good print stay.
    EXPECT_EQ(tableRows(QStringLiteral("fSaleReturn")).size(), 2);
}

TEST_F(AnalysisTest, GroupListsComeFromTheItemMasterOnceEachWithoutBlanks)
{
    auto *c = open("FrmCatagorysale");
    ASSERT_TRUE(c);
    auto *list = c->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QStringList entries;
    // Upper-cased because the stored categories differ in case. The list must hold each name once,
    // sorted, with no blank entry and nothing preselected.
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i).toUpper();
    EXPECT_EQ(entries, QStringList({"DAIRY", "GROCERY", "SPICES"}));
    EXPECT_EQ(list->currentText(), QString());

    auto *s = open("frmSupplierSales");
    list = s->findChild<QComboBox *>(QStringLiteral("Combo1"));
    entries.clear();
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    EXPECT_EQ(entries, QStringList({"ABC TRADERS", "TOTCO", "XYZ AGENCIES"}));
}

TEST_F(AnalysisTest, GroupWindowsListTheGroupsItemsInFourOrders)
{
    struct Case
    {
        const char *window;
        const char *button;
        QString group;
        QStringList codes; // column 1, then the row count label and totals
        QString rowsLabel, total, qty;
    } cases[] = {
        // Case and trailing blanks of the stored category do not matter.
        {"FrmCatagorysale", "cmdView", "grocery", {"1001", "1001", "1002"}, "Total Rows = 3", "85.00", "1.00"},
        {"FrmCatagorysale", "cmdView", "DAIRY", {"1004"}, "Total Rows = 1", "9.60", "0.40"},
        // Blanks pass the check and look for the empty name.
        {"FrmCatagorysale", "cmdView", "  ", {}, "Total Rows = 0", "0", "0"},
        {"frmSupplierSales", "cmdView", "TOTCO", {"1002", "1003", "2001"}, "Total Rows = 3", "64.40", "2.40"},
        {"frmSupplierSales", "cmdName", "TOTCO", {"2001", "1002", "1003"}, "Total Rows = 3", "64.40", "2.40"},
        {"frmSupplierSales", "cmdAsc", "TOTCO", {"1002", "2001", "1003"}, "Total Rows = 3", "64.40", "2.40"},
        {"frmSupplierSales", "cmdDes", "TOTCO", {"1003", "2001", "1002"}, "Total Rows = 3", "64.40", "2.40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.button + " " + c.group.toStdString());
        shell::ReportWindow *w = open(c.window);
        ASSERT_TRUE(w);
        setInputs(w, {{"DTP1", "2024-03-10"}, {"DTP2", "2024-03-13"}, {"Combo1", c.group}});
        w->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(messages.prompts(), QStringList());
        // For TOTCO, cmdName gives 2001, 1002, 1003, the order of the names LOOSE 2001, SALT and
        // SOAP. cmdDes gives cmdAsc's order reversed.
        EXPECT_EQ(gridColumn(w->MSHF(), 1), c.codes);
        EXPECT_EQ(labelText(w, "lTotalRows"), c.rowsLabel);
        EXPECT_EQ(boxText(w, "tTotal"), c.total);
        EXPECT_EQ(boxText(w, "tTotalQty"), c.qty);
        shell::closeWindow(QString::fromLatin1(c.window));
    }
}

TEST_F(AnalysisTest, GroupWindowsRefuseAnEmptyListAndPrintIntoSalesCatagory)
{
    shell::ReportWindow *w = open("frmSupplierSales");
    // Sorting with no supplier chosen is refused like a View.
    w->findChild<QPushButton *>(QStringLiteral("cmdAsc"))->click();
    EXPECT_EQ(messages.prompts(), QStringList{"Please Select the Supplier Name"});
    EXPECT_EQ(messages.icon(0), vbCritical);

    MsgBoxScript::start();
    // The doubled quotes store O'BRIEN TEA and TEA'S, so the filter and the print must both carry
    // an apostrophe.
    db.exec(QStringLiteral("INSERT INTO items (iCode, iName, Catagory) VALUES (3001, 'O''BRIEN TEA', 'TEA''S')"));
    addLine(db, {.bill = 6, .date = QStringLiteral("2024-03-13"), .code = 3001, .name = QStringLiteral("O'BRIEN TEA"),
                 .mrp = 90, .rate = 85, .qty = 2, .counter = 2});
    // The trailing blank after TEA'S still finds the category.
    shell::ReportWindow *c = view("FrmCatagorysale", {{"DTP1", "2024-03-10"}, {"DTP2", "2024-03-13"},
                                                      {"Combo1", "TEA'S "}});
    ASSERT_TRUE(c);
    MsgBoxScript::answer(vbOK);
    c->cmdprint_Click();
    // 2 × 85 gives the amount 170, and the last cell is the category as chosen.
    EXPECT_EQ(tableLines(QStringLiteral("SalesCatagory")),
              QStringList{"10/Mar/2024|13/Mar/2024|3001|O'BRIEN TEA|90|85|2|170|TEA'S"});
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("CatagoryReport.rpt"));

    // The supplier window fills the same table through its own template.
    shell::ReportWindow *s = view("frmSupplierSales", {{"DTP1", "2024-03-12"}, {"DTP2", "2024-03-12"},
                                                       {"Combo1", "XYZ AGENCIES"}});
    MsgBoxScript::answer(vbOK);
    s->cmdprint_Click();
    // Only the supplier's line is left, so this print replaced the category line rather than
    // adding to it; its last cell is the supplier name.
    EXPECT_EQ(tableLines(QStringLiteral("SalesCatagory")),
              QStringList{"12/Mar/2024|12/Mar/2024|1004|MILK|25|24|0.4|9.6|XYZ AGENCIES"});
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("SupplierItemReport.rpt"));
}

} // namespace
