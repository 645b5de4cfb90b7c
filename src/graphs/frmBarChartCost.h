#pragma once

#include <QLineEdit>

#include "graphs/ChartWindow.h"

namespace graphs {

// The distinct sale rates at which one item sold in a period, the lowest 30 first.
// Its menu item stays switched off; the window works when opened.
class frmBarChartCost : public ChartWindow
{
    Q_OBJECT

public:
    frmBarChartCost();

    QLineEdit *Text1 = nullptr; // the item's code
    QLineEdit *Text2 = nullptr; // its long name, from the look-up

    // The look-up of the long name of the code in Text1 (a failure is not told and
    // leaves Text2 as it was).
    void Text1_Change();

protected:
    bool checkInputs() override;
    QList<ChartPoint> readPoints(db::Connection &c, const Progress &progress) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace graphs
