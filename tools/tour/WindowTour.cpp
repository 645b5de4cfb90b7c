/*
 * Fills a window's inputs and finds its View and print buttons by searching its child widgets by
 * class and object name. It also reads the smallest item code, GRN number and bill number from
 * Module2::DbConnection. fillInputs reports the one message a window may rightly show when the
 * database has no items. firstGrn and firstBill share one query helper that falls back to 0.
 */
#include "tour/WindowTour.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "db/Recordset.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"

namespace tour {

namespace {

QString firstItemCode()
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT min(iCode) FROM items"), Module2::DbConnection);
    // An empty string stands for no row or a NULL minimum (no items), and fillInputs turns that
    // into the wrong-code message.
    return rs.atEOF() || rs.isNull(0) ? QString() : rs.text(0);
}

} // namespace

QStringList fillInputs(QWidget *w, QDate from, QDate to)
{
    for (QDateEdit *picker : w->findChildren<QDateEdit *>())
        picker->setDate(picker->objectName().endsWith(QLatin1Char('2')) ? to : from);
    for (QComboBox *list : w->findChildren<QComboBox *>()) {
        // An empty list is left alone; hasEmptyList reports it instead.
        if (list->count() > 0)
            list->setCurrentIndex(list->count() - 1);
    }
    for (const char *name : {"Text1", "Text2"}) {
        auto *box = w->findChild<QLineEdit *>(QString::fromLatin1(name));
        // Only editable boxes visible within the window are typed into; Text1 gets 1 and Text2
        // gets 999999999.
        if (box && !box->isReadOnly() && box->isVisibleTo(w))
            box->setText(QString::fromLatin1(name) == QLatin1String("Text1") ? QStringLiteral("1")
                                                                           : QStringLiteral("999999999"));
    }
    // The sale-rate chart takes the code of an item that exists; with no items it
    // refuses the code, and only that way.
    if (w->objectName() == QLatin1String("frmBarChartCost")) {
        const QString code = firstItemCode();
        if (code.isEmpty())
            return {QStringLiteral("Please Enter The Correct Code No.")};
        w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(code);
    }
    return {};
}

bool hasEmptyList(QWidget *w)
{
    for (QComboBox *list : w->findChildren<QComboBox *>())
        if (list->count() == 0)
            return true;
    return false;
}

QPushButton *viewButton(QWidget *w)
{
    // The ReportWindow's own button comes first; otherwise a child named cmdView is used, which
    // may be null.
    if (auto *report = qobject_cast<shell::ReportWindow *>(w); report && report->viewButton())
        return report->viewButton();
    return w->findChild<QPushButton *>(QStringLiteral("cmdView"));
}

QList<QPushButton *> printButtons(QWidget *w)
{
    QList<QPushButton *> buttons;
    if (auto *report = qobject_cast<shell::ReportWindow *>(w); report && report->printButton())
        buttons << report->printButton();
    for (const char *name : {"cmdprint", "cmdPrint", "cmdPreview"}) {
        for (QPushButton *b : w->findChildren<QPushButton *>(QString::fromLatin1(name)))
            if (!buttons.contains(b))
                buttons << b;
    }
    // A window whose print button bears another name (the purchase bill viewer's).
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (!buttons.contains(b) && b->text().remove(QLatin1Char('&')).compare(QLatin1String("PRINT"), Qt::CaseInsensitive) == 0)
            buttons << b;
    return buttons;
}

namespace {

qint32 smallest(const QString &sql)
{
    db::Recordset first;
    first.open(sql, Module2::DbConnection);
    // Returns 0 for an empty table or a NULL minimum; the number is narrowed to qint32.
    return first.atEOF() || first.isNull(0) ? 0 : qint32(first.number(0));
}

} // namespace

qint32 firstGrn()
{
    return smallest(QStringLiteral("SELECT MIN(GrnNo) FROM PurchaseTemp"));
}

qint32 firstBill()
{
    return smallest(QStringLiteral("SELECT MIN(BillNo) FROM salestemp"));
}

} // namespace tour
