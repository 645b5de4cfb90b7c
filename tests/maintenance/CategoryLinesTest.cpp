/*
 * Drives the category sale list window and the wholesale category deletion window over a test
 * database seeded with items, retail lines, wholesale lines and bill headers. It also drives
 * deleteCategoryLines directly against a scripted ODBC server. Each window test opens its window
 * through openWindow, which fixes the period to March 2024. It then sets a category, clicks View,
 * Print or Delete, and checks the grid, the total boxes, the message boxes and the table rows.
 * Each window test ends by closing its window and calling closeEverything.
 */
#include "MaintenanceTestSupport.h"

#include "ScriptedDriver.h"
#include "maintenance/CategoryLineWindows.h"
#include "maintenance/CategoryQueries.h"

namespace {

using maintenance::frmCatSaleDelete;
using maintenance::frmCatWSaleDelete;

// Both ends count: a line dated 31 March is listed.
const QDate from(2024, 3, 1);
const QDate to(2024, 3, 31);

// Soap (10, 12) and oil (11) items; bill 1 sells soap twice at different amounts.
void fillSales(TestDatabase &db)
{
    addItem(db, 10, QStringLiteral("LUX SOAP"), QStringLiteral("SOAP"));
    addItem(db, 11, QStringLiteral("SUNFLOWER OIL"), QStringLiteral("OIL"));
    addItem(db, 12, QStringLiteral("DOVE SOAP"), QStringLiteral("SOAP"));
    addLine(db, 1, QStringLiteral("2024-03-10"), 10, QStringLiteral("LUX SOAP"), 20, 1);
    addLine(db, 1, QStringLiteral("2024-03-10"), 10, QStringLiteral("LUX SOAP"), 30, 2);
    addLine(db, 1, QStringLiteral("2024-03-10"), 11, QStringLiteral("SUNFLOWER OIL"), 100, 5);
    addLine(db, 2, QStringLiteral("2024-03-31"), 12, QStringLiteral("DOVE SOAP"), 45.5, 1);
    addLine(db, 3, QStringLiteral("2024-04-01"), 10, QStringLiteral("LUX SOAP"), 20, 1); // after the period
    addLine(db, 4, QStringLiteral("2024-03-12"), 99, QStringLiteral("NO MASTER"), 20, 1); // no item row
}

template <typename W>
W *openWindow(const char *name)
{
    // qobject_cast yields null if the named window is of another class, so W must match the name.
    auto *w = qobject_cast<W *>(shell::OpenWindow(QString::fromLatin1(name)));
    w->DTP1->setDate(from);
    w->DTP2->setDate(to);
    return w;
}

TEST(CategorySaleList, SumsAmountsAndQuantitiesPerBillAndItemWithTheirTotals)
{
    TestDatabase db;
    fillSales(db);
    ScriptedMessages boxes;
    auto *w = openWindow<frmCatSaleDelete>("frmCatSaleDelete");
    EXPECT_EQ(w->Combo1->count(), 2); // OIL, SOAP
    // Lowercase with padding still selects SOAP, so the category match ignores case and
    // surrounding spaces.
    w->Combo1->setEditText(QStringLiteral(" soap "));
    w->cmdView_Click();
    EXPECT_EQ(boxes.count(), 0);
    const FlexGrid *g = w->MSHF();
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"Bill No", "Bill Date", "Code", "ITEM NAME", "Amount", "Qty", "Catagory"}));
    // Bill 1's two LUX SOAP lines become one row: amount 20 + 30 = 50, quantity 1 + 2 = 3.
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "10/03/2024", "10", "LUX SOAP", "50.00", "3.00", "SOAP"}));
    EXPECT_EQ(gridRow(g, 2), (QStringList{"2", "31/03/2024", "12", "DOVE SOAP", "45.50", "1.00", "SOAP"}));
    // 50 + 45.50 = 95.50, and quantity 3 + 1 = 4.
    EXPECT_EQ(boxText(w, "tTotal"), QStringLiteral("95.50"));
    EXPECT_EQ(boxText(w, "tTotalQty"), QStringLiteral("4.00"));

    // A category without sales: only the headings, totals 0.
    w->Combo1->setEditText(QStringLiteral("RICE"));
    w->cmdView_Click();
    EXPECT_EQ(g->rows(), 1);
    // With no rows the totals read "0", without the two decimals.
    EXPECT_EQ(boxText(w, "tTotal"), QStringLiteral("0"));
    EXPECT_EQ(boxText(w, "tTotalQty"), QStringLiteral("0"));
    shell::closeWindow(QStringLiteral("frmCatSaleDelete"));
    closeEverything();
}

