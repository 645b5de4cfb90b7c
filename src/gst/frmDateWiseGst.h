#pragma once

#include "gst/GstQueries.h"
#include "gst/GstWindow.h"

namespace gst {

// The day's taxable sales in the five GST slabs, with the tax of each taxed slab,
// exported to "GST_TAX.xls". Lines at any other rate are in no column.
class frmDateWiseGst : public GstWindow
{
    Q_OBJECT
public:
    frmDateWiseGst();
    shell::WorkbookLayout workbookLayout() const override;

protected:
    shell::ViewData runQueries(shell::LongWork &work) override;
};

} // namespace gst
