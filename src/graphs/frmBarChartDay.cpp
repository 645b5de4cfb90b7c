/*
 * Builds the day-wise chart window, limited to 31 days with upright value labels; each row of
 * DayChartQuery becomes one point per date.
 */
#include "graphs/frmBarChartDay.h"

#include "graphs/ChartQueries.h"
#include "shell/WindowRegistry.h"

namespace graphs {

frmBarChartDay::frmBarChartDay() : ChartWindow(QStringLiteral("frmBarChartDay"), QStringLiteral("GRAPH FOR A MONTH"))
{
    addChartInputs();
    setPeriodLimit(PeriodUnit::Days, 31, QStringLiteral("Please Select Graph for One Month"));
    setChartLabels(QStringLiteral("Sales for a Period"), true);
}

QList<ChartPoint> frmBarChartDay::ReadPoints(LongWork &work)
{
    // The date, shown as DD/MM/YYYY, becomes the label. The value text comes from AmountText of
    // the number, not from the column's text.
    const GridTable rows = ReadRows(DayChartQuery(DTP1->date(), DTP2->date()),
                                    {CellType::moment(QStringLiteral("DD/MM/YYYY")), CellType::number()}, work);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r) {
        const double value = rows.column(1).number(r);
        points.append({rows.text(r, 0), value, AmountText(value)});
    }
    return points;
}

REGISTER_WINDOW(frmBarChartDay)

} // namespace graphs
