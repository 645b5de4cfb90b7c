#pragma once

#include "gst/GstQueries.h"
#include "gst/GstWindow.h"

namespace gst {

// B2B sales per HSN code and rate, exported to "HSN.xls".
class frmHsnB2B : public GstWindow
{
    Q_OBJECT
public:
    frmHsnB2B();
    shell::WorkbookLayout workbookLayout() const override;

protected:
    Query viewQuery() override { return hsnB2BQuery({fromDate(), toDate()}); }
};

// Lines of one tax type per GST rate: inter-state purchases, or B2B sales.
class RateOfGst : public GstWindow
{
    Q_OBJECT
public:
    RateOfGst(const QString &className, const QString &caption, RateSource source);
    shell::WorkbookLayout workbookLayout() const override;

protected:
    Query viewQuery() override { return rateOfGstQuery({fromDate(), toDate()}, m_source); }

private:
    RateSource m_source;
};

class frmRateOfGstI : public RateOfGst
{
    Q_OBJECT
public:
    frmRateOfGstI();
};

class frmRateOfGstB2B : public RateOfGst
{
    Q_OBJECT
public:
    frmRateOfGstB2B();
};

} // namespace gst
