#pragma once

#include "shell/ReportWindow.h"

namespace stock {

// Stock as on a date: per item the stock at the start of the period, the period's
// sales, purchases and adjustments, and the stock at its end, computed afresh by
// every View into the work table StkAsOnDate; printed whole or only the rows with
// stock left.
class frmStockReport : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmStockReport();

    void cmdPreview_Click(); // "Print &All"
    void cmdprint_Click() override; // "&Print >0 Stock"

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;

protected:
    bool checkInputs() override;
    shell::ViewData runQueries(LongWork &work) override;

private:
    shell::PrintSpec printSpec(int testedColumn);
};

} // namespace stock
