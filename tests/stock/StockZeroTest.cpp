#include "StockTestSupport.h"

#include <QPushButton>

#include "stock/frmStockZero.h"

using namespace stock;

namespace {

class StockZeroTest : public StockWindowTest
{
protected:
    void fixture()
    {
        item(1, QStringLiteral("SUGAR"), 3, {}, -2, 10.5);
        item(2, QStringLiteral("APPLE"), 0, {}, -1, 4.25);
        item(3, QStringLiteral("CANDLE"), 0, {}, 0, 7);
        item(4, QStringLiteral("BREAD"), 0, {}, 12, 30);
    }
};

TEST_F(StockZeroTest, ListsZeroAndNegativeStockAtOpenWithItsValue)
{
    fixture();
    auto *w = open<frmStockZero>("frmStockZero");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("STOCK ZERO OR LESS THAN ZERO"));
    EXPECT_EQ(gridRow(w->MSHF(), 0),
              QStringList({"CODE", "ITEM NAME", "M.R.P", "SALE RATE", "Optimum", "Minimum", "Stock"}));
    EXPECT_EQ(gridColumn(w->MSHF(), 1), QStringList({"APPLE", "CANDLE", "SUGAR"}));
    EXPECT_EQ(gridRow(w->MSHF(), 3), QStringList({"1", "SUGAR", "12.50", "10.50", "3.00", "5.00", "-2.00"}));
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("-25.25"));

    struct Case
    {
        void (frmStockZero::*click)();
        QStringList codes;
    };
    const Case cases[] = {
        {&frmStockZero::cmdByCode_Click, {"1", "2", "3"}},
        {&frmStockZero::Command1_Click, {"1", "2", "3"}},
        {&frmStockZero::Command2_Click, {"3", "2", "1"}},
    };
    for (const Case &c : cases) {
        (w->*c.click)();
        EXPECT_EQ(gridColumn(w->MSHF(), 0), c.codes);
        EXPECT_EQ(w->tTotal->text(), QStringLiteral("-25.25"));
    }
    // The export waits for the workbook export: present, switched off.
    auto *exportButton = child<QPushButton>(w, "cmdprint");
    ASSERT_TRUE(exportButton);
    EXPECT_EQ(exportButton->text(), QStringLiteral("&Excel Export"));
    EXPECT_FALSE(exportButton->isEnabled());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(StockZeroTest, UpdateToZeroSetsEveryNegativeStockAndListsAgain)
{
    fixture();
    auto *w = open<frmStockZero>("frmStockZero");
    ASSERT_TRUE(w);
    w->cmdUpdate_Click();
    ASSERT_EQ(messages.prompts(), QStringList({"Stock Less than 0 Updated"}));
    EXPECT_EQ(messages.icon(0), vbInformation);
    EXPECT_EQ(gridColumn(w->MSHF(), 6), QStringList({"0.00", "0.00", "0.00"}));
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Stock FROM items WHERE iCode = 4")).toDouble(), 12);
}

TEST_F(StockZeroTest, NoItemAtZeroShowsHeadingsAndZeroValue)
{
    item(4, QStringLiteral("BREAD"), 0, {}, 12, 30);
    auto *w = open<frmStockZero>("frmStockZero");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->MSHF()->rows(), 1);
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("0"));
}

} // namespace
