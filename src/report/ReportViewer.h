#pragma once

#include <functional>

#include <QString>

class form1;
class QWidget;

namespace db {
class Connection;
}

// The viewer's step of the print road, the one call that every printing window makes
// (through the shell, which fills the request from the module state) after its print
// table's transaction has committed.
namespace report {

// Everything the viewer shows a report from, handed over by whoever printed.
struct ReportRequest
{
    QString templateFolder;                 // the folder of the report templates
    QString templateFile;                   // the template's file name in it
    QString printTable;                     // the table it reads: the viewer's `tsql` is "SELECT * FROM " + printTable
    QString fromDateText;                   // the period printed, for the page heads of a print of no rows
    QString toDateText;
    QString title;                          // the formula "tit": the setting ReportTitle
    QString address;                        // the formula "add": the setting ShopAddress
    QString messageTitle;                   // the title of the viewer's message boxes
    db::Connection *connection = nullptr;   // where the rows are read
    // Asks where to save the report as PDF, suggesting `fileName`; empty when the user
    // cancels (no saving as PDF where it is not set).
    std::function<QString(QWidget *parent, const QString &fileName)> askPdfFile;
};

// How the new viewer is shown: brought to the front and made the active window, or
// only shown, leaving the window that printed active.
enum class ViewerShow { ToFront, Only };

// Closes an open viewer and shows a new viewer `form1` on the request. Failures from
// here on are the viewer's to show; this call never throws.
void showReport(const ReportRequest &request, ViewerShow show = ViewerShow::ToFront);

// True while a viewer window is open (one at a time).
bool viewerIsOpen();

// The open viewer, or nullptr.
form1 *openViewer();

// Closes the open viewer, if any.
void closeViewer();

} // namespace report
