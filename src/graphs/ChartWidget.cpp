/*
 * Draws a chart of labelled values onto a widget, an off-screen image or the clipboard, in one of
 * the twelve types that the kTypes table names by text. Every drawing path (paintEvent, picture)
 * goes through draw. draw calls layOut to place the legend at the right and the plot to its left,
 * calls dataScale for the value-to-pixel mapping, then draws the legend and either the pie or the
 * axes with the series' shapes, then the value labels and the row label. The widget's state is
 * m_type, m_points, m_rowLabel and m_upright; each setter stores its input and calls update so the
 * next paint uses it. Colours come from seriesColour by series index in the legend, the pie, the
 * bars, the ribbons and the markers, so a swatch always matches its shape.
 */
#include "graphs/ChartWidget.h"

#include <algorithm>
#include <cmath>

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace graphs {

namespace {

// Pairs a chart type with its text; the table below is searched both ways by chartTypeOf and
// chartTypeText.
struct TypeName
{
    ChartType type;
    const char *text;
};

// In the order of the chart-type list.
constexpr TypeName kTypes[] = {
    {ChartType::Area2d, "2dArea"},        {ChartType::Bar2d, "2dBar"},   {ChartType::Line2d, "2dLine"},
    {ChartType::Combination2d, "2dCombination"}, {ChartType::Pie2d, "2dPie"}, {ChartType::Step2d, "2dStep"},
    {ChartType::XY2d, "2dXY"},            {ChartType::Area3d, "3dArea"}, {ChartType::Bar3d, "3dBar"},
    {ChartType::Combination3d, "3dCombination"}, {ChartType::Line3d, "3dLine"}, {ChartType::Step3d, "3dStep"},
};

// The drawing family shared by the flat and deep variants of a type; draw switches on it, and
// isThreeD alone decides whether depth is added.
enum class Shape { Area, Bar, Line, Combination, Pie, Step, XY };

// The final return is reached only for a value outside the listed enumerators, which is then drawn
// as bars.
Shape shapeOf(ChartType t)
{
    switch (t) {
    case ChartType::Area2d: case ChartType::Area3d: return Shape::Area;
    case ChartType::Bar2d: case ChartType::Bar3d: return Shape::Bar;
    case ChartType::Line2d: case ChartType::Line3d: return Shape::Line;
    case ChartType::Combination2d: case ChartType::Combination3d: return Shape::Combination;
    case ChartType::Pie2d: return Shape::Pie;
    case ChartType::Step2d: case ChartType::Step3d: return Shape::Step;
    case ChartType::XY2d: return Shape::XY;
    }
    return Shape::Bar;
}

// Pie2d and XY2d have no deep form, so only these five types get a depth offset in layOut.
bool isThreeD(ChartType t)
{
    return t == ChartType::Area3d || t == ChartType::Bar3d || t == ChartType::Combination3d
           || t == ChartType::Line3d || t == ChartType::Step3d;
}

// Thirty well separated colours; beyond them (a month of days), hues spread by the golden angle.
constexpr QRgb kPalette[] = {
    0x3366CC, 0xDC3912, 0xFF9900, 0x109618, 0x990099, 0x0099C6, 0xDD4477, 0x66AA00, 0xB82E2E, 0x316395,
    0x994499, 0x22AA99, 0xAAAA11, 0x6633CC, 0xE67300, 0x8B0707, 0x651067, 0x329262, 0x5574A6, 0x3B3EAC,
    0xFFCC00, 0x00CC66, 0xFF66CC, 0x663300, 0xCC9966, 0x336633, 0x6699FF, 0x9966FF, 0x003366, 0x99CC33,
};

// Text and outline ink, axis lines and tick marks, grid lines, the fill of the front or back wall,
// and the fill of the left wall and floor of deep charts.
const QColor kInk(40, 40, 40);
const QColor kAxis(90, 90, 90);
const QColor kGrid(222, 222, 222);
const QColor kWall(246, 247, 250);
const QColor kWallSide(232, 234, 240);

// Sizes are given in pixels so that the QFontMetricsF measurements made during layout are in the
// same pixel units as the geometry that is drawn.
QFont chartFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Tick steps of 1, 2 or 5 times a power of ten.
double niceStep(double raw)
{
    // The negated test also catches NaN, and it keeps log10 away from zero and negative input.
    if (!(raw > 0))
        return 1;
    // Example: raw 370 gives power 100 and f 3.7, rounded up to 5, so the step is 500; raw 0.23
    // gives power 0.1 and f 2.3, so the step is 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    return nice * power;
}

QString tickText(double v, double step)
{
    // Shows as many decimals as the step needs: 0.5 gives 1 and 0.05 gives 2. The tiny epsilon
    // keeps a step of exactly 0.1 at 1 decimal when floating error makes the logarithm slightly
    // more than 1. The count is capped at 6.
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step) - 1e-9)));
    // Tick values are built by repeated addition, so zero can arrive as a tiny residue; snapping
    // it avoids a "-0" label.
    if (std::abs(v) < step * 1e-9)
        v = 0;
    // A fixed English locale makes the decimal point and digit grouping the same on every system.
    return QLocale(QLocale::English).toString(v, 'f', decimals);
}

