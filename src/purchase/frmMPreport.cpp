/*
 * Sets up the monthly purchase register in two forms that share build. The current form has an
 * "ALL SUPPLIER" entry, margin sort buttons and a mean-margin box; the older frmmonthlyPR takes
 * one supplier only and has a Close button. viewQuery builds a PurchaseSelection for
 * monthlyPurchaseQuery, and afterFill then averages the grid's margin column into tMargin and
 * Module2::PercentSum. Printing writes rows into SupPurRep before asking, and a double-click on a
 * row hands its GRN to frmPurBillView through handOverGrn.
 */
#include "purchase/frmMPreport.h"

#include <cmath>
#include <limits>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace purchase {

namespace {

const QString kAmount = QStringLiteral("##########0.00");

} // namespace

void handOverGrn(qint32 grnNo)
{
    // The number is set first so that it is in place when the viewer is shown.
    Module2::ViewGrnNo = grnNo;
    shell::OpenWindow(QStringLiteral("frmPurBillView"));
}

frmMPreport::frmMPreport() : ReportWindow(QStringLiteral("frmMPreport"), QStringLiteral("MONTHLY PURCHASE REPORT"))
{
    build(false);
}

frmMPreport::frmMPreport(Older)
    : ReportWindow(QStringLiteral("frmmonthlyPR"), QStringLiteral("   MONTHLY PURCHASE REPORT"))
{
    // The older register opens where the main window's area puts it.
    setProperty("vemoNoPlacement", true);
    build(true);
}

void frmMPreport::build(bool older)
{
    m_older = older;
    setDesignSize(15200, 8400);
    // The supplier list stands first; Enter in it goes back to the first picker.
    Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral("SELECT THE SUPPLIER"));
    Combo1->setMinimumWidth(260);
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    addViewButton(QStringLiteral("cmdView"), QStringLiteral("&VIEW"));
    if (!older) {
        cmdAss = addSortButton(QStringLiteral("cmdAss"), true, QStringLiteral("Margin, Ascending"),
                               [this] { cmdAss_Click(); });
        CmdDesc = addSortButton(QStringLiteral("CmdDesc"), false, QStringLiteral("Margin, Descending"),
                                [this] { CmdDesc_Click(); });
    }
    addRefreshButton(QStringLiteral("cmdRefresh"), QStringLiteral("&REFRESH"));
    addPrintButton(QStringLiteral("cmdPreview"), QStringLiteral("RPEVIE&W"));
    if (older)
        addCloseButton(QStringLiteral("cmdClose"), QStringLiteral("E&XIT"));
    setPeriod(DTP1, DTP2);

    // The two forms differ only in the widths of Disc Amt and Margin.
    const QList<int> widths = older ? QList<int>{900, 900, 1200, 1300, 4600, 1200, 1100, 1200, 1200, 1000}
                                    : QList<int>{900, 900, 1200, 1300, 4600, 1200, 1100, 1100, 1200, 900};
    // Column 0 is the serial number; columns 1 to 9 take the nine query columns in order, with
    // Margin last.
    setColumns({
        {.heading = QStringLiteral("S.No"), .width = widths[0], .number = true},
        {.heading = QStringLiteral("Grn No"), .width = widths[1], .number = true},
        {.heading = QStringLiteral("Bill No"), .width = widths[2]},
        {QStringLiteral("Date"), widths[3], QStringLiteral("DD/MM/YYYY")},
        {.heading = QStringLiteral("Supplier Name"), .width = widths[4]},
        // A header amount that was never stored counts as nothing.
        {.heading = QStringLiteral("Amount"), .width = widths[5], .mask = kAmount, .nullAsZero = true},
        {.heading = QStringLiteral("Spl Disc%"), .width = widths[6], .mask = kAmount, .nullAsZero = true},
        {.heading = QStringLiteral("Disc Amt"), .width = widths[7], .mask = kAmount, .nullAsZero = true},
        {.heading = QStringLiteral("Net Amount"), .width = widths[8], .mask = kAmount, .nullAsZero = true},
        // A GRN whose lines carry no margin shows none, and the mean passes over it.
        {.heading = QStringLiteral("Margin"), .width = widths[9], .mask = kAmount},
    });
    setSerialColumn(true);
    MSHF()->setToolTip(QStringLiteral("Double Click To View Bill"));
    setStripes(0, 9, QColor(153, 204, 255), QColor(255, 204, 204));

    // Column 8 is Net Amount, so Text1 totals the listed net amounts.
    Text1 = addTotal(QStringLiteral("Text1"), QStringLiteral("TOTAL"), 8, QStringLiteral("########0.00"));
    if (!older)
        tMargin = addFooterBox(QStringLiteral("tMargin"), QStringLiteral("MARGIN"), QStringLiteral("0.00"));
    setTotalRows(TotalRows::PositiveKey, 1);

    setEnterChain({DTP1, DTP2, viewButton()});
    onEnter(Combo1, DTP1);

    setPrint({.question = QStringLiteral("DO YOU WANT TO PRINT THE RECORD - (OK To PRINT PREVIEW, Cancel To EXIT) "),
              .askAfterWriting = true,
              .table = QStringLiteral("SupPurRep"),
              .templateFile = QStringLiteral("SupPurPrint.rpt"),
              .keyColumn = 1,
              .rowValues = [this](int row) { return printRow(row); }});
}

