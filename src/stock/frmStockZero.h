#pragma once

#include "shell/ReportWindow.h"
#include "stock/StockQueries.h"

namespace stock {

// The items whose running stock is zero or below, in four orders, with the value of
// that stock at the sale rate; negative stock can be set to zero.
class frmStockZero : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmStockZero();

    void cmdByCode_Click() { listIn(ZeroStockOrder::Code); }
    void Command1_Click() { listIn(ZeroStockOrder::StockAscending); }
    void Command2_Click() { listIn(ZeroStockOrder::StockDescending); }
    void cmdUpdate_Click();

    QLineEdit *tTotal = nullptr;
    QPushButton *cmdUpdate = nullptr;

protected:
    void Form_Load() override;
    Query viewQuery() override { return ZeroStockQuery(m_order); }

private:
    void listIn(ZeroStockOrder order);

    ZeroStockOrder m_order = ZeroStockOrder::Name;
};

} // namespace stock
