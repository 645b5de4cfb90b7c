#pragma once

#include <memory>
#include <QString>

#include "db/Connection.h"
#include "db/Recordset.h"

class QWidget;

// Everything that more than one window shares: the settings as texts, the one
// database connection with its two shared recordsets, the configuration read at
// start-up, the values one window hands to another and the grid row counters.
namespace Module2 {

// Settings, read once before the sign-in window shows (shell/Settings.h).
inline QString ShopTitle;
inline QString ReportTitle;
inline QString ShopAddress;
inline QString ShopPhone;
inline QString ShopAddress2;
inline QString ShopPhone2;
inline QString ShopPlaceOfSupply;
inline QString ConnectionString;
inline QString DbServer;
inline QString DbName;
inline QString DbUser;
inline QString DbPassword;          // never logged or shown
inline QString InstallFolder;       // holds the database file and the export workbooks
inline QString AppFolder;           // holds the report templates
inline QString OwnerUserName;       // capitals
inline QString FullAccessPasswordHash;
inline QString RestrictedPasswordHash;

// The one connection of the run and the two shared recordsets.
inline db::Connection DbConnection;
inline std::unique_ptr<db::Recordset> DbRecordset;
inline std::unique_ptr<db::Recordset> LookupRecordset;

// Configuration read by the main window at load.
inline QString tword1, tword2, tword3;
inline int PrintNo = 0;
inline QString PortNo;
inline int PrintTop = 0;
inline int PrintEnd = 0;
// Blank feed lines a receipt may have before or after it; a larger PrintTop or
// PrintEnd is refused at load (a mistyped 100000000 built a 200 MB receipt).
inline constexpr int MaxFeedLines = 100;

// Values handed between windows and the counters of the grid procedures.
inline QString FromDateText;
inline QString ToDateText;
inline QString RowDateText;
inline QString RowTimeText;
inline int RowIndex = 0;
inline int StripeRow = 0;
inline int ClickedRow = 0;
inline int PrintAnswer = 0;
inline double PercentSum = 0.0;
inline qint32 ViewBillNo = 0;
inline qint32 ViewGrnNo = 0;
inline QString ReportFile;
inline const QString AddItemText;

// Opens DbConnection from ConnectionString. On failure shows "NET WORK PROBLEM OR
// DATABASE NOT CONNECTED" with the reason under it (no password in it) and returns
// false; the connection stays unopened. A database file that the user may not write, or
// whose folder they may not write, is refused too, naming it and its mend.
bool OpenConnection();

// DbRecordset := a new, closed recordset; the previous one is released.
void NewRecordset();
// Closes DbRecordset and empties the slot.
void CloseRecordset();

// Selects the whole text of a text box or editable list.
void SelectAllText(QWidget *control);
// Empties a text box or editable list whose text does not read as a number.
void ClearIfNotNumeric(QWidget *control);

} // namespace Module2
