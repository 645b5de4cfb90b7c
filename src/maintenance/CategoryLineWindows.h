#pragma once

#include "maintenance/CategoryQueries.h"
#include "shell/ReportWindow.h"

namespace maintenance {

// One category's retail bill lines of a period, one row per bill and item, with the
// amount and quantity totals; prints through the category sales template. The base
// of the two category windows behind the "DELETE BILLS" menu.
class CategoryLineList : public shell::ReportWindow
{
    Q_OBJECT

public:
    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;

    // The grid's columns.
    enum { BillNoCol, BillDateCol, CodeCol, NameCol, AmountCol, QtyCol, CategoryCol };

    // The nine values of a SalesCatagory print row of grid row `row`.
    QVariantList printRow(int row) const;

protected:
    CategoryLineList(const QString &className, const QString &caption);
    // The inputs, then the window's buttons, then finishShape().
    void addInputs();
    void finishShape(const QString &amountBox, const QString &qtyBox);

    void loadLists() override;
    Query viewQuery() override;
    virtual CategoryOrder order() const = 0;

    QString category() const; // the trimmed text of the category list
};

// "CATAGORY SALE DELETE": the list only; its Delete button does nothing.
class frmCatSaleDelete : public CategoryLineList
{
    Q_OBJECT

public:
    frmCatSaleDelete();
    void cmdDelete_Click() {}

protected:
    bool checkInputs() override;
    CategoryOrder order() const override { return CategoryOrder::ByCode; }
};

// "CATAGORY WHOLE SALE DELETE": the same list; Delete takes the listed bill-and-item
// pairs out of the wholesale bill lines and recomputes the wholesale bills' totals.
class frmCatWSaleDelete : public CategoryLineList
{
    Q_OBJECT

public:
    frmCatWSaleDelete();
    void cmdDelete_Click();

protected:
    bool checkInputs() override;
    CategoryOrder order() const override { return CategoryOrder::ByBillAndCode; }
};

} // namespace maintenance
