#pragma once

#include "sales/BillRegister.h"

namespace sales {

// The credit and home-delivery bills of a period, of one counter or of all counters.
class frmMonthlyCreditSales : public BillRegister
{
    Q_OBJECT

public:
    frmMonthlyCreditSales();

    QDateEdit *DTPicker1 = nullptr;
    QDateEdit *DTPicker2 = nullptr;
    QComboBox *Combo1 = nullptr;

protected:
    Query billQuery(const BillSelection &s) override;
    bool checkPrint() override;

};

} // namespace sales
