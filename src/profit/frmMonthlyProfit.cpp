/*
 * Builds the monthly item profit window on ItemProfitWindow from the period, View, the two sort
 * arrows, refresh, print, close, the item grid and its footer. It adds no list and no checks of
 * its own.
 */
#include "profit/frmMonthlyProfit.h"

#include "shell/WindowRegistry.h"

namespace profit {

frmMonthlyProfit::frmMonthlyProfit()
    : ItemProfitWindow(QStringLiteral("frmMonthlyProfit"), QStringLiteral(" MONTHLY PROFIT REPORT"))
{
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
    // Enter runs from the first date to the second, and Enter there runs View.
    setEnterChain({DTP1, DTP2});
    setEnterRunsView(DTP2);
}

REGISTER_RESTRICTED_WINDOW(frmMonthlyProfit)

} // namespace profit
