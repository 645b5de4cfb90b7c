#pragma once

#include <functional>

#include "graphs/ChartWindow.h"

namespace graphs {

// A period's net sales per calendar month, through the work table BarChartYear; the
// chart can be saved as a bitmap picture, which also stays on the clipboard.
class frmBarChart : public ChartWindow
{
    Q_OBJECT

public:
    frmBarChart();

    QPushButton *cmdSave = nullptr;
    void cmdSave_Click();

    // The save dialog ("*.bmp"): the chosen file, or an empty text on Cancel. Tests
    // stand in for it; empty restores the file dialog.
    using SaveDialog = std::function<QString(QWidget *parent)>;
    static void setSaveDialog(SaveDialog dialog);

protected:
    QList<ChartPoint> readPoints(db::Connection &c, const Progress &progress) override;
};

} // namespace graphs
