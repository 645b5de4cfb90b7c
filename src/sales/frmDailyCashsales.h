#pragma once

#include "sales/BillRegister.h"

namespace sales {

// The cash bills (neither credit nor home delivery) of one day, of one counter or of
// all counters.
class frmDailyCashsales : public BillRegister
{
    Q_OBJECT

public:
    frmDailyCashsales();

    QDateEdit *DTPicker1 = nullptr;
    QComboBox *Combo1 = nullptr;

protected:
    Query billQuery(const BillSelection &s) override;

};


} // namespace sales
