#pragma once

#include "sales/BillRegister.h"

namespace sales {

// The bills of one day, of one counter or of all counters.
class frmDailyS_R : public BillRegister
{
    Q_OBJECT

public:
    frmDailyS_R();

    QDateEdit *DTPicker1 = nullptr;
    QComboBox *Combo1 = nullptr;

protected:
    Query billQuery(const BillSelection &s) override;

};

} // namespace sales
