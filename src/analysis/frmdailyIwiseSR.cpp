#include "analysis/frmdailyIwiseSR.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "shell/WindowRegistry.h"

namespace analysis {

frmdailyIwiseSR::frmdailyIwiseSR()
    : ItemSalesWindow(QStringLiteral("frmdailyIwiseSR"), QStringLiteral("DAILY ITEMWISE SALES REPORT"))
{
    DTP = addDatePicker(QStringLiteral("DTP"), QStringLiteral(" DATE"));
    Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral(" COUNTER No."));
    // The counter number of the last View, beside the list; no caption of its own.
    tCounter = addTextBox(QStringLiteral("tCounter"));
    tCounter->setReadOnly(true);
    tCounter->setMaximumWidth(60);
    addViewButton();
    addPrintButton();
    addRefreshButton();
    addCloseButton();
    setPeriod(DTP);
    setCounterList(Combo1, 4);
    setColumns({{.heading = QStringLiteral("CODE"), .width = 1000, .number = true},
                {.heading = QStringLiteral("ITEM NAME"), .width = 5800},
                {QStringLiteral("M.R.P"), 1400, QStringLiteral("######0.00")},
                {QStringLiteral("SALE RATE"), 1400, QStringLiteral("######0.00")},
                {QStringLiteral("QTY"), 1000, QStringLiteral("######0.00")},
                {QStringLiteral("AMOUNT"), 1400, QStringLiteral("######0.00")}});
    setStripes(0, 5);
    // The sums are exact and written through the whole-number masks once, at the end.
    addTotal(QStringLiteral("tTotal"), QStringLiteral("TOTAL"), 5, QStringLiteral("#####0"));
    addTotal(QStringLiteral("tTotalQty"), QStringLiteral("TOTAL QTY"), 4, QStringLiteral("#####0"));
    setEnterChain({DTP, Combo1, viewButton()});
    setItemsPrint(Combo1, 0);
    setDesignSize(12600, 8000);
}

bool frmdailyIwiseSR::checkInputs()
{
    // View places the window again, as it does at load.
    shell::placeChildWindow(this);
    const QString message = QStringLiteral("Please Select the COUNTER");
    const int counter = readCounter(Combo1, CounterReading::LastCharacter, message, vbCritical, message);
    if (counter == NoCounter)
        return false;
    if (counter > 0)
        tCounter->setText(QString::number(counter));
    m_period = {fromDate(), fromDate(), counter};
    return true;
}

REGISTER_WINDOW(frmdailyIwiseSR)

} // namespace analysis
