/*
 * Provides the base list of one category's bill lines for a period, and two windows built on it. A
 * window calls addInputs, then adds its own buttons, then calls finishShape, which sets the
 * columns, totals, Enter chain and print settings. The View query takes the period, the trimmed
 * category and each subclass's order(). printRow supplies the print rows. In the wholesale window
 * only, Delete gathers bill-and-item pairs from the grid and passes them to deleteCategoryLines.
 */
#include "maintenance/CategoryLineWindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "shell/Database.h"
#include "shell/DbWork.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace maintenance {

CategoryLineList::CategoryLineList(const QString &className, const QString &caption)
    : ReportWindow(className, caption)
{
}

void CategoryLineList::addInputs()
{
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    // loadLists fills this list from categoryListSql.
    Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral("SELECT THE CATAGORY"));
    setPeriod(DTP1, DTP2);
}

void CategoryLineList::finishShape(const QString &amountBox, const QString &qtyBox)
{
    // The order of these columns matches the enum BillNoCol..CategoryCol, which the totals, the
    // print settings and the Delete loop use.
    setColumns({{.heading = QStringLiteral("Bill No"), .width = 1000, .number = true},
                {.heading = QStringLiteral("Bill Date"), .width = 1200, .mask = QStringLiteral("DD/MM/YYYY")},
                {.heading = QStringLiteral("Code"), .width = 900, .number = true},
                {.heading = QStringLiteral("ITEM NAME"), .width = 3800},
                {.heading = QStringLiteral("Amount"), .width = 1000, .mask = QStringLiteral("########0.00")},
                {.heading = QStringLiteral("Qty"), .width = 800, .mask = QStringLiteral("######0.00")},
                {.heading = QStringLiteral("Catagory"), .width = 2900}});
    setNoStripes();
    // The names of the total boxes come from the caller, so each window keeps its own.
    addTotal(amountBox, QStringLiteral("TOTAL SALE RATE"), AmountCol, QStringLiteral("########0.00"));
    addTotal(qtyBox, QStringLiteral("TOTAL QTY SOLD"), QtyCol, QStringLiteral("######0.00"));
    // The chain uses viewButton(), so finishShape must run after the subclass has added its View
    // button.
    setEnterChain({DTP1, DTP2, Combo1, viewButton()});
    setPrint({.question = QStringLiteral("DO YOU WANT TO PRINT - (OK To Print, Cancel To Exit ) "),
              .table = QStringLiteral("SalesCatagory"),
              .templateFile = QStringLiteral("CatagoryReport.rpt"),
              .keyColumn = BillNoCol,
              .rowValues = [this](int row) { return printRow(row); }});
}

// The grid holds no MRP or sale rate: those two values print empty, as NULLs of their
// column's type (an untyped NULL goes to SQL Server as binary, which a float refuses).
QVariantList CategoryLineList::printRow(int row) const
{
    const QVariant noNumber(QMetaType::fromType<double>());
    // The order is: from and to texts, code, name, MRP, sale rate, quantity, amount, then
    // category. Amount follows quantity, unlike in the grid.
    return {Module2::FromDateText,
            Module2::ToDateText,
            cellNumber(row, CodeCol),
            cellText(row, NameCol).toString().trimmed(),
            noNumber,
            noNumber,
            cellNumber(row, QtyCol),
            cellNumber(row, AmountCol),
            viewedText(Combo1).trimmed()};
}

void CategoryLineList::loadLists()
{
    fillListFromQuery(Combo1, categoryListSql(), true);
}

QString CategoryLineList::category() const
{
    // A category of blanks trims to empty, so frmCatSaleDelete refuses it.
    return Combo1->currentText().trimmed();
}

CategoryLineList::Query CategoryLineList::viewQuery()
{
    // frmCatSaleDelete sorts by code and then bill, and frmCatWSaleDelete sorts by bill and then
    // code.
    return categoryLinesQuery(fromDate(), toDate(), category(), order());
}

// ---- frmCatSaleDelete ---------------------------------------------------------------

frmCatSaleDelete::frmCatSaleDelete()
    : CategoryLineList(QStringLiteral("frmCatSaleDelete"), QStringLiteral("CATAGORY SALE DELETE"))
{
    addInputs();
    addViewButton(QStringLiteral("cmdView"), QStringLiteral("By Code"));
    // Buttons of the design that do nothing.
    addButton(QStringLiteral("Command1"), QStringLiteral("By Name"), [] {});
    addButton(QStringLiteral("Command2"), QStringLiteral("By Asc"), [] {});
    addButton(QStringLiteral("Command3"), QStringLiteral("By Dec"), [] {});
    addRefreshButton();
    addPrintButton();
    // frmCatSaleDelete's cmdDelete_Click is empty, so this button changes nothing.
    addButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), [this] { cmdDelete_Click(); });
    // finishShape comes last, after cmdView exists, because the Enter chain needs it.
    finishShape(QStringLiteral("tTotal"), QStringLiteral("tTotalQty"));
}

bool frmCatSaleDelete::checkInputs()
{
    // An empty or blank category stops the View with a message.
    if (category().isEmpty())
        return refuse(QStringLiteral("Please Select the Catagory"), Combo1, vbInformation);
    return true;
}

// ---- frmCatWSaleDelete ---------------------------------------------------------------

frmCatWSaleDelete::frmCatWSaleDelete()
    : CategoryLineList(QStringLiteral("frmCatWSaleDelete"), QStringLiteral("CATAGORY WHOLE SALE DELETE"))
{
    addInputs();
    addViewButton();
    addRefreshButton();
    addPrintButton();
    addButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), [this] { cmdDelete_Click(); });
    addCloseButton();
    finishShape(QStringLiteral("ltotsales"), QStringLiteral("ltotprofit"));
}

bool frmCatWSaleDelete::checkInputs()
{
    // No category at all: the grid is emptied, headings too, without a message.
    if (Combo1->currentText().isEmpty()) {
        blankGrid();
        TotalAll();
        return false;
    }
    return true;
}

void frmCatWSaleDelete::cmdDelete_Click()
{
    setPeriodTexts();
    QList<BillItem> pairs;
    FlexGrid *grid = MSHF();
    // Row 0 holds the headings. Rows whose bill number is 0 or less are skipped, so only listed
    // bill lines become pairs.
    for (int r = 1; r < grid->rows(); ++r) {
        if (grid->number(r, BillNoCol) > 0)
            pairs.append({qint64(grid->number(r, BillNoCol)), qint64(grid->number(r, CodeCol))});
    }
    // The dates and the pairs are ready before the work starts, and the lambda reads them by
    // reference.
    const QDate from = fromDate();
    const QDate to = toDate();
    // When the work does not finish, no "ok" shows. The deleted line and bill counts are not shown
    // either way.
    if (!shell::reportedLongWork(this, QStringLiteral("Deleting the lines..."),
                                  [&](LongWork &) { deleteCategoryLines(shell::connection(), pairs, from, to); }))
        return;
    MsgBox(QStringLiteral("ok"), vbInformation, Module2::ShopTitle);
}

REGISTER_WINDOW(frmCatSaleDelete)
REGISTER_WINDOW(frmCatWSaleDelete)

} // namespace maintenance