TEST(CategorySaleList, AnEmptyCategoryIsRefusedAndTheGridKept)
{
    TestDatabase db;
    fillSales(db);
    ScriptedMessages boxes;
    auto *w = openWindow<frmCatSaleDelete>("frmCatSaleDelete");
    w->Combo1->setEditText(QStringLiteral("SOAP"));
    w->cmdView_Click();
    w->Combo1->setEditText(QStringLiteral("  "));
    w->cmdView_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Please Select the Catagory")});
    EXPECT_EQ(boxes.icon(0), vbInformation);
    // The refused view keeps the three rows of the previous list.
    EXPECT_EQ(w->MSHF()->rows(), 3);
    shell::closeWindow(QStringLiteral("frmCatSaleDelete"));
    closeEverything();
}

TEST(CategorySaleList, PrintFillsTheCategoryPrintTable)
{
    TestDatabase db;
    fillSales(db);
    // A stale row shows that printing replaces the table's contents instead of adding to them.
    db.exec(QStringLiteral("INSERT INTO SalesCatagory VALUES ('x','y',1,'OLD',0,0,0,0,'OLD')"));
    ScriptedMessages boxes;
    auto *w = openWindow<frmCatSaleDelete>("frmCatSaleDelete");
    w->Combo1->setEditText(QStringLiteral("SOAP"));
    w->cmdView_Click();
    w->cmdprint_Click();
    EXPECT_EQ(boxes.prompts().value(0), QStringLiteral("DO YOU WANT TO PRINT - (OK To Print, Cancel To Exit ) "));
    // Only the two soap rows remain, each carrying the period's dates; the stale row is gone.
    EXPECT_EQ(tableRows(QStringLiteral("SalesCatagory")),
              (QList<QStringList>{
                  {"01/Mar/2024", "31/Mar/2024", "10", "LUX SOAP", "NULL", "NULL", "3", "50", "SOAP"},
                  {"01/Mar/2024", "31/Mar/2024", "12", "DOVE SOAP", "NULL", "NULL", "1", "45.5", "SOAP"}}));
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("CatagoryReport.rpt"));
    shell::closeWindow(QStringLiteral("frmCatSaleDelete"));
    closeEverything();
}

// ---- Category line deletion from the wholesale bills -------------------------------

const QStringList wholesaleTables{QStringLiteral("wsales"), QStringLiteral("wsalestemp"), QStringLiteral("sales")};

void addWLine(TestDatabase &db, int bill, const QString &date, int code, double amount, double mrp, double rate,
              double qty, double net)
{
    // The value order differs from the parameters: net goes into the fifth column, ahead of mrp,
    // rate and quantity.
    db.exec(QStringLiteral("INSERT INTO wsales VALUES (?,?,?,?,?,?,?,?)"), {bill, date, code, amount, net, mrp, rate, qty});
}

// Bill 1 keeps an oil line (100) and an item of no listed category (50); bill 2 had
// only the soap line; bill 5 is a bill of the period with a stale total.
void fillWholesale(TestDatabase &db)
{
    fillSales(db);
    addWLine(db, 1, QStringLiteral("2024-03-10"), 10, 50, 12, 10, 5, 200);
    addWLine(db, 1, QStringLiteral("2024-03-10"), 11, 100, 25, 20, 5, 200);
    addWLine(db, 1, QStringLiteral("2024-03-10"), 13, 50, 12, 10, 3, 200);
    addWLine(db, 2, QStringLiteral("2024-03-31"), 12, 45.5, 50, 45.5, 1, 45.5);
    // Bill 5 has a header net of 10, but its only line is worth 70; the recomputation must bring
    // the header into line.
    addWLine(db, 5, QStringLiteral("2024-03-15"), 11, 70, 25, 20, 2, 10);
    db.exec(QStringLiteral("INSERT INTO wsalestemp VALUES (1, 200, 120, 50, 0, 0, 0), (2, 45.5, 50, 0, 0, 4.5, 4.5), "
                           "(5, 10, 100, 0, 0, 90, 0)"));
}

TEST(CategoryWholesaleDeletion, DeletesTheListedPairsAndRecomputesEveryBillInOneGo)
{
    TestDatabase db;
    fillWholesale(db);
    ScriptedMessages boxes;
    auto *w = openWindow<frmCatWSaleDelete>("frmCatWSaleDelete");
    w->Combo1->setEditText(QStringLiteral("SOAP"));
    w->cmdView_Click();
    // The list comes from the retail lines: bills 1 and 2 have soap.
    ASSERT_EQ(gridColumn(w->MSHF(), 0), (QStringList{"1", "2"}));
    EXPECT_EQ(boxText(w, "ltotsales"), QStringLiteral("95.50"));
    w->cmdDelete_Click();

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.prompts().at(0), QStringLiteral("ok"));
    EXPECT_EQ(boxes.icon(0), vbInformation);
    // Bill 1 loses its code 10 line and bill 2 its only line. The remaining lines carry the
    // recomputed net, such as bill 1's 100 + 50 = 150.
    EXPECT_EQ(tableRows(QStringLiteral("wsales")),
              (QList<QStringList>{{"1", "2024-03-10", "11", "100", "150", "25", "20", "5"},
                                  {"1", "2024-03-10", "13", "50", "150", "12", "10", "3"},
                                  {"5", "2024-03-15", "11", "70", "70", "25", "20", "2"}}));
    // Bill 1: 120 + 50 paid against 150, saved 5 x 5 + 2 x 3; bill 2 lost every line
    // and totals 0; bill 5 is brought in line with its lines.
    EXPECT_EQ(tableRows(QStringLiteral("wsalestemp")),
              (QList<QStringList>{{"1", "150", "120", "50", "0", "20", "31"},
                                  {"2", "0", "50", "0", "0", "50", "0"},
                                  {"5", "70", "100", "0", "0", "30", "10"}}));
    // The connection's timeout is expected back at 0 once the deletion is over.
    EXPECT_EQ(Module2::DbConnection.timeoutSeconds(), 0);
    // The list comes from the retail lines: it is unchanged.
    w->cmdView_Click();
    EXPECT_EQ(gridColumn(w->MSHF(), 0), (QStringList{"1", "2"}));
    shell::closeWindow(QStringLiteral("frmCatWSaleDelete"));
    closeEverything();
}

