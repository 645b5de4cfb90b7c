/*
 * Builds the counter-wise chart window with a 12-month limit; each row of CounterChartQuery over
 * the picker dates becomes one point.
 */
#include "graphs/frmBarChartCounter.h"

#include "graphs/ChartQueries.h"
#include "shell/WindowRegistry.h"

namespace graphs {

frmBarChartCounter::frmBarChartCounter()
    : ChartWindow(QStringLiteral("frmBarChartCounter"), QStringLiteral("GRAPH - COUNTER WISE"))
{
    addChartInputs();
    // The year chart's limit, with the message that names it.
    setPeriodLimit(PeriodUnit::Months, 12, QStringLiteral("Please Select Graph for One Year Only"));
    setChartLabels(QStringLiteral("Counter Wise Sales for a Period"), false);
}

QList<ChartPoint> frmBarChartCounter::ReadPoints(LongWork &work)
{
    // Column 0 holds the counter, column 1 the sales shown as "#########0". For example, counter 3
    // is labelled "Counter _ 3", and its value text is column 1's text.
    const GridTable rows = ReadRows(CounterChartQuery(DTP1->date(), DTP2->date()),
                                    {CellType::number(), CellType::number(QStringLiteral("#########0"))}, work);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r)
        points.append({QStringLiteral("Counter _ ") + rows.text(r, 0), rows.number(r, 1), rows.text(r, 1)});
    return points;
}

REGISTER_WINDOW(frmBarChartCounter)

} // namespace graphs
