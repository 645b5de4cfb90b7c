#pragma once

#include "purchase/PurchaseBill.h"

namespace purchase {

// The purchase view: one GRN in full, NEXT and PREVIOUS, the special discount worked
// out while it is typed, and the Delete key on a line removing it from the grid
// (nothing is saved). Nothing opens it.
class frmPurchaseView : public PurchaseBill
{
    Q_OBJECT

public:
    frmPurchaseView();

    // The Delete key on the grid's current row: the line leaves the grid, the rest are
    // renumbered and every footer figure is computed again from the lines left.
    void deleteLine(int row);
    // The footer from the grid's lines: quantities, values, discounts, taxes, the
    // amount and, after the special discount, the net amount.
    void TotalAll();

    void TSdiscper_Change();
    void TsDiscAmt_Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace purchase