// Maps a value to a y pixel inside rect, with lo at the bottom and hi at the top; lo, hi and step
// are tick-aligned.
struct Scale
{
    double lo = 0, hi = 1, step = 1;
    QRectF rect; // the data rectangle (front plane)

    // scaleFor keeps hi above lo, so the division never divides by zero.
    double y(double v) const { return rect.bottom() - (v - lo) / (hi - lo) * rect.height(); }
};

Scale scaleFor(const QList<ChartPoint> &points)
{
    // Both bounds start at zero so the axis always includes zero: all-positive data still rises
    // from a zero baseline.
    double mn = 0, mx = 0;
    for (const ChartPoint &pt : points) {
        mn = std::min(mn, pt.value);
        mx = std::max(mx, pt.value);
    }
    // An empty list, or all values equal, would give a zero range and a zero step, so the range is
    // widened to one.
    if (mx - mn <= 0)
        mx = mn + 1;
    Scale s;
    // About five ticks. Example: values 0 to 370 give a raw step of 74, so a step of 100, lo 0 and
    // hi ceil(3.7)·100 = 400.
    s.step = niceStep((mx - mn) / 5);
    // The epsilons stop a bound that is already a multiple of the step from moving out by one more
    // step through rounding noise.
    s.lo = std::floor(mn / s.step + 1e-9) * s.step;
    s.hi = std::ceil(mx / s.step - 1e-9) * s.step;
    if (s.hi - s.lo <= 0)
        s.hi = s.lo + s.step;
    return s;
}

// layOut's result in the coordinates of the drawn area; the legend fields are also read by
// drawLegend and the reserves by dataScale.
struct Geometry
{
    QRectF legend;
    int legendColumns = 1;
    int legendRows = 0;
    double legendColumnWidth = 0;
    int legendPixels = 12;    // the legend's font size
    double legendRowHeight = 0;
    double legendSwatch = 12;
    QRectF plot;     // the whole plot: axes frame (front plane) or the pie's square
    QPointF depth;   // oblique offset of the back plane; null for flat types
    double topReserve = 0;    // room above the data for value labels
    double bottomReserve = 0; // room below negative data for value labels
    double leftAxis = 0;
};

constexpr double kMargin = 10;

} // namespace

// One text per table entry, in table order.
QStringList chartTypeTexts()
{
    QStringList texts;
    for (const TypeName &t : kTypes)
        texts << QString::fromLatin1(t.text);
    return texts;
}

// Exact, case-sensitive match; any unknown text gives nullopt.
std::optional<ChartType> chartTypeOf(const QString &text)
{
    for (const TypeName &t : kTypes)
        if (text == QLatin1String(t.text))
            return t.type;
    return std::nullopt;
}

// Gives an empty text for a type missing from the table.
QString chartTypeText(ChartType type)
{
    for (const TypeName &t : kTypes)
        if (t.type == type)
            return QString::fromLatin1(t.text);
    return {};
}

// Indices 0 to 29 take the fixed palette. Past that, each next index turns the hue by the golden
// ratio's fraction, so neighbours differ widely: index 30 has hue 0.11 and index 31 has hue 0.728.
QColor ChartWidget::seriesColour(int i)
{
    constexpr int n = int(std::size(kPalette));
    if (i >= 0 && i < n)
        return QColor(kPalette[i]);
    const double hue = std::fmod(0.11 + (i - n) * 0.618033988749895, 1.0);
    return QColor::fromHsvF(float(hue), 0.70f, 0.78f).toRgb();
}

// draw paints the whole rectangle white first, so Qt need not clear the background before a paint
// event.
ChartWidget::ChartWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartWidget::setChartType(ChartType type)
{
    m_type = type;
    update();
}

// labelsUpright makes value labels read upwards; layOut then reserves their length above the data
// instead of one text line.
void ChartWidget::setData(const QString &rowLabel, const QList<ChartPoint> &points, bool labelsUpright)
{
    m_rowLabel = rowLabel;
    m_points = points;
    m_upright = labelsUpright;
    update();
}

void ChartWidget::clearData()
{
    setData({}, {}, false);
}

// An empty size means the widget's own size, or sizeHint when the widget has not been sized yet.
// The image has no alpha channel and is filled white before drawing.
QImage ChartWidget::picture(QSize size) const
{
    if (size.isEmpty())
        size = this->size().isEmpty() ? sizeHint() : this->size();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Copies a picture at the widget's current size.
void ChartWidget::EditCopy() const
{
    QGuiApplication::clipboard()->setImage(picture());
}

void ChartWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    draw(p, QRectF(rect()));
}

// ---- Layout ------------------------------------------------------------------------

