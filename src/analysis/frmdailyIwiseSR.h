#pragma once

#include "analysis/ItemSalesWindows.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace analysis {

// The items sold on one day, on one counter or all, with quantity and value totals.
class frmdailyIwiseSR : public ItemSalesWindow
{
    Q_OBJECT

public:
    frmdailyIwiseSR();

    QDateEdit *DTP = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *tCounter = nullptr;

protected:
    bool checkInputs() override;
    Query viewQuery() override { return itemSalesQuery(m_period); }
};

} // namespace analysis
