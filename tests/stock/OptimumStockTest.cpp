/*
 * Tests the optimum stock window, which lists the quantity sold per item and MRP over a period
 * with a level that is a percentage of it, and whose Update writes those levels into
 * items.MiniStock and the quantities sold into OptimumStock. SetUp seeds two suppliers, five items
 * with a MiniStock of 5 and a day of March 2020 sales, opens the window and sets the period to 1
 * to 10 March; view types the level and supplier and runs the View.
 */
#include "StockTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

#include "stock/frmOptimumStock.h"

using namespace stock;

namespace {

class OptimumStockTest : public StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // XYZ AGENCIES has no credit days, which Combo1_Click shows as an empty box.
        db.exec(QStringLiteral("INSERT INTO supplier (Scode, Sname, CreditDays) VALUES (1, 'ABC TRADERS', 15), "
                               "(2, 'XYZ AGENCIES', NULL)"));
        item(1, QStringLiteral("RICE"), 0);
        item(2, QStringLiteral("OIL"), 0);
        item(3, QStringLiteral("SOAP"), 0, QStringLiteral("2019-01-01"), 0, 10, QStringLiteral("XYZ AGENCIES"));
        item(4, QStringLiteral("SALT"), 0);
        item(5, QStringLiteral("TEA"), 0);
        const QString day = QStringLiteral("2020-03-10");
        sale(1, day, 7);
        sale(2, day, 10);
        sale(3, day, 1);
        sale(4, day, 6, 12); // sold at two MRPs: 6 + 4 = 10 in all
        sale(4, day, 4, 15);
        sale(5, day, 2);
        sale(5, day, -3); // returns outweigh the sales
        sale(1, QStringLiteral("2020-03-11"), 100); // outside the period
        w = open<frmOptimumStock>("frmOptimumStock");
        ASSERT_TRUE(w);
        setPeriod(w, QDate(2020, 3, 1), QDate(2020, 3, 10));
    }

    void view(const QString &supplier, const QString &level = QStringLiteral("30"))
    {
        w->Text1->setText(level);
        w->Combo1->setEditText(supplier);
        w->cmdView_Click();
    }

    double ministock(int code)
    {
        return db.scalar(QStringLiteral("SELECT MiniStock FROM items WHERE iCode = ?"), {code}).toDouble();
    }

    frmOptimumStock *w = nullptr;
};

