#pragma once

#include <QDateEdit>

#include "shell/ReportWindow.h"
#include "shell/WorkbookExport.h"

namespace gst {

// A tax report window: a period under "FROM" and "TO", View, Refresh, an EXCEL button
// (cmdprint) that exports the grid through the window's workbook layout, and Close.
// Enter moves from DTP1 to DTP2 and on to View.
class GstWindow : public shell::ReportWindow
{
    Q_OBJECT

public:
    GstWindow(const QString &className, const QString &caption);

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;

    // The export of the grid as it stands (the last View's rows).
    void cmdprint_Click() override;
    virtual shell::WorkbookLayout workbookLayout() const = 0;

protected:
    // The pickers and the four buttons; `capitals`: "&VIEW" ... "&CLOSE" and "&EXCEL",
    // else "&View" ... "&Close" and "EXCEL".
    void addPeriodAndButtons(bool capitals = true, const QString &fromLabel = QStringLiteral("FROM"),
                             const QString &toLabel = QStringLiteral("TO"));
    // A refusal before the export (a setting it needs); false ends the click.
    virtual bool checkExport() { return true; }
    // A standard block of the grid MSHF: header in the first sheet row, one row per
    // grid row whose column 1 shows something.
    shell::SheetBlock gridBlock(const QStringList &headers, const QList<shell::SheetCell> &cells) const;
};

} // namespace gst
