#pragma once

#include "graphs/ChartWindow.h"

namespace graphs {

// The quantities sold of the 30 best-selling categories of a period.
class frmBarChartCatagory : public ChartWindow
{
    Q_OBJECT

public:
    frmBarChartCatagory();

protected:
    QList<ChartPoint> ReadPoints(LongWork &work) override;
};

} // namespace graphs
