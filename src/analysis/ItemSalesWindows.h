#pragma once

#include "analysis/AnalysisQueries.h"
#include "shell/ReportWindow.h"

namespace analysis {

// The shape shared by the item-wise windows: per-item rows of code, name, MRP, rate,
// quantity and value, printed into ItemsSales through "ItemsReport.rpt".
class ItemSalesWindow : public shell::ReportWindow
{
    Q_OBJECT

protected:
    ItemSalesWindow(const QString &className, const QString &caption) : ReportWindow(className, caption) {}

    // The ItemsSales print: the code in `codeColumn` keys a printed row, the next five
    // columns are name, MRP, rate, quantity and amount; the period and the counter
    // text of the last View follow.
    void setItemsPrint(QComboBox *counterList, int codeColumn);

    Period m_period;
};

} // namespace analysis
