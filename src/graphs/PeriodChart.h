#pragma once

#include "graphs/ChartWindow.h"

namespace graphs {

// The charts of one query over a period, one row each: the window's class name (its
// registry name), caption, period limit and its message, row label and value labels,
// and the series it reads.
struct PeriodChartRow
{
    QString className;
    QString caption;
    ChartWindow::PeriodUnit unit;
    int limit;
    QString limitMessage;
    QString rowLabel;
    bool upright;
    QList<ChartPoint> (*points)(db::Connection &, const QDate &, const QDate &, const Progress &);
};

// frmBarChartDay, frmBarChartCatagory, frmBarChartCounter and frmBarChartUser.
const QList<PeriodChartRow> &periodChartRows();

// A chart window made from its row (the row of `className`, which must be one of them).
class PeriodChart : public ChartWindow
{
    Q_OBJECT

public:
    explicit PeriodChart(const QString &className);

protected:
    QList<ChartPoint> readPoints(db::Connection &c, const Progress &progress) override;

private:
    PeriodChartRow m_row;
};

} // namespace graphs
