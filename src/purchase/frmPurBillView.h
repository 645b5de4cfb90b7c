#pragma once

#include "purchase/PurchaseBill.h"

namespace purchase {

// The purchase bill viewer: opened by the monthly registers' double-click with the
// GRN handed in ViewGrnNo (read once, at load); prints the bill it shows into
// GrnPrint (whole Purchase rows) through "GrnReport.rpt".
class frmPurBillView : public PurchaseBill
{
    Q_OBJECT

public:
    frmPurBillView();

    void Command2_Click(); // PRINT

    QPushButton *Command2;
    QPushButton *cmdEnter;
};

} // namespace purchase
