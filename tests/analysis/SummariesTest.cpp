/*
 * Checks the bill-type summary, the counter summary and the mobile-payment windows, then the plans
 * of the analysis queries, then the main window's menu items and sales-panel buttons. The window
 * tests follow the fixture's pattern: view() or open() with setInputs(), then the grid rows,
 * boxes, labels and the prompts collected in `messages` are compared. The plan test builds each
 * query from the analysis query functions and runs it under EXPLAIN QUERY PLAN on
 * Module2::DbConnection. The last test shows an MDIReport and opens each report window through its
 * menu action.
 */
#include "AnalysisTestSupport.h"

#include "analysis/AnalysisQueries.h"

namespace {

TEST_F(AnalysisTest, TotSalesJoinOnTheSuppliersTaxTypeAndTheBillType)
{
    // A supplier entered twice counts its items' lines once.
    db.exec(QStringLiteral("INSERT INTO supplier (Scode, Sname, TaxType) VALUES (4, 'totco', 'TOT')"));
    // ALL SALES sums -20.00 + 84.00 + 0.40 = 64.40. SALT's -1.00 there is its CASH/CREDIT 1.00
    // plus its HOME DELIVERY -2.00. A type with no lines leaves the total as 0, not 0.00.
    struct Case
    {
        QString type;
        QStringList rows;
        QString total;
    } cases[] = {
        {QStringLiteral("ALL SALES"),
         {"1|1002|SALT|22.00|20.00|-1.00|-20.00", "2|1003|SOAP|30.00|28.00|3.00|84.00",
          "3|2001|LOOSE 2001|1.00|1.00|0.40|0.40"},
         "64.40"},
        {QStringLiteral("CASH/CREDIT"), {"1|1002|SALT|22.00|20.00|1.00|20.00", "2|2001|LOOSE 2001|1.00|1.00|0.40|0.40"},
         "20.40"},
        {QStringLiteral("POINTS SALES"), {"1|1003|SOAP|30.00|28.00|3.00|84.00"}, "84.00"},
        {QStringLiteral("HOME DELIVERY"), {"1|1002|SALT|22.00|20.00|-2.00|-40.00"}, "-40.00"},
        {QStringLiteral("CREDIT BILL"), {}, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        shell::ReportWindow *w = view("frmTotSales", {{"DTP1", "2024-03-09"}, {"DTP2", "2024-03-13"},
                                                      {"Combo1", c.type}});
        ASSERT_TRUE(w);
        EXPECT_EQ(messages.prompts(), QStringList());
        EXPECT_EQ(gridRows(w->MSHF()), c.rows);
        EXPECT_EQ(boxText(w, "tTotal"), c.total);
        shell::closeWindow(QStringLiteral("frmTotSales"));
    }
}

TEST_F(AnalysisTest, TotSalesHandsNoItemCodeToTheBillViewerAndHasNoPrint)
{
    shell::ReportWindow *w = open("frmTotSales");
    // Viewing before a bill type is chosen is refused.
    w->cmdView_Click();
    EXPECT_EQ(messages.prompts(), QStringList{"Please Select the Bill Type"});
    MsgBoxScript::start();
    setInputs(w, {{"DTP1", "2024-03-09"}, {"DTP2", "2024-03-13"}, {"Combo1", "ALL SALES"}});
    w->cmdView_Click();
    // Row 1 holds item 1002; bill 1002 must not open (nor bill 2, nor any other).
    addBill(db, {.no = 1002});
    // Reset so that any handover at all would show.
    Module2::ViewBillNo = 0;
    FlexGrid *g = w->MSHF();
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
    EXPECT_EQ(Module2::ViewBillNo, 0);
    EXPECT_EQ(shell::openInstance(QStringLiteral("FrmBillView")), nullptr);

    // Kept to prove that the refused print leaves the grid as it was.
    const QStringList before = gridRows(g);
    w->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList{"No Print or Preview Available Now"});
    EXPECT_EQ(messages.icon(0), vbInformation);
    EXPECT_EQ(gridRows(g), before);
}

TEST_F(AnalysisTest, CounterSummarySplitsTheTakingsAndTellsOfUnknownBillTypes)
{
    // Bill 7 has a type outside the grids, bill 8 has no type, and bill 9 splits into card 20 and
    // mobile 10.
    addBill(db, {.no = 7, .total = 50, .cash = 50.0, .card = QVariant(), .type = QStringLiteral("STAFF SALE"),
                 .counter = 1});
    addBill(db, {.no = 8, .total = 70, .cash = 70.0, .type = QVariant(), .counter = 2});
    addBill(db, {.no = 9, .total = 30, .cash = 0.0, .card = 20.0, .mobile = 10.0, .counter = 2});
    // tCreditPaid is expected as 1000.25 + 250.25 = 1250.50. The 999 of counter 1 is not added,
    // and the row of the 14th lies outside the period.
    db.exec(QStringLiteral("INSERT INTO Cust_Trans VALUES ('2024-03-10', 2, -1000.25), ('2024-03-12', 2, -250.25), "
                           "('2024-03-10', 1, 999), ('2024-03-14', 2, -5)"));
    shell::ReportWindow *w = view("frmDetailSales1", {{"DTP1", "2024-03-09"}, {"DTP2", "2024-03-13"}});
    ASSERT_TRUE(w);
    EXPECT_EQ(messages.prompts(), QStringList());
    EXPECT_EQ(gridRows(w->MSHF()),
              QStringList({"1|1|400.00|0.00|350.00|350.00|0.00|0.00|0.00|0.00",
                           "2|2|200.00|0.00|130.00|100.00|20.00|0.00|10.00|0.00", "|||||||||"}));
    auto *lower = w->findChild<FlexGrid *>(QStringLiteral("MSHF1"));
    ASSERT_TRUE(lower);
    EXPECT_EQ(gridRows(lower), QStringList({"1|1|100.00|0.00|50.00|50.00|0.00|0.00|0.00|0.00",
                                            "2|2|100.00|0.00|100.00|100.00|0.00|0.00|0.00|0.00",
                                            "3|3|100.00|0.00|100.00|100.00|0.00|0.00|0.00|0.00", "|||||||||"}));
    // tTotalAmount's 480.00 is Text1 450.00 + Text2 20.00 + tMobilePay 10.00 + Text4 0.00.
    const Inputs footers{{"Text1", "450.00"}, {"Text2", "20.00"},  {"tMobilePay", "10.00"},  {"Text4", "0.00"},
                         {"tTotalAmount", "480.00"}, {"Text5", "250.00"}, {"tCrMobilePay", "0.00"},
                         {"Text9", "250.00"}, {"tCreditPaid", "1250.50"}};
    for (auto it = footers.begin(); it != footers.end(); ++it)
        EXPECT_EQ(boxText(w, it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
    EXPECT_EQ(labelText(w, "lOtherTypes"),
              QStringLiteral("Note: 1 bill(s) of another type, total 50.00, are counted in both grids; 1 bill(s) "
                             "without a bill type, total 70.00, are in neither grid."));

    // A period of known types only: no note, no credit payments.
    setInputs(w, {{"DTP1", "2024-03-11"}, {"DTP2", "2024-03-11"}});
    w->cmdView_Click();
    EXPECT_EQ(gridRows(w->MSHF()), QStringList({"1|1|100.00|0.00|100.00|100.00|0.00|0.00|0.00|0.00", "|||||||||"}));
    EXPECT_EQ(gridRows(lower), QStringList{"|||||||||"});
    EXPECT_EQ(boxText(w, "Text5"), "0.00"); // the empty row's 0 through the mask
    // No Cust_Trans row falls on the 11th.
    EXPECT_EQ(boxText(w, "tCreditPaid"), "0.00");
    EXPECT_EQ(labelText(w, "lOtherTypes"), QString());

    setInputs(w, {{"DTP1", "2024-03-12"}, {"DTP2", "2024-03-11"}});
    w->cmdView_Click();
    // The window's own wording is kept as it stands.
    EXPECT_EQ(messages.prompts(), QStringList{"The From date is Gretater Than the To Date"});
}

TEST_F(AnalysisTest, MobilePaymentsPerTypeIncludingBillsWithoutOne)
{
    // GPAY sums 40 + 5 = 45.00 over ALL COUNTER, and bill 6's NULL type is listed as (NOT
    // RECORDED). All four payments together give 57.50.
    db.exec(QStringLiteral("UPDATE salestemp SET MobilePay = 40, MobilePayType = 'GPAY' WHERE BillNo = 1"));
    db.exec(QStringLiteral("UPDATE salestemp SET MobilePay = 5, MobilePayType = 'GPAY' WHERE BillNo = 2"));
    db.exec(QStringLiteral("UPDATE salestemp SET MobilePay = 10.5, MobilePayType = 'PHONEPE' WHERE BillNo = 3"));
    db.exec(QStringLiteral("UPDATE salestemp SET MobilePay = 2, MobilePayType = NULL WHERE BillNo = 6"));
    struct Case
    {
        QString counter;
        QStringList rows;
        QString total, tCounter;
    } cases[] = {
        {QStringLiteral("ALL COUNTER"), {"1|(NOT RECORDED)|2.00", "2|GPAY|45.00", "3|PHONEPE|10.50"}, "57.50", ""},
        {QStringLiteral("COUNTER-2"), {"1|(NOT RECORDED)|2.00", "2|GPAY|5.00"}, "7.00", "2"},
        {QStringLiteral("COUNTER-6"), {}, "0", "6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counter.toStdString());
        shell::ReportWindow *w = view("frmMobilePayDetails", {{"DTP1", "2024-03-09"}, {"DTP2", "2024-03-13"},
                                                              {"Combo1", c.counter}});
        ASSERT_TRUE(w);
        EXPECT_EQ(messages.prompts(), QStringList());
        EXPECT_EQ(gridRows(w->MSHF()), c.rows);
        EXPECT_EQ(boxText(w, "tTotalAmount"), c.total);
        EXPECT_EQ(boxText(w, "tCounter"), c.tCounter);
        shell::closeWindow(QStringLiteral("frmMobilePayDetails"));
    }
    // A counter without a number is refused.
    shell::ReportWindow *w = view("frmMobilePayDetails", {{"Combo1", "COUNTER-X"}});
    EXPECT_EQ(messages.prompts(), QStringList{"Please Select The Counter No."});
    EXPECT_EQ(w->MSHF()->textMatrix(0, 0), QString()); // blanked, headings too
}

// Every query on the bill lines or headers of a year is answered through an index that
// finds the period: on the bill date, or on the item with the date inside it.
TEST_F(AnalysisTest, EveryAnalysisQueryUsesABillDateIndex)
{
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    // `all` and `one` differ only in their third member, 0 and 2, so both forms of the item query
    // are planned.
    const analysis::Period all{from, to, 0}, one{from, to, 2};
    const std::pair<const char *, db::Query> queries[] = {
        {"item", analysis::itemSalesQuery(all)},
        {"item counter", analysis::itemSalesQuery(one)},
        {"returns", analysis::saleReturnQuery(one)},
        {"category", analysis::groupSalesQuery({from, to, analysis::GroupSelection::Group::Category, "GROCERY"})},
        {"supplier", analysis::groupSalesQuery({from, to, analysis::GroupSelection::Group::Supplier, "TOTCO"})},
        {"tot", analysis::totSalesQuery(from, to, QStringLiteral("CASH/CREDIT"))},
        {"counter cash", analysis::counterSummaryQuery(all, true)},
        {"counter credit", analysis::counterSummaryQuery(all, false)},
        {"other types", analysis::otherBillTypesQuery(all)},
        {"mobile", analysis::mobilePayQuery(one)},
    };
    useYearStatistics(Module2::DbConnection);
    for (const auto &[name, q] : queries) {
        db::Recordset plan;
        // Each query is planned with its own parameters. Column 3 of SQLite's plan output is the
        // detail text.
        plan.open(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, Module2::DbConnection, q.params);
        QStringList details;
        for (; !plan.atEOF(); plan.moveNext())
            details << plan.text(3);
        const QString text = details.join(QStringLiteral("; "));
        // Any one of the three indexes is enough.
        EXPECT_TRUE(text.contains(QStringLiteral("ix_sales_BillDate")) || text.contains(QStringLiteral("ix_sales_iCode_Rates"))
                    || text.contains(QStringLiteral("ix_salestemp_BillDate_BillNo")))
            << name << ": " << text.toStdString();
        // The test is a substring match, so "SCAN sales" also catches a scan of salestemp. The
        // space after "SCAN S" limits that check to the alias S alone.
        EXPECT_FALSE(text.contains(QStringLiteral("SCAN sales")) || text.contains(QStringLiteral("SCAN S ")))
            << name << ": " << text.toStdString();
    }
}

} // namespace

#include "shell/MDIReport.h"

namespace {

// The eight windows are registered under the names the main window's menu items and
// sales-panel buttons use, so those come on and open them.
TEST_F(AnalysisTest, MenuItemsAndPanelButtonsOpenTheWindows)
{
    shell::MDIReport main;
    main.show();
    // Each menu item's name is paired with the window it must open, eight in all.
    const std::pair<const char *, const char *> items[] = {
        {"DailyItemwiseSReport", "frmdailyIwiseSR"}, {"MonthlyItemwiseSReport", "frmItemSalesReport"},
        {"SaleReturnReport", "frmSaleReturn"},       {"CatagorySales", "FrmCatagorysale"},
        {"SupplierWiseSales", "frmSupplierSales"},   {"CounterWiseSales", "frmDetailSales1"},
        {"MobilePayDetails", "frmMobilePayDetails"}, {"TotSalesReport", "frmTotSales"},
    };
    for (const auto &[item, window] : items) {
        SCOPED_TRACE(item);
        QAction *action = main.menuItem(QString::fromLatin1(item));
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_NE(shell::openInstance(QString::fromLatin1(window)), nullptr);
    }
    // The four panel buttons are only checked for being present and enabled, not clicked.
    for (const char *button : {"cmdDailyItemWise", "cmdMonItemWise", "cmdCatWise", "CmdSaleRet"}) {
        auto *b = main.findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        EXPECT_TRUE(b->isEnabled()) << button;
    }
    // Opening all eight windows raises no message box.
    EXPECT_EQ(messages.prompts(), QStringList());
}

} // namespace