namespace {

// The legend is placed first, because its width fixes the plot's right edge. Then a line is kept
// for the row label, and for charts with axes, room for value labels, the tick texts and the depth
// offset.
Geometry layOut(const QRectF &area, ChartType type, const QList<ChartPoint> &points, bool upright)
{
    Geometry g;
    const QFontMetricsF fm(chartFont(12));
    const QFontMetricsF valueFm(chartFont(11));
    const int n = int(points.size());

    // The legend: at the right, at most a share of the width. Many entries (a month of
    // days, every category) first shrink the font step by step to stay in one column
    // over the full height; only when even the smallest font does not hold them all is
    // a column added. Labels too long for the share are cut short, never left out.
    if (n > 0) {
        // The height the legend rows may fill: the area minus both margins and 12 px of padding,
        // the 6 px that drawLegend keeps on each side.
        const double usable = area.height() - 2 * kMargin - 12;
        const double share = area.width() * 0.30;
        constexpr int kLargest = 12, kSmallest = 9;
        // Row height and column width at each font size.
        double rowHeightAt[kLargest + 1] = {};
        double columnWidthAt[kLargest + 1] = {};
        for (int px = kSmallest; px <= kLargest; ++px) {
            const QFontMetricsF m(chartFont(px));
            double widest = 0;
            for (const ChartPoint &pt : points)
                widest = std::max(widest, m.horizontalAdvance(pt.label));
            rowHeightAt[px] = m.height() + (px >= 12 ? 4 : 3);
            // Widest label plus swatch, 6 px gap and 10 px of padding; drawLegend subtracts the
            // same amounts to get its text width.
            columnWidthAt[px] = widest + std::min(12, px + 1) + 6 + 10;
        }
        bool placed = false;
        // Tries the fewest columns first and, for each count, the largest font first. Example,
        // with row heights of 18 px at 12 px and 14 px at 9 px and 500 px usable: 40 entries fail
        // one column (560 px even at 9 px), while two columns of 20 rows fit at 12 px (360 px) if
        // their width fits the share.
        for (int columns = 1; columns <= n && !placed; ++columns) {
            const int rows = (n + columns - 1) / columns;
            if (rows * rowHeightAt[kSmallest] > usable)
                continue;
            // The smallest font takes the rows even beyond the share (cut short below).
            for (int px = kLargest; px >= kSmallest && !placed; --px) {
                if (rows * rowHeightAt[px] <= usable
                    && (columns * columnWidthAt[px] + 12 <= share || px == kSmallest)) {
                    g.legendPixels = px;
                    g.legendColumns = columns;
                    placed = true;
                }
            }
        }
        // Reached only when a single row is taller than the usable height; then every entry goes
        // into one row.
        if (!placed) { // not even one row fits: one row across, cut to the share
            g.legendPixels = kSmallest;
            g.legendColumns = n;
        }
        g.legendRowHeight = rowHeightAt[g.legendPixels];
        g.legendSwatch = std::min(12, g.legendPixels + 1);
        g.legendRows = (n + g.legendColumns - 1) / g.legendColumns;
        // The column width is capped so that all columns fit inside the share; drawLegend elides
        // labels to what is left.
        g.legendColumnWidth = std::min(columnWidthAt[g.legendPixels], (share - 12) / g.legendColumns);
        const double w = g.legendColumns * g.legendColumnWidth + 12;
        const double h = g.legendRows * g.legendRowHeight + 12;
        // The legend sits against the right margin, centred vertically.
        g.legend = QRectF(area.right() - kMargin - w, area.center().y() - h / 2, w, h);
    }

    const double right = n > 0 ? g.legend.left() - 2 * kMargin : area.right() - kMargin;
    QRectF room(area.left() + kMargin, area.top() + kMargin, right - area.left() - kMargin,
                area.height() - 2 * kMargin);
    // The row label under everything.
    room.setBottom(room.bottom() - fm.height() - 6);

    // A pie has no axes or value reserves: only the largest square centred in the room.
    if (type == ChartType::Pie2d) {
        const double side = std::min(room.width(), room.height());
        g.plot = QRectF(room.center().x() - side / 2, room.center().y() - side / 2, side, side);
        return g;
    }

    if (type == ChartType::XY2d)
        room.setBottom(room.bottom() - fm.height() - 4); // the numbers of the x axis

    // Value labels above the points (or below negative ones).
    double longest = 0;
    bool negative = false;
    for (const ChartPoint &pt : points) {
        longest = std::max(longest, valueFm.horizontalAdvance(pt.valueText));
        negative = negative || pt.value < 0;
    }
    // Upright labels stand on their length plus 10 px; labels that read across need one line plus
    // 6 px.
    const double reserve = upright ? longest + 10 : valueFm.height() + 6;
    // Room above for labels whenever there are points; room below only when some value is
    // negative.
    g.topReserve = n > 0 ? reserve : 0;
    g.bottomReserve = negative ? reserve : 0;

    // Used here only to measure tick texts; dataScale gets the same scale again because scaleFor
    // depends on the points alone.
    const Scale s = scaleFor(points);
    double tickWidth = 0;
    // Running to half a step past hi allows for addition error, so the top tick is not dropped.
    for (double v = s.lo; v <= s.hi + s.step / 2; v += s.step)
        tickWidth = std::max(tickWidth, fm.horizontalAdvance(tickText(v, s.step)));
    // The widest tick text plus 10 px: drawAxes right-aligns the texts in this width less 7 px,
    // beside a 4 px tick mark.
    g.leftAxis = tickWidth + 10;
    room.setLeft(room.left() + g.leftAxis);

    if (isThreeD(type)) {
        // Depth is 7% of the smaller side, clamped to 8–26 px. Example: a 600×300 room gives 21,
        // so d is (21, -15.75). The front plane loses 21 px at the right and 15.75 px at the top
        // to make room for the back plane.
        const double d = std::clamp(std::min(room.width(), room.height()) * 0.07, 8.0, 26.0);
        g.depth = QPointF(d, -d * 0.75);
        room.setRight(room.right() - g.depth.x());
        room.setTop(room.top() - g.depth.y());
    }
    g.plot = room;
    return g;
}

// The data rectangle is the plot inset by the label reserves, so the highest and lowest values
// leave room for their labels inside the plot.
Scale dataScale(const Geometry &g, const QList<ChartPoint> &points)
{
    Scale s = scaleFor(points);
    s.rect = g.plot.adjusted(0, g.topReserve, 0, -g.bottomReserve);
    return s;
}

// ---- Drawing helpers -----------------------------------------------------------------

void drawText(QPainter &p, const QRectF &r, int flags, const QString &text, const QColor &colour = kInk)
{
    p.setPen(colour);
    p.drawText(r, flags, text);
}

// A box seen by the oblique projection: front face, lit top, shaded right side.
void drawBox(QPainter &p, const QRectF &front, QPointF d, const QColor &colour)
{
    // d points up and to the right, so adding it to the top edge gives the top face and adding it
    // to the right edge gives the side face; the front is drawn last and covers their joins.
    const QPolygonF top({front.topLeft(), front.topRight(), front.topRight() + d, front.topLeft() + d});
    const QPolygonF side({front.topRight(), front.topRight() + d, front.bottomRight() + d, front.bottomRight()});
    p.setPen(QPen(colour.darker(150), 0.8));
    p.setBrush(colour.lighter(135));
    p.drawPolygon(top);
    p.setBrush(colour.darker(135));
    p.drawPolygon(side);
    p.setBrush(colour);
    p.drawRect(front);
}

// The white rim keeps a marker visible on top of a line of its own colour.
void drawMarker(QPainter &p, QPointF at, const QColor &colour, double radius = 5.5)
{
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(at, radius, radius);
}

// The value label of a point: above it (below a negative value), turned to read
// upwards when asked, shrunk to its slot when it reads across.
void drawValueLabel(QPainter &p, QPointF at, const ChartPoint &pt, bool upright, double slotWidth)
{
    // A point with no value text gets no label and no backdrop.
    if (pt.valueText.isEmpty())
        return;
    QFont f = chartFont(11);
    QFontMetricsF fm(f);
    const bool below = pt.value < 0;
    p.save();
    p.setPen(kInk);
    if (upright) {
        p.setFont(f);
        const double w = fm.horizontalAdvance(pt.valueText);
        // Starts 5 px off the point (below it for a negative value) and turns the text so it reads
        // bottom to top.
        p.translate(at.x(), at.y() + (below ? 5 : -5));
        p.rotate(-90);
        // Along the turned x axis "up" is positive: the text starts at the point.
        const QRectF r = below ? QRectF(-w, -fm.height() / 2, w, fm.height())
                               : QRectF(0, -fm.height() / 2, w, fm.height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 190));
        // A translucent white backdrop keeps the text readable over grid lines and shapes.
        p.drawRoundedRect(r.adjusted(-2, 0, 2, 0), 2, 2);
        p.setPen(kInk);
        p.drawText(r, Qt::AlignVCenter | (below ? Qt::AlignRight : Qt::AlignLeft), pt.valueText);
    } else {
        // Steps the font down from 11 px while the text is wider than the slot less 2 px; the last
        // pass can reach 7 px, and text still wider than that overflows.
        for (int px = 11; px > 7 && fm.horizontalAdvance(pt.valueText) > slotWidth - 2; --px) {
            f = chartFont(px - 1);
            fm = QFontMetricsF(f);
        }
        p.setFont(f);
        const double w = fm.horizontalAdvance(pt.valueText) + 2;
        // Centred on the point, 3 px above it, or 3 px below a negative one.
        const QRectF r = below ? QRectF(at.x() - w / 2, at.y() + 3, w, fm.height())
                               : QRectF(at.x() - w / 2, at.y() - 3 - fm.height(), w, fm.height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 190));
        p.drawRoundedRect(r.adjusted(-1, 0, 1, 0), 2, 2);
        p.setPen(kInk);
        p.drawText(r, Qt::AlignCenter, pt.valueText);
    }
    p.restore();
}

