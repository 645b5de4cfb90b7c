#pragma once

#include "sales/BillRegister.h"

namespace sales {

// The cash bills (neither credit nor home delivery) of a period, of one counter or of
// all counters.
class frmMonthlyCashSales : public BillRegister
{
    Q_OBJECT

public:
    frmMonthlyCashSales();

    QDateEdit *DTPicker1 = nullptr;
    QDateEdit *DTPicker2 = nullptr;
    QComboBox *Combo1 = nullptr;

protected:
    Query billQuery(const BillSelection &s) override;
    bool checkPrint() override;

};

} // namespace sales
