#pragma once

#include "purchase/PurchaseQueries.h"
#include "shell/ReportWindow.h"

class QPushButton;

namespace purchase {

// The purchase bills (GRNs) of a period, of one supplier or of all: one row per GRN
// with its header amounts and the average margin of its lines, the total of the net
// amounts and the mean margin of the listed GRNs. Prints into SupPurRep (the table
// written before the question); a double-click opens the GRN in frmPurBillView.
class frmMPreport : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmMPreport();

    void cmdAss_Click();
    void CmdDesc_Click();
    void MSHF_DblClick() override;

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdAss = nullptr;
    QPushButton *CmdDesc = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *tMargin = nullptr; // none in the older register

    // The query of the last View (for checks of its plan).
    const Query &lastQuery() const { return m_lastQuery; }

protected:
    // The older register (frmmonthlyPR): one supplier only, no sort buttons, no mean
    // margin, a Close button.
    struct Older {};
    explicit frmMPreport(Older);

    void loadLists() override;
    bool checkInputs() override;
    Query viewQuery() override;
    void afterFill(const shell::ViewData &data) override;
    bool checkPrint() override;

private:
    void build(bool older);
    QVariantList printRow(int row) const;

    bool m_older = false;
    shell::ViewOrder<PurchaseSelection::Order> m_order{PurchaseSelection::Order::KeyAscending};
    Query m_lastQuery;
};

// Hands a GRN to the purchase bill viewer: ViewGrnNo, then the viewer shown from its
// slot (an open viewer keeps the bill it shows).
void handOverGrn(qint32 grnNo);

} // namespace purchase
