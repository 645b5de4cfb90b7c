/*
 * Sets up the item-wise purchase register for one supplier or all. It has a supplier list filled
 * from bill headers, a period, View, two sort buttons by total quantity, and a thirteen-column
 * grid: a serial number followed by the twelve columns of itemPurchaseQuery. viewQuery turns the
 * list text, the dates and the stored order into a PurchaseSelection. Printing writes each row
 * into fItemPurRep for fItemPurPrint.rpt.
 */
#include "purchase/frmItemPurchaseReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace purchase {

namespace {

const QString kQty = QStringLiteral("#######0.00");

// Every numeric column, MRP and rate included, is built here with the same mask.
shell::ReportWindow::Column amount(const char *heading, int width)
{
    // A sum over lines that all lack the value (no free quantity) shows 0.
    return {.heading = QString::fromLatin1(heading), .width = width, .mask = kQty, .nullAsZero = true};
}

} // namespace

frmItemPurchaseReport::frmItemPurchaseReport()
    : ReportWindow(QStringLiteral("frmItemPurchaseReport"), QStringLiteral("ITEMWISE PURCHASE REPORT"))
{
    setDesignSize(15200, 8400);
    Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral("SELECT THE SUPPLIER"));
    Combo1->setMinimumWidth(260);
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    addViewButton();
    cmdAss = addSortButton(QStringLiteral("cmdAss"), true, QStringLiteral("Total Qty, Ascending"),
                           [this] { cmdAss_Click(); });
    CmdDesc = addSortButton(QStringLiteral("CmdDesc"), false, QStringLiteral("Total Qty, Descending"),
                            [this] { CmdDesc_Click(); });
    addRefreshButton();
    addPrintButton();
    addCloseButton();
    setPeriod(DTP1, DTP2);

    setColumns({
        {.heading = QStringLiteral("S No"), .width = 700, .number = true},
        {.heading = QStringLiteral("Code"), .width = 700, .number = true},
        {.heading = QStringLiteral("Product Name"), .width = 3600},
        amount("Qty", 700),
        amount("Free", 700),
        amount("Total Qty", 1000),
        amount("M.R.P.", 1000),
        amount("Pur_Rate", 1000),
        amount("Pur_Value", 1200),
        amount("Tot_Disc", 1000),
        amount("Amount", 1000),
        amount("Tax Amt", 1000),
        amount("Net Amt", 1000),
    });
    setSerialColumn(true);
    // The serial column is the grid's one fixed column.
    MSHF()->setFixedCols(1);
    setStripes(1, 12);

    // Enter moves from FROM to TO, Enter in TO runs View, and Enter in the supplier list goes on
    // to FROM.
    setEnterChain({DTP1, DTP2});
    setEnterRunsView(DTP2);
    onEnter(Combo1, DTP1);

    setPrint({.table = QStringLiteral("fItemPurRep"),
              .templateFile = QStringLiteral("fItemPurPrint.rpt"),
              .keyColumn = 1,
              .rowValues = [this](int row) {
                  // Each printed row holds the period's texts, the serial, the code, the name and
                  // the ten amounts of columns 3 to 12: fifteen values. keyColumn 1 is the code.
                  QVariantList values{Module2::FromDateText, Module2::ToDateText, cellNumber(row, 0),
                                      cellNumber(row, 1), cellText(row, 2)};
                  for (int c = 3; c <= 12; ++c)
                      values << cellNumber(row, c);
                  return values;
              },
              .viewerToFront = false});
}

void frmItemPurchaseReport::loadLists()
{
    // The bill names come first and "ALL SUPPLIERS" last. Nothing is then selected and the text is
    // cleared, so a View without a choice filters on an empty name.
    fillListFromQuery(Combo1, billSupplierListSql(), true);
    Combo1->addItem(AllSuppliers);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

shell::ReportWindow::Query frmItemPurchaseReport::viewQuery()
{
    // The list is not checked: an empty text is an empty supplier name.
    PurchaseSelection s;
    s.from = fromDate();
    s.to = toDate();
    s.supplier = Combo1->currentText().trimmed();
    // Only the exact text "ALL SUPPLIERS" drops the filter; "all suppliers" is taken as a name.
    s.everySupplier = s.supplier == AllSuppliers;
    s.order = m_order;
    // Kept so that lastQuery() returns the text and values of the latest View.
    m_lastQuery = itemPurchaseQuery(s);
    return m_lastQuery;
}

void frmItemPurchaseReport::cmdAss_Click()
{
    // viewInOrder gets m_order and the wanted order, and viewQuery then reads m_order into the
    // selection.
    viewInOrder(m_order, PurchaseSelection::Order::ValueAscending);
}

void frmItemPurchaseReport::CmdDesc_Click()
{
    viewInOrder(m_order, PurchaseSelection::Order::ValueDescending);
}

bool frmItemPurchaseReport::checkPrint()
{
    return checkPrintedDateOrder(QStringLiteral("The Start Date Is Greater Than The End Date"));
}

REGISTER_WINDOW(frmItemPurchaseReport)

} // namespace purchase
