#include "shell/NumberLimits.h"

#include <cmath>

#include <QComboBox>
#include <QLineEdit>

#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"

namespace shell {

namespace {

// Places after the point of the shortest text that reads back as the value.
int decimalsOf(double value)
{
    const QString text = numberText(value);
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

} // namespace

std::optional<double> numberWithin(const QString &text, const NumberLimits &limits)
{
    const std::optional<double> number = numberValue(text);
    if (!number)
        return std::nullopt;
    const double value = *number;
    if (!std::isfinite(value) || value < limits.min || value > limits.max
        || (limits.decimals >= 0 && decimalsOf(value) > limits.decimals))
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
