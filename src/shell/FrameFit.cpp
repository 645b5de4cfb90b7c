#include "shell/FrameFit.h"

#include <algorithm>
#include <limits>

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "platform/FlexGrid.h"

namespace shell {

namespace {

// The room a frame may take from where it stands: the area's visible part. Without
// a shown area (a window opened on its own) there is no limit.
QSize roomFor(const QMdiSubWindow *frame)
{
    constexpr int unlimited = std::numeric_limits<int>::max() / 4;
    const QMdiArea *area = frame->mdiArea();
    if (!area || !area->isVisible())
        return {unlimited, unlimited};
    const QSize viewport = area->viewport()->size();
    return {std::max(0, viewport.width() - std::max(0, frame->x())),
            std::max(0, viewport.height() - std::max(0, frame->y()))};
}

// The frame's border and title bar around its window.
QSize decorationOf(const QMdiSubWindow *frame)
{
    const QMargins m = frame->contentsMargins();
    QSize around(m.left() + m.right(), m.top() + m.bottom());
    if (const QWidget *w = frame->widget(); w && w->sizeHint().isValid())
        around = around.expandedTo(frame->sizeHint() - w->sizeHint());
    return around;
}

} // namespace

QSize designSizeOf(const QWidget *window)
{
    return window->testAttribute(Qt::WA_Resized) ? window->size() : QSize();
}

int columnsShortfall(const QWidget *window)
{
    int most = 0;
    for (const FlexGrid *grid : window->findChildren<FlexGrid *>()) {
        if (!grid->isVisibleTo(window))
            continue;
        int room = grid->width() - 2 * grid->frameWidth();
        // Rows of a View soon need the vertical scroll bar: its width is kept free.
        if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            room -= grid->verticalScrollBar()->sizeHint().width();
        most = std::max(most, grid->columnsWidth() - room);
    }
    return most;
}

void sizeOpeningFrame(QMdiSubWindow *frame, QSize design)
{
    QWidget *window = frame->widget();
    if (!window)
        return;
    QSize size = design.isValid() ? design : window->sizeHint();
    size = size.expandedTo(window->minimumSizeHint());
    // Laid out at that size, the grids tell what their columns lack.
    window->resize(size);
    if (QLayout *layout = window->layout())
        layout->activate();
    size.rwidth() += std::max(0, columnsShortfall(window));
    const QSize room = roomFor(frame);
    frame->resize((size + decorationOf(frame)).boundedTo(room));
}

} // namespace shell
