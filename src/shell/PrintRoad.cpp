/*
 * Carries a window's print through its steps. ask puts the OK/Cancel question and keeps the answer
 * in Module2::PrintAnswer. writeTable empties and refills the print table from the grid inside
 * db::refillTables, under a long-work progress. viewerRequest builds the viewer's request from
 * module state, and showPrintedReport records the template in ReportFile and opens the viewer on
 * the table, so it comes after writeTable has committed.
 */
#include "shell/PrintRoad.h"

#include "db/Connection.h"
#include "db/RowWriter.h"
#include "db/WorkTable.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "shell/DbWork.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"
#include "shell/SaveFile.h"

namespace shell::PrintRoad {

bool ask(const QString &question)
{
    if (question.isEmpty())
        return true;
    Module2::PrintAnswer = MsgBox(question, vbOKCancel, Module2::ShopTitle);
    return Module2::PrintAnswer == vbOK;
}

bool writeTable(const PrintSpec &spec, const FlexGrid &grid, QWidget *owner)
{
    const auto write = [&](LongWork &work) {
        return db::refillTables(Module2::DbConnection, {spec.table}, [&] {
            db::RowWriter writer(Module2::DbConnection, spec.table);
            const int rows = grid.rows();
            // Row 0 is never written: rows run from 1 to rows - 1.
            for (int r = 1; r < rows; ++r) {
                // The progress is ticked once every 512 rows; a false tick stops the loop, and the
                // false result makes refillTables roll back.
                if (r % 512 == 0 && !work.tick())
                    return false; // cancelled: the transaction rolls back
                // Without rowPrints, a row prints only when its key cell reads above zero: 0 or -3
                // skip it, 2 prints it.
                const bool prints = spec.rowPrints ? spec.rowPrints(r) : grid.number(r, spec.keyColumn) > 0;
                // With no rowValues set, no row is inserted and the table is left empty.
                if (!prints || !spec.rowValues)
                    continue;
                writer.insert(spec.rowValues(r));
            }
            return true;
        });
    };
    return reportedLongWork(owner, QStringLiteral("Preparing the report..."), write, spec.failureMessage);
}

report::ReportRequest viewerRequest(const QString &templateFile, const QString &printTable)
{
    report::ReportRequest request;
    request.templateFolder = Module2::AppFolder;
    request.templateFile = templateFile;
    request.printTable = printTable;
    request.fromDateText = Module2::FromDateText;
    request.toDateText = Module2::ToDateText;
    request.title = Module2::ReportTitle;
    request.address = Module2::ShopAddress;
    request.messageTitle = Module2::ShopTitle;
    request.connection = &Module2::DbConnection;
    request.askPdfFile = [](QWidget *parent, const QString &fileName) {
        return askSaveFile(parent, QStringLiteral("Save as PDF"), fileName, QStringLiteral("PDF files (*.pdf)"),
                           QStringLiteral("pdf"));
    };
    return request;
}

void showPrintedReport(const QString &templateFile, const QString &printTable, report::ViewerShow show)
{
    try {
        Module2::ReportFile = templateFile;
        // ReportFile is set before the viewer is asked, so it names the template even when
        // showReport throws.
        report::showReport(viewerRequest(templateFile, printTable), show);
    } catch (...) {
        // The print has committed; whatever fails here must not undo it.
    }
}

} // namespace shell::PrintRoad
