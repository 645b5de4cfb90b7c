#pragma once

#include "shell/ReportWindow.h"

namespace stock {

// Optimum stock levels: what each item sold in a period times the level percent,
// listed per item and MRP, of one supplier or all; Update writes the levels into the
// items' minimum stock and records the quantities sold in OptimumStock.
class frmOptimumStock : public shell::ReportWindow
{
    Q_OBJECT

public:
    frmOptimumStock();

    void cmdUpdate_Click();
    void Combo1_Click();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *cmdUpdate = nullptr;

    static inline const QString AllSuppliers = QStringLiteral("ALL SUPPLIER");

protected:
    void loadLists() override;
    bool checkInputs() override;
    Query viewQuery() override;
};

} // namespace stock
