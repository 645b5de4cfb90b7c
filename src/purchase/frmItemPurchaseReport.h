#pragma once

#include "purchase/PurchaseQueries.h"
#include "shell/ReportWindow.h"

class QPushButton;

namespace purchase {

// The purchase lines of a period summed per item code, name, MRP and purchase rate,
// for one supplier (the name stored on each line) or for all; unsorted or by total
// quantity. Prints into fItemPurRep without a question.
class frmItemPurchaseReport : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmItemPurchaseReport();

    void cmdAss_Click();
    void CmdDesc_Click();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdAss = nullptr;
    QPushButton *CmdDesc = nullptr;

    const Query &lastQuery() const { return m_lastQuery; }

protected:
    void loadLists() override;
    Query viewQuery() override;
    bool checkPrint() override;

private:

    shell::ViewOrder<PurchaseSelection::Order> m_order{PurchaseSelection::Order::Natural};
    Query m_lastQuery;
};

} // namespace purchase
