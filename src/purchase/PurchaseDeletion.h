#pragma once

#include <QString>

namespace purchase {

// What the deletion of one purchase bill came to.
enum class GrnDeletion {
    Deleted,         // lines, header, journal entries and payments gone
    NotAWholeNumber, // the text is not a GRN number; nothing read or changed
    NoSuchGrn,       // no header bears the number; nothing changed
};

// Deletes one purchase bill in one transaction: its lines (Purchase), its header
// (PurchaseTemp), the journal entries of the header's InternalNo (read inside the
// transaction) and of each of its supplier payments, and the payments
// (SupplierCashPay). A failing statement rolls everything back and throws db::DbError.
// Stock is not touched.
GrnDeletion DeletePurchaseBill(const QString &grnText);

// The GRN number of a text: a whole number greater than 0, blanks around it allowed;
// 0 otherwise.
qint64 GrnNumber(const QString &text);

} // namespace purchase
