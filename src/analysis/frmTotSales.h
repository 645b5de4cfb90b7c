#pragma once

#include "shell/ReportWindow.h"

class QComboBox;
class QDateEdit;

namespace analysis {

// The sales of items whose supplier has the tax type TOT, of one kind of bill or all.
// A row sums the lines of many bills, so a double-click hands nothing to the bill
// viewer.
class frmTotSales : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmTotSales();
    void cmdprint_Click() override;

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;

protected:
    void loadLists() override;
    bool checkInputs() override;
    Query viewQuery() override;

private:
    QString m_billType;
};

} // namespace analysis
