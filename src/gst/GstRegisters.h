#pragma once

#include <vector>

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
    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;
    bool checkExport() override;

private:
    // The place of supply of each grid row from row 1, or what keeps an invoice from
    // having one.
    struct Places
    {
        QStringList perRow;
        QString problem;
    };
    Places placesOfSupply() const;

    // Per grid row from row 1: its invoice is charged IGST (the last View's, and the
    // View being read until it fills the grid).
    std::vector<bool> m_igst;
    std::vector<bool> m_readIgst;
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
