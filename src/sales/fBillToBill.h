#pragma once

#include "sales/BoundRegister.h"

namespace sales {

// The bills in a range of bill numbers, whatever their date, counter or type.
class fBillToBill : public BoundRegister
{
    Q_OBJECT

public:
    fBillToBill();

protected:
    Query billQuery(const BillSelection &s) override;
};

} // namespace sales
