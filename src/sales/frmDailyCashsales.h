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
    Query BillQuery() override;

};

// The query of the cash registers: the bills of the period that are neither credit
// nor home-delivery bills, cash as the total less the other payments.
shell::ReportWindow::Query CashBillQuery(const QVariantList &period, int counter);

} // namespace sales
