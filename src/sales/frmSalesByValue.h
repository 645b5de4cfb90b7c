#pragma once

#include "sales/BoundRegister.h"

namespace sales {

// The bills of a period whose total lies in a range of values.
class frmSalesByValue : public BoundRegister
{
    Q_OBJECT

public:
    frmSalesByValue();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;

protected:
    Query billQuery(const BillSelection &s) override;
};

} // namespace sales
