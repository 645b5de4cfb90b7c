#pragma once

#include <optional>

#include <QComboBox>
#include <QDateEdit>

#include "gst/GstQueries.h"
#include "shell/ReportWindow.h"

namespace gst {

// Replaces one GST rate of the period's sales lines by another (with its halves); View
// previews the items at the rate to replace.
class frmGstModifySales : public shell::ReportWindow
{
    Q_OBJECT
public:
    frmGstModifySales();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QComboBox *Combo2 = nullptr;

    void Command1_Click();

protected:
    void loadLists() override;
    bool checkInputs() override;
    Query viewQuery() override;

private:
    // The rate to replace, or nothing after refusing it by name.
    std::optional<double> oldRate();

    double m_previewRate = 0; // the rate the preview lists, as checked
};

} // namespace gst
