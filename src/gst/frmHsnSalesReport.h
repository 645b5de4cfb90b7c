#pragma once

#include <QDateEdit>

#include "gst/GstQueries.h"
#include "shell/ReportWindow.h"

namespace gst {

// The period's retail sales per HSN code, printed through "HSN_Report.rpt"; and the
// correction that copies every item's HSN code into all its sales lines.
class frmHsnSalesReport : public shell::ReportWindow
{
    Q_OBJECT
public:
    frmHsnSalesReport();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;

    void cmdUpdate_Click();

protected:
    shell::ViewData runQueries(LongWork &work) override;
};

} // namespace gst
