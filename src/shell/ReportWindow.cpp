#include "shell/ReportWindow.h"

#include <cmath>
#include <limits>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/Connection.h"
#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "platform/Twips.h"
#include "report/ReportViewer.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace shell {

namespace {

// The hourglass over the application while a View runs; restored on every path.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QString textOf(const QWidget *w)
{
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *date = qobject_cast<const QDateEdit *>(w))
        return DateText(date->date());
    return {};
}

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString counterText(int n)
{
    return QStringLiteral("COUNTER-%1").arg(n);
}

const QString kAllCounter = QStringLiteral("ALL COUNTER");

} // namespace

ReportWindow::ReportWindow(const QString &className, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_className(className)
{
    setObjectName(className);
    setWindowTitle(caption);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    m_topPanel = new QWidget(this);
    m_topLayout = new QGridLayout(m_topPanel);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setHorizontalSpacing(10);
    m_topLayout->setVerticalSpacing(2);
    outer->addWidget(m_topPanel);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSHF"));
    m_grid->setRows(2);
    outer->addWidget(m_grid, 1);
    connect(m_grid, &FlexGrid::dblClick, this, [this] { MSHF_DblClick(); });

    m_bottomPanel = new QWidget(this);
    m_bottomLayout = new QHBoxLayout(m_bottomPanel);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomLayout->addStretch(1);
    outer->addWidget(m_bottomPanel);
    m_bottomPanel->hide();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // A statement that fails while the window loads (a list filled from the database)
    // is told; the window opens with what it could load.
    try {
        Form_Load();
    } catch (const db::DbError &e) {
        Module2::CloseRecordset();
        ReportFailure(e);
    }
}

void ReportWindow::showEvent(QShowEvent *event)
{
    ensureLoaded();
    QWidget::showEvent(event);
}

// ---- Load ----------------------------------------------------------------------------

void ReportWindow::Form_Load()
{
    const QDate today = QDate::currentDate();
    for (QDateEdit *picker : std::as_const(m_pickers))
        picker->setDate(today);
    SetColumnWidths(m_grid, m_columns);
    RowHeading();
    for (const auto &[list, counters] : std::as_const(m_counterLists)) {
        list->clear();
        for (int n = 1; n <= counters; ++n)
            list->addItem(counterText(n));
        list->addItem(kAllCounter);
        list->setCurrentIndex(-1);
        list->setEditText(QString());
    }
    LoadLists();

    // The grid is built before the inputs; the tab order follows the screen instead:
    // the inputs and buttons of the top panel first, then the grid.
    QWidget *last = nullptr;
    for (QObject *child : m_topPanel->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    }
    if (last)
        setTabOrder(last, m_grid);
}

// ---- Building ------------------------------------------------------------------------

void ReportWindow::addInput(QWidget *control, const QString &caption)
{
    const int r = m_topRow * 2;
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, m_topPanel);
        m_topLayout->addWidget(label, r, m_topColumn);
    }
    m_topLayout->addWidget(control, r + 1, m_topColumn);
    ++m_topColumn;
}

void ReportWindow::newInputRow()
{
    ++m_topRow;
    m_topColumn = 0;
}

QDateEdit *ReportWindow::addDatePicker(const QString &name, const QString &caption)
{
    auto *picker = new QDateEdit(QDate::currentDate(), m_topPanel);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->installEventFilter(this);
    m_pickers << picker;
    m_inputs << picker;
    addInput(picker, caption);
    return picker;
}

QComboBox *ReportWindow::addList(const QString &name, const QString &caption)
{
    auto *list = new QComboBox(m_topPanel);
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumContentsLength(14);
    list->installEventFilter(this);
    m_inputs << list;
    addInput(list, caption);
    return list;
}

QLineEdit *ReportWindow::addTextBox(const QString &name, const QString &caption, bool numeric)
{
    auto *box = new QLineEdit(m_topPanel);
    box->setObjectName(name);
    box->installEventFilter(this);
    if (numeric)
        connect(box, &QLineEdit::textChanged, this, [box] { Module2::ClearIfNotNumeric(box); });
    m_inputs << box;
    addInput(box, caption);
    return box;
}

