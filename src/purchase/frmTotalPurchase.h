#pragma once

#include "purchase/PurchaseQueries.h"
#include "shell/ReportWindow.h"

class QPushButton;

namespace purchase {

// The purchase bills of a period summed per supplier code, name, GSTIN and tax type,
// every tax type included; by code, or by total ascending or descending. No print.
class frmTotalPurchase : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmTotalPurchase();

    void cmdAss_Click();
    void CmdDesc_Click();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QPushButton *cmdAss = nullptr;
    QPushButton *CmdDesc = nullptr;

    const Query &lastQuery() const { return m_lastQuery; }

protected:
    Query viewQuery() override;

private:

    shell::ViewOrder<PurchaseSelection::Order> m_order{PurchaseSelection::Order::KeyAscending};
    Query m_lastQuery;
};

} // namespace purchase
