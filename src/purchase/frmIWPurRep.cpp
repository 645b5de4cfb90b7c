/*
 * Sets up the older item-wise purchase register: two date pickers, View, Refresh, Print and Close,
 * a seven-column grid filled from olderItemPurchaseQuery over the chosen period, and a total of
 * the Amount column. Printing writes one row per grid row into the frmIWPurRep table for the
 * frmIWPurPrint.rpt template.
 */
#include "purchase/frmIWPurRep.h"

#include <QDateEdit>
#include <QLineEdit>

#include "platform/FlexGrid.h"
#include "purchase/PurchaseQueries.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace purchase {

frmIWPurRep::frmIWPurRep() : ReportWindow(QStringLiteral("frmIWPurRep"), QStringLiteral("ITEMWISE PURCHASE REPORT"))
{
    // Like the older monthly register, it opens where the main window's area places it.
    setProperty("vemoNoPlacement", true);
    setDesignSize(11000, 8000);
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    addViewButton();
    addRefreshButton();
    addPrintButton();
    addCloseButton(QStringLiteral("cmdClose"), QStringLiteral("&Close        "));
    setPeriod(DTP1, DTP2);

    // Once a View has filled it, the grid shows the query's labels as its headings.
    const QString qty = QStringLiteral("#####0.00");
    // Where viewHeading is absent, the heading already equals the query's label (Qty, Pur_Rate,
    // Amount).
    setColumns({
        {.heading = "CODE", .width = 800, .number = true, .viewHeading = "Code"},
        {.heading = "Product Name", .width = 2400, .viewHeading = "ProductName"},
        {.heading = "Qty", .width = 700, .mask = qty, .nullAsZero = true},
        {.heading = "F_Qty", .width = 700, .mask = qty, .nullAsZero = true, .viewHeading = "FQty"},
        {.heading = "Tot_Qty", .width = 800, .mask = qty, .nullAsZero = true, .viewHeading = "TotalQty"},
        {.heading = "Pur_Rate", .width = 1000, .mask = "###0.000", .nullAsZero = true},
        {.heading = "Amount", .width = 1000, .mask = "######0.00", .nullAsZero = true},
    });
    // Column 6 is Amount, so the total is the period's purchase value.
    LTotal = addTotal(QStringLiteral("LTotal"), QStringLiteral("TOTAL PURCHASE"), 6, QStringLiteral("#########0.00"));

    // Enter in FROM moves to TO, and Enter in TO runs View.
    onEnter(DTP1, DTP2);
    setEnterRunsView(DTP2);

    setPrint({.table = QStringLiteral("frmIWPurRep"),
              .templateFile = QStringLiteral("frmIWPurPrint.rpt"),
              .keyColumn = 0,
              .rowValues = [this](int row) {
                  // Each printed row holds the period's texts, the code, the name and columns 2 to
                  // 6 as numbers: nine values.
                  QVariantList values{Module2::FromDateText, Module2::ToDateText, cellNumber(row, 0), cellText(row, 1)};
                  for (int c = 2; c <= 6; ++c)
                      values << cellNumber(row, c);
                  return values;
              },
              .viewerToFront = false});
}

shell::ReportWindow::Query frmIWPurRep::viewQuery()
{
    return olderItemPurchaseQuery(fromDate(), toDate());
}

bool frmIWPurRep::checkPrint()
{
    return checkPrintedDateOrder(QStringLiteral("The Start Date Is Greater Than The End Date"));
}

// Nothing in the main window names it; registered so that its Refresh shows it again.
REGISTER_WINDOW(frmIWPurRep)

} // namespace purchase
