#pragma once

#include <QLabel>

#include "gst/GstQueries.h"
#include "gst/GstWindow.h"

namespace gst {

// The day's taxable sales in the five GST slabs, with the tax of each taxed slab,
// exported to "GST_TAX.xls". Lines at any other rate are in no column: their count and
// value are shown under the grid when there are any.
class frmDateWiseGst : public GstWindow
{
    Q_OBJECT
public:
    frmDateWiseGst();
    shell::WorkbookLayout workbookLayout() const override;

    QLabel *lOtherRates = nullptr;

protected:
    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;

private:
    QString m_otherRates;
};

// "N lines at other GST rates, value X" or empty.
QString otherRatesText(int lines, double value);

} // namespace gst
