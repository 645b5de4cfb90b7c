#pragma once

#include "profit/ProfitList.h"

namespace profit {

// The items of a period whose profit percent lies in a typed band, from the rows of
// spGetProfitNew kept in the work table ProfitPercent.
class frmProfitPercent : public ProfitList
{
    Q_OBJECT

public:
    frmProfitPercent();

    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *cmdView = nullptr;

protected:
    bool checkInputs() override;
    shell::ViewData runQueries(LongWork &work) override;
    void afterFill(const shell::ViewData &data) override;
};

} // namespace profit
