/*
 * Sets up a window that lists the period's sales per HSN code, with totals and printing, and
 * offers a correction that writes HSN codes into the sales lines. The constructor builds the
 * inputs, the eight columns, the footer totals and the print settings, all tied to column
 * positions. runQueries asks hsnSummary for the from-to period and adds one grid row per returned
 * row. cmdUpdate_Click needs an OK answer before it runs updateSalesHsnCodes as batched long work,
 * and it confirms only when that work finishes.
 */
#include "gst/frmHsnSalesReport.h"

#include "gst/GstFigures.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "shell/Database.h"
#include "shell/DbWork.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"
#include "shell/WindowRegistry.h"

namespace gst {

frmHsnSalesReport::frmHsnSalesReport()
    : ReportWindow(QStringLiteral("frmHsnSalesReport"), QStringLiteral("HSN SALES REPORT"))
{
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    addViewButton(QStringLiteral("cmdView"), QStringLiteral("&VIEW"));
    addRefreshButton(QStringLiteral("cmdRefresh"), QStringLiteral("&REFRESH"));
    addPrintButton(QStringLiteral("cmdprint"), QStringLiteral("&PREVIEW"));
    addButton(QStringLiteral("cmdUpdate"), QStringLiteral("&UPDATE HSN IN SALES"), [this] { cmdUpdate_Click(); });
    addCloseButton(QStringLiteral("cmdClose"), QStringLiteral("&CLOSE"));
    setPeriod(DTP1, DTP2);
    // Enter moves from the from date to the to date and then to View.
    setEnterChain({DTP1, DTP2, viewButton()});
    const QString amount = QStringLiteral("######0.00");
    // Column 0 holds the serial number that setSerialColumn fills; addTotal, keyColumn and
    // rowValues below refer to these positions.
    setColumns({{.heading = "S. No", .width = 1000, .number = true},
                {.heading = "HSN No", .width = 1800},
                {"Total Qty", 1400, "#######0.00"},
                {"VALUE", 1400, amount},
                {"TAXABLE", 1400, amount},
                {"IGST", 1400, amount},
                {"CGST", 1400, amount},
                {"SGST", 1400, amount}});
    setSerialColumn(true);
    setNoStripes();
    const QString box = QStringLiteral("##########0.00");
    // "BASIC AMOUNT" sums column 4 (TAXABLE), not column 3 (VALUE).
    addTotal(QStringLiteral("tBasicAmount"), QStringLiteral("BASIC AMOUNT"), 4, box);
    addTotal(QStringLiteral("tIgst"), QStringLiteral("IGST"), 5, box);
    addTotal(QStringLiteral("tCgst"), QStringLiteral("CGST"), 6, box);
    addTotal(QStringLiteral("tSgst"), QStringLiteral("SGST"), 7, box);
    setPrint({.table = QStringLiteral("HSNSalesPrint"),
              .templateFile = QStringLiteral("HSN_Report.rpt"),
              .keyColumn = 2,
              .rowValues = [this](int r) {
                  // The HSN number goes to the print table as text, and every other column as a
                  // number, in grid order.
                  return QVariantList{cellNumber(r, 0), cellText(r, 1), cellNumber(r, 2), cellNumber(r, 3),
                                      cellNumber(r, 4), cellNumber(r, 5), cellNumber(r, 6), cellNumber(r, 7)};
              },
              .failureMessage = QStringLiteral("Error - Please Check The Values")});
}

shell::ViewData frmHsnSalesReport::runQueries(LongWork &work)
{
    shell::ViewData data = newData();
    // The grid rows come in the order hsnSummary returns them; an empty period leaves the grid
    // without rows.
    for (const QVariantList &code : hsnSummary(shell::connection(), {fromDate(), toDate()}))
        appendInto(data, code);
    return data;
}

void frmHsnSalesReport::cmdUpdate_Click()
{
    // The answer is kept in the shared Module2::PrintAnswer; any answer other than OK leaves the
    // sales untouched.
    Module2::PrintAnswer = MsgBox(
        QStringLiteral("DO YOU WANT TO UPDATE HSN IN The SALES BILL- (OK To Update, Cancel To Exit) "), vbOKCancel,
        Module2::ShopTitle);
    if (Module2::PrintAnswer != vbOK)
        return;
    const bool done = shell::batchedLongWork(this, QStringLiteral("Updating the HSN codes of the sales..."),
                                             [](LongWork &, db::BatchProgress &progress) {
                                                 updateSalesHsnCodes(shell::connection(), progress);
                                             });
    // done is false when the batched work did not finish, and then no confirmation shows.
    if (done)
        MsgBox(QStringLiteral("Records In Sales HSN Code Updated"), vbInformation, Module2::ShopTitle);
}

REGISTER_WINDOW(frmHsnSalesReport)

} // namespace gst
