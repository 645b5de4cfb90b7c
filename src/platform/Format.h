#pragma once

#include <memory>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// Masks and the numeric reading of texts, as every window writes numbers and dates
// into grid cells and boxes and reads them back. Locale-independent throughout: the
// decimal point is always '.', month names are always English.

// The numeric value of a text: blanks (spaces, tabs, line ends) are skipped wherever
// they stand; reading stops at the first character that cannot continue a number
// (an optional leading sign, digits, one '.', an exponent such as e3 or E-2). A text
// that does not start with a number, the empty text among them, counts 0.
//   "12abc" -> 12, " 1 2" -> 12, "-3.5" -> -3.5, "1e3" -> 1000, "abc" -> 0
double Val(const QString &text);

// True when the text, apart from blanks before and after it, is a number: an
// optional sign, digits with an optional decimal point, an optional exponent.
// "12", "12.50", " 7 ", ".5", "-4", "1e3" read as numbers; "", "-", ".", "12a",
// "1 2" and "1e" do not.
bool readsAsNumber(const QString &text);

// The value of a text that reads as a number (above), taken by the same reading: a
// number between blanks of any kind (a pasted no-break space, a figure space, an
// ideographic space, a vertical tab) is that number; any other text, the empty text
// among them, gives nothing. A box that changes stored data is read through this,
// so what is checked is what is stored; Val stays for the texts the program shows.
std::optional<double> numberValue(const QString &text);

// Writes a value through a mask.
//
// Number masks are made of '#', '0' and one '.': "0.00", "#######0.00", "#####0",
// "##0.000" ... '0' is a digit always shown, '#' a digit shown only when significant.
// No thousands separator; every integer digit is shown however few places the mask
// has; the value is rounded to the decimals of the mask, halves away from zero, on
// its decimal value (2.675 -> "2.68"); a negative number gets a leading '-', and a
// value that rounds to zero gets none.
//
// Date and time masks (any case): d dd ddd dddd, m mm mmm mmmm (minutes when they
// follow an hour or precede seconds), yy yyyy, h hh, n nn, s ss, AM/PM, am/pm, A/P;
// other characters stand as written. "DD/MM/YYYY" -> 05/01/2020, "dd/mmm/yyyy" ->
// 05/Jan/2020, "HH:MM AM/PM" -> 12:05 AM. With AM/PM the hour is on the 12-hour clock.
//
// An empty mask, or a date mask given a number, writes the number plainly, in its
// shortest exact form (numberText).
QString Format(double value, const QString &mask);

// As above for a value read from the database or a cell:
// - NULL or invalid gives "";
// - a number mask formats numbers, and texts that read as numbers as the number they
//   spell (exactly, without a trip through binary); any other text passes unchanged;
// - a date mask formats QDate, QDateTime, QTime and the texts "YYYY-MM-DD",
//   "YYYY-MM-DD HH:MM:SS" (or with 'T'), "HH:MM:SS", "HH:MM", "dd/Mmm/yyyy",
//   "dd/mm/yyyy" and "dd/mm/yy"; anything else passes unchanged. A time alone has no
//   date, so it passes unchanged through a mask that needs one; a date alone has
//   the time 00:00:00.
QString Format(const QVariant &value, const QString &mask);

// The shortest decimal text that reads back as exactly this value, without exponent:
// 0.1 -> "0.1", 1e20 -> "100000000000000000000", -2 -> "-2".
QString numberText(double value);

// "05/Jan/2020" (the dd/mmm/yyyy form of the reports), English month whatever the
// locale; "" for a null date.
QString dateText(const QDate &date);

// The date of a QDate, a QDateTime or a date text (the forms Format accepts, with an
// optional time); a null QDate for anything else.
QDate asDate(const QVariant &value);
// The time of a QTime, a QDateTime or a text holding a time ("HH:MM:SS", "HH:MM",
// either after an ISO date, optionally followed by AM/PM); a date alone gives
// 00:00:00; a null QTime for anything else.
QTime asTime(const QVariant &value);

// "HH:MM:SS" on the 24-hour clock; "" when the value holds no time or date.
QString timeText(const QVariant &value);

// A mask read once, for writing many values through it: the grid writes every
// painted cell through its column's mask, so the mask is not taken apart per cell.
// format() gives exactly what Format() gives for the same value and mask text.
class Mask
{
public:
    Mask() = default;
    explicit Mask(const QString &text);

    const QString &text() const;
    bool isEmpty() const { return !m_d; }
    // A number mask such as "#######0.00".
    bool isNumber() const;
    // A date or time mask such as "DD/MM/YYYY" or "HH:MM AM/PM".
    bool isDate() const;
    // The places after the point of a number mask; 0 otherwise.
    int decimals() const;

    QString format(double value) const;
    QString format(const QVariant &value) const;
    // A date, a time or both (an invalid part is absent). A date alone has the time
    // 00:00:00; a time alone passes a mask that needs a date as its plain text.
    QString format(const QDate &date, const QTime &time) const;

private:
    struct Impl;
    std::shared_ptr<const Impl> m_d;
};

// The value as a number mask with `decimals` places shows it, counted in units of
// 10^-decimals and rounded half away from zero on its decimal value: (2.675, 2) gives
// 268. False for a value that is not finite or does not fit.
bool scaledValue(double value, int decimals, qint64 &out);

// Ten to the power 0 to 18.
qint64 powerOfTen(int exponent);
