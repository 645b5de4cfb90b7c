#pragma once

#include "analysis/AnalysisQueries.h"
#include "shell/ReportWindow.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace analysis {

// Mobile payments of a period per payment type, on one counter or all.
class frmMobilePayDetails : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmMobilePayDetails();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *tCounter = nullptr;

protected:
    bool checkInputs() override;
    Query viewQuery() override;

private:
    Period m_period;
};

} // namespace analysis
