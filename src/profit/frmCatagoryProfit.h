#pragma once

#include "profit/ProfitList.h"

class QComboBox;

namespace profit {

// The item profit of the items of one category of the item master.
class frmCatagoryProfit : public ItemProfitWindow
{
    Q_OBJECT

public:
    frmCatagoryProfit();

    QComboBox *Combo1 = nullptr;

protected:
    void loadLists() override;
    bool checkInputs() override;
    std::optional<QString> category() const override;
};

} // namespace profit
