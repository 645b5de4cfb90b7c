/*
 * Builds the parts that the item profit lists share: the period pickers, the eleven-column item
 * grid, the footer totals, the print rows and the mean of the percent column. A subclass calls the
 * add and set helpers to shape its window. ItemProfitWindow reads the item-profit query for the
 * period, its category and the current order, then fills the mean once the grid holds the rows.
 * The stock box is filled once, on load.
 */
#include "profit/ProfitList.h"

#include <cmath>

#include <QLineEdit>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "shell/Database.h"
#include "shell/Module2.h"

namespace profit {

ProfitList::ProfitList(const QString &className, const QString &caption) : ReportWindow(className, caption)
{
    setDesignSize(14500, 8400);
}

void ProfitList::addPeriod()
{
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    setPeriod(DTP1, DTP2);
}

// The footer totals read columns 7 (AMOUNT) and 8 (Pur_Amt), and MeanProfitPercent reads column
// 10, so the column order must stay as it is.
void ProfitList::setItemGrid(const QString &percentMask)
{
    const QString amount = QStringLiteral("######0.00");
    setColumns({
        {.heading = QStringLiteral("S No"), .width = 800, .number = true},
        {.heading = QStringLiteral("CODE"), .width = 800, .number = true},
        {.heading = QStringLiteral("ITEM NAME"), .width = 3600},
        {QStringLiteral("MRP"), 1000, amount},
        {QStringLiteral("SALE RATE"), 1000, amount},
        {QStringLiteral("PurRate"), 1000, amount},
        {QStringLiteral("QTY"), 1000, amount},
        {QStringLiteral("AMOUNT"), 1000, amount},
        {QStringLiteral("Pur_Amt"), 1000, amount},
        {QStringLiteral("PROFIT"), 1000, QStringLiteral("#########0.00")},
        {QStringLiteral("PROFIT %"), 1000, percentMask},
    });
    setSerialColumn(true);
    setStripes(1, 10);
}

void ProfitList::addProfitFooter(bool countBox)
{
    tTotalSales = addTotal(QStringLiteral("tTotalSales"), QStringLiteral("TOTAL SALE RATE"), 7);
    tTotalPurchase = addTotal(QStringLiteral("tTotalPurchase"), QStringLiteral("TOTAL PURCHASE RATE"), 8);
    // The profit is the difference of the two totals, never the sum of a profit column.
    tTotalProfit = addTotalDifference(QStringLiteral("tTotalProfit"), QStringLiteral("TOTAL PROFIT"), tTotalSales,
                                      tTotalPurchase, QStringLiteral("######0.00"));
    tMargin = addFooterBox(QStringLiteral("tMargin"), QStringLiteral("PROFIT  %"));
    tStock = addFooterBox(QStringLiteral("tStock"), QStringLiteral("TOTAL STOCK VALUE"));
    // tTotalRows is created only here, so it stays null when `countBox` is false; the null checks
    // below and in MeanProfitPercent depend on that.
    if (countBox)
        tTotalRows = addHiddenBox(QStringLiteral("tTotalRows"));
    if (tTotalRows)
        tTotalRows->setText(QStringLiteral("0"));
}

void ProfitList::setItemPrint()
{
    setPrint({.table = QStringLiteral("MonthlyProfit"),
              .templateFile = QStringLiteral("MonthlyProfitPri.rpt"),
              .rowValues = [this](int row) {
                  // The row holds twelve values: the two period texts, serial, code, name, then
                  // columns 3 to 9. The percent column 10 is not printed.
                  QVariantList values{Module2::FromDateText, Module2::ToDateText, cellNumber(row, 0),
                                      cellNumber(row, 1), cellText(row, 2)};
                  for (int c = 3; c <= 9; ++c)
                      values << cellNumber(row, c);
                  return values;
              }});
}

void ProfitList::Form_Load()
{
    ReportWindow::Form_Load();
    // Read once: the stock value does not depend on the period.
    shell::reported([this] { tStock->setText(presentStockValue(shell::connection())); });
}

bool ProfitList::checkPrint()
{
    return checkPrintedDateOrder(QStringLiteral("The Start Date Is Greater Than The End Date"));
}

void ProfitList::MeanProfitPercent()
{
    const QString step = QStringLiteral("#######0.00");
    tMargin->setText(QStringLiteral("0"));
    if (tTotalRows)
        tTotalRows->setText(QStringLiteral("0"));
    Module2::PercentSum = 0;
    int counted = 0;
    const int rows = MSHF()->rows();
    // The loop starts at row 1, so row 0 is never counted.
    for (int r = 1; r < rows; ++r) {
        if (!(MSHF()->number(r, 0) > 0))
            continue;
        // Each step is formatted through the mask and read back, so the running sum keeps two
        // decimals.
        Module2::PercentSum = Val(Format(Module2::PercentSum + MSHF()->number(r, 10), step));
        // The divisor is the index of the last row that counts, not a tally of those rows. For
        // example, if rows 1 to 4 count with a sum of 40, then counted is 4 and the mean is 10.00.
        counted = r;
    }
    if (tTotalRows)
        tTotalRows->setText(QString::number(counted));
    if (counted > 0)
        tMargin->setText(Format(Module2::PercentSum / counted, QStringLiteral("######0.00")));
}

// ---- Item windows ------------------------------------------------------------------------

ItemProfitWindow::ItemProfitWindow(const QString &className, const QString &caption) : ProfitList(className, caption)
{
}

shell::ViewData ItemProfitWindow::runQueries(LongWork &work)
{
    // The order comes from m_order, which the sort buttons set. category() is empty here, so the
    // query reads every line of the period.
    ItemProfitInput in{.from = fromDate(), .to = toDate(), .category = category(), .order = order()};
    shell::ViewData data = newData();
    readInto(itemProfitRows(in), data, work);
    return data;
}

void ItemProfitWindow::afterFill(const shell::ViewData &)
{
    // This runs after the fill, because the mean reads the grid cells.
    MeanProfitPercent();
}

} // namespace profit