void frmMPreport::loadLists()
{
    // A supplier without a name offers nothing to choose.
    fillListFromQuery(Combo1, supplierListSql(), true);
    // The older form gets no every-supplier entry, and its viewQuery never sets everySupplier, so
    // any text there is taken as one supplier's name.
    if (!m_older)
        Combo1->addItem(AllSupplier);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    TotalAll();
}

bool frmMPreport::checkInputs()
{
    // Text that is empty or only spaces is refused before a View, and Combo1 is passed to the
    // refusal.
    if (Combo1->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Select The Supplier Name"), Combo1);
    return true;
}

shell::ReportWindow::Query frmMPreport::viewQuery()
{
    PurchaseSelection s;
    s.from = fromDate();
    s.to = toDate();
    s.supplier = Combo1->currentText().trimmed();
    s.everySupplier = !m_older && s.supplier == AllSupplier;
    s.order = m_order;
    m_lastQuery = monthlyPurchaseQuery(s);
    return m_lastQuery;
}

void frmMPreport::cmdAss_Click()
{
    viewInOrder(m_order, PurchaseSelection::Order::ValueAscending);
}

void frmMPreport::CmdDesc_Click()
{
    viewInOrder(m_order, PurchaseSelection::Order::ValueDescending);
}

void frmMPreport::afterFill(const shell::ViewData &data)
{
    if (!tMargin)
        return;
    // The unweighted mean of the GRNs' average margins at full precision; only the
    // figure shown is cut to two decimals. A View without rows shows no mean of an
    // earlier one.
    // The grid keeps the margins as read; the cells show them rounded.
    const GridTable &rows = MSHF()->table();
    double sum = 0;
    int counted = 0;
    // Rows are read up to the View's record count and never past the end of the grid. Example:
    // margins 10, NULL and 20 give a sum of 30 over 2 GRNs, so PercentSum is 30 and the box shows
    // 15.00; with none counted it shows 0.00.
    for (int r = 0; r < data.records && r < rows.rows(); ++r) {
        // A NULL margin is skipped, just as AVG skips NULL line margins in the query.
        if (rows.column(9).isNull(r))
            continue;
        sum += rows.column(9).number(r);
        ++counted;
    }
    // PercentSum keeps the sum, not the mean.
    Module2::PercentSum = sum;
    tMargin->setText(counted > 0 ? Format(sum / counted, QStringLiteral("########0.00")) : QStringLiteral("0.00"));
}

bool frmMPreport::checkPrint()
{
    if (!checkPrintedDateOrder(QStringLiteral("The Start Date is Greater Than the End Date")))
        return false;
    if (Combo1->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Select the Supplier"), Combo1);
    return true;
}

QVariantList frmMPreport::printRow(int row) const
{
    // RowDateText is set for each printed row as a side effect, and the row's date goes out as
    // that text.
    Module2::RowDateText = cellDateText(row, 3).toString();
    // Eleven values: the period texts, serial, GRN, bill number, date, supplier and four amounts;
    // the margin is not printed.
    return {Module2::FromDateText, Module2::ToDateText, cellNumber(row, 0), cellNumber(row, 1), cellText(row, 2),
            Module2::RowDateText,  cellText(row, 4),    cellNumber(row, 5), cellNumber(row, 6), cellNumber(row, 7),
            cellNumber(row, 8)};
}

void frmMPreport::MSHF_DblClick()
{
    const int row = MSHF()->row();
    Module2::ClickedRow = row;
    // ClickedRow is recorded even for a row that is then ignored; rows below 1 and past the end
    // open nothing.
    if (row < 1 || row >= MSHF()->rows())
        return;
    const double grn = MSHF()->number(row, 1);
    // NaN fails grn > 0, so it is refused too; a value in range is rounded before narrowing to
    // qint32, so 12.6 gives 13.
    if (!(grn > 0) || grn > double(std::numeric_limits<qint32>::max()))
        return;
    handOverGrn(qint32(std::llround(grn)));
}

REGISTER_WINDOW(frmMPreport)

} // namespace purchase
