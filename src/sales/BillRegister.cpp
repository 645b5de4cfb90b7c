/*
 * Implements the shared shape and the View cycle of the bill registers. A register's constructor
 * sets up the grid, the footer and the count labels. At View, checkInputs reads the counter, and
 * viewQuery puts the pickers' period into the selection and asks the register's billQuery for the
 * statement. acceptResult then applies the bill cap, queryFailed reports a failed query, and
 * afterFill writes the count and the START and END labels. The print rows read the filled grid
 * cell by cell.
 */
#include "sales/BillRegister.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "shell/Module2.h"

namespace sales {

namespace {

// An amount cell: the stored number in full through the column's mask; a bill
// without the amount shows it as nothing paid.
shell::ReportWindow::Column amountColumn(const char *heading, int width, const char *mask)
{
    return {.heading = QString::fromLatin1(heading), .width = width, .mask = QString::fromLatin1(mask),
            .nullAsZero = true};
}

} // namespace

BillRegister::BillRegister(const QString &className, const QString &caption)
    : ReportWindow(className, caption)
{
    setDesignSize(14600, 8200);
}

void BillRegister::setBillGrid()
{
    // The order matches billColumns (bill number, date, time, amount, discount, total, cash, card,
    // pass, mobile pay, points), so query column n fills grid column n.
    setColumns({
        {.heading = QStringLiteral("BILL NO"), .width = 900, .number = true},
        {QStringLiteral("BILL DATE"), 1200, QStringLiteral("DD/MM/YYYY")},
        {QStringLiteral("TIME"), 1200, QStringLiteral("HH:MM AM/PM")},
        amountColumn("AMOUNT", 1200, "########0.00"),
        amountColumn("Discount", 1200, "########0.00"),
        amountColumn("TOTAL", 1100, "########0.00"),
        amountColumn("CASH", 1200, "########0.00"),
        amountColumn("CARD", 1100, "#########0.00"),
        amountColumn("PASS", 1100, "#########0.00"),
        amountColumn("Mobile Pay", 1200, "#########0.00"),
        amountColumn("POINTS", 1100, "#########0.00"),
    });
    setStripes(0, 10);
    setBillColumn(0);
}

void BillRegister::addFooter(const QStringList &names, const QString &mobileCaption)
{
    Q_ASSERT(names.size() == 6);
    // Each box totals one grid column: cash 6, card 7, pass 8, mobile pay 9, points 10, and the
    // whole total column 5; the amount column 3 has no box.
    addTotal(names[0], QStringLiteral(" TOTAL CASH"), 6);
    addTotal(names[1], QStringLiteral(" TOTAL CARD"), 7);
    addTotal(names[2], QStringLiteral(" TOTAL PASS"), 8);
    addTotal(names[3], mobileCaption, 9);
    addTotal(names[4], QStringLiteral(" TOTAL POINTS"), 10);
    addTotal(names[5], QStringLiteral(" TOTAL AMOUNT"), 5);
}

void BillRegister::addCountLabels(BillRange range, const QString &initialCount)
{
    // Kept for afterFill; the START and END labels exist only for a range other than None, and
    // afterFill stops early without them.
    m_range = range;
    lTotalBills = addCountLabel(QStringLiteral("lTotalBills"), QStringLiteral("TOTAL BILLS "), initialCount);
    if (range != BillRange::None) {
        lStart = addCountLabel(QStringLiteral("lStart"), QStringLiteral("START BILL"));
        lEnd = addCountLabel(QStringLiteral("lEnd"), QStringLiteral("END BILL"));
    }
}

void BillRegister::addCountLabelsToFooter(BillRange range, const QString &initialCount)
{
    m_range = range;
    lTotalBills = addFooterCountLabel(QStringLiteral("lTotalBills"), QStringLiteral("TOTAL BILLS "), initialCount);
    if (range != BillRange::None) {
        lStart = addFooterCountLabel(QStringLiteral("lStart"), QStringLiteral("START BILL"));
        lEnd = addFooterCountLabel(QStringLiteral("lEnd"), QStringLiteral("END BILL"));
    }
}

void BillRegister::setBillCap(int cap, const QString &message)
{
    m_cap = cap;
    m_capMessage = message;
}

void BillRegister::setQueryFailureMessage(const QString &message)
{
    m_failureMessage = message;
}

void BillRegister::setCounterSelection(QComboBox *list, int counters, const QString &emptyMessage)
{
    setCounterList(list, counters);
    m_counterList = list;
    m_counterEmptyMessage = emptyMessage;
}

void BillRegister::setSalesPrint(QComboBox *selection, const QString &question)
{
    setPrint({.question = question,
              .table = QStringLiteral("SalesPrint"),
              .templateFile = QStringLiteral("SalesReport.rpt"),
              .rowValues = [this, selection](int row) { return salesPrintRow(row, viewedText(selection).trimmed()); }});
}

bool BillRegister::checkInputs()
{
    // Reset on every check, so a register without a counter list selects every counter and never
    // keeps the counter of an earlier View.
    m_selection.counter = AllCounters;
    if (!m_counterList)
        return true;
    const int counter = readCounter(m_counterList, CounterReading::LastCharacter, m_counterEmptyMessage);
    // NoCounter means the list gave no counter; the View stops there.
    if (counter == NoCounter)
        return false;
    if (counter > 0 && tCounter)
        tCounter->setText(QString::number(counter));
    m_selection.counter = counter;
    return true;
}

BillRegister::Query BillRegister::viewQuery()
{
    // The period is read from the pickers at each View, after the checks, so billQuery always gets
    // the dates shown at that moment.
    m_selection.from = fromDate();
    m_selection.to = toDate();
    m_lastQuery = billQuery(m_selection);
    return m_lastQuery;
}

void BillRegister::refuseView(const QString &message, int icon)
{
    blankGrid();
    MsgBox(message, icon, Module2::ShopTitle);
}

bool BillRegister::acceptResult(const shell::ViewData &data)
{
    // A cap of 0 turns the check off; with a cap of 5000, a result of 5001 bills is refused and
    // the grid blanked.
    if (m_cap > 0 && data.records > m_cap) {
        refuseView(m_capMessage, vbInformation);
        return false;
    }
    return true;
}

void BillRegister::queryFailed(const db::DbError &error)
{
    // Without a message of its own, the register shows the driver's text with the critical icon.
    if (m_failureMessage.isEmpty())
        refuseView(error.message(), vbCritical);
    else
        refuseView(m_failureMessage, vbInformation);
}

void BillRegister::afterFill(const shell::ViewData &data)
{
    if (lTotalBills)
        lTotalBills->setText(QString::number(data.records));
    if (!lStart || !lEnd)
        return;
    // Row 0 holds the headings, so the bills are rows 1 to records.
    if (data.records == 0) {
        lStart->setText(QStringLiteral("0"));
        lEnd->setText(QStringLiteral("0"));
        return;
    }
    const FlexGrid *grid = MSHF();
    double start = grid->number(1, 0);
    double end = grid->number(data.records, 0);
    // Example: bills 105, 101 and 110 in grid order give 105 and 110 for FirstAndLast, but 101 and
    // 110 for LowestHighest.
    if (m_range == BillRange::LowestHighest) {
        for (int r = 1; r <= data.records; ++r) {
            start = qMin(start, grid->number(r, 0));
            end = qMax(end, grid->number(r, 0));
        }
    }
    lStart->setText(numberText(start));
    lEnd->setText(numberText(end));
}

QVariantList BillRegister::salesPrintRow(int row, const QString &selection) const
{
    QVariantList values;
    values.reserve(13);
    // Thirteen values: the two period texts, the selection, the bill number, the date text and the
    // eight amounts of columns 3 to 10.
    values << Module2::FromDateText << Module2::ToDateText << selection << cellNumber(row, 0) << cellDateText(row, 1);
    for (int c = 3; c <= 10; ++c)
        values << cellNumber(row, c);
    return values;
}

QVariantList BillRegister::cashPrintRow(int row, const QString &selection) const
{
    const QDate date = MSHF()->date(row, 1);
    // The grid shows hours and minutes: the printed time is what it shows.
    const QTime shown = MSHF()->time(row, 2);
    // Seconds are dropped, e.g. a stored 14:35:50 becomes 14:35; an invalid time stays invalid and
    // gives an empty text.
    const QTime time = shown.isValid() ? QTime(shown.hour(), shown.minute()) : shown;
    // These shared Module2 texts are overwritten by each call, so they hold the values of the last
    // row built.
    Module2::RowDateText = date.isValid() ? dateText(date) : QString();
    Module2::RowTimeText = time.isValid() ? timeText(QVariant(time)) : QString();
    return {selection,         row,           cellNumber(row, 0), Module2::RowDateText, Module2::RowTimeText,
            cellNumber(row, 3), cellNumber(row, 4), cellNumber(row, 5), cellNumber(row, 6)};
}

} // namespace sales
