#include "graphs/frmBarChartCatagory.h"

#include "graphs/ChartQueries.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace graphs {

frmBarChartCatagory::frmBarChartCatagory()
    : ChartWindow(QStringLiteral("frmBarChartCatagory"), QStringLiteral("GRAPH - CATAGORY WISE"))
{
    addChartInputs();
    // The year chart's limit, with the message that names it.
    setPeriodLimit(PeriodUnit::Months, 12, QStringLiteral("Please Select Graph for One Year Only"));
    setChartLabels(QStringLiteral("Catagory Sales For A Period"), true);
}

QList<ChartPoint> frmBarChartCatagory::ReadPoints(LongWork &work)
{
    // A category that is NULL in the item master is labelled with an empty text.
    const GridTable rows =
        ReadRows(CategoryChartQuery(Module2::DbConnection.dialect(), DTP1->date(), DTP2->date()),
                 {CellType::number(QStringLiteral("########0")), CellType::text()}, work);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r)
        points.append({rows.text(r, 1), rows.number(r, 0), rows.text(r, 0)});
    return points;
}

REGISTER_WINDOW(frmBarChartCatagory)

} // namespace graphs
