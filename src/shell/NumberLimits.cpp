#include "shell/NumberLimits.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QLineEdit>

#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"

namespace shell {

namespace {

// The number a text writes plainly (blanks around it allowed: an optional sign, digits
// and at most one point, no exponent) as its digits without sign, leading zeros of the
// whole part or trailing zeros of the places: " -012.50" -> "12.5", "0.0" -> "0";
// nothing for any other text. This is the decimal that must be read, so its places are
// the places of the number as typed.
std::optional<QString> plainDecimal(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.sliced(1);
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? digits : digits.first(point);
    QStringView places = point < 0 ? QStringView() : digits.sliced(point + 1);
    const auto allDigits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (whole.isEmpty() && places.isEmpty())
        return std::nullopt;
    if (!allDigits(whole) || !allDigits(places))
        return std::nullopt;
    while (whole.startsWith(u'0'))
        whole = whole.sliced(1);
    while (places.endsWith(u'0'))
        places.chop(1);
    QString decimal = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (!places.isEmpty())
        decimal += u'.' + places.toString();
    return decimal;
}

} // namespace

std::optional<double> numberWithin(const QString &text, const NumberLimits &limits)
{
    const std::optional<QString> decimal = plainDecimal(text);
    if (!decimal)
        return std::nullopt;
    const qsizetype point = decimal->indexOf(u'.');
    if (limits.decimals >= 0 && point >= 0 && decimal->size() - point - 1 > limits.decimals)
        return std::nullopt;
    const std::optional<double> number = numberValue(text);
    if (!number)
        return std::nullopt;
    const double value = *number;
    // A value the double cannot hold as typed ("0.000...01" that would read as 0,
    // "18.000...01" as 18, a number past the largest double) is refused, never rounded.
    if (!std::isfinite(value) || numberText(std::fabs(value)) != *decimal || value < limits.min
        || value > limits.max)
        return std::nullopt;
    return value;
}

QString limitsMessage(const QString &caption, const NumberLimits &limits)
{
    if (std::isinf(limits.min) && std::isinf(limits.max))
        return QStringLiteral("%1 must be a number.").arg(caption);
    QString message = QStringLiteral("%1 must be a %2 from %3 to %4")
                          .arg(caption, limits.decimals == 0 ? QStringLiteral("whole number") : QStringLiteral("number"),
                               numberText(limits.min), numberText(limits.max));
    if (limits.decimals > 0)
        message += QStringLiteral(" with at most %1 decimals").arg(limits.decimals);
    return message + u'.';
}

namespace {

// The line that holds the text of a text box or of an editable list; null for a list
// that only offers its items.
const QLineEdit *lineOf(const QWidget *box)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(box))
        return edit;
    if (auto *list = qobject_cast<const QComboBox *>(box))
        return list->lineEdit();
    return nullptr;
}

void refuse(QWidget *box, const QString &message)
{
    MsgBox(message, vbCritical, Module2::ShopTitle);
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace

bool refusedAsCut(QWidget *box, const QString &caption)
{
    const QLineEdit *line = lineOf(box);
    if (!line || line->text().size() < line->maxLength())
        return false;
    refuse(box, QStringLiteral("The text in %1 fills the box (%2 characters) and may have been cut: nothing was "
                               "changed.")
                    .arg(caption)
                    .arg(line->maxLength()));
    return true;
}

std::optional<double> checkedNumber(QWidget *box, const QString &caption, const NumberLimits &limits)
{
    if (refusedAsCut(box, caption))
        return std::nullopt;
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        text = edit->text();
    else if (auto *list = qobject_cast<QComboBox *>(box))
        text = list->currentText();
    if (const std::optional<double> value = numberWithin(text, limits))
        return value;
    refuse(box, limitsMessage(caption, limits));
    return std::nullopt;
}

} // namespace shell
