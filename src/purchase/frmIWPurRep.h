#pragma once

#include "shell/ReportWindow.h"

namespace purchase {

// The older item-wise register: the period's purchase lines per item code, name and
// rate with the total purchase value; prints into frmIWPurRep. Nothing opens it.
class frmIWPurRep : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmIWPurRep();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QLineEdit *LTotal = nullptr;

protected:
    Query viewQuery() override;
    bool checkPrint() override;
};

} // namespace purchase
