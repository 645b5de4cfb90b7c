#include "purchase/frmPurchaseView.h"

#include <cmath>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace purchase {

namespace {

const QString kAmount = QStringLiteral("########0.00");

// The net amount is a whole number of rupees; a half goes to the even neighbour.
QString netText(double total, double discount)
{
    return Format(std::nearbyint(total - discount), QStringLiteral("##########0.00"));
}

// A discount box holds what its check let stand (a number, blanks of any kind around
// it, or nothing): read the same way, so a pasted " 2.5" is 2.5; empty counts 0.
double typed(const QLineEdit *box)
{
    return numberValue(box->text()).value_or(0);
}

} // namespace

frmPurchaseView::frmPurchaseView()
    : PurchaseBill(QStringLiteral("frmPurchaseView"), QStringLiteral(" PURCHASE  VIEW "), false)
{
    cmdView->hide();
    lTotalRows->hide();
    MSHF->installEventFilter(this);
    TSdiscper->installEventFilter(this);
    TsDiscAmt->installEventFilter(this);
    connect(TSdiscper, &QLineEdit::textChanged, this, [this] { TSdiscper_Change(); });
    connect(TsDiscAmt, &QLineEdit::textChanged, this, [this] { TsDiscAmt_Change(); });
}

bool frmPurchaseView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == MSHF && key == Qt::Key_Delete) {
            deleteLine(MSHF->row());
            return true;
        }
        if (watched == TSdiscper && key == Qt::Key_Up) {
            TSdiscper->setText(QStringLiteral("0.00"));
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && (watched == TSdiscper || watched == TsDiscAmt)) {
        Module2::SelectAllText(static_cast<QWidget *>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == TSdiscper) {
            TSdiscper_Change();
            if (TSdiscper->text().isEmpty())
                TSdiscper->setText(QStringLiteral("0.00"));
        } else if (watched == TsDiscAmt) {
            TsDiscAmt_Change();
        }
    }
    return PurchaseBill::eventFilter(watched, event);
}

void frmPurchaseView::TSdiscper_Change()
{
    if (loading())
        return;
    Module2::ClearIfNotNumeric(TSdiscper);
    const double discount = Val(LTotal->text()) * typed(TSdiscper) / 100.0;
    const QSignalBlocker quiet(TsDiscAmt);
    TsDiscAmt->setText(Format(discount, QStringLiteral("#########0.000")));
    LNetrate->setText(netText(Val(LTotal->text()), typed(TsDiscAmt)));
}

void frmPurchaseView::TsDiscAmt_Change()
{
    if (loading())
        return;
    Module2::ClearIfNotNumeric(TsDiscAmt);
    LNetrate->setText(netText(Val(LTotal->text()), typed(TsDiscAmt)));
}

void frmPurchaseView::deleteLine(int row)
{
    if (row < 1 || row >= MSHF->rows() || !(MSHF->number(row, 1) > 0))
        return;
    tSerialNo->setText(MSHF->textMatrix(row, 0));
    MSHF->setRedraw(false);
    // The lines live in the grid whole, every column typed: the line leaves it there,
    // so no column of the others is lost on the way.
    MSHF->removeItem(row);
    const int lines = lineCount();
    for (int r = 1; r <= lines; ++r)
        MSHF->setTextMatrix(r, 0, QString::number(r));
    MSHF->setRows(lines + 2);
    lTotalRows->setText(QString::number(lines + 1));
    tSerialNo->clear();
    TotalAll();
    AverageMargin();
    MSHF->setRangeBackColor(1, 0, MSHF->rows() - 1, 18, QColor());
    ChangeCellColour();
    MSHF->setRedraw(true);
}

void frmPurchaseView::TotalAll()
{
    double qty = 0, discount = 0, amount = 0, cgst = 0, sgst = 0, igst = 0, total = 0;
    bool anyLine = false;
    for (int r = 1; r < MSHF->rows(); ++r) {
        if (!(MSHF->number(r, 1) > 0))
            continue;
        anyLine = true;
        qty += MSHF->number(r, 3) + MSHF->number(r, 4);
        discount += MSHF->number(r, 8);
        amount += MSHF->number(r, 9);
        cgst += MSHF->number(r, 11);
        sgst += MSHF->number(r, 13);
        igst += MSHF->number(r, 15);
        total += MSHF->number(r, 16);
    }
    // No line left: every box "0".
    auto put = [anyLine](QWidget *box, double value, const QString &mask) {
        const QString text = anyLine ? Format(value, mask) : QStringLiteral("0");
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->setText(text);
        else
            static_cast<QLabel *>(box)->setText(text);
    };
    const QString three = QStringLiteral("##########0.000");
    put(lblTotalQty, qty, kAmount);
    put(tSaleValue, amount, three);
    put(tSchemeAmount, discount, QStringLiteral("#########0.000"));
    put(tAfterDiscount, amount, kAmount);
    put(tTotalCGST_Amt, cgst, three);
    put(tTotalSGST_Amt, sgst, three);
    put(tTotalIGST_Amt, igst, three);
    put(LTotal, total, QStringLiteral("###########0.000"));
    put(LNetrate, total, QStringLiteral("###########0.000"));
    // A bill with a special discount keeps it: its per cent (or its amount) applies
    // to the new total, and the net amount is that total less the discount.
    if (!anyLine)
        return;
    if (typed(TSdiscper) != 0)
        TSdiscper_Change();
    else if (typed(TsDiscAmt) != 0)
        TsDiscAmt_Change();
}

// Nothing in the main window names it; registered so that a window can open it.
REGISTER_WINDOW(frmPurchaseView)

} // namespace purchase
