#pragma once

#include "analysis/AnalysisQueries.h"
#include "shell/ReportWindow.h"

class QComboBox;
class QDateEdit;

namespace analysis {

// The return lines of a period, on one of four counters or all; a double-click opens
// the line's bill in the bill viewer.
class frmSaleReturn : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmSaleReturn();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;

protected:
    bool checkInputs() override;
    Query viewQuery() override { return saleReturnQuery(m_period); }
    bool checkPrint() override;

private:
    QVariantList printRow(int row) const;

    Period m_period;
};

} // namespace analysis
