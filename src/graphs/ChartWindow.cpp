/*
 * Builds the shared chart window. The constructor puts the input panel above the chart.
 * addChartInputs fills that panel and wires the Enter chain. setPeriodLimit and setChartLabels
 * store what View later checks and draws. View runs checkInputs, then the subclass's readPoints
 * through shell::readForView, and passes the points to the chart with the stored row label. The
 * chart type follows the list on its own, and setData leaves it as it is.
 */
#include "graphs/ChartWindow.h"

#include <QVBoxLayout>

#include "platform/MsgBox.h"
#include "shell/Database.h"
#include "shell/EnterChain.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"
#include "shell/ViewSteps.h"

namespace graphs {

// m_inputs is given m_keys, so m_keys must be built first; the members' declaration order makes
// that so.
ChartWindow::ChartWindow(const QString &className, const QString &caption)
    : m_keys(new shell::EnterChain(this))
    , m_inputs(this, m_keys)
{
    setObjectName(className);
    setWindowTitle(caption);
    MSChart1 = new ChartWidget(this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    outer->addWidget(m_inputs.topPanel());
    // Stretch factor 1 gives any extra height to the chart; the panel keeps its own height.
    outer->addWidget(MSChart1, 1);
    resize(980, 620);
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::addChartInputs()
{
    DTP1 = m_inputs.addDatePicker(QStringLiteral("DTP1"), QStringLiteral(" FROM"));
    DTP2 = m_inputs.addDatePicker(QStringLiteral("DTP2"), QStringLiteral(" TO"));
    m_inputs.setPeriod(DTP1, DTP2);
    Combo1 = m_inputs.addList(QStringLiteral("Combo1"), QString());
    cmdView = m_inputs.addButton(QStringLiteral("cmdView"), QStringLiteral("&View"), [this] { cmdView_Click(); });

    // Load: the twelve types in their order, the chart a flat bar chart.
    Combo1->addItems(chartTypeTexts());
    // Both typing and picking an entry run Combo1_Change; text that names no type leaves the
    // chart's type unchanged.
    connect(Combo1, &QComboBox::editTextChanged, this, [this] { Combo1_Change(); });
    connect(Combo1, &QComboBox::textActivated, this, [this] { Combo1_Change(); });
    Combo1->setCurrentIndex(int(chartTypeTexts().indexOf(QStringLiteral("2dBar"))));
    // Called directly so the chart's type matches the list's starting text even if no signal
    // fired.
    Combo1_Change();

    // Enter moves focus along these four only; inputs that come before them, or are added after,
    // need chains of their own.
    m_keys->setChain({DTP1, DTP2, Combo1, cmdView});
}

void ChartWindow::setPeriodLimit(PeriodUnit unit, int limit, const QString &message)
{
    m_unit = unit;
    m_limit = limit;
    m_message = message;
}

void ChartWindow::setChartLabels(const QString &rowLabel, bool upright)
{
    m_rowLabel = rowLabel;
    m_upright = upright;
}

void ChartWindow::Combo1_Change()
{
    if (const auto type = chartTypeOf(Combo1->currentText()))
        MSChart1->setChartType(*type);
}

void ChartWindow::setPeriodTexts()
{
    shell::setPeriodTexts(DTP1->date(), DTP2->date());
}

bool ChartWindow::refuse(const QString &message, QWidget *focus)
{
    return shell::refuse(message, focus, vbInformation);
}

bool ChartWindow::checkInputs()
{
    setPeriodTexts();
    const QDate from = DTP1->date(), to = DTP2->date();
    // With PeriodUnit::None the difference stays 0 and the check below is skipped. For example,
    // with Months and a limit of 12, a difference of 12 passes and 13 is refused.
    const qint64 difference = m_unit == PeriodUnit::Months ? monthChanges(from, to)
                              : m_unit == PeriodUnit::Days ? dayChanges(from, to)
                                                           : 0;
    if (m_unit != PeriodUnit::None && difference > m_limit)
        return refuse(m_message, nullptr);
    return true;
}

void ChartWindow::cmdView_Click()
{
    // Anything but a true result from checkInputs ends View before any reading starts.
    if (!shell::reported([this] { return checkInputs(); }))
        return;
    // readPoints runs with the shared connection and the work's progress callback. An empty result
    // means nothing is to be shown, and the chart is not touched here.
    const std::optional<QList<ChartPoint>> points = shell::readForView(
        this, QStringLiteral("Reading the chart..."),
        [this](LongWork &work) { return readPoints(shell::connection(), work.callback()); },
        [this](const db::DbError &e) {
            // The chart no longer shows the period on the pickers.
            MSChart1->clearData();
            shell::reportFailure(e);
        });
    if (!points)
        return;
    // RowIndex is 1 while the chart takes its data, then one past the point count afterwards; for
    // example, 5 points leave it at 6.
    Module2::RowIndex = 1;
    MSChart1->setData(m_rowLabel, *points, m_upright);
    Module2::RowIndex = int(points->size()) + 1;
}

} // namespace graphs
