#pragma once

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
class FlexGrid;

namespace purchase {

// One purchase bill (GRN) as the billing side stored it: the header in the boxes
// around the grid, the supplier's details, the lines in the grid with the plain mean
// of their margins, NEXT and PREVIOUS to the neighbouring GRN numbers. The purchase
// bill viewer (frmPurBillView) and the purchase view (frmPurchaseView) are built on it.
class PurchaseBill : public QWidget
{
    Q_OBJECT

public:
    // Form_Load: runs once, when the window is first shown.
    void ensureLoaded();

    // Shows the GRN whose number tGrnNo holds.
    void cmdView_Click();
    void cmdNext_Click();
    void Command1_Click(); // PREVIOUS
    void cmdClose_Click();
    // The supplier look-up of the code in tcustcode (run on every change of it).
    void tcustcode_LostFocus();

    // The GRN number of the bill shown; 0 when none is.
    qint64 shownGrn() const { return m_shownGrn; }

    QLineEdit *Text1, *tcustcode, *tcustname, *tMobileNo, *tGstNo, *tGST_Type, *tCreditDays, *tGrnNo;
    QLineEdit *tHSN, *tStock, *tSerialNo;
    QDateEdit *DTPicker1;
    QLabel *lTotalRows, *lInternalNo, *lGLCode, *lblTotalQty;
    FlexGrid *MSHF;
    QLineEdit *tSaleValue, *tSchemeAmount, *tAfterDiscount, *tTotalCGST_Amt, *tTotalSGST_Amt, *tTotalIGST_Amt;
    QLineEdit *LTotal, *tCessAmt, *TSdiscper, *TsDiscAmt, *tTotalMargin, *LNetrate;
    QPushButton *cmdView, *Command1, *cmdNext, *cmdClose;

protected:
    PurchaseBill(const QString &className, const QString &caption, bool withCess);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The footer's bottom line, where a window puts its own buttons.
    QGridLayout *footer() const { return m_footer; }
    // Grid procedures: headings, the plain mean of the lines' margins, the stripes.
    void RowHeading();
    void AverageMargin();
    void ChangeCellColour();
    // Empties the shown bill's header, supplier and footer boxes; the cess, the mean
    // margin and the row count keep what they showed.
    void ClearAllT();
    // True while View writes the stored figures (the footer's own reactions wait).
    bool loading() const { return m_loading; }
    // The number of lines shown.
    int lineCount() const;

private:
    void Form_Load();
    void step(int delta);
    void showFailure(const QString &message);

    QString m_className;
    QGridLayout *m_footer = nullptr;
    bool m_loaded = false;
    bool m_loading = false;
    qint64 m_shownGrn = 0;
};

} // namespace purchase
