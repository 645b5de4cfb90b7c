/*
 * Builds the bill-wise profit window: the period pickers, the buttons, a ten-column bill grid,
 * footer totals and a print of its own. Each View first refills BillWiseProfit with the period's
 * lines. It then reads one row per bill in the order the sort buttons chose. A double-click on the
 * bill-number column opens frmProfitView.
 */
#include "profit/frmBillWiseProfit.h"

#include <QLineEdit>

#include "shell/Database.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace profit {

frmBillWiseProfit::frmBillWiseProfit()
    : ReportWindow(QStringLiteral("frmBillWiseProfit"), QStringLiteral("PROFIT REPORT - BILL WISE"))
{
    setDesignSize(14500, 8400);
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    addViewButton();
    cmdAss = addSortButton(QStringLiteral("cmdAss"), true, QStringLiteral("Ascending Order"), [this] { cmdAss_Click(); });
    CmdDesc = addSortButton(QStringLiteral("CmdDesc"), false, QStringLiteral("Descending Order"),
                            [this] { CmdDesc_Click(); });
    addPrintButton();
    addRefreshButton();
    addCloseButton();
    // This comes after both pickers exist, since it links them as the window's period.
    setPeriod(DTP1, DTP2);

    const QString amount = QStringLiteral("######0.00");
    setColumns({
        {.heading = QStringLiteral("S No"), .width = 800, .number = true},
        {.heading = QStringLiteral("Bill No"), .width = 900, .number = true},
        {QStringLiteral("Bill Date"), 1300, QStringLiteral("DD/MM/YYYY")},
        {QStringLiteral("Bill Time"), 1300, QStringLiteral("HH:MM:SS AM/PM")},
        {.heading = QStringLiteral("Counter"), .width = 900, .number = true},
        {.heading = QStringLiteral("Staff Name"), .width = 3200},
        {QStringLiteral("Sale Rate"), 1200, amount},
        {QStringLiteral("Pur_Rate"), 1200, amount},
        {QStringLiteral("Bill Profit"), 1200, amount},
        {QStringLiteral("Profit %"), 1200, QStringLiteral("####0.00")},
    });
    setSerialColumn(true);
    setStripes(1, 9);
    // Column 1 holds the bill number that the bill viewer is given.
    setBillColumn(1);
    setBillViewer(QStringLiteral("frmProfitView"));

    // The totals sum columns 6 (Sale Rate) and 7 (Pur_Rate). The profit box is their difference,
    // not a sum of column 8.
    tTotalSales = addTotal(QStringLiteral("tTotalSales"), QStringLiteral("TOTAL SALE RATE"), 6);
    tTotalPurchase = addTotal(QStringLiteral("tTotalPurchase"), QStringLiteral("TOTAL PURCHASE RATE"), 7);
    tTotalProfit = addTotalDifference(QStringLiteral("tTotalProfit"), QStringLiteral("TOTAL PROFIT"), tTotalSales,
                                      tTotalPurchase, QStringLiteral("######0.00"));

    // A bill row has texts (time, staff) where the item layout of MonthlyProfit has
    // numbers: the bill list has a print table and template of its own.
    setPrint({.table = QStringLiteral("BillProfitPrint"),
              .templateFile = QStringLiteral("BillProfitPri.rpt"),
              .rowValues = [this](int row) {
                  // The values are the two period texts, then all ten cells. The date is sent as
                  // text, and the time and staff columns stay texts.
                  return QVariantList{Module2::FromDateText, Module2::ToDateText, cellNumber(row, 0),
                                      cellNumber(row, 1), cellDateText(row, 2), cellText(row, 3),
                                      cellNumber(row, 4), cellText(row, 5), cellNumber(row, 6),
                                      cellNumber(row, 7), cellNumber(row, 8), cellNumber(row, 9)};
              }});
    // Enter moves from DTP1 to DTP2, and Enter on DTP2 runs the View.
    setEnterChain({DTP1, DTP2});
    setEnterRunsView(DTP2);
}

shell::ViewData frmBillWiseProfit::runQueries(LongWork &work)
{
    // billWiseRows reads only BillWiseProfit, so the table must be refilled for this period before
    // it is read.
    refillBillWiseProfit(shell::connection(), fromDate(), toDate());
    shell::ViewData data = newData();
    readInto(billWiseRows(m_order), data, work);
    return data;
}

bool frmBillWiseProfit::checkPrint()
{
    return checkPrintedDateOrder(QStringLiteral("The Start Date Is Greater Than The End Date"));
}

// Registers the window as a restricted one.
REGISTER_RESTRICTED_WINDOW(frmBillWiseProfit)

} // namespace profit
