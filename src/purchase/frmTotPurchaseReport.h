#pragma once

#include "shell/ReportWindow.h"
#include "shell/WorkbookExport.h"

namespace purchase {

// The purchase bills of a period whose tax type is TOT, with their four amount
// totals, and the delete panel that removes one purchase bill (any tax type) by its
// GRN number. EXCEL adds a sheet of the listed bills to the SGST purchase workbook.
class frmTotPurchaseReport : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmTotPurchaseReport();

    void MSHF_DblClick() override;
    // The export of the grid as it stands (the last View's rows), with no question.
    void cmdprint_Click() override;
    shell::WorkbookLayout workbookLayout() const;
    void cmdDelete_Click();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QLineEdit *tTotal = nullptr;
    QLineEdit *tBasicAmount = nullptr;
    QLineEdit *tCgst = nullptr;
    QLineEdit *tSgst = nullptr;
    QLineEdit *tGrnNo = nullptr;
    QLineEdit *tBillNo = nullptr;
    QLineEdit *tBillDate = nullptr;
    QLineEdit *tSupplierName = nullptr;
    QLineEdit *tAmount = nullptr;
    QLineEdit *tInternalNo = nullptr;
    QPushButton *cmdDelete = nullptr;

    const Query &lastQuery() const { return m_lastQuery; }

protected:
    Query viewQuery() override;

private:
    // tInternalNo shows the InternalNo of the header of the GRN typed (for the eye
    // only: the deletion reads it again inside its transaction).
    void lookUpInternalNo();

    Query m_lastQuery;
};

} // namespace purchase
