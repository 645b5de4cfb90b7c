/*
 * Adds a print button to the purchase bill view and prints the bill it shows. Command2_Click
 * checks the bill number, supplier code and name boxes, then refills GrnPrint with the lines of
 * the shown GRN through fillGrnPrint. Only when that succeeds does it show GrnReport.rpt over
 * GrnPrint and bring the report viewer forward.
 */
#include "purchase/frmPurBillView.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "report/ReportViewer.h"
#include "purchase/PurchaseQueries.h"
#include "report/form1.h"
#include "shell/Database.h"
#include "shell/Module2.h"
#include "shell/PrintRoad.h"
#include "shell/QueryFailure.h"
#include "shell/WindowRegistry.h"

namespace purchase {

frmPurBillView::frmPurBillView()
    : PurchaseBill(QStringLiteral("frmPurBillView"), QStringLiteral("PURCHASE BILL VIEW"), true)
{
    Command2 = new QPushButton(QStringLiteral("&PRINT"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    footer()->addWidget(Command2, 0, 5);
    // The design's Enter button, which nothing uses.
    cmdEnter = new QPushButton(QStringLiteral("&Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->hide();
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmPurBillView::Command2_Click()
{
    auto refuse = [](const char *message) { MsgBox(QString::fromLatin1(message), vbInformation, Module2::ShopTitle); };
    if (Text1->text().isEmpty())
        return refuse("Please Enter The Bill No");
    if (Val(tcustcode->text()) < 1)
        return refuse("Please Enter The Supplier Code");
    if (tcustname->text().isEmpty())
        return refuse("Please Enter The Correct Supplier Code");
    // The bill printed is the one on screen, whatever number has been typed since.
    const qint64 grn = shownGrn();
    // Zero means no bill is shown, so it is refused with the bill-number message.
    if (grn == 0)
        return refuse("Please Enter The Bill No");

    // reported runs the fill and returns whether it went through; on false nothing is shown.
    const bool written = shell::reported([grn] { fillGrnPrint(shell::connection(), grn); });
    if (!written)
        return;
    shell::PrintRoad::showPrintedReport(QStringLiteral("GrnReport.rpt"), QStringLiteral("GrnPrint"));
    // When openViewer gives no viewer, the report is left where it opened.
    if (auto *viewer = report::openViewer()) {
        viewer->raise();
        viewer->activateWindow();
    }
}

REGISTER_WINDOW(frmPurBillView)

} // namespace purchase
