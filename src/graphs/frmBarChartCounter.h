#pragma once

#include "graphs/ChartWindow.h"

namespace graphs {

// A period's net sales per counter.
class frmBarChartCounter : public ChartWindow
{
    Q_OBJECT

public:
    frmBarChartCounter();

protected:
    QList<ChartPoint> ReadPoints(LongWork &work) override;
};

} // namespace graphs
