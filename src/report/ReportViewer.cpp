#include "report/ReportViewer.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include "report/form1.h"

namespace report {

namespace {
// The one viewer of the run.
QPointer<form1> viewerSlot;
}

void closeViewer()
{
    if (viewerSlot) {
        form1 *old = viewerSlot;
        viewerSlot = nullptr;
        old->close();
    }
}

void showReport(const ReportRequest &request, ViewerShow show)
{
    try {
        closeViewer();
        auto *viewer = new form1(request);
        viewerSlot = viewer;
        // The table name becomes SQL text: only a plain name is taken.
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (identifier.match(request.printTable).hasMatch())
            viewer->tsql->setText(QStringLiteral("SELECT * FROM ") + request.printTable);
        if (show == ViewerShow::Only) {
            viewer->setAttribute(Qt::WA_ShowWithoutActivating);
            viewer->showMaximized();
        } else {
            viewer->showMaximized();
            viewer->raise();
            viewer->activateWindow();
        }
    } catch (...) {
        // The print has committed; whatever fails here must not undo it.
    }
}

bool viewerIsOpen()
{
    return viewerSlot && viewerSlot->isVisible();
}

form1 *openViewer()
{
    return viewerIsOpen() ? viewerSlot.data() : nullptr;
}

} // namespace report
