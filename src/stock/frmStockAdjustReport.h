#pragma once

#include "stock/ChangeLogWindow.h"

namespace stock {

// The stock adjustment log of a period, printed through StockAdjPrint.rpt.
class frmStockAdjustReport : public ChangeLogWindow
{
    Q_OBJECT

public:
    frmStockAdjustReport();

protected:
    bool checkInputs() override;
    bool checkPrint() override;
    Query viewQuery() override { return stockAdjustLogQuery(fromDate(), toDate()); }
};

} // namespace stock
