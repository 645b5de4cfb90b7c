#pragma once

#include <QWidget>

#include "shell/ReportGrid.h"

class FlexGrid;
class QLineEdit;

namespace profit {

// One retail bill with the profit percent of each line per unit, its header and the
// mean percent of its lines. The bill-wise profit window opens it through ViewBillNo;
// it reads the number only when it loads, so while it is open a further hand-over
// only brings it to the front with the bill it shows.
class frmProfitView : public QWidget
{
    Q_OBJECT

public:
    frmProfitView();

    void ensureLoaded();

    QLineEdit *Text11, *Text12, *Text13, *Text14, *Text15;
    QLineEdit *tBillNo, *tDate, *tTime, *tUser, *tCounterNo;
    FlexGrid *MSHF;
    QLineEdit *tTotalRows, *tPercent, *tTotal;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void MeanProfitPercent();

    shell::ReportGrid m_grid;
    bool m_loaded = false;
};

} // namespace profit
