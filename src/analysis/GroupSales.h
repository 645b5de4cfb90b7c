#pragma once

#include "analysis/AnalysisQueries.h"
#include "shell/ReportWindow.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace analysis {

// The items of one group of the item master (a category or a supplier) sold in a
// period, in one of four orders, printed into SalesCatagory.
class GroupSales : public shell::ReportWindow
{
    Q_OBJECT

public:
    using Group = GroupSelection::Group;
    using Order = GroupSelection::Order;

    void cmdName_Click() { viewInOrder(m_order, Order::Name); }
    void cmdAsc_Click() { viewInOrder(m_order, Order::QtyAscending); }
    void cmdDes_Click() { viewInOrder(m_order, Order::QtyDescending); }

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *lTotalRows = nullptr;

protected:
    struct Texts
    {
        QString className, caption, listLabel, emptyMessage, templateFile;
    };
    GroupSales(Group group, const Texts &texts);

    void loadLists() override;
    bool checkInputs() override;
    Query viewQuery() override;
    void afterFill(const shell::ViewData &data) override;

private:
    Texts m_texts;
    GroupSelection m_selection;
    shell::ViewOrder<Order> m_order{Order::Code};
};

// Category-wise item sales.
class FrmCatagorysale : public GroupSales
{
    Q_OBJECT
public:
    FrmCatagorysale();
};

// Supplier-wise item sales.
class frmSupplierSales : public GroupSales
{
    Q_OBJECT
public:
    frmSupplierSales();
};

} // namespace analysis
