/*
 * Turns a table of four period charts into windows. At static initialisation each row's class name
 * is registered with a factory that builds a PeriodChart for that name. The constructor finds its
 * row by name and copies it. It passes the row's caption, limit and labels on to ChartWindow.
 * readPoints then calls the row's own reading function with the two picker dates.
 */
#include "graphs/PeriodChart.h"

#include <algorithm>

#include "shell/WindowRegistry.h"

namespace graphs {

namespace {

// The year chart's limit, with the message that names it.
const QString kOneYear = QStringLiteral("Please Select Graph for One Year Only");

// The row whose className matches exactly; callers must pass a name that is in the table.
const PeriodChartRow &rowOf(const QString &className)
{
    const QList<PeriodChartRow> &rows = periodChartRows();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const PeriodChartRow &row) { return row.className == className; });
    Q_ASSERT(it != rows.end());
    return *it;
}

// Runs once before main. Each factory captures its own copy of the name, so every registered
// window builds the chart of its own row.
const bool registered = [] {
    for (const PeriodChartRow &row : periodChartRows()) {
        const QString name = row.className;
        shell::WindowRegistry::add(name, [name]() -> QWidget * { return new PeriodChart(name); });
    }
    return true;
}();

} // namespace

const QList<PeriodChartRow> &periodChartRows()
{
    using Unit = ChartWindow::PeriodUnit;
    // Built on first call and shared from then on, so the registration and every constructor read
    // the same rows.
    static const QList<PeriodChartRow> rows{
        {QStringLiteral("frmBarChartDay"), QStringLiteral("GRAPH FOR A MONTH"), Unit::Days, 31,
         QStringLiteral("Please Select Graph for One Month"), QStringLiteral("Sales for a Period"), true,
         dayChartPoints},
        {QStringLiteral("frmBarChartCatagory"), QStringLiteral("GRAPH - CATAGORY WISE"), Unit::Months, 12, kOneYear,
         QStringLiteral("Catagory Sales For A Period"), true, categoryChartPoints},
        {QStringLiteral("frmBarChartCounter"), QStringLiteral("GRAPH - COUNTER WISE"), Unit::Months, 12, kOneYear,
         QStringLiteral("Counter Wise Sales for a Period"), false, counterChartPoints},
        {QStringLiteral("frmBarChartUser"), QStringLiteral("GRAPH - STAFF  WISE"), Unit::Months, 12, kOneYear,
         QStringLiteral("Staff Wise Sales for a Period"), false, staffChartPoints},
    };
    return rows;
}

PeriodChart::PeriodChart(const QString &className)
    : ChartWindow(className, rowOf(className).caption), m_row(rowOf(className))
{
    addChartInputs();
    setPeriodLimit(m_row.unit, m_row.limit, m_row.limitMessage);
    setChartLabels(m_row.rowLabel, m_row.upright);
}

QList<ChartPoint> PeriodChart::readPoints(db::Connection &c, const Progress &progress)
{
    // The row's function pointer picks the query; the window itself adds nothing to it.
    return m_row.points(c, DTP1->date(), DTP2->date(), progress);
}

} // namespace graphs