// Fills column by column: entry i goes to column i / rows and row i % rows. Example: 10 entries in
// 4 rows put entry 5 in column 1, row 1.
void drawLegend(QPainter &p, const Geometry &g, const QList<ChartPoint> &points)
{
    if (points.isEmpty())
        return;
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::white);
    p.drawRect(g.legend);
    const QFont f = chartFont(g.legendPixels);
    const QFontMetricsF fm(f);
    p.setFont(f);
    const double rowHeight = g.legendRowHeight;
    const double swatch = g.legendSwatch;
    // Column width less swatch, gap and padding, the same amounts layOut added to the widest
    // label.
    const double textWidth = g.legendColumnWidth - swatch - 6 - 10;
    for (int i = 0; i < points.size(); ++i) {
        const int col = i / g.legendRows;
        const int row = i % g.legendRows;
        const double x = g.legend.left() + 6 + col * g.legendColumnWidth;
        const double y = g.legend.top() + 6 + row * rowHeight;
        p.setPen(QPen(ChartWidget::seriesColour(i).darker(130), 0.8));
        p.setBrush(ChartWidget::seriesColour(i));
        p.drawRect(QRectF(x, y + (rowHeight - swatch) / 2, swatch, swatch));
        drawText(p, QRectF(x + swatch + 6, y, textWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 fm.elidedText(points[i].label, Qt::ElideRight, textWidth));
    }
}

} // namespace

