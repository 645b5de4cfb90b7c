#include "sales/frmmonthlySR.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "shell/WindowRegistry.h"

namespace sales {

namespace {

// The red outline arrow of the two sort buttons, 16 by 24 pixels.
QIcon arrowIcon(bool up)
{
    QPixmap pixmap(16, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 1.5));
    QPainterPath path;
    const QPolygonF arrow({{8, 1}, {15, 10}, {11, 10}, {11, 23}, {5, 23}, {5, 10}, {1, 10}, {8, 1}});
    path.addPolygon(arrow);
    if (!up)
        path = QTransform(1, 0, 0, -1, 0, 24).map(path);
    p.drawPath(path);
    return QIcon(pixmap);
}

} // namespace

frmmonthlySR::frmmonthlySR()
    : BillRegister(QStringLiteral("frmmonthlySR"), QStringLiteral("   MONTHLY SALES REPORT"))
{
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral(" FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral(" TO"));
    Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral("COUNTER"));
    tCounter = addHiddenBox(QStringLiteral("tCounter"));
    addViewButton();
    cmdAss = addButton(QStringLiteral("cmdAss"), QString(), [this] { cmdAss_Click(); });
    cmdAss->setIcon(arrowIcon(true));
    cmdAss->setIconSize(QSize(16, 24));
    cmdAss->setToolTip(QStringLiteral("Ascending Order"));
    CmdDesc = addButton(QStringLiteral("CmdDesc"), QString(), [this] { CmdDesc_Click(); });
    CmdDesc->setIcon(arrowIcon(false));
    CmdDesc->setIconSize(QSize(16, 24));
    CmdDesc->setToolTip(QStringLiteral("Descending Order"));
    addRefreshButton();
    addPrintButton(QStringLiteral("cmdPreview"));
    addCloseButton();
    setPeriod(DTP1, DTP2);
    setBillGrid();
    addCountLabelsToFooter(BillRange::LowestHighest, QString());
    addFooter(StandardFooter(), QStringLiteral("MOBILE PAY"));
    setCounterSelection(Combo1, 6, QStringLiteral("Please Select The Counter No."));
    setEnterChain({DTP1, DTP2, Combo1, viewButton()});
    setBillCap(MaxBills, QStringLiteral("Too Many Records - Please Select Minimum Period"));
    setSalesPrint(Combo1);
    setBlankGridBeforeChecks(true);
}

void frmmonthlySR::viewInOrder(Order order)
{
    m_order = order;
    cmdView_Click();
    m_order = Order::BillNo;
}

void frmmonthlySR::cmdAss_Click()
{
    viewInOrder(Order::TotalAscending);
}

void frmmonthlySR::CmdDesc_Click()
{
    viewInOrder(Order::TotalDescending);
}

BillRegister::Query frmmonthlySR::BillQuery(const BillSelection &s)
{
    BillSelection ordered = s;
    switch (m_order) {
    case Order::BillNo: ordered.order = BillSelection::Order::BillNo; break;
    case Order::TotalAscending: ordered.order = BillSelection::Order::TotalAscending; break;
    case Order::TotalDescending: ordered.order = BillSelection::Order::TotalDescending; break;
    }
    return PeriodSalesQuery(ordered);
}

REGISTER_WINDOW(frmmonthlySR)

} // namespace sales
