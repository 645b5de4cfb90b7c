#pragma once

namespace shell {

// Reads the receipt's closing lines (the first row of tword) and the receipt printer's
// settings (the first row of PrinterSet) into Module2. The main window reads them at
// load and a reprint again, so that a port set with vemo-settings while the program
// runs is used by the next receipt. The program can list and print reports without
// them, so a missing or unreadable row is told (naming the table) and the run goes on.
void readReceiptSettings();

} // namespace shell
