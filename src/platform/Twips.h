#pragma once

#include <QRect>

// Window and column sizes are given in twips (1440 to the inch). At the usual 96
// logical DPI that is 15 twips to the pixel; on another screen the screen's logical
// DPI decides.

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// A rectangle given in twips, in pixels.
QRect twipsRect(int left, int top, int width, int height);
