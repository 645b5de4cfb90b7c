#pragma once

#include "gst/GstQueries.h"
#include "gst/GstWindow.h"

namespace gst {

// The B2B invoices of a period per invoice and rate, exported to "Gst.xls".
class frmBtoB : public GstWindow
{
    Q_OBJECT
public:
    frmBtoB();
    shell::WorkbookLayout workbookLayout() const override;

protected:
    Query viewQuery() override { return b2bRegisterQuery({fromDate(), toDate()}); }
    bool checkExport() override;
};

// The purchases under GST per GRN and rate, exported to "Gst.xls".
class frmPurchaseReport : public GstWindow
{
    Q_OBJECT
public:
    frmPurchaseReport();
    shell::WorkbookLayout workbookLayout() const override;

protected:
    Query viewQuery() override { return gstPurchaseQuery({fromDate(), toDate()}); }
};

// The purchase bills of one tax type, exported to its own workbook.
class TaxTypePurchases : public GstWindow
{
    Q_OBJECT
public:
    TaxTypePurchases(const QString &className, const QString &caption, TaxType type);
    shell::WorkbookLayout workbookLayout() const override;

protected:
    Query viewQuery() override { return taxTypePurchaseQuery({fromDate(), toDate()}, m_type); }

private:
    TaxType m_type;
};

class frmSgstPurchase : public TaxTypePurchases
{
    Q_OBJECT
public:
    frmSgstPurchase();
};

class frmIgstPurchase : public TaxTypePurchases
{
    Q_OBJECT
public:
    frmIgstPurchase();
};

} // namespace gst
