#pragma once

#include <optional>

#include <QString>

// The shop's place of supply (the setting ShopPlaceOfSupply) as a GST return takes it:
// the two-digit GST state code, a hyphen and the state's name, "32-Kerala". The settings
// tool checks it before writing it, the B2B export before exporting; both write the
// state list's spelling of it. The B2B export also writes the state of a customer's GSTIN
// in that spelling, for an invoice charged IGST.
namespace shell {

// "the two-digit GST state code, a hyphen and the state's name (for example 32-Kerala)"
QString placeOfSupplyForm();

// The list's spelling of a value that is of that form, with a code of the GST state list
// and that code's state (its name in any case, "&" for "and", or a name the state had):
// the code, a hyphen and the code's name in the list ("32-kerala" gives "32-Kerala");
// nothing otherwise. What is stored and exported is this spelling, which a return tool
// matches.
std::optional<QString> placeOfSupply(const QString &value);

// The place of supply of a customer's GSTIN, which opens with the two-digit GST state code
// of the customer's state: that state in the list's spelling ("29-Karnataka"); nothing when
// the GSTIN does not begin with a code of the list.
std::optional<QString> placeOfSupplyOfGstin(const QString &gstin);

// The codes of the list, to name in a message: "01 to 38, or 97 for Other Territory".
QString gstStateCodes();

// What is wrong with a value, to follow the setting's name in a message that then says
// the form once: "is empty", "\"32 - Kerala\" has blanks around the hyphen",
// "\"32-Goa\": 32 is the GST state code of Kerala"; empty when the value is right.
QString placeOfSupplyProblem(const QString &value);

} // namespace shell
