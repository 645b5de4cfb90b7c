/*
 * Builds the category-wise item profit window on ItemProfitWindow: a category list, the period,
 * View, the two sort arrows, refresh, print, close, the item grid and its footer. loadLists fills
 * the list from categoryList(), checkInputs asks for a category only when the order is by code,
 * and category() hands the chosen text to the base.
 */
#include "profit/frmCatagoryProfit.h"

#include <QComboBox>

#include "shell/WindowRegistry.h"

namespace profit {

frmCatagoryProfit::frmCatagoryProfit()
    : ItemProfitWindow(QStringLiteral("frmCatagoryProfit"), QStringLiteral("CATAGORY WISE PROFIT"))
{
    Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral("CATAGORY"));
    addPeriod();
    addViewButton();
    cmdAss = addSortButton(QStringLiteral("cmdAss"), true, QStringLiteral("Ascending Order"), [this] { cmdAss_Click(); });
    CmdDesc = addSortButton(QStringLiteral("CmdDesc"), false, QStringLiteral("Descending Order"),
                            [this] { CmdDesc_Click(); });
    addRefreshButton();
    addPrintButton();
    addCloseButton();
    setItemGrid(QStringLiteral("###0.00"));
    addProfitFooter(true);
    setItemPrint();
    // Enter moves from the category to the first date and then to the second, and Enter on the
    // second date runs View.
    setEnterChain({Combo1, DTP1, DTP2});
    setEnterRunsView(DTP2);
}

void frmCatagoryProfit::loadLists()
{
    // A category that holds no value offers nothing to choose.
    fillListFromQuery(Combo1, categoryList(), true);
}

bool frmCatagoryProfit::checkInputs()
{
    // Only View asks for a category; the two order buttons list a blank one.
    if (order() == Order::ByCode && Combo1->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Select The Catagory"), Combo1, vbInformation);
    return true;
}

std::optional<QString> frmCatagoryProfit::category() const
{
    // The text is trimmed. A blank list gives an engaged optional that holds an empty string.
    return Combo1->currentText().trimmed();
}

REGISTER_RESTRICTED_WINDOW(frmCatagoryProfit)

} // namespace profit