QLineEdit *ReportWindow::addHiddenBox(const QString &name)
{
    auto *box = new QLineEdit(m_topPanel);
    box->setObjectName(name);
    box->hide();
    m_inputs << box;
    return box;
}

QPushButton *ReportWindow::addButton(const QString &name, const QString &caption, std::function<void()> onClick)
{
    auto *button = new QPushButton(caption, m_topPanel);
    button->setObjectName(name);
    // Enter on a focused button presses it, as the Enter chain that ends at View expects.
    button->setAutoDefault(true);
    if (onClick)
        connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    m_topLayout->addWidget(button, m_topRow * 2 + 1, m_topColumn++);
    return button;
}

QPushButton *ReportWindow::addViewButton(const QString &name, const QString &caption)
{
    m_viewButton = addButton(name, caption, [this] { cmdView_Click(); });
    return m_viewButton;
}

QPushButton *ReportWindow::addPrintButton(const QString &name, const QString &caption)
{
    m_printButton = addButton(name, caption, [this] { cmdprint_Click(); });
    return m_printButton;
}

QPushButton *ReportWindow::addRefreshButton(const QString &name, const QString &caption)
{
    return addButton(name, caption, [this] { cmdRefresh_Click(); });
}

QPushButton *ReportWindow::addCloseButton(const QString &name, const QString &caption)
{
    return addButton(name, caption, [this] { cmdClose_Click(); });
}

QLabel *ReportWindow::addCountLabel(const QString &name, const QString &caption, const QString &initial)
{
    auto *value = new QLabel(initial, m_topPanel);
    value->setObjectName(name);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setMinimumWidth(twipsToPixels(900));
    addInput(value, caption);
    return value;
}

QLineEdit *ReportWindow::addTotal(const QString &name, const QString &caption, int column,
                                  const QString &mask, const QString &initial)
{
    auto *cell = new QWidget(m_bottomPanel);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(caption, cell));
    auto *box = new QLineEdit(initial, cell);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(twipsToPixels(1300));
    layout->addWidget(box);
    // Keep the stretch last: boxes stand left to right in the order they are added.
    m_bottomLayout->insertWidget(m_bottomLayout->count() - 1, cell);
    m_bottomPanel->show();
    m_totals.append(Total{box, column, mask});
    return box;
}

void ReportWindow::setDesignSize(int widthTwips, int heightTwips)
{
    m_designSize = QSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    resize(m_designSize);
}

QSize ReportWindow::sizeHint() const
{
    return m_designSize.isValid() ? m_designSize : QWidget::sizeHint();
}

// ---- Grid settings ---------------------------------------------------------------------

void ReportWindow::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    m_grid->setCols(int(columns.size()));
    SetColumnWidths(m_grid, m_columns);
    RowHeading();
}

void ReportWindow::setSerialColumn(bool serial)
{
    m_serial = serial;
    m_grid->setFixedCols(serial ? 1 : 0);
}

void ReportWindow::setFillMode(FillMode mode)
{
    m_fillMode = mode;
}

void ReportWindow::setClearBeforeView(bool clear)
{
    m_clearBeforeView = clear;
}

void ReportWindow::setStripes(int firstColumn, int lastColumn, QColor odd, QColor even)
{
    m_stripeFirst = firstColumn;
    m_stripeLast = lastColumn;
    m_stripeOdd = odd;
    m_stripeEven = even;
}

void ReportWindow::setTotalRows(TotalRows rows, int keyColumn)
{
    m_totalRows = rows;
    m_totalKeyColumn = keyColumn;
}

void ReportWindow::setBillColumn(int column)
{
    m_billColumn = column;
}

// ---- Period and lists ---------------------------------------------------------------------

void ReportWindow::setPeriod(QDateEdit *from, QDateEdit *to)
{
    m_from = from;
    m_to = to;
}

QDate ReportWindow::fromDate() const
{
    return m_from ? m_from->date() : QDate::currentDate();
}

QDate ReportWindow::toDate() const
{
    return m_to ? m_to->date() : fromDate();
}