namespace {

// n equal slots across the data rectangle: a series sits at its slot's centre, and edge(i) is the
// slot's left boundary.
struct Slots
{
    double left = 0;
    double width = 1;
    double centre(int i) const { return left + (i + 0.5) * width; }
    double edge(int i) const { return left + i * width; }
};

// The axes: the plot's wall with grid lines at the ticks, tick numbers at the left,
// and in three dimensions the back wall, the left wall and the floor.
void drawAxes(QPainter &p, const Geometry &g, const Scale &s)
{
    const QRectF r = g.plot;
    const QPointF d = g.depth;
    p.setFont(chartFont(12));
    // Flat charts get a plain front wall. Deep charts get the back wall shifted by d, a left wall
    // and a floor, drawn before the grid so the grid lines lie on the walls.
    if (d.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kWall);
        p.drawRect(r);
    } else {
        p.setPen(QPen(QColor(200, 202, 210), 1));
        p.setBrush(kWall);
        p.drawRect(r.translated(d));
        p.setBrush(kWallSide);
        p.drawPolygon(QPolygonF({r.topLeft(), r.topLeft() + d, r.bottomLeft() + d, r.bottomLeft()}));
        p.setBrush(kWallSide.darker(104));
        p.drawPolygon(QPolygonF({r.bottomLeft(), r.bottomRight(), r.bottomRight() + d, r.bottomLeft() + d}));
    }
    const QFontMetricsF fm(chartFont(12));
    // Steps through the same ticks that layOut measured, so each text fits the reserved width.
    for (double v = s.lo; v <= s.hi + s.step / 2; v += s.step) {
        const double y = s.y(v);
        // The zero line is drawn darker and thicker than the other grid lines.
        const bool zero = std::abs(v) < s.step * 1e-9;
        p.setPen(QPen(zero ? kAxis : kGrid, zero ? 1.2 : 1));
        if (d.isNull()) {
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        } else {
            // In depth a grid line runs back along the left wall and then across the back wall.
            p.drawLine(QPointF(r.left(), y), QPointF(r.left(), y) + d);
            p.drawLine(QPointF(r.left(), y) + d, QPointF(r.right(), y) + d);
        }
        p.setPen(kAxis);
        p.drawLine(QPointF(r.left() - 4, y), QPointF(r.left(), y));
        drawText(p, QRectF(r.left() - g.leftAxis, y - fm.height() / 2, g.leftAxis - 7, fm.height()),
                 Qt::AlignRight | Qt::AlignVCenter, tickText(v, s.step));
    }
    p.setPen(QPen(kAxis, 1.2));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

// A closed outline from the zero baseline up through each slot centre, carried flat to both edges
// of the data rectangle. It reads first() and last(), so the points must not be empty; draw calls
// it only when n > 0.
QPainterPath areaPath(const Scale &s, const Slots &sl, const QList<ChartPoint> &points)
{
    const double zero = s.y(std::clamp(0.0, s.lo, s.hi));
    QPainterPath path(QPointF(s.rect.left(), zero));
    path.lineTo(s.rect.left(), s.y(points.first().value));
    for (int i = 0; i < points.size(); ++i)
        path.lineTo(sl.centre(i), s.y(points[i].value));
    path.lineTo(s.rect.right(), s.y(points.last().value));
    path.lineTo(s.rect.right(), zero);
    path.closeSubpath();
    return path;
}

// The top edge of an area or a line as points: each series at its slot's centre, the
// ends carried flat to `from` and `to`.
QList<QPointF> topLine(const Scale &s, const Slots &sl, const QList<ChartPoint> &points, double from, double to)
{
    QList<QPointF> line;
    line << QPointF(from, s.y(points.first().value));
    for (int i = 0; i < points.size(); ++i)
        line << QPointF(sl.centre(i), s.y(points[i].value));
    line << QPointF(to, s.y(points.last().value));
    return line;
}

// The colour of the part of a top line at x: the series whose slot holds it.
int seriesAt(const Slots &sl, double x, int n)
{
    // The clamp gives the flat ends beyond the first and last centres the first and last series'
    // colours.
    return std::clamp(int(std::floor((x - sl.left) / sl.width)), 0, n - 1);
}

// A ribbon along a line, pushed back by the depth, each piece in the colour of the
// series whose slot it crosses (pieces split at the slot edges).
// A thickness draws the ribbon as a slab: a front face of that height under it.
void drawRibbon(QPainter &p, const QList<QPointF> &line, const Slots &sl, int n, QPointF d, bool lit,
                double thickness)
{
    for (int k = 0; k + 1 < line.size(); ++k) {
        const QPointF a = line[k];
        const QPointF b = line[k + 1];
        // Split the segment at every slot edge it crosses.
        QList<QPointF> cuts{a};
        for (int e = 1; e < n; ++e) {
            const double x = sl.edge(e);
            // The strict comparisons skip edges at a segment's ends, so no cut is repeated. They
            // also ensure b.x() > a.x() before dividing.
            if (x > a.x() && x < b.x())
                cuts << QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        }
        cuts << b;
        for (int c = 0; c + 1 < cuts.size(); ++c) {
            const QPointF u = cuts[c], v = cuts[c + 1];
            const QColor colour = ChartWidget::seriesColour(seriesAt(sl, (u.x() + v.x()) / 2, n));
            const QColor face = lit ? colour.lighter(125) : colour;
            p.setPen(QPen(colour.darker(140), 0.8));
            p.setBrush(face);
            // The segment joined to its copy shifted by d forms the top surface of the ribbon.
            p.drawPolygon(QPolygonF({u, v, v + d, u + d}));
            if (thickness > 0) {
                // A slab's front face hangs thickness pixels below the segment, in the series
                // colour without the lit tint.
                const QPointF t(0, thickness);
                p.setBrush(colour);
                p.drawPolygon(QPolygonF({u, v, v + t, u + t}));
            }
        }
    }
}

// Bold, centred under the plot, elided to the plot's width.
void drawRowLabel(QPainter &p, const QRectF &under, double top, const QString &label)
{
    QFont f = chartFont(12, true);
    p.setFont(f);
    const QFontMetricsF fm(f);
    drawText(p, QRectF(under.left(), top, under.width(), fm.height() + 4), Qt::AlignHCenter | Qt::AlignVCenter,
             fm.elidedText(label, Qt::ElideRight, under.width()));
}

void drawPie(QPainter &p, const Geometry &g, const QList<ChartPoint> &points)
{
    double total = 0;
    double longest = 0;
    const QFont vf = chartFont(11);
    const QFontMetricsF vfm(vf);
    for (const ChartPoint &pt : points) {
        // Only positive values count toward the total and get a slice, but every series keeps its
        // index, so slice colours still match the legend.
        if (pt.value > 0)
            total += pt.value;
        longest = std::max(longest, vfm.horizontalAdvance(pt.valueText));
    }
    // Room outside the disc for labels: the longest value text plus 14 px, at most 22% of the
    // square's width.
    const double reserve = std::min(longest + 14, g.plot.width() * 0.22);
    const double radius = g.plot.width() / 2 - reserve;
    const QPointF c = g.plot.center();
    const QRectF disc(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    // With no positive total there are no slices, only an empty grey disc.
    if (!(total > 0)) {
        p.setPen(QPen(kGrid, 1.5));
        p.setBrush(kWall);
        p.drawEllipse(disc);
        return;
    }
    // Clockwise from twelve o'clock, in the order of the series.
    double start = 90;
    p.setFont(vf);
    // A label that would fall on the one before it (thin slices) is left out.
    QList<QRectF> drawn;
    for (int i = 0; i < points.size(); ++i) {
        if (!(points[i].value > 0))
            continue;
        // Qt counts angles anticlockwise in sixteenths of a degree, so a negative span runs
        // clockwise. Example: a value that is a quarter of the total spans -90°.
        const double span = -360.0 * points[i].value / total;
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(ChartWidget::seriesColour(i));
        p.drawPie(disc, int(std::lround(start * 16)), int(std::lround(span * 16)));
        const double mid = (start + span / 2) * M_PI / 180;
        // The label anchors 6 px outside the rim at the slice's middle angle; screen y grows
        // downwards, hence the minus on the sine.
        const QPointF at(c.x() + (radius + 6) * std::cos(mid), c.y() - (radius + 6) * std::sin(mid));
        const double w = vfm.horizontalAdvance(points[i].valueText) + 2;
        // Labels on the left half end at the anchor and those on the right start there, so the
        // text points away from the disc.
        const double x = std::cos(mid) >= 0 ? at.x() : at.x() - w;
        // A third of a line upward on the upper half and downward on the lower half, moving labels
        // away from the disc's horizontal middle.
        const double y = at.y() - vfm.height() / 2 + (std::sin(mid) >= 0 ? -vfm.height() / 3 : vfm.height() / 3);
        const QRectF box(x, y, w, vfm.height());
        // A label is drawn only if it overlaps no label already drawn; earlier slices keep theirs.
        if (std::none_of(drawn.cbegin(), drawn.cend(), [&](const QRectF &r) { return r.intersects(box); })) {
            drawText(p, box, Qt::AlignCenter, points[i].valueText);
            drawn << box;
        }
        start += span;
    }
}

} // namespace

// Runs the same layOut as draw for the given size, so callers get the exact legend and plot
// rectangles of a paint at that size.
ChartWidget::Layout ChartWidget::layoutFor(QSize size) const
{
    const Geometry g = layOut(QRectF(QPointF(0, 0), QSizeF(size)), m_type, m_points, m_upright);
    return {g.legend, g.plot};
}

void ChartWidget::draw(QPainter &p, const QRectF &area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The white fill covers the whole area, which the opaque-paint attribute set in the
    // constructor depends on.
    p.fillRect(area, Qt::white);

    const Geometry g = layOut(area, m_type, m_points, m_upright);
    const int n = int(m_points.size());
    const Shape shape = shapeOf(m_type);
    const QPointF d = g.depth;

    drawLegend(p, g, m_points);

    if (shape == Shape::Pie) {
        drawPie(p, g, m_points);
        drawRowLabel(p, g.plot, g.plot.bottom() + 4, m_rowLabel);
    } else {
        const Scale s = dataScale(g, m_points);
        drawAxes(p, g, s);
        // One slot per series; max(1, n) avoids a division by zero when there are no points.
        const Slots sl{s.rect.left(), s.rect.width() / std::max(1, n)};
        const double zero = s.y(std::clamp(0.0, s.lo, s.hi));
        // Bars take 72% of a slot, combination bars 60%, both 12 points less in depth, with a cap
        // of 90 px. Example: a 100 px slot with deep bars gives 60 px.
        const double barShare = (shape == Shape::Combination ? 0.6 : 0.72) - (d.isNull() ? 0 : 0.12);
        const double barWidth = std::min(sl.width * barShare, 90.0);
        // Must end with n entries, because the label loop below indexes it by series.
        QList<QPointF> labelAt; // where each value label stands

        if (n > 0) {
            switch (shape) {
            case Shape::Bar:
            case Shape::Combination:
            case Shape::Step: {
                const bool step = shape == Shape::Step;
                QList<QPointF> tops;
                for (int i = 0; i < n; ++i) {
                    // Steps fill their whole slot, so neighbours touch.
                    const double w = step ? sl.width : barWidth;
                    const double y = s.y(m_points[i].value);
                    // Spans from the zero line to the value either way, so negative values hang
                    // below zero.
                    const QRectF front(sl.centre(i) - w / 2, std::min(y, zero), w, std::abs(zero - y));
                    const QColor colour = seriesColour(i);
                    if (!d.isNull()) {
                        // Bars use 90% of the depth and steps the full depth. The label point sits
                        // above the middle of the top face's back edge.
                        drawBox(p, front, d * (step ? 1.0 : 0.9), colour);
                        // Above the back edge of the top face.
                        const double k = step ? 1.0 : 0.9;
                        tops << QPointF(sl.centre(i) + d.x() * k / 2, y + d.y() * k);
                    } else if (step) {
                        p.setPen(Qt::NoPen);
                        // A pale tint: 35% of the series colour mixed with 65% white.
                        p.setBrush(QColor::fromRgbF(colour.redF() * 0.35f + 0.65f, colour.greenF() * 0.35f + 0.65f,
                                                    colour.blueF() * 0.35f + 0.65f));
                        p.drawRect(front);
                        p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
                        p.drawLine(QPointF(front.left(), y), QPointF(front.right(), y));
                        // A riser joins each step's level to the next one's; the last step has
                        // none.
                        if (i + 1 < n) {
                            p.setPen(QPen(kAxis, 1.2));
                            p.drawLine(QPointF(front.right(), y), QPointF(front.right(), s.y(m_points[i + 1].value)));
                        }
                        tops << QPointF(sl.centre(i), y);
                    } else {
                        p.setPen(QPen(colour.darker(140), 0.8));
                        p.setBrush(colour);
                        p.drawRect(front);
                        tops << QPointF(sl.centre(i), y);
                    }
                }
                // Combination charts also join the bar tops with a line and mark each top with a
                // hollow dot.
                if (shape == Shape::Combination) {
                    p.setPen(QPen(kInk, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawPolyline(QPolygonF(tops));
                    for (const QPointF &t : tops) {
                        p.setPen(QPen(kInk, 1.5));
                        p.setBrush(Qt::white);
                        p.drawEllipse(t, 3.5, 3.5);
                    }
                }
                labelAt = tops;
                break;
            }
            case Shape::Line: {
                if (d.isNull()) {
                    QPolygonF line;
                    for (int i = 0; i < n; ++i)
                        line << QPointF(sl.centre(i), s.y(m_points[i].value));
                    p.setPen(QPen(kAxis, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawPolyline(line);
                    for (int i = 0; i < n; ++i) {
                        drawMarker(p, line[i], seriesColour(i));
                        // Labels start 5 px above the marker centre.
                        labelAt << line[i] - QPointF(0, 5);
                    }
                } else {
                    // A deep line is a 7 px slab whose ends reach 0.35 of a slot beyond the first
                    // and last centres.
                    const QList<QPointF> line =
                        topLine(s, sl, m_points, sl.centre(0) - sl.width * 0.35, sl.centre(n - 1) + sl.width * 0.35);
                    drawRibbon(p, line, sl, n, d, true, 7);
                    for (int i = 0; i < n; ++i)
                        labelAt << line[i + 1] + QPointF(d.x() / 2, d.y());
                }
                break;
            }
            case Shape::Area: {
                const QList<QPointF> line = topLine(s, sl, m_points, s.rect.left(), s.rect.right());
                // The ribbon goes first so the front area paints over its lower edge.
                if (!d.isNull())
                    drawRibbon(p, line, sl, n, d, true, 0);
                const QPainterPath path = areaPath(s, sl, m_points);
                // The one outline is filled once per slot, clipped to that slot, so each series'
                // stretch gets its own colour.
                for (int i = 0; i < n; ++i) {
                    p.save();
                    p.setClipRect(QRectF(sl.edge(i), area.top(), sl.width, area.height()));
                    p.fillPath(path, seriesColour(i));
                    p.restore();
                }
                p.setPen(QPen(kInk, 1.2));
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
                // A deep area is closed at its right end by a shaded side face in the last series'
                // colour.
                if (!d.isNull()) {
                    const QPointF top = line.last();
                    const QPointF bottom(top.x(), zero);
                    p.setPen(QPen(seriesColour(n - 1).darker(160), 0.8));
                    p.setBrush(seriesColour(n - 1).darker(135));
                    p.drawPolygon(QPolygonF({top, top + d, bottom + d, bottom}));
                }
                for (int i = 0; i < n; ++i)
                    labelAt << line[i + 1] + QPointF(d.x() / 2, d.y());
                break;
            }
            case Shape::XY: {
                for (int i = 0; i < n; ++i) {
                    const QPointF at(sl.centre(i), s.y(m_points[i].value));
                    p.setPen(QPen(kGrid, 1, Qt::DashLine));
                    // A dashed drop line runs from the data bottom to the top of the plot, up to
                    // the value reserve.
                    p.drawLine(QPointF(at.x(), s.rect.bottom()), QPointF(at.x(), g.plot.top()));
                    drawMarker(p, at, seriesColour(i), 6.5);
                    labelAt << at - QPointF(0, 6);
                }
                break;
            }
            case Shape::Pie:
                break;
            }
            // Labels are drawn after every shape so nothing covers them.
            for (int i = 0; i < n; ++i)
                drawValueLabel(p, labelAt[i], m_points[i], m_upright, sl.width);
        }

        double below = g.plot.bottom() + 4;
        if (shape == Shape::XY) {
            // The x axis counts the series, a number at each point (fewer when crowded).
            p.setFont(chartFont(12));
            const QFontMetricsF fm(chartFont(12));
            // Numbers only every k-th point, where k slots hold a two-digit number plus 8 px.
            // Example: 10 px slots and a 14 px "00" give ceil(22 / 10) = 3, so 1, 4, 7 and so on.
            const int every = std::max(1, int(std::ceil((fm.horizontalAdvance(QStringLiteral("00")) + 8) / sl.width)));
            // With no points, max(1, n) still draws the single tick "1".
            for (int i = 0; i < std::max(1, n); i += every) {
                const double x = sl.centre(i);
                p.setPen(kAxis);
                p.drawLine(QPointF(x, g.plot.bottom()), QPointF(x, g.plot.bottom() + 4));
                drawText(p, QRectF(x - 20, g.plot.bottom() + 4, 40, fm.height()), Qt::AlignCenter,
                         QString::number(i + 1));
            }
            below += fm.height() + 4;
        }
        drawRowLabel(p, g.plot, below, m_rowLabel);
        // An empty chart keeps its axes and row label and shows a notice in the plot.
        if (n == 0) {
            p.setFont(chartFont(13));
            drawText(p, g.plot, Qt::AlignCenter, QStringLiteral("No data"), kAxis);
        }
    }
    // The pie branch above draws no notice of its own, so an empty pie gets it here.
    if (n == 0 && shape == Shape::Pie) {
        p.setFont(chartFont(13));
        drawText(p, g.plot, Qt::AlignCenter, QStringLiteral("No data"), kAxis);
    }
    p.restore();
}

} // namespace graphs
