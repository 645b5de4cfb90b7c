#include "profit/frmProfitPercent.h"

#include <cmath>

#include <QLineEdit>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "shell/Database.h"
#include "shell/WindowRegistry.h"

namespace profit {

frmProfitPercent::frmProfitPercent()
    : ProfitList(QStringLiteral("frmProfitPercent"), QStringLiteral("PROFIT PERCENTAGE WISE REPORT"))
{
    addPeriod();
    Text1 = addTextBox(QStringLiteral("Text1"), QStringLiteral("FROM %"), true);
    Text2 = addTextBox(QStringLiteral("Text2"), QStringLiteral("TO %"), true);
    // The two arrows are the window's only view buttons.
    cmdView = addSortButton(QStringLiteral("cmdView"), true, QStringLiteral("Ascending Order"),
                            [this] { cmdView_Click(); });
    CmdDesc = addSortButton(QStringLiteral("CmdDesc"), false, QStringLiteral("Descending Order"),
                            [this] { CmdDesc_Click(); });
    addRefreshButton();
    addPrintButton();
    addCloseButton();
    setItemGrid(QStringLiteral("#########0.00"));
    addProfitFooter(false);
    setItemPrint();
    setEnterRunsView(DTP2);
    onEnter(Text1, Text2);
    onEnter(Text2, cmdView);
    onUpArrow(Text1, DTP2);
    onUpArrow(Text2, Text1);
}

bool frmProfitPercent::checkInputs()
{
    if (Text1->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter The from Percentage"), Text1, vbInformation);
    if (Text2->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter The To Percentage"), Text2, vbInformation);
    if (Val(Text2->text()) < Val(Text1->text()))
        return refuse(QStringLiteral("Error - From % is Greater than the To % "), Text1, vbInformation);
    return true;
}

shell::ViewData frmProfitPercent::runQueries(LongWork &work)
{
    // A failing procedure leaves the last View's rows and is told, never shown as an
    // empty band.
    refillProfitPercent(shell::connection(), fromDate(), toDate());
    shell::ViewData data = newData();
    readInto(profitBandRows(Val(Text1->text()), Val(Text2->text()), order() == Order::PercentDescending), data,
             work);
    return data;
}

void frmProfitPercent::afterFill(const shell::ViewData &)
{
    // The listed rows' profit as a percent of their cost, from the amounts shown. With
    // no cost (a band that no row reaches) there is no percent to form, and the box
    // keeps what it showed.
    double sale = 0;
    double cost = 0;
    for (int r = 1; r < MSHF()->rows(); ++r) {
        sale += MSHF()->number(r, 7);
        cost += MSHF()->number(r, 8);
    }
    sale = std::round(sale * 100) / 100;
    cost = std::round(cost * 100) / 100;
    if (cost != 0)
        tMargin->setText(Format((sale - cost) * 100 / cost, QStringLiteral("###0.00")));
}

REGISTER_RESTRICTED_WINDOW(frmProfitPercent)

} // namespace profit