QString ReportWindow::periodFilter(const QString &column)
{
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

QVariantList ReportWindow::periodParams() const
{
    return periodParams(fromDate(), toDate());
}

QVariantList ReportWindow::periodParams(const QDate &from, const QDate &to)
{
    return {QVariant(from), QVariant(to.addDays(1))};
}

void ReportWindow::setCounterList(QComboBox *list, int counters)
{
    m_counterLists.append({list, counters});
}

int ReportWindow::ReadCounter(QComboBox *list, CounterReading reading, const QString &emptyMessage, int emptyIcon)
{
    const QString text = list->currentText();
    if (text.trimmed().isEmpty()) {
        Refuse(emptyMessage, list, emptyIcon);
        return NoCounter;
    }
    if (text == kAllCounter)
        return AllCounters;

    int counters = 4;
    for (const auto &[l, n] : std::as_const(m_counterLists))
        if (l == list)
            counters = n;

    if (reading == CounterReading::FixedTexts) {
        for (int n = 1; n <= counters; ++n)
            if (text == counterText(n))
                return n;
        Refuse(QStringLiteral("PLEASE SELECT THE COUNTER"), list, vbInformation);
        return NoCounter;
    }

    // The counter is the last character of the text, so "COUNTER-3" and a typed "x3"
    // both mean counter 3. A text that ends in no counter digit would query a counter
    // that cannot exist; it is refused before any query runs.
    const QChar last = text.back();
    if (last >= QLatin1Char('1') && last <= QLatin1Char('9'))
        return last.digitValue();
    Refuse(QStringLiteral("\"%1\" is not a counter. Please select a counter from the list (COUNTER-1 to "
                          "COUNTER-%2, or ALL COUNTER).").arg(text).arg(counters),
           list, vbCritical);
    return NoCounter;
}

void ReportWindow::fillListFromQuery(QComboBox *list, const QString &sql)
{
    try {
        db::Recordset &rs = Module2::OpenRecordset(sql);
        QStringList items;
        items.reserve(rs.RecordCount());
        for (; !rs.atEOF(); rs.MoveNext())
            items << rs.text(0);
        Module2::CloseRecordset();
        list->addItems(items);
    } catch (const db::DbError &e) {
        Module2::CloseRecordset();
        ReportFailure(e);
    }
}

// ---- Enter chain -------------------------------------------------------------------------

void ReportWindow::setEnterChain(const QList<QWidget *> &chain)
{
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        onEnter(chain[i], chain[i + 1]);
        if (i > 0 && qobject_cast<QLineEdit *>(chain[i]) && !m_upTargets.contains(chain[i]))
            onUpArrow(chain[i], chain[i - 1]);
    }
    if (chain.size() > 1 && qobject_cast<QLineEdit *>(chain.back()) && !m_upTargets.contains(chain.back()))
        onUpArrow(chain.back(), chain[chain.size() - 2]);
}

void ReportWindow::setEnterRunsView(QWidget *input)
{
    onEnter(input, [this] { cmdView_Click(); });
}

void ReportWindow::onEnter(QWidget *from, QWidget *to)
{
    onEnter(from, [this, to] { moveFocusTo(to); });
}

void ReportWindow::onEnter(QWidget *from, std::function<void()> action)
{
    if (!from)
        return;
    from->installEventFilter(this);
    m_enterActions.insert(from, std::move(action));
}

void ReportWindow::onUpArrow(QWidget *from, QWidget *to)
{
    if (!from)
        return;
    from->installEventFilter(this);
    m_upTargets.insert(from, to);
}

