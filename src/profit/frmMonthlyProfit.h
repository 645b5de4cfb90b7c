#pragma once

#include "profit/ProfitList.h"

namespace profit {

// Every item sold or returned in a period with its profit, by item code or by
// profit percent.
class frmMonthlyProfit : public ItemProfitWindow
{
    Q_OBJECT

public:
    frmMonthlyProfit();
};

} // namespace profit
