#pragma once

#include <limits>
#include <optional>

#include <QString>

class QWidget;

namespace shell {

// What a box that feeds a stored number accepts: a number written plainly (an optional
// sign, digits and at most one point; no exponent, no letters, no "inf" or "nan") from
// `min` to `max`, with at most `decimals` places after the point as typed, trailing
// zeros apart (0: a whole number; -1: any), whose value a double holds as typed.
struct NumberLimits
{
    double min = 0;
    double max = 0;
    int decimals = -1;
};

// Any number at all, for a box whose number only selects what is changed (an old rate
// to find): it must still be a number, of any size.
inline constexpr NumberLimits AnyNumber{-std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::infinity(), -1};

// The number of a record to change or delete (a gift code, a GRN number): a whole
// number of at least 1 that fits a key column on either database (an int on SQL Server).
inline constexpr NumberLimits RecordNumber{1, 2147483647, 0};

// The value of the text when it is such a number, read once from the text as typed
// (blanks of any kind around it allowed, none inside): "18.50" -> 18.5; "1e-400",
// "0.000...01" with more places than the box allows, or more than a double holds,
// give nothing, as does any other text.
std::optional<double> numberWithin(const QString &text, const NumberLimits &limits);

// The message that refuses a text, naming the box by its caption:
// "TO TAX % must be a number from 0 to 100 with at most 2 decimals."; for AnyNumber
// "GST TAX % must be a number."
QString limitsMessage(const QString &caption, const NumberLimits &limits);

// A box cuts a text put into it (typed, pasted or set) to its maximum length, so a
// text that fills the box may be the start of a longer one: "000...018" cut to its
// zeros reads as 0. Such a text is refused before it is read: "The text in TO TAX %
// fills the box (32767 characters) and may have been cut: nothing was changed.",
// titled ShopTitle with the critical icon, and the focus to the box; true when refused.
bool refusedAsCut(QWidget *box, const QString &caption);

// The number of a box (a text box or an editable list) within its limits. A text that
// may have been cut (above) or is outside them is refused before anything is written:
// the message above, titled ShopTitle with the critical icon, and the focus to the box.
std::optional<double> checkedNumber(QWidget *box, const QString &caption, const NumberLimits &limits);

} // namespace shell
