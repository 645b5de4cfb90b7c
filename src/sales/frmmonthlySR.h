#pragma once

#include "sales/BillRegister.h"

class QPushButton;

namespace sales {

// The bills of a period, of one counter or of all counters, in bill-number order or
// by bill total; a period of more than 10000 bills is refused.
class frmmonthlySR : public BillRegister
{
    Q_OBJECT

public:
    enum class Order { BillNo, TotalAscending, TotalDescending };

    frmmonthlySR();

    void cmdAss_Click();
    void CmdDesc_Click();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdAss = nullptr;
    QPushButton *CmdDesc = nullptr;

    static constexpr int MaxBills = 10000;

protected:
    Query billQuery(const BillSelection &s) override;

private:
    shell::ViewOrder<Order> m_order{Order::BillNo};
};

} // namespace sales