void ReportWindow::moveFocusTo(QWidget *target)
{
    if (target)
        target->setFocus(Qt::TabFocusReason);
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isEnterKey(key->key())) {
            auto it = m_enterActions.constFind(w);
            if (it != m_enterActions.constEnd()) {
                const std::function<void()> action = it.value();
                action();
                return true;
            }
        } else if (key->key() == Qt::Key_Up && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            auto it = m_upTargets.constFind(w);
            if (it != m_upTargets.constEnd()) {
                moveFocusTo(it.value());
                return true;
            }
        }
    } else if (w && event->type() == QEvent::FocusIn) {
        if (qobject_cast<QLineEdit *>(w))
            Module2::SelectAllText(w);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- View ------------------------------------------------------------------------------

void ReportWindow::SetPeriodTexts()
{
    SetPeriodTexts(fromDate(), toDate());
}

void ReportWindow::SetPeriodTexts(const QDate &from, const QDate &to)
{
    Module2::FromDateText = DateText(from);
    Module2::ToDateText = DateText(to);
}

bool ReportWindow::Refuse(const QString &message, QWidget *focus, int icon)
{
    MsgBox(message, icon, Module2::ShopTitle);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

void ReportWindow::ReportFailure(const db::DbError &error)
{
    MsgBox(error.message(), vbCritical, Module2::ShopTitle);
}

bool ReportWindow::CheckDateOrder(const QString &message)
{
    if (m_from && m_to && m_from->date() > m_to->date())
        return Refuse(message, m_from, vbCritical);
    return true;
}

void ReportWindow::cmdView_Click()
{
    SetPeriodTexts();
    try {
        if (!CheckInputs())
            return;
    } catch (const db::DbError &e) {
        // A check that looks something up and fails: told, and the click ends.
        Module2::CloseRecordset();
        ReportFailure(e);
        return;
    }

    const QDate from = fromDate();
    const QDate to = toDate();
    QHash<const QWidget *, QString> texts;
    for (const QWidget *input : std::as_const(m_inputs))
        texts.insert(input, textOf(input));

    if (m_clearBeforeView) {
        m_grid->clear();
        m_grid->setRows(2);
    }

    bool ok = true;
    QString failure;
    {
        BusyCursor busy;
        try {
            RunQueries();
        } catch (const db::DbError &e) {
            ok = false;
            failure = e.message();
            Module2::CloseRecordset();
            m_grid->setRedraw(true);
        }
    }

    TotalAll();
    RowHeading();
    ChangeCellColour();

    if (!ok) {
        // The rows on screen no longer belong to any period: nothing of an earlier
        // View may travel into a print.
        m_viewed = false;
        m_viewedTexts.clear();
        ReportFailure(db::DbError(failure));
        return;
    }
    m_viewed = true;
    m_viewedFrom = from;
    m_viewedTo = to;
    m_viewedTexts = texts;
}

void ReportWindow::RunQueries()
{
    const Query q = ViewQuery();
    if (q.sql.isEmpty())
        return;
    const db::Recordset &rs = Module2::OpenRecordset(q.sql, q.params);
    FillGrid();
    AfterFill(rs);
    Module2::CloseRecordset();
}

QString ReportWindow::viewedText(const QWidget *input) const
{
    if (m_viewed) {
        auto it = m_viewedTexts.constFind(input);
        if (it != m_viewedTexts.constEnd())
            return it.value();
    }
    return textOf(input);
}

// ---- Grid procedures ---------------------------------------------------------------------

void ReportWindow::WriteHeadings(FlexGrid *grid, const QList<Column> &columns)
{
    if (grid->rows() < 1)
        grid->setRows(1);
    for (qsizetype c = 0; c < columns.size() && c < grid->cols(); ++c)
        grid->setTextMatrix(0, int(c), columns[c].heading);
}

void ReportWindow::SetColumnWidths(FlexGrid *grid, const QList<Column> &columns)
{
    for (qsizetype c = 0; c < columns.size() && c < grid->cols(); ++c)
        grid->setColWidth(int(c), columns[c].width);
}

void ReportWindow::RowHeading()
{
    WriteHeadings(m_grid, m_columns);
}

QString ReportWindow::cellFor(const db::Recordset &rs, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const Column &spec = m_columns[column];
    const int field = spec.field >= 0 ? spec.field : column - (m_serial ? 1 : 0);
    if (field < 0 || field >= rs.FieldCount())
        return {};
    const QVariant &value = rs.Fields(field);
    if (spec.format)
        return spec.format(value);
    if (spec.mask.isEmpty())
        return value.isNull() ? QString() : value.toString();
    return Format(value, spec.mask);
}

void ReportWindow::FillRow(const db::Recordset &rs, int row)
{
    QStringList texts;
    texts.reserve(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        texts << (m_serial && c == 0 ? QString::number(row) : cellFor(rs, c));
    m_grid->setRowTexts(row, texts);
}

void ReportWindow::FillGridFrom(FlexGrid *grid, db::Recordset &records, FillMode mode,
                                const std::function<void(const db::Recordset &, int)> &fillRow)
{
    records.MoveFirst();
    grid->setRedraw(false);
    if (mode == FillMode::ByRecordCount) {
        grid->setRows(records.RecordCount() + 1);
        for (Module2::RowIndex = 1; !records.atEOF(); records.MoveNext(), ++Module2::RowIndex)
            fillRow(records, Module2::RowIndex);
    } else {
        for (Module2::RowIndex = 1; !records.atEOF(); records.MoveNext(), ++Module2::RowIndex) {
            grid->addItem(Module2::AddItemText);
            fillRow(records, Module2::RowIndex);
        }
    }
    grid->setRedraw(true);
}

void ReportWindow::FillGrid()
{
    if (!Module2::DbRecordset)
        return;
    FillGridFrom(m_grid, *Module2::DbRecordset, m_fillMode,
                 [this](const db::Recordset &rs, int row) { FillRow(rs, row); });
}

void ReportWindow::TotalAll()
{
    if (m_totals.isEmpty())
        return;
    for (const Total &t : std::as_const(m_totals))
        t.box->setText(QStringLiteral("0"));

    // The sum of the cells' values, written through the mask once at the end: three
    // rows of 0.40 under a whole-number mask total 1, not 0.
    std::vector<double> sums(std::size_t(m_totals.size()), 0.0);
    bool anyRow = false;
    const int rows = m_grid->rows();
    const int cols = m_grid->cols();
    for (Module2::RowIndex = 1; Module2::RowIndex < rows; ++Module2::RowIndex) {
        const int r = Module2::RowIndex;
        if (m_totalRows == TotalRows::PositiveKey) {
            if (!(Val(m_grid->textMatrix(r, m_totalKeyColumn)) > 0))
                continue;
        } else {
            bool empty = true;
            for (int c = 0; c < cols && empty; ++c)
                empty = m_grid->textMatrix(r, c).isEmpty();
            if (empty)
                continue;
        }
        anyRow = true;
        for (qsizetype i = 0; i < m_totals.size(); ++i)
            sums[std::size_t(i)] += Val(m_grid->textMatrix(r, m_totals[i].column));
    }
    if (!anyRow)
        return;
    for (qsizetype i = 0; i < m_totals.size(); ++i)
        m_totals[i].box->setText(Format(sums[std::size_t(i)], m_totals[i].mask));
}

void ReportWindow::StripeGrid(FlexGrid *grid, int firstColumn, int lastColumn, QColor odd, QColor even)
{
    const int last = lastColumn < 0 ? grid->cols() - 1 : qMin(lastColumn, grid->cols() - 1);
    grid->setRedraw(false);
    grid->setFillStyle(FlexGrid::FillStyle::Repeat);
    const int rows = grid->rows();
    for (Module2::StripeRow = 1; Module2::StripeRow < rows; ++Module2::StripeRow) {
        const int r = Module2::StripeRow;
        if (grid->textMatrix(r, 0).isEmpty())
            continue;
        grid->setRangeBackColor(r, firstColumn, r, last, r % 2 == 0 ? even : odd);
    }
    grid->setFillStyle(FlexGrid::FillStyle::Single);
    grid->setRedraw(true);
}

void ReportWindow::ChangeCellColour()
{
    StripeGrid(m_grid, m_stripeFirst, m_stripeLast, m_stripeOdd, m_stripeEven);
}

// ---- Close, Refresh, hand-over ------------------------------------------------------------

void ReportWindow::cmdClose_Click()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void ReportWindow::cmdRefresh_Click()
{
    // Shown again from the slot it was opened from (its class name otherwise).
    const QString slot = property(kWindowSlotProperty).toString();
    const QString className = slot.isEmpty() ? m_className : slot;
    cmdClose_Click();
    OpenWindow(className);
}

void ReportWindow::MSHF_DblClick()
{
    if (m_billColumn < 0)
        return;
    Module2::RowIndex = m_grid->row();
    if (Module2::RowIndex < 1 || Module2::RowIndex >= m_grid->rows())
        return;
    const double bill = Val(m_grid->textMatrix(Module2::RowIndex, m_billColumn));
    if (!(bill > 0) || bill > double(std::numeric_limits<qint32>::max()))
        return;
    HandOverBill(qint32(std::llround(bill)));
}

void ReportWindow::HandOverBill(qint32 billNo)
{
    Module2::ViewBillNo = billNo;
    OpenWindow(QStringLiteral("FrmBillView"));
}

// ---- Print -----------------------------------------------------------------------------

void ReportWindow::setPrint(const PrintSpec &spec)
{
    m_print = spec;
}

void ReportWindow::cmdprint_Click()
{
    if (!m_print.table.isEmpty())
        RunPrint(m_print);
}

QVariant ReportWindow::cellText(int row, int column) const
{
    return m_grid->textMatrix(row, column).trimmed();
}

QVariant ReportWindow::cellNumber(int row, int column) const
{
    const QString text = m_grid->textMatrix(row, column).trimmed();
    if (!ReadsAsNumber(text)) {
        const QString heading = m_grid->textMatrix(0, column).trimmed();
        throw db::DbError(QStringLiteral("Row %1, column \"%2\": \"%3\" is not a number, so the row cannot be "
                                         "printed. Nothing was printed.")
                              .arg(row)
                              .arg(heading.isEmpty() ? QString::number(column) : heading, text));
    }
    return QVariant(text.toDouble());
}

QVariant ReportWindow::cellDateText(int row, int column) const
{
    const QDate d = ToDate(m_grid->textMatrix(row, column).trimmed());
    return d.isValid() ? QVariant(DateText(d)) : QVariant(m_grid->textMatrix(row, column).trimmed());
}

namespace {
bool AskToPrint(const QString &question)
{
    if (question.isEmpty())
        return true;
    Module2::PrintAnswer = MsgBox(question, vbOKCancel, Module2::ShopTitle);
    return Module2::PrintAnswer == vbOK;
}
} // namespace

bool ReportWindow::RunPrint(const PrintSpec &spec)
{
    if (!spec.askAfterWriting && !AskToPrint(spec.question))
        return false;
    try {
        if (!CheckPrint())
            return false;
    } catch (const db::DbError &e) {
        Module2::CloseRecordset();
        ReportFailure(e);
        return false;
    }

    // The heading of the report follows the rows it prints: those of the last View.
    if (m_viewed)
        SetPeriodTexts(m_viewedFrom, m_viewedTo);
    else
        SetPeriodTexts();

    if (!WritePrintTable(spec))
        return false;
    if (spec.askAfterWriting && !AskToPrint(spec.question))
        return false;
    report::ShowPrintedReport(spec.templateFile, spec.table);
    return true;
}

bool ReportWindow::WritePrintTable(const PrintSpec &spec)
{
    try {
        db::Transaction transaction(Module2::DbConnection);
        Module2::DbConnection.execute(QStringLiteral("DELETE FROM ") + spec.table);
        QString insert;
        qsizetype placeholders = -1;
        const int rows = m_grid->rows();
        for (Module2::RowIndex = 1; Module2::RowIndex < rows; ++Module2::RowIndex) {
            const int r = Module2::RowIndex;
            const bool prints = spec.rowPrints ? spec.rowPrints(r) : Val(m_grid->textMatrix(r, spec.keyColumn)) > 0;
            if (!prints || !spec.rowValues)
                continue;
            const QVariantList values = spec.rowValues(r);
            if (values.size() != placeholders) {
                placeholders = values.size();
                QStringList marks;
                for (qsizetype i = 0; i < placeholders; ++i)
                    marks << QStringLiteral("?");
                insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(spec.table, marks.join(QLatin1Char(',')));
            }
            Module2::DbConnection.execute(insert, values);
        }
        transaction.commit();
    } catch (const db::DbError &e) {
        ReportFailure(e);
        return false;
    }
    return true;
}

} // namespace shell
