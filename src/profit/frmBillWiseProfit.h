#pragma once

#include "profit/ProfitQueries.h"
#include "shell/ReportWindow.h"

class QLineEdit;
class QPushButton;

namespace profit {

// The retail bills of a period, one row per bill with its sale value, cost, profit
// and the plain mean of its lines' percents; a double-click opens the bill's profit
// view. Prints into BillProfitPrint through "BillProfitPri.rpt".
class frmBillWiseProfit : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmBillWiseProfit();

    void cmdAss_Click() { viewInOrder(m_order, Order::PercentAscending); }
    void CmdDesc_Click() { viewInOrder(m_order, Order::PercentDescending); }

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QPushButton *cmdAss = nullptr;
    QPushButton *CmdDesc = nullptr;
    QLineEdit *tTotalSales = nullptr;
    QLineEdit *tTotalPurchase = nullptr;
    QLineEdit *tTotalProfit = nullptr;

protected:
    shell::ViewData runQueries(LongWork &work) override;
    bool checkPrint() override;

private:
    shell::ViewOrder<Order> m_order{Order::ByCode};
};

} // namespace profit
