#pragma once

#include <QString>
#include <QVariantList>

#include "sales/BillQueries.h"
#include "shell/ReportWindow.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace sales {

// The shape of the eight bill registers: one grid row per bill header of salestemp
// with its amounts and payment split, six footer totals, count labels where a
// register has them, the bill hand-over on a double-click and the print rows.
//
// A register states its inputs and checks, and which query of BillQueries.h its
// selection runs.
class BillRegister : public shell::ReportWindow
{
    Q_OBJECT

public:
    // How START BILL and END BILL are found.
    enum class BillRange {
        None,          // the register has no such labels
        FirstAndLast,  // the bill numbers of the first and the last grid row
        LowestHighest, // the lowest and the highest bill number listed
    };

    // The bill query that the last View ran (for checks of its plan).
    const Query &lastBillQuery() const { return m_lastQuery; }

    QLabel *lTotalBills = nullptr;
    QLabel *lStart = nullptr;
    QLabel *lEnd = nullptr;

protected:
    BillRegister(const QString &className, const QString &caption);

    // The grid's eleven columns, stripes on 0 to 10 and the hand-over of column 0.
    void setBillGrid();
    // The six footer boxes. `names` in the order cash, card, pass, mobile pay, points, total.
    void addFooter(const QStringList &names = standardFooter(),
                   const QString &mobileCaption = QStringLiteral(" TOTAL MOBILE PAY"));
    // The footer boxes' names of most registers.
    static QStringList standardFooter()
    {
        return {QStringLiteral("Text1"), QStringLiteral("Text2"),  QStringLiteral("Text3"),
                QStringLiteral("tMobilePay"), QStringLiteral("Text4"), QStringLiteral("tTotalAmount")};
    }
    // "TOTAL BILLS ", "START BILL" and "END BILL" in the top panel (or the bottom one),
    // or only the bill count.
    void addCountLabels(BillRange range, const QString &initialCount = QStringLiteral(" "));
    void addCountLabelsToFooter(BillRange range, const QString &initialCount = QStringLiteral(" "));

    // The query of the selection that the checks have made.
    virtual Query billQuery(const BillSelection &selection) = 0;
    // The selection of the last check: the period of the pickers, the counter and
    // what a register's own checks add.
    BillSelection &selection() { return m_selection; }
    int counter() const { return m_selection.counter; }

    // A view of more than `cap` bills is refused with `message` (information icon).
    void setBillCap(int cap, const QString &message);
    // A failed bill query is reported with this message (information icon) instead of
    // the driver's text.
    void setQueryFailureMessage(const QString &message);

    // The counter list ("COUNTER-1".."COUNTER-n", "ALL COUNTER") that the default
    // check reads (last character), with the message for an empty list; the counter
    // number also goes into the hidden tCounter.
    void setCounterSelection(QComboBox *list, int counters, const QString &emptyMessage);
    // Print into SalesPrint through "SalesReport.rpt", the selection being the text
    // the list held at the last View.
    void setSalesPrint(QComboBox *selection, const QString &question = {});

    // One SalesPrint row of a grid row: the printed period, the selection text, the
    // bill number and date and the eight amounts of columns 3 to 10.
    QVariantList salesPrintRow(int row, const QString &selection) const;
    // The values of a cash register's print row after its period texts: the
    // selection, the grid row number, the bill number, date and time ("HH:MM:SS") and
    // the amounts of columns 3 to 6.
    QVariantList cashPrintRow(int row, const QString &selection) const;
    // The registers' date-order check of the printed period (the last View's).
    bool checkPrintedPeriod() { return checkPrintedDateOrder(QStringLiteral("The Start Date Is Greater Than The End Date")); }

    bool checkInputs() override;
    Query viewQuery() final;
    bool acceptResult(const shell::ViewData &data) override;
    void queryFailed(const db::DbError &error) override;
    void afterFill(const shell::ViewData &data) override;

    QLineEdit *tCounter = nullptr;

private:
    // Blanks the grid, headings too, and shows the message: the click ends there.
    void refuseView(const QString &message, int icon);

    Query m_lastQuery;
    BillSelection m_selection;
    QComboBox *m_counterList = nullptr;
    QString m_counterEmptyMessage;
    BillRange m_range = BillRange::None;
    int m_cap = 0;
    QString m_capMessage;
    QString m_failureMessage;
};

} // namespace sales
