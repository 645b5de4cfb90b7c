#pragma once

#include "profit/ProfitQueries.h"
#include "shell/ReportWindow.h"

class QLineEdit;
class QPushButton;

namespace profit {

// The shape of the item profit lists (by item, by category, by profit band): the
// eleven item columns, the sale, purchase and profit totals with the profit percent
// and the present stock value under the grid, the three orders, and the item profit
// print into MonthlyProfit through "MonthlyProfitPri.rpt".
class ProfitList : public shell::ReportWindow
{
    Q_OBJECT

public:
    void cmdAss_Click() { viewInOrder(m_order, Order::PercentAscending); }
    void CmdDesc_Click() { viewInOrder(m_order, Order::PercentDescending); }

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QPushButton *cmdAss = nullptr;
    QPushButton *CmdDesc = nullptr;
    QLineEdit *tTotalSales = nullptr;
    QLineEdit *tTotalPurchase = nullptr;
    QLineEdit *tTotalProfit = nullptr;
    QLineEdit *tMargin = nullptr;
    QLineEdit *tStock = nullptr;
    QLineEdit *tTotalRows = nullptr;

protected:
    ProfitList(const QString &className, const QString &caption);

    // The pickers "FROM" and "TO".
    void addPeriod();
    // The eleven item columns, the percent column through `percentMask`, stripes on 1 to 10.
    void setItemGrid(const QString &percentMask);
    // The footer boxes; `countBox` adds the hidden count of the mean.
    void addProfitFooter(bool countBox);
    void setItemPrint();

    Order order() const { return m_order; }

    void Form_Load() override;
    bool checkPrint() override;

    // MeanProfitPercent: the plain mean of the percent column over the rows whose
    // serial shows a number above 0, the running sum kept at two decimals; "0" when
    // no row counts.
    void MeanProfitPercent();

private:
    shell::ViewOrder<Order> m_order{Order::ByCode};
};

// The item rows of the item-profit query, with their mean percent.
class ItemProfitWindow : public ProfitList
{
    Q_OBJECT

protected:
    ItemProfitWindow(const QString &className, const QString &caption);

    // The category of the View; none in the item window.
    virtual std::optional<QString> category() const { return std::nullopt; }

    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;
};

} // namespace profit
