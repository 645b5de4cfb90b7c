#pragma once

#include "graphs/ChartWindow.h"

namespace graphs {

// A period's net sales per member of staff.
class frmBarChartUser : public ChartWindow
{
    Q_OBJECT

public:
    frmBarChartUser();

protected:
    QList<ChartPoint> ReadPoints(LongWork &work) override;
};

} // namespace graphs
