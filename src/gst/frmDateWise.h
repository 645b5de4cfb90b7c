#pragma once

#include <QDateEdit>

#include "gst/GstQueries.h"
#include "shell/ReportGrid.h"
#include "shell/ReportWindow.h"

namespace gst {

// The period's retail sales day by day (bill range, amount, taxable value, CGST,
// SGST), printed through "GST_Date_Report1.rpt"; under it the sales per full rate.
class frmDateWise : public shell::ReportWindow
{
    Q_OBJECT
public:
    frmDateWise();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    FlexGrid *MSHFlexGrid1 = nullptr;

protected:
    void Form_Load() override;
    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;

private:
    shell::ReportGrid m_rates;
    shell::ViewData m_rateData;
};

} // namespace gst
