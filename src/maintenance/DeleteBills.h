#pragma once

namespace maintenance {

// Empties the shop's sales history: every bill header and line, both sale-return
// tables and the stock ledger, and restarts the bill numbering. Run by the menu item
// "START DELETE BILLS" (registered as the procedure "StartDeleteBills").
//
// All or nothing: the six statements form one transaction; a failing statement rolls
// every change back and is told, and "ALL BILLS ARE DELETED" shows only after the
// commit. The long time-out applies to these statements only.
void StartDeleteBills();

} // namespace maintenance