TEST_F(OptimumStockTest, ListsQuantitySoldAndLevelPerItemAndMrp)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OPTIMUM STOCK"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("30"));
    ASSERT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo1->itemText(2), QStringLiteral("ALL SUPPLIER"));
    EXPECT_EQ(w->Combo1->currentText(), QString());

    view(QStringLiteral("ALL SUPPLIER"));
    EXPECT_EQ(gridRow(w->MSHF(), 0),
              QStringList({"S.No", "CODE", "PRODUCT NAME", "MRP", " QTY", "SUPPLIER NAME", "LEVEL"}));
    ASSERT_EQ(w->MSHF()->rows(), 8); // six rows and the empty one at the bottom
    // The level is 30 % of the quantity sold, rounded to a whole: RICE's 7 gives 2.1, shown 2.00;
    // SALT's two MRPs give 1.8 and 1.2, shown 2.00 and 1.00; TEA's net -1 shows 0.00.
    EXPECT_EQ(gridRow(w->MSHF(), 1), QStringList({"1", "1", "RICE", "12.00", "7.00", "ABC TRADERS", "2.00"}));
    EXPECT_EQ(gridColumn(w->MSHF(), 6),
              QStringList({"2.00", "3.00", "0.00", "2.00", "1.00", "0.00", ""}));
    EXPECT_EQ(gridRow(w->MSHF(), 7), QStringList(7, QString()));

    view(QStringLiteral("XYZ AGENCIES"), QStringLiteral("12.5"));
    // Only SOAP belongs to XYZ AGENCIES, and a level with decimals is accepted.
    EXPECT_EQ(gridColumn(w->MSHF(), 1), QStringList({"3", ""}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(OptimumStockTest, InputChecksStopTheViewWithTheirMessage)
{
    view(QStringLiteral("ALL SUPPLIER"));
    struct Case
    {
        QDate from;
        QString level, supplier, message;
    };
    const Case cases[] = {
        {QDate(2020, 3, 11), "30", "ALL SUPPLIER", "The From Date is Greater Than the To Date"},
        {QDate(2020, 3, 1), "", "ALL SUPPLIER", "Please Enter The Level %"},
        {QDate(2020, 3, 1), "0", "ALL SUPPLIER", "Plese Enter The Level"},
        {QDate(2020, 3, 1), "30", "  ", "Please Select The Supplier Name"},
    };
    // Each case follows the valid View above, so eight grid rows show a refused View keeps the
    // last listing; a supplier of spaces counts as none.
    for (const Case &c : cases) {
        w->DTP1->setDate(c.from);
        view(c.supplier, c.level);
        ASSERT_FALSE(messages.prompts().isEmpty());
        EXPECT_EQ(messages.prompts().last(), c.message);
        EXPECT_EQ(messages.icon(messages.count() - 1), vbCritical);
        EXPECT_EQ(w->MSHF()->rows(), 8) << c.message.toStdString();
    }
}

TEST_F(OptimumStockTest, CreditDaysOfTheChosenSupplier)
{
    w->Combo1->setCurrentIndex(0);
    w->Combo1_Click();
    EXPECT_EQ(w->Text2->text(), QStringLiteral("15"));
    w->Combo1->setCurrentIndex(1);
    w->Combo1_Click();
    EXPECT_EQ(w->Text2->text(), QString());
}

TEST_F(OptimumStockTest, UpdateWritesOneLevelPerItemInOneTransaction)
{
    db.exec(QStringLiteral("INSERT INTO OptimumStock VALUES (2, 'OIL', 99)"));
    view(QStringLiteral("ALL SUPPLIER"));
    w->Text1->setText(QStringLiteral("90")); // typed after the View: the listed level stands
    w->cmdUpdate_Click();
    ASSERT_EQ(messages.prompts(), QStringList({"Records Updated"}));
    EXPECT_EQ(messages.icon(0), vbInformation);

    // Levels come from the View's list at 30 %: RICE's 7 gives 2 and OIL's 10 gives 3.
    EXPECT_EQ(ministock(1), 2);
    EXPECT_EQ(ministock(2), 3);
    EXPECT_EQ(ministock(3), 5); // level 0: kept
    EXPECT_EQ(ministock(4), 3); // 30 % of 10 sold at both MRPs
    EXPECT_EQ(ministock(5), 5); // returns outweigh sales: untouched
    // OptimumStock holds the quantity sold per item, SALT's two MRPs summed; OIL's earlier row of
    // 99 is overwritten in place, and TEA, with net sales below zero, gets no row.
    const QList<QStringList> expected{{"2", "OIL", "10"}, {"1", "RICE", "7"}, {"3", "SOAP", "1"}, {"4", "SALT", "10"}};
    EXPECT_EQ(tableRows(QStringLiteral("OptimumStock")), expected);

    // A second run on the same list adds nothing.
    w->cmdUpdate_Click();
    EXPECT_EQ(tableRows(QStringLiteral("OptimumStock")), expected);

    // A failure anywhere leaves every table as it was.
    db.exec(QStringLiteral("UPDATE items SET MiniStock = 0"));
    // The trigger fires because OIL's row exists and is updated; RICE's MiniStock still 0
    // afterwards shows the items update was undone with it, and the work table keeps its four
    // rows.
    db.exec(QStringLiteral("CREATE TRIGGER no_rows BEFORE UPDATE ON OptimumStock "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    w->cmdUpdate_Click();
    EXPECT_TRUE(messages.prompts().last().contains(QStringLiteral("refused")));
    EXPECT_EQ(ministock(1), 0);
    EXPECT_EQ(db.count(QStringLiteral("OptimumStockTemp")), 4);
}

TEST_F(OptimumStockTest, UpdateNeedsASupplierTextAndBeforeAnyViewOnlyEmptiesTheWorkTable)
{
    db.exec(QStringLiteral("INSERT INTO OptimumStockTemp VALUES (9, 'X', 1)"));
    // Without supplier text Update stops before touching the work table's seeded row.
    w->cmdUpdate_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"No Supplier Name Found"}));
    EXPECT_EQ(db.count(QStringLiteral("OptimumStockTemp")), 1);

    w->Combo1->setEditText(QStringLiteral("ALL SUPPLIER"));
    // With no View run the work table is only emptied: nothing reaches OptimumStock and RICE keeps
    // its MiniStock of 5.
    w->cmdUpdate_Click();
    EXPECT_EQ(messages.prompts().last(), QStringLiteral("Records Updated"));
    EXPECT_EQ(db.count(QStringLiteral("OptimumStockTemp")), 0);
    EXPECT_EQ(db.count(QStringLiteral("OptimumStock")), 0);
    EXPECT_EQ(ministock(1), 5);
}

} // namespace
