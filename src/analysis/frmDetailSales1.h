#pragma once

#include "analysis/AnalysisQueries.h"
#include "shell/FooterTotals.h"
#include "shell/ReportGrid.h"
#include "shell/ReportWindow.h"

class FlexGrid;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace analysis {

// What each counter took in a period and how it was paid: cash and points sales in
// MSHF, credit and home-delivery sales in MSHF1, each with its footer totals, and the
// customers' credit payments of the period. Bills whose type neither filter knows
// are told in a line under the grids.
class frmDetailSales1 : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmDetailSales1();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QLineEdit *tCreditPaid = nullptr;
    FlexGrid *MSHF1 = nullptr;
    QLabel *lOtherTypes = nullptr;

protected:
    void Form_Load() override;
    bool checkInputs() override;
    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;

private:
    QList<Column> counterColumns() const;
    void TotalAll1() { m_totals1.TotalAll(*MSHF1); }

    shell::ReportGrid m_grid1;
    shell::FooterTotals m_totals1;
    Period m_period;
    shell::ViewData m_credit;
    QVariant m_creditPaid;
    QString m_otherTypes;
};

} // namespace analysis
