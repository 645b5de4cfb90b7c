/*
 * Shows the period's sales per GST rate in the window's own grid and the purchases per rate in a
 * second ReportGrid, each grid with its own footer and frame. runQueries reads both sets of
 * figures, but only the sales rows are returned; the purchase rows and both cess sums wait in
 * members. afterFill, which must run after runQueries, moves them into the purchase grid and the
 * cess labels. workbookLayout exports the sales block from the window grid and the purchase block
 * from MSHF1.
 */
#include "gst/frmRateOfTax.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gst/GstFigures.h"
#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "shell/Database.h"
#include "shell/WindowRegistry.h"

namespace gst {

using shell::SheetCell;

namespace {

const QString Amount = QStringLiteral("#########0.00");
const QString BoxMask = QStringLiteral("###########0.00");

} // namespace

frmRateOfTax::frmRateOfTax()
    : GstWindow(QStringLiteral("frmRateOfTax"), QStringLiteral("RATE OF TAX REPORT")), m_purchases(new FlexGrid(this))
{
    addPeriodAndButtons(false, QStringLiteral(" FROM"), QStringLiteral(" TO"));
    // addTotal below sums column 3 (TAXABLE AMT) and column 4 (TAX AMOUNT).
    setColumns({{.heading = "S.No.", .width = 800, .number = true},
                {"TOTAL SALES", 3000, Amount},
                {"TAX RATE", 1200, Amount},
                {"TAXABLE AMT", 2000, Amount},
                {"TAX AMOUNT", 1800, Amount}});
    setSerialColumn(true);
    setFillMode(FillMode::Append);
    setNoHeadingsBeforeView();
    // tCess shows the sales cess; afterFill sets its text from m_salesCess.
    tCess = addFooterCountLabel(QStringLiteral("tCess"), QStringLiteral("CESS"));
    addTotal(QStringLiteral("tTotalSales"), QStringLiteral("TOTAL Rs."), 3, BoxMask, QString());
    // This total has no caption, so both sales totals share the one "TOTAL Rs." caption.
    addTotal(QStringLiteral("tTotalSalesGst"), QString(), 4, BoxMask, QString());

    // The purchase grid and its footer, under the sales footer.
    MSHF1 = m_purchases.grid();
    MSHF1->setObjectName(QStringLiteral("MSHF1"));
    MSHF1->setRows(2);
    m_purchases.setColumns({{.heading = "S.No.", .width = 800, .number = true},
                            {"TOTAL PURCHASE", 3000, Amount},
                            {"TAX RATE", 2000, Amount},
                            {"TAX AMOUNT", 2000, Amount}});
    m_purchases.setSerialColumn(true);
    m_purchases.setFillMode(shell::ReportGrid::FillMode::Append);
    m_purchases.setNoHeadingsBeforeView();
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("CESS"), footer));
    tCessAmount = new QLabel(footer);
    tCessAmount->setObjectName(QStringLiteral("tCessAmount"));
    row->addWidget(tCessAmount);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("TOTAL Rs."), footer));
    // The loop goes through pointers to the two members, so each member receives its own read-only
    // box.
    for (QLineEdit **box : {&tTotalPurchase, &tTotalPurGst}) {
        *box = new QLineEdit(footer);
        (*box)->setReadOnly(true);
        row->addWidget(*box);
    }
    tTotalPurchase->setObjectName(QStringLiteral("tTotalPurchase"));
    tTotalPurGst->setObjectName(QStringLiteral("tTotalPurGst"));
    // The purchase totals sum column 1 (TOTAL PURCHASE) and column 3 (TAX AMOUNT) of MSHF1.
    m_purchaseTotals.add(tTotalPurchase, 1, BoxMask);
    m_purchaseTotals.add(tTotalPurGst, 3, BoxMask);
    // Each grid with its footer in a frame of its own, the captions' blanks as designed.
    frameGrid(QStringLiteral("Frame1"), QStringLiteral("         SALES REPORT"));
    // The purchase frame goes below the sales footer, so the two reports sit one above the other.
    addBelowFooter(captionedFrame(QStringLiteral("Frame2"), QStringLiteral("        PURCHASE REPORT"), MSHF1, footer), 1);
}

void frmRateOfTax::Form_Load()
{
    GstWindow::Form_Load();
    // The purchase grid's column widths are set after the base load.
    m_purchases.setColumnWidths();
}

shell::ViewData frmRateOfTax::runQueries(LongWork &work)
{
    const Period period{fromDate(), toDate()};
    shell::ViewData sales = newData();
    db::Connection &c = shell::connection();
    // The rate pairs are read once. Both the per-rate sales rows and the sales cess come from that
    // one read.
    const std::vector<LineGroup> pairs = readRatePairs(c, period);
    for (const QVariantList &rate : salesPerRate(pairs))
        appendInto(sales, rate);
    m_salesCess = salesCess(pairs);
    // The purchase rows stay in m_purchaseData until afterFill moves them out. Each run starts
    // them again from newData.
    m_purchaseData = m_purchases.newData();
    m_purchases.read(sgstPurchaseRates(period), m_purchaseData);
    m_purchaseCess = readSum(c, purchaseCess(period));
    return sales;
}

void frmRateOfTax::afterFill(const shell::ViewData &)
{
    // The old purchase rows are cleared before the fill. Row headings and totals come after it, so
    // they cover only the new rows.
    m_purchases.clear();
    m_purchases.fill(std::move(m_purchaseData));
    m_purchases.RowHeading();
    m_purchaseTotals.TotalAll(*MSHF1);
    // The two cess labels use different masks.
    tCess->setText(Format(m_salesCess, QStringLiteral("########0.00")));
    tCessAmount->setText(Format(m_purchaseCess, QStringLiteral("#######0.00")));
}

shell::WorkbookLayout frmRateOfTax::workbookLayout() const
{
    shell::SheetBlock sales = gridBlock({"S.No", "TOTAL SALES", "TAX RATE", "TAXABLE AMT", "TAX AMOUNT"},
                                        {SheetCell::textOf(0), SheetCell::amountOf(1), SheetCell::amountOf(2),
                                         SheetCell::amountOf(3), SheetCell::amountOf(4)});
    // MSHF1 is not the window grid, so this block is built field by field. gapBefore leaves two
    // rows between it and the sales block.
    shell::SheetBlock purchases;
    purchases.grid = MSHF1;
    purchases.headers = {"S.No", "TOTAL PURCHASE", "TAX RATE", "TAX AMOUNT"};
    purchases.cells = {SheetCell::textOf(0), SheetCell::amountOf(1), SheetCell::amountOf(2), SheetCell::amountOf(3)};
    purchases.gapBefore = 2;
    return {QStringLiteral("GSTR3.xls"), {sales, purchases}};
}

REGISTER_WINDOW(frmRateOfTax)

} // namespace gst
