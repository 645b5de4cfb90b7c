#pragma once

#include <QSize>

class QMdiSubWindow;
class QWidget;

namespace shell {

// The size rule of every child window of the main window.
//
// A window opens at its design size (the size its constructor gave it, else what its
// layout asks for), never below what its layout needs, and as much wider as its
// grids' design columns need to be read uncut; all of it within the main window's
// area, so that it opens whole on a small screen (1366 x 768) too. That size is final:
// a View never resizes the window, so its buttons stay where the mouse expects them.
// Columns that a View widens beyond the grid scroll within it.

// The size a window was designed at: the size it was given before it was put into a
// frame; invalid when it was given none.
QSize designSizeOf(const QWidget *window);

// Sizes a new frame before it is first shown, for its window's design size.
void sizeOpeningFrame(QMdiSubWindow *frame, QSize design);

// What the window's shown grids lack, in pixels, to show their columns side by side
// without a horizontal scroll bar (0: nothing).
int columnsShortfall(const QWidget *window);

} // namespace shell
