/*
 * Shared helpers for report and chart windows: a refusal message with refocus, and the period
 * texts stored in Module2.
 */
#include "shell/ViewSteps.h"

#include <QWidget>

#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"

namespace shell {

bool refuse(const QString &message, QWidget *focus, int icon)
{
    MsgBox(message, icon, Module2::ShopTitle);
    // A null focus only shows the message.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

void setPeriodTexts(const QDate &from, const QDate &to)
{
    Module2::FromDateText = dateText(from);
    Module2::ToDateText = dateText(to);
}

} // namespace shell
