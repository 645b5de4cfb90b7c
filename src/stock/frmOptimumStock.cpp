#include "stock/frmOptimumStock.h"

#include <map>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "platform/FlexGrid.h"
#include "shell/Database.h"
#include "shell/DbWork.h"
#include "shell/Module2.h"
#include "shell/NumberLimits.h"
#include "shell/WindowRegistry.h"
#include "stock/StockQueries.h"

namespace stock {

namespace {

const QString kAmount = QStringLiteral("#######0.00");

// The levels become the items' minimum stock. A level a hundred times what sold in the
// period is the most any shop keeps; beyond it the figure is a slip of the keys (1e300
// would overflow to infinity on the first large quantity).
const shell::NumberLimits kLevel{0, 10000};

// The level percent of a text that View let stand, read as View checked it.
double levelOf(const QString &text)
{
    return shell::numberWithin(text, kLevel).value_or(0);
}

} // namespace

frmOptimumStock::frmOptimumStock()
    : ReportWindow(QStringLiteral("frmOptimumStock"), QStringLiteral("OPTIMUM STOCK"))
{
    setDesignSize(15000, 8200);
    DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
    DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
    Text1 = addTextBox(QStringLiteral("Text1"), QStringLiteral("Level %"), true);
    Text1->setText(QStringLiteral("30"));
    Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral("SUPPLIER NAME"));
    Text2 = addTextBox(QStringLiteral("Text2"), QStringLiteral("Cr Days"));
    addViewButton();
    cmdUpdate = addButton(QStringLiteral("cmdUpdate"), QStringLiteral("Update"), [this] { cmdUpdate_Click(); });
    setPeriod(DTP1, DTP2);
    setSerialColumn(true);
    setFillMode(FillMode::Append);
    setColumns({
        {.heading = QStringLiteral("S.No"), .width = 800},
        {.heading = QStringLiteral("CODE"), .width = 900, .number = true},
        {.heading = QStringLiteral("PRODUCT NAME"), .width = 3800},
        {.heading = QStringLiteral("MRP"), .width = 1000, .mask = kAmount, .nullAsZero = true},
        {.heading = QStringLiteral(" QTY"), .width = 1200, .mask = kAmount, .nullAsZero = true},
        {.heading = QStringLiteral("SUPPLIER NAME"), .width = 3800},
        {.heading = QStringLiteral("LEVEL"), .mask = kAmount, .nullAsZero = true},
    });
    setStripes(1, 6);
    setEnterChain({DTP1, DTP2, Text1, Combo1, viewButton()});
    onUpArrow(Text1, DTP2);
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
}

void frmOptimumStock::loadLists()
{
    fillListFromQuery(Combo1, supplierListSql());
    Combo1->addItem(AllSuppliers);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

bool frmOptimumStock::checkInputs()
{
    if (!checkDateOrder(QStringLiteral("The From Date is Greater Than the To Date")))
        return false;
    if (Text1->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter The Level %"), Text1);
    if (shell::refusedAsCut(Text1, QStringLiteral("Level %")))
        return false;
    // A level of 0 or below has a message of its own; a text that is no plain number is
    // refused by the check of the level's limits.
    const std::optional<double> typed = shell::numberWithin(Text1->text(), shell::AnyNumber);
    if (typed && !(*typed > 0))
        return refuse(QStringLiteral("Plese Enter The Level"), Text1);
    if (!shell::checkedNumber(Text1, QStringLiteral("Level %"), kLevel))
        return false;
    if (Combo1->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Select The Supplier Name"), Combo1);
    return true;
}

shell::ReportWindow::Query frmOptimumStock::viewQuery()
{
    const QString supplier = Combo1->currentText().trimmed();
    return optimumStockQuery({.from = fromDate(),
                              .to = toDate(),
                              .supplier = supplier == AllSuppliers ? QString() : supplier,
                              .levelPercent = levelOf(Text1->text())});
}

void frmOptimumStock::Combo1_Click()
{
    shell::reported([this] {
        Text2->setText(supplierCreditDays(shell::connection(), Combo1->currentText().trimmed()));
    });
}

void frmOptimumStock::cmdUpdate_Click()
{
    if (Combo1->currentText().trimmed().isEmpty()) {
        refuse(QStringLiteral("No Supplier Name Found"), Combo1);
        return;
    }
    // One row per item: an item sold at several MRPs gets the level of all its sales
    // in the period, whichever order its rows are listed in.
    std::map<qint64, ItemSold> byCode;
    const FlexGrid *g = MSHF();
    for (int r = 1; r < g->rows(); ++r) {
        if (!g->isNumber(r, 1) || !(g->number(r, 1) > 0))
            continue;
        const qint64 code = qint64(g->number(r, 1));
        ItemSold &s = byCode[code];
        s.code = code;
        if (s.name.isEmpty())
            s.name = g->textMatrix(r, 2).trimmed();
        s.qty += g->number(r, 4);
    }
    QList<ItemSold> items;
    for (const auto &entry : byCode)
        items.append(entry.second);
    // The level percent the rows were listed with.
    const double level = hasViewed() ? levelOf(viewedText(Text1)) : 0;

    const bool done = shell::reportedLongWork(this, QStringLiteral("Updating the stock levels..."), [&](LongWork &) {
        updateOptimumStock(shell::connection(), items, level);
    });
    if (done)
        MsgBox(QStringLiteral("Records Updated"), vbInformation, Module2::ShopTitle);
}

REGISTER_WINDOW(frmOptimumStock)

} // namespace stock
