#include "graphs/frmBarChartUser.h"

#include "graphs/ChartQueries.h"
#include "shell/WindowRegistry.h"

namespace graphs {

frmBarChartUser::frmBarChartUser()
    : ChartWindow(QStringLiteral("frmBarChartUser"), QStringLiteral("GRAPH - STAFF  WISE"))
{
    addChartInputs();
    // The year chart's limit, with the message that names it.
    setPeriodLimit(PeriodUnit::Months, 12, QStringLiteral("Please Select Graph for One Year Only"));
    setChartLabels(QStringLiteral("Staff Wise Sales for a Period"), false);
}

QList<ChartPoint> frmBarChartUser::ReadPoints(LongWork &work)
{
    // Bills without a staff name are labelled with an empty text.
    const GridTable rows = ReadRows(StaffChartQuery(DTP1->date(), DTP2->date()),
                                    {CellType::text(), CellType::number(QStringLiteral("#########0"))}, work);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r)
        points.append({rows.text(r, 0).trimmed(), rows.number(r, 1), rows.text(r, 1)});
    return points;
}

REGISTER_WINDOW(frmBarChartUser)

} // namespace graphs
