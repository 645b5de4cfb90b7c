#include "sales/BillRegister.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "db/Connection.h"
#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "platform/Twips.h"
#include "shell/Module2.h"

namespace sales {

namespace {

// An amount cell: the stored number in full through the column's mask; a bill
// without the amount shows it as nothing paid.
shell::ReportWindow::Column amountColumn(const char *heading, int width, const char *mask)
{
    const QString m = QString::fromLatin1(mask);
    return {QString::fromLatin1(heading), width, m,
            [m](const QVariant &v) { return Format(v.isNull() ? QVariant(0.0) : v, m); }};
}

// The hourglass while the bill query runs; restored on every path.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QString plainNumber(const QString &cell)
{
    return NumberText(Val(cell));
}

} // namespace

QString PaymentSplit()
{
    return QStringLiteral(
        "CASE WHEN BillType IN ('CASH/CREDIT', 'POINTS SALES') "
        "THEN COALESCE(Total, 0) - (COALESCE(CardPaid, 0) + COALESCE(MealsPaid, 0) + COALESCE(MobilePay, 0) "
        "+ COALESCE(PointsUsed, 0)) "
        "ELSE COALESCE(CashPaid, 0) END");
}

QString CashAsTotalLessOthers()
{
    return QStringLiteral("COALESCE(Total, 0) - (COALESCE(CardPaid, 0) + COALESCE(MealsPaid, 0) "
                          "+ COALESCE(MobilePay, 0) + COALESCE(PointsUsed, 0))");
}

QString BillColumns(const QString &cash)
{
    return QStringLiteral("BillNo, BillDate, BillTime, NetAmount, DiscAmount, Total, %1, "
                          "CardPaid, MealsPaid, MobilePay, PointsUsed")
        .arg(cash);
}

BillRegister::BillRegister(const QString &className, const QString &caption)
    : ReportWindow(className, caption)
{
    setDesignSize(14600, 8200);
}

void BillRegister::setBillGrid()
{
    setColumns({
        {QStringLiteral("BILL NO"), 900},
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
    addTotal(names[0], QStringLiteral(" TOTAL CASH"), 6);
    addTotal(names[1], QStringLiteral(" TOTAL CARD"), 7);
    addTotal(names[2], QStringLiteral(" TOTAL PASS"), 8);
    addTotal(names[3], mobileCaption, 9);
    addTotal(names[4], QStringLiteral(" TOTAL POINTS"), 10);
    addTotal(names[5], QStringLiteral(" TOTAL AMOUNT"), 5);
}

void BillRegister::addCountLabels(BillRange range, const QString &initialCount)
{
    addCountLabelsTo(false, range, initialCount);
}

void BillRegister::addCountLabelsToFooter(BillRange range, const QString &initialCount)
{
    addCountLabelsTo(true, range, initialCount);
}

void BillRegister::addCountLabelsTo(bool footer, BillRange range, const QString &initialCount)
{
    m_range = range;
    auto add = [this, footer](const QString &name, const QString &caption, const QString &initial) -> QLabel * {
        if (!footer)
            return addCountLabel(name, caption, initial);
        auto *cell = new QWidget(bottomPanel());
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(new QLabel(caption, cell));
        auto *value = new QLabel(initial, cell);
        value->setObjectName(name);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(twipsToPixels(900));
        layout->addWidget(value);
        bottomLayout()->insertWidget(bottomLayout()->count() - 1, cell);
        bottomPanel()->show();
        return value;
    };
    lTotalBills = add(QStringLiteral("lTotalBills"), QStringLiteral("TOTAL BILLS "), initialCount);
    if (range != BillRange::None) {
        lStart = add(QStringLiteral("lStart"), QStringLiteral("START BILL"), QString());
        lEnd = add(QStringLiteral("lEnd"), QStringLiteral("END BILL"), QString());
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

int BillRegister::ReadCounterList(QComboBox *list, const QString &emptyMessage)
{
    const int counter = ReadCounter(list, CounterReading::LastCharacter, emptyMessage);
    if (counter > 0 && tCounter)
        tCounter->setText(QString::number(counter));
    return counter;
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
              .rowValues = [this, selection](int row) { return SalesPrintRow(row, viewedText(selection).trimmed()); }});
}

bool BillRegister::CheckSelection()
{
    if (!m_counterList)
        return true;
    m_counter = ReadCounterList(m_counterList, m_counterEmptyMessage);
    return m_counter != NoCounter;
}

QString BillRegister::CounterFilter(int counter)
{
    return counter > 0 ? QStringLiteral(" AND Counter = ?") : QString();
}

QVariantList BillRegister::CounterParams(int counter)
{
    return counter > 0 ? QVariantList{counter} : QVariantList{};
}

bool BillRegister::CheckInputs()
{
    if (!CheckSelection())
        return false;

    const Query q = BillQuery();
    m_lastQuery = q;
    auto refuse = [this](const QString &message, int icon) {
        Module2::CloseRecordset();
        MSHF()->clear();
        MSHF()->setRows(2);
        MsgBox(message, icon, Module2::ShopTitle);
        return false;
    };
    try {
        BusyCursor busy;
        Module2::OpenRecordset(q.sql, q.params);
    } catch (const db::DbError &e) {
        if (!m_failureMessage.isEmpty())
            return refuse(m_failureMessage, vbInformation);
        return refuse(e.message(), vbCritical);
    }
    if (m_cap > 0 && Module2::DbRecordset->RecordCount() > m_cap)
        return refuse(m_capMessage, vbInformation);
    return true;
}

void BillRegister::RunQueries()
{
    if (!Module2::DbRecordset)
        return;
    FillGrid();
    SetCountLabels(*Module2::DbRecordset);
    Module2::CloseRecordset();
}

void BillRegister::SetCountLabels(const db::Recordset &rs)
{
    if (lTotalBills)
        lTotalBills->setText(QString::number(rs.RecordCount()));
    if (!lStart || !lEnd)
        return;
    if (rs.RecordCount() == 0) {
        lStart->setText(QStringLiteral("0"));
        lEnd->setText(QStringLiteral("0"));
        return;
    }
    if (m_range == BillRange::FirstAndLast) {
        lStart->setText(plainNumber(MSHF()->textMatrix(1, 0)));
        lEnd->setText(plainNumber(MSHF()->textMatrix(Module2::RowIndex - 1, 0)));
        return;
    }
    double lowest = rs.value(0, 0).toDouble();
    double highest = lowest;
    for (int r = 1; r < rs.RecordCount(); ++r) {
        const double bill = rs.value(r, 0).toDouble();
        lowest = qMin(lowest, bill);
        highest = qMax(highest, bill);
    }
    lStart->setText(NumberText(lowest));
    lEnd->setText(NumberText(highest));
}

QVariantList BillRegister::SalesPrintRow(int row, const QString &selection) const
{
    QVariantList values{Module2::FromDateText, Module2::ToDateText, selection, cellNumber(row, 0),
                        cellDateText(row, 1)};
    for (int c = 3; c <= 10; ++c)
        values << cellNumber(row, c);
    return values;
}

QVariantList BillRegister::CashPrintRow(int row, const QString &selection) const
{
    const QDate date = ToDate(MSHF()->textMatrix(row, 1));
    const QTime time = ToTime(MSHF()->textMatrix(row, 2));
    Module2::RowDateText = date.isValid() ? DateText(date) : QString();
    Module2::RowTimeText = time.isValid() ? TimeText(QVariant(time)) : QString();
    return {selection,         row,           cellNumber(row, 0), Module2::RowDateText, Module2::RowTimeText,
            cellNumber(row, 3), cellNumber(row, 4), cellNumber(row, 5), cellNumber(row, 6)};
}

bool BillRegister::CheckPrintedPeriod(QWidget *focus)
{
    if (printedFrom() > printedTo()) {
        Refuse(QStringLiteral("The Start Date Is Greater Than The End Date"), focus);
        return false;
    }
    return true;
}

} // namespace sales
