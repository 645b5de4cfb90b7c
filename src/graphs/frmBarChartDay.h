#pragma once

#include "graphs/ChartWindow.h"

namespace graphs {

// A period's net sales per bill date, oldest first.
class frmBarChartDay : public ChartWindow
{
    Q_OBJECT

public:
    frmBarChartDay();

protected:
    QList<ChartPoint> ReadPoints(LongWork &work) override;
};

} // namespace graphs
