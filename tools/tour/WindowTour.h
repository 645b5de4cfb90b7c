#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

// Walks the program's windows as a user would: sets a window's inputs for a period,
// presses its View, and finds the buttons that print or export. Shared by the
// end-to-end tests and the picture tool, so both see the same program.
namespace tour {

// Sets a window's inputs for a whole period: the pickers from `from` to `to` (a
// picker whose name ends in 2 takes the last day), each list at its last item (ALL
// COUNTER on a counter list), typed bounds Text1/Text2 from 1 to a number above any
// bill, and where a window asks for one item, the first item of the database.
// Returns the messages the window may rightly show for these inputs (an item code
// the database does not have).
QStringList fillInputs(QWidget *window, QDate from, QDate to);

// True when one of the window's lists is empty (its View then refuses).
bool hasEmptyList(QWidget *window);

// The window's View button, or nullptr.
QPushButton *viewButton(QWidget *window);

// The buttons that print a report or export a workbook, in screen order.
QList<QPushButton *> printButtons(QWidget *window);

// The first GRN and the first bill of the database (0: none): what the GRN viewers
// and the bill viewers show at load when a register hands them over.
qint32 firstGrn();
qint32 firstBill();

} // namespace tour
