#pragma once

#include <functional>

#include <QString>
#include <QVariantList>

#include "report/ReportViewer.h"

class FlexGrid;
class QWidget;

namespace shell {

// A window's side of the print road: the question, the print table filled from the
// grid's rows in one transaction, then the viewer on the template.
struct PrintSpec
{
    QString question = {};        // OK/Cancel question asked first; empty = none
    bool askAfterWriting = false; // ask only once the table is written, before the viewer
    QString table = {};           // print table, emptied then refilled
    QString templateFile = {};    // template the viewer opens
    int keyColumn = 0;            // a row prints when this cell shows a number > 0
    std::function<bool(int row)> rowPrints = {};         // replaces the key test when set
    std::function<QVariantList(int row)> rowValues = {}; // the table's values, in its column order
    QString failureMessage = {};  // a window's own words for a failed write (critical icon); empty: the database's
    QString doneMessage = {};     // told (information icon) once the table is written, before the viewer
    bool viewerToFront = true;    // false: the viewer is shown, the printing window stays active
};

namespace PrintRoad {

// The OK/Cancel question titled ShopTitle (the answer kept in PrintAnswer); true
// for OK, and when there is no question.
bool ask(const QString &question);

// Empties the print table and inserts one positional row for each grid row that
// prints, in one transaction, showing progress on a long table; a failure is
// reported and rolled back, and a cancel rolls back silently; false then.
bool writeTable(const PrintSpec &spec, const FlexGrid &grid, QWidget *owner);

// The viewer's request for a template over a print table, from the module state: the
// template folder AppFolder, the period texts, the report title and address, the
// shop title for its messages, the program's connection and its save dialog.
report::ReportRequest viewerRequest(const QString &templateFile, const QString &printTable);

// The last step, once the print table has committed: ReportFile := the template, and
// the viewer shows it over the table (an open viewer closes first). Failures from here
// on are the viewer's to show; this call never throws.
void showPrintedReport(const QString &templateFile, const QString &printTable,
                       report::ViewerShow show = report::ViewerShow::ToFront);

} // namespace PrintRoad

} // namespace shell
