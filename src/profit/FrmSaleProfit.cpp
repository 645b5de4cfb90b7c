/*
 * Shows and prints the sale profit summary of a chosen period. The constructor lays out two date
 * pickers, the buttons and the footer boxes. runQueries reads the period's sums into m_figures,
 * and afterFill formats them into the boxes, so afterFill shows whatever the last runQueries
 * stored. Printing reads its numbers back from the boxes' text, not from m_figures, together with
 * the stock value set at load.
 */
#include "profit/FrmSaleProfit.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/Format.h"
#include "profit/ProfitQueries.h"
#include "shell/Database.h"
#include "shell/Module2.h"
#include "shell/PrintRoad.h"
#include "shell/WindowRegistry.h"

namespace profit {

namespace {

// The format pattern for every amount box: two decimals, and at least one integer digit.
const QString kAmount = QStringLiteral("##########0.00");

} // namespace

FrmSaleProfit::FrmSaleProfit() : ReportWindow(QStringLiteral("FrmSaleProfit"), QStringLiteral("SALE PROFIT"))
{
    setDesignSize(14300, 2400);
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral(" FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral(" TO"));
    addViewButton(QStringLiteral("cmdView"), QStringLiteral("&View "));
    addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), [this] { resetAmounts(); });
    addPrintButton();
    addCloseButton();
    setPeriod(DTP1, DTP2);
    setGridShown(false);

    Text1 = addFooterBox(QStringLiteral("Text1"), QStringLiteral("TOTAL SALE VALUE"));
    tDiscount = addFooterBox(QStringLiteral("tDiscount"), QStringLiteral("TOTAL DISCOUNT"));
    Text2 = addFooterBox(QStringLiteral("Text2"), QStringLiteral("TOTAL PURCHASE VALUE"));
    Text3 = addFooterBox(QStringLiteral("Text3"), QStringLiteral("TOTAL EXPENSES"));
    Text4 = addFooterBox(QStringLiteral("Text4"), QStringLiteral("SALE  PROFIT"));
    Lstock = addFooterCountLabel(QStringLiteral("Lstock"), QStringLiteral("PRESENT STOCK VALUE"),
                                 QStringLiteral("0.00"));
    Text5 = addFooterBox(QStringLiteral("Text5"), QStringLiteral("TOTAL SALES"));
    Text6 = addFooterBox(QStringLiteral("Text6"), QStringLiteral("TOTAL PURCHASE"));

    setEnterChain({DTP1, DTP2});
    setEnterRunsView(DTP2);
}

void FrmSaleProfit::Form_Load()
{
    ReportWindow::Form_Load();
    // The stock value is read only here, at load; neither afterFill nor Refresh changes it, and a
    // failure goes through shell::reported instead of leaving Form_Load.
    shell::reported([this] { Lstock->setText(presentStockValue(shell::connection())); });
}

shell::ViewData FrmSaleProfit::runQueries(LongWork &)
{
    const QDate from = fromDate();
    const QDate to = toDate();
    db::Connection &c = shell::connection();
    Figures f;
    // QList::value gives 0.0 for a missing index, so a query that returns fewer sums counts the
    // missing ones as zero.
    const QList<double> lines = readSums(c, saleAndCostOfLines(from, to));
    f.sale = lines.value(0);
    f.cost = lines.value(1);
    f.expenses = readSums(c, expensesOfPeriod(from, to)).value(0);
    const QList<double> bills = readSums(c, discountAndTotalOfBills(from, to));
    f.discount = bills.value(0);
    f.bills = bills.value(1);
    f.purchases = readSums(c, purchaseTotalOfPeriod(from, to)).value(0);
    // Kept for afterFill, which fills the boxes from these figures rather than from the returned
    // view data.
    m_figures = f;
    return newData();
}

void FrmSaleProfit::afterFill(const shell::ViewData &)
{
    // For example, boxes that show 1000.46 sale, 600.00 cost, 50.00 expenses and 10.00 discount
    // give a profit of 340.46; the purchase and bill totals take no part in it.
    const Figures &f = m_figures;
    Text1->setText(Format(f.sale, kAmount));
    Text2->setText(Format(f.cost, kAmount));
    Text3->setText(Format(f.expenses, kAmount));
    tDiscount->setText(Format(f.discount, kAmount));
    Text5->setText(Format(f.bills, kAmount));
    Text6->setText(Format(f.purchases, kAmount));
    // From the figures as shown, so the four boxes and the profit agree to the paisa.
    Text4->setText(Format(Val(Text1->text()) - Val(Text2->text()) - Val(Text3->text()) - Val(tDiscount->text()),
                          kAmount));
}

void FrmSaleProfit::resetAmounts()
{
    // Zeroes these boxes only; Lstock and m_figures keep their values, so a print after Refresh
    // carries zero amounts beside the stock value from load.
    for (QLineEdit *box : {Text1, Text2, Text3, Text4, Text5, Text6, tDiscount})
        box->setText(QStringLiteral("0.00"));
}

void FrmSaleProfit::cmdprint_Click()
{
    if (!shell::PrintRoad::ask(QStringLiteral("Profit Report PREVIEW - (OK To Print, Cancel To Exit) ")))
        return;
    // The figures are those of the last View, so is the period printed beside them.
    setPeriodTexts(printedFrom(), printedTo());
    const bool written = shell::reported([this] {
        writeSaleProfitPrint(shell::connection(),
                             {Module2::FromDateText, Module2::ToDateText, Val(Text1->text()), Val(Text2->text()),
                              Val(tDiscount->text()), Val(Text3->text()), Val(Text4->text()), Val(Text5->text()),
                              Val(Text6->text()), Val(Lstock->text())});
    });
    // The report opens only when the print data was written without error.
    if (written)
        shell::PrintRoad::showPrintedReport(QStringLiteral("ProfitReport.rpt"), QStringLiteral("SaleProfit"));
}

REGISTER_RESTRICTED_WINDOW(FrmSaleProfit)

} // namespace profit
