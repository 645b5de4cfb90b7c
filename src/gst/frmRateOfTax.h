#pragma once

#include <QLabel>
#include <QLineEdit>

#include "gst/GstQueries.h"
#include "gst/GstWindow.h"
#include "shell/FooterTotals.h"
#include "shell/ReportGrid.h"

namespace gst {

// The period's retail sales per GST rate (taxable value and GST worked out per rate
// and cess pair) with their cess, and the 'SGST' purchases per rate with the bills'
// cess, in two grids; both exported, one block under the other, to "GSTR3.xls".
class frmRateOfTax : public GstWindow
{
    Q_OBJECT
public:
    frmRateOfTax();
    shell::WorkbookLayout workbookLayout() const override;

    FlexGrid *MSHF1 = nullptr;
    QLabel *tCess = nullptr;
    QLabel *tCessAmount = nullptr;
    QLineEdit *tTotalPurchase = nullptr;
    QLineEdit *tTotalPurGst = nullptr;

protected:
    void Form_Load() override;
    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;

private:
    shell::ReportGrid m_purchases;
    shell::FooterTotals m_purchaseTotals;
    shell::ViewData m_purchaseData;
    double m_salesCess = 0;
    double m_purchaseCess = 0;
};

} // namespace gst
