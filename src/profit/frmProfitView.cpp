/*
 * Shows one bill's profit lines. The constructor lays out the read-only header boxes, the grid and
 * a row of figures. The first show runs Form_Load once: it reads the bill number from
 * Module2::ViewBillNo, fills the grid from billProfitLines and the header from
 * readBillProfitHeader, then sets the mean percent. Module2::PercentSum is shared state that
 * MeanProfitPercent resets and rebuilds on each load.
 */
#include "profit/frmProfitView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "platform/Twips.h"
#include "profit/ProfitQueries.h"
#include "shell/Database.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"
#include "shell/WindowRegistry.h"

namespace profit {

namespace {

// A read-only box with an object name. Captions get their text here, and value boxes start empty.
QLineEdit *makeBox(QWidget *parent, const char *name, const QString &text = {})
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

// MSHF is declared before m_grid, so it is built first and m_grid receives a live grid.
frmProfitView::frmProfitView() : MSHF(new FlexGrid(this)), m_grid(MSHF)
{
    setObjectName(QStringLiteral("frmProfitView"));
    setWindowTitle(QStringLiteral("PROFIT VIEW"));
    resize(twipsToPixels(12000), twipsToPixels(7600));

    Text11 = makeBox(this, "Text11", QStringLiteral("BILL No."));
    Text12 = makeBox(this, "Text12", QStringLiteral("BILL DATE"));
    Text13 = makeBox(this, "Text13", QStringLiteral("TIME"));
    Text14 = makeBox(this, "Text14", QStringLiteral("USER"));
    Text15 = makeBox(this, "Text15", QStringLiteral("COUNTER"));
    tBillNo = makeBox(this, "tBillNo");
    tDate = makeBox(this, "tDate");
    tTime = makeBox(this, "tTime");
    tUser = makeBox(this, "tUser");
    tCounterNo = makeBox(this, "tCounterNo");
    tTotalRows = makeBox(this, "tTotalRows", QStringLiteral("0.00"));
    tPercent = makeBox(this, "tPercent", QStringLiteral("0.00"));
    tTotal = makeBox(this, "tTotal", QStringLiteral("0.00"));
    tDate->setMinimumWidth(twipsToPixels(1300));
    tTime->setMinimumWidth(twipsToPixels(1500));
    for (QLineEdit *figure : {tTotalRows, tPercent, tTotal})
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    MSHF->setObjectName(QStringLiteral("MSHF"));
    const QString amount = QStringLiteral("#######0.00");
    // Widths are in twips. The last five columns are amounts with two decimals.
    m_grid.setColumns({
        {.heading = QStringLiteral("S.No."), .width = 800, .number = true},
        {.heading = QStringLiteral("Code"), .width = 900, .number = true},
        {.heading = QStringLiteral("Product Name"), .width = 4800},
        {QStringLiteral("M.R.P."), 1000, amount},
        {QStringLiteral("Sale Rate"), 1000, amount},
        {QStringLiteral("Pur_Rate"), 1000, amount},
        {QStringLiteral("Qty"), 800, amount},
        {QStringLiteral("Profit"), 1000, amount},
    });
    m_grid.setSerialColumn(true);
    // Two rows: the heading row and one empty line, until Form_Load fills the grid.
    MSHF->setRows(2);

    auto *outer = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    const std::initializer_list<std::pair<QLineEdit *, QLineEdit *>> pairs = {
        {Text11, tBillNo}, {Text12, tDate}, {Text13, tTime}, {Text14, tUser}, {Text15, tCounterNo}};
    for (auto [caption, value] : pairs) {
        header->addWidget(caption);
        header->addWidget(value);
    }
    outer->addLayout(header);
    outer->addWidget(MSHF, 1);
    auto *figures = new QFrame(this);
    figures->setFrameShape(QFrame::StyledPanel);
    auto *figureRow = new QHBoxLayout(figures);
    figureRow->addStretch(1);
    figureRow->addWidget(tTotalRows);
    figureRow->addWidget(tPercent);
    figureRow->addWidget(tTotal);
    outer->addWidget(figures);
}

void frmProfitView::showEvent(QShowEvent *event)
{
    // Loading happens before the base handles the show, so the first paint already holds the bill.
    ensureLoaded();
    QWidget::showEvent(event);
}

void frmProfitView::ensureLoaded()
{
    if (m_loaded)
        return;
    // The flag is set before loading, so a failing Form_Load, reported by shell::reported, is not
    // retried on later shows.
    m_loaded = true;
    shell::reported([this] { Form_Load(); });
}

void frmProfitView::Form_Load()
{
    m_grid.setColumnWidths();
    m_grid.RowHeading();
    // The bill number is read only here. A later change to ViewBillNo does not reach an open
    // window.
    const qint64 billNo = Module2::ViewBillNo;

    shell::ViewData lines = m_grid.newData();
    m_grid.read(billProfitLines(billNo), lines);
    m_grid.fill(std::move(lines));
    // The headings are written again after the fill, so the heading row holds them whatever the
    // fill put there.
    m_grid.RowHeading();

    // With no header row, the header boxes keep what they showed, but the grid and the mean are
    // still set.
    if (const std::optional<BillProfitHeader> h = readBillProfitHeader(shell::connection(), billNo)) {
        tBillNo->setText(h->billNo);
        tDate->setText(Format(h->date, QStringLiteral("dd/mm/yyyy")));
        tTime->setText(Format(h->time, QStringLiteral("HH:MM:SS AM/PM")));
        tUser->setText(h->user);
        tCounterNo->setText(h->counter);
        tTotal->setText(Format(h->total, QStringLiteral("#########0.00")));
    }
    MeanProfitPercent();
}

void frmProfitView::MeanProfitPercent()
{
    tPercent->setText(QStringLiteral("0"));
    Module2::PercentSum = 0;
    int counted = 0;
    for (int r = 1; r < MSHF->rows(); ++r) {
        // Only rows whose code (column 1) is above 0 count, so the trailing empty row is skipped.
        if (!(MSHF->number(r, 1) > 0))
            continue;
        // Column 7 is Profit. The running sum is rounded to two places at each step through Format
        // and Val.
        Module2::PercentSum = Val(Format(Module2::PercentSum + MSHF->number(r, 7), QStringLiteral("####0.00")));
        // The divisor is the row number of the last counted line, the same number tTotalRows
        // shows. For example, profits 10, 20 and 30 in rows 1 to 3 give a sum of 60, a divisor of
        // 3 and 20.00.
        counted = r;
        tTotalRows->setText(QString::number(r));
    }
    // With no counted line, the percent stays "0" and tTotalRows keeps its text.
    if (counted > 0)
        tPercent->setText(Format(Module2::PercentSum / counted, QStringLiteral("####0.00")));
}

REGISTER_RESTRICTED_WINDOW(frmProfitView)

} // namespace profit
