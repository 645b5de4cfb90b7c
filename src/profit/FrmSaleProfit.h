#pragma once

#include "shell/ReportWindow.h"

class QLabel;
class QLineEdit;

namespace profit {

// A period in eight figures: the sale value and cost of the bill lines, the bills'
// discounts, the journal's expenses, the sale profit after them, the bills' and the
// purchase bills' totals, and the present stock value.
class FrmSaleProfit : public shell::ReportWindow
{
    Q_OBJECT

public:
    FrmSaleProfit();

    // Prints the figures shown into SaleProfit through "ProfitReport.rpt".
    void cmdprint_Click() override;
    // Puts the amounts back to "0.00"; the period and the stock value stay.
    void resetAmounts();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QLineEdit *Text1 = nullptr;     // sale value
    QLineEdit *tDiscount = nullptr; // discounts
    QLineEdit *Text2 = nullptr;     // purchase value
    QLineEdit *Text3 = nullptr;     // expenses
    QLineEdit *Text4 = nullptr;     // sale profit
    QLabel *Lstock = nullptr;       // present stock value
    QLineEdit *Text5 = nullptr;     // total of the bills
    QLineEdit *Text6 = nullptr;     // total of the purchase bills

protected:
    void Form_Load() override;
    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;

private:
    struct Figures
    {
        double sale = 0, cost = 0, expenses = 0, discount = 0, bills = 0, purchases = 0;
    };
    Figures m_figures;
};

} // namespace profit
