#pragma once

#include "analysis/ItemSalesWindows.h"

class QComboBox;
class QDateEdit;

namespace analysis {

// The items sold in a period, on one of four counters or all, with serial numbers and
// quantity and value totals.
class frmItemSalesReport : public ItemSalesWindow
{
    Q_OBJECT

public:
    frmItemSalesReport();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;

protected:
    bool checkInputs() override;
    Query viewQuery() override { return itemSalesQuery(m_period); }
};

} // namespace analysis
