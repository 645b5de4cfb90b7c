#pragma once

#include "stock/ChangeLogWindow.h"

namespace stock {

// The bill lines sold at a rate other than the item's own, of one counter or all,
// with the difference per unit and its total; a double-click opens the bill.
class frmSaleRateDiff : public ChangeLogWindow
{
    Q_OBJECT

public:
    frmSaleRateDiff();

    QComboBox *Combo1 = nullptr;
    QLineEdit *tCounter = nullptr;
    QLineEdit *tTotal = nullptr;

protected:
    bool checkInputs() override;
    Query viewQuery() override { return saleRateLogQuery(fromDate(), toDate(), m_counter); }

private:
    int m_counter = 0;
};

} // namespace stock