TEST(CategoryWholesaleDeletion, AFailingRecomputationLeavesEveryLineInPlace)
{
    TestDatabase db;
    fillWholesale(db);
    // The trigger aborts any update of UhSaved, so the recomputation fails after the lines are
    // deleted; the test checks that everything is rolled back.
    db.exec(QStringLiteral("CREATE TRIGGER no_saving BEFORE UPDATE OF UhSaved ON wsalestemp BEGIN "
                           "SELECT RAISE(ABORT, 'headers locked'); END"));
    const auto before = snapshot(wholesaleTables);
    ScriptedMessages boxes;
    auto *w = openWindow<frmCatWSaleDelete>("frmCatWSaleDelete");
    w->Combo1->setEditText(QStringLiteral("SOAP"));
    w->cmdView_Click();
    w->cmdDelete_Click();
    EXPECT_EQ(snapshot(wholesaleTables), before);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.icon(0), vbCritical);
    // The failed deletion must not leave an open transaction on the shared connection.
    EXPECT_FALSE(Module2::DbConnection.inTransaction());
    shell::closeWindow(QStringLiteral("frmCatWSaleDelete"));
    closeEverything();
}

// On SQL Server a trigger on the wholesale lines may give its row count before the
// deletion's own: the bills to recompute follow the deletion's own count.
TEST(CategoryWholesaleDeletion, ABillIsRecomputedByTheDeletionsOwnCountNotATriggers)
{
    using scripted::Result;
    // A trigger's count of 0 followed by the deletion's own 2 means 2 lines and a recomputation; 3
    // followed by 0 means 0 lines and no recomputation.
    const struct
    {
        QList<Result> deletion; // a trigger's count, then the deletion's own
        int lines;
        bool recomputed;
    } cases[] = {
        {{Result::changed(0), Result::changed(2)}, 2, true},
        {{Result::changed(3), Result::changed(0)}, 0, false},
    };
    for (const auto &c : cases) {
        const scripted::ScriptedOdbc odbc;
        // The scripted server answers the deletion statement with the two results of the case.
        scripted::server().scripts = {{QStringLiteral("DELETE FROM wsales"), c.deletion}};
        db::Connection server;
        ASSERT_TRUE(server.open(db::ConnectionTarget::parse(scripted::ScriptedOdbc::connectionString, {})));
        const maintenance::LineDeletion done = maintenance::deleteCategoryLines(server, {{7, 10}}, from, to);
        EXPECT_EQ(done.lines, c.lines);
        // The recomputation shows up as a recorded statement that contains this fragment.
        const bool recomputed = !scripted::server().runs.filter(QStringLiteral("WHERE BillNo = ? AND NOT")).isEmpty();
        EXPECT_EQ(recomputed, c.recomputed);
    }
}

TEST(CategoryWholesaleDeletion, NoCategoryEmptiesTheGridWithoutAMessage)
{
    TestDatabase db;
    fillWholesale(db);
    ScriptedMessages boxes;
    auto *w = openWindow<frmCatWSaleDelete>("frmCatWSaleDelete");
    w->Combo1->setEditText(QStringLiteral("SOAP"));
    w->cmdView_Click();
    w->Combo1->setEditText(QString());
    w->cmdView_Click();
    EXPECT_EQ(boxes.count(), 0);
    // No category leaves a two-row grid with a blank heading and both totals at 0.00.
    EXPECT_EQ(w->MSHF()->rows(), 2);
    EXPECT_EQ(w->MSHF()->textMatrix(0, 0), QString());
    EXPECT_EQ(boxText(w, "ltotsales"), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(w, "ltotprofit"), QStringLiteral("0.00"));
    // Delete on the empty grid deletes nothing and recomputes the period's bills.
    w->cmdDelete_Click();
    EXPECT_EQ(boxes.prompts().value(0), QStringLiteral("ok"));
    // All five wholesale lines remain.
    EXPECT_EQ(db.count(QStringLiteral("wsales")), 5);
    shell::closeWindow(QStringLiteral("frmCatWSaleDelete"));
    closeEverything();
}

} // namespace
