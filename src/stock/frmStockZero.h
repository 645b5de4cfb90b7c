#pragma once

#include "shell/ReportWindow.h"
#include "shell/WorkbookExport.h"
#include "stock/StockQueries.h"

namespace stock {

// The items whose running stock is zero or below, in four orders, with the value of
// that stock at the sale rate; negative stock can be set to zero, and the list goes
// to a new sheet of the workbook Products.xls.
class frmStockZero : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmStockZero();

    void cmdByCode_Click() { viewInOrder(m_order, ZeroStockOrder::Code); }
    void Command1_Click() { viewInOrder(m_order, ZeroStockOrder::StockAscending); }
    void Command2_Click() { viewInOrder(m_order, ZeroStockOrder::StockDescending); }
    void cmdUpdate_Click();
    void cmdprint_Click() override;
    // The export's sheet: the listed items whose name shows, code and name as text, the
    // five quantities as numbers.
    shell::WorkbookLayout workbookLayout() const;

    QLineEdit *tTotal = nullptr;
    QPushButton *cmdUpdate = nullptr;

protected:
    void Form_Load() override;
    Query viewQuery() override { return zeroStockQuery(m_order); }

private:
    shell::ViewOrder<ZeroStockOrder> m_order{ZeroStockOrder::Name};
};

} // namespace stock
