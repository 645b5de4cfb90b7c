/*
 * Builds the cost-variation window. A numeric code box and a read-only name box come before the
 * shared inputs. The name is looked up each time the code changes or loses focus. Instead of a
 * period limit, View requires a code whose name was found. It then reads costComparePoints for
 * that code over the picker dates.
 */
#include "graphs/frmBarChartCost.h"

#include <QEvent>

#include "graphs/ChartQueries.h"
#include "platform/Format.h"
#include "shell/EnterChain.h"
#include "shell/Database.h"
#include "shell/WindowRegistry.h"

namespace graphs {

frmBarChartCost::frmBarChartCost()
    : ChartWindow(QStringLiteral("frmBarChartCost"), QStringLiteral("COST VERIATION FOR A PERIOD"))
{
    // Added before addChartInputs, so the code and name boxes stand first in the panel.
    Text1 = inputs().addTextBox(QStringLiteral("Text1"), QStringLiteral("CODE"), /*numeric*/ true);
    Text2 = inputs().addTextBox(QStringLiteral("Text2"), QStringLiteral("PRODUCT NAME"), false);
    Text2->setReadOnly(true);
    Text2->setMinimumWidth(260);
    addChartInputs();
    setChartLabels(QStringLiteral("Cost Comparision"), true);

    // The numeric box empties itself first (connected before), then the look-up runs.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // Leaving the box runs the look-up again even when the text did not change.
    Text1->installEventFilter(this);
    // Enter on the code moves to the first date only once a name is showing; otherwise focus stays
    // in Text1.
    keys().onEnter(Text1, [this] {
        if (!Text2->text().isEmpty())
            DTP1->setFocus(Qt::TabFocusReason);
    });
}

bool frmBarChartCost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut)
        Text1_Change();
    // The base filter still sees every event, so focus handling goes on as usual.
    return ChartWindow::eventFilter(watched, event);
}

void frmBarChartCost::Text1_Change()
{
    const QString code = Text1->text().trimmed();
    // An empty code clears the name, so View then refuses with the missing-code message.
    if (code.isEmpty()) {
        Text2->clear();
        return;
    }
    try {
        // The trimmed code is turned to a number before the look-up, as readPoints does.
        Text2->setText(itemLongName(shell::connection(), Val(code)));
    } catch (const db::DbError &) {
        // Not told: the name stays as it was.
    }
}

bool frmBarChartCost::checkInputs()
{
    // Both refusals send focus back to the code box.
    if (Text1->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter The Code No."), Text1);
    if (Text2->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter The Correct Code No."), Text1);
    setPeriodTexts();
    return true; // no period limit
}

QList<ChartPoint> frmBarChartCost::readPoints(db::Connection &c, const Progress &progress)
{
    return costComparePoints(c, Val(Text1->text().trimmed()), DTP1->date(), DTP2->date(), progress);
}

REGISTER_WINDOW(frmBarChartCost)

} // namespace graphs
