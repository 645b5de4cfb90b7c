#pragma once

#include <QString>
#include <QVariantList>

#include "shell/ReportWindow.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace sales {

// The cash figure of a bill, as a column expression over salestemp. Cash and points
// sales pay the rest of the total in cash; every other bill type (credit, home
// delivery) keeps the cash it recorded. A missing payment counts as nothing paid.
QString PaymentSplit();
// Cash as the total less the other kinds of payment, whatever the bill type.
QString CashAsTotalLessOthers();

// The select list of a bill row: the eleven columns of the register grid, in order,
// amounts as stored numbers. `cash` is the expression of column 6.
QString BillColumns(const QString &cash);

// The shape of the eight bill registers: one grid row per bill header of salestemp
// with its amounts and payment split, six footer totals, count labels where a
// register has them, the bill hand-over on a double-click and the print rows.
//
// A register states its inputs, checks and query. The bill query is opened while the
// inputs are checked, so that a register which refuses a result (too many bills) or
// reports a failed query in words of its own ends the click before the grid, footer
// and count labels change; the fill itself is the frame's.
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

    // " AND Counter = ?" and its value for a counter; nothing for all counters.
    static QString CounterFilter(int counter);
    static QVariantList CounterParams(int counter);

    // The bill query that the last View ran (for checks of its plan).
    const Query &lastBillQuery() const { return m_lastQuery; }

    QLabel *lTotalBills = nullptr;
    QLabel *lStart = nullptr;
    QLabel *lEnd = nullptr;

protected:
    BillRegister(const QString &className, const QString &caption);

    // Load defaults, then the grid placed after the inputs and buttons in the tab
    // order, so that the window opens with the focus on its first input.

    // The grid's eleven columns, stripes on 0 to 10 and the hand-over of column 0.
    void setBillGrid();
    // The six footer boxes. `names` in the order cash, card, pass, mobile pay, points, total.
    void addFooter(const QStringList &names = StandardFooter(),
                   const QString &mobileCaption = QStringLiteral(" TOTAL MOBILE PAY"));
    // The footer boxes' names of most registers.
    static QStringList StandardFooter()
    {
        return {QStringLiteral("Text1"), QStringLiteral("Text2"),  QStringLiteral("Text3"),
                QStringLiteral("tMobilePay"), QStringLiteral("Text4"), QStringLiteral("tTotalAmount")};
    }
    // "TOTAL BILLS ", "START BILL" and "END BILL" in the top panel, or only the bill count.
    void addCountLabels(BillRange range, const QString &initialCount = QStringLiteral(" "));
    // The same labels at the left of the bottom panel.
    void addCountLabelsToFooter(BillRange range, const QString &initialCount = QStringLiteral(" "));

    // The window's own checks of its inputs; false ends the click. By default: the
    // counter list of setCounterSelection, read into counter().
    virtual bool CheckSelection();
    // The bill query of the inputs as they stand.
    virtual Query BillQuery() = 0;

    // A view of more than `cap` bills is refused with `message` (information icon).
    void setBillCap(int cap, const QString &message);
    // A failed bill query is reported with this message (information icon) instead of
    // the driver's text.
    void setQueryFailureMessage(const QString &message);

    // Reads the counter list; the counter number also goes into the hidden tCounter.
    // Returns AllCounters, the counter or NoCounter after a refusal.
    int ReadCounterList(QComboBox *list, const QString &emptyMessage);
    // The counter list ("COUNTER-1".."COUNTER-n", "ALL COUNTER") that CheckSelection
    // reads, with the message for an empty list.
    void setCounterSelection(QComboBox *list, int counters, const QString &emptyMessage);
    // Print into SalesPrint through "SalesReport.rpt", the selection being the text
    // the list held at the last View.
    void setSalesPrint(QComboBox *selection, const QString &question = {});
    // The counter of the last check: AllCounters or its number.
    int counter() const { return m_counter; }

    // One SalesPrint row of a grid row: the printed period, the selection text, the
    // bill number and date and the eight amounts of columns 3 to 10.
    QVariantList SalesPrintRow(int row, const QString &selection) const;
    // The values of a cash register's print row after its period texts: the
    // selection, the grid row number, the bill number, date and time ("HH:MM:SS") and
    // the amounts of columns 3 to 6.
    QVariantList CashPrintRow(int row, const QString &selection) const;
    // A date-order check of the printed period (the last View's); false after its message.
    bool CheckPrintedPeriod(QWidget *focus);
    // The printed period: the last View's, or the pickers' when there was none.
    QDate printedFrom() const { return hasViewed() ? viewedFrom() : fromDate(); }
    QDate printedTo() const { return hasViewed() ? viewedTo() : toDate(); }

    QLineEdit *tCounter = nullptr;

private:
    bool CheckInputs() final;
    void RunQueries() final;
    void SetCountLabels(const db::Recordset &rs);
    void addCountLabelsTo(bool footer, BillRange range, const QString &initialCount);

    Query m_lastQuery;
    QComboBox *m_counterList = nullptr;
    QString m_counterEmptyMessage;
    int m_counter = AllCounters;
    BillRange m_range = BillRange::None;
    int m_cap = 0;
    QString m_capMessage;
    QString m_failureMessage;
};

} // namespace sales
