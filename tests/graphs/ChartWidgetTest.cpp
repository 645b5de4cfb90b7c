/*
 * Tests for ChartWidget and the chart-type helpers, all checked by drawing offscreen. They cover
 * exact type-text matching, how far apart the series colours are, what each type draws, legend
 * fitting, the empty chart and copying to the clipboard. The helpers count pixels only inside
 * rectangles clipped to the image. Each rendering test compares a picture with layoutFor() at the
 * same size, so the layout's plot and legend rectangles match the drawn pixels.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "TestSupport.h"
#include "graphs/ChartWidget.h"

using graphs::ChartPoint;
using graphs::ChartType;
using graphs::ChartWidget;

namespace {

// Pixels of an image area close to a colour.
int pixelsNear(const QImage &image, const QRectF &area, const QColor &colour, int tolerance = 6)
{
    // Clipping lets callers pass rectangles that reach past the image, such as the plot widened by
    // 30 px, without reading outside the scanlines.
    const QRect r = area.toAlignedRect().intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb px = line[x];
            // Each of red, green and blue must lie within the tolerance on its own, and alpha is
            // ignored. With tolerance 6 and colour (200,0,0), the pixel (205,3,0) counts but
            // (207,0,0) does not.
            if (std::abs(qRed(px) - colour.red()) <= tolerance && std::abs(qGreen(px) - colour.green()) <= tolerance
                && std::abs(qBlue(px) - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// Pixels that are neither white nor near white: something drawn.
int inkPixels(const QImage &image, const QRectF &area)
{
    const QRect r = area.toAlignedRect().intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++count;
    return count;
}

// Labels and values cycle through thirteen entries, so entry 12 repeats "January 2024" with 120500
// and n above 13 repeats labels. valueText always has two decimals: 199870 gives "199870.00".
QList<ChartPoint> months(int n)
{
    QList<ChartPoint> points;
    const double values[] = {182340.5, 210512.25, 199870, 250100.75, 240000, 231456.1,
                             260875, 270310.4, 255000, 248765.5, 290100, 310220.9, 120500};
    const char *names[] = {"January", "February", "March", "April", "May", "June", "July",
                           "August", "September", "October", "November", "December", "January"};
    for (int i = 0; i < n; ++i) {
        const double v = values[i % 13];
        points << ChartPoint{QString::fromLatin1(names[i % 13]) + QStringLiteral(" 2024"), v,
                             QString::number(v, 'f', 2)};
    }
    return points;
}

// Matching is exact, with no case folding or trimming, and every listed text must come back
// unchanged from text to type to text.
TEST(ChartTypes, TheListTextsInOrderMatchedExactly)
{
    EXPECT_EQ(graphs::chartTypeTexts(),
              (QStringList{"2dArea", "2dBar", "2dLine", "2dCombination", "2dPie", "2dStep", "2dXY", "3dArea", "3dBar",
                           "3dCombination", "3dLine", "3dStep"}));
    for (const QString &text : graphs::chartTypeTexts()) {
        ASSERT_TRUE(graphs::chartTypeOf(text).has_value()) << text.toStdString();
        EXPECT_EQ(graphs::chartTypeText(*graphs::chartTypeOf(text)), text);
    }
    // Near misses in case, spacing, a truncated prefix or an unlisted type must all be rejected.
    for (const char *other : {"2dbar", "2DBar", "2dBar ", " 2dBar", "2d", "", "3dPie", "Bar"})
        EXPECT_FALSE(graphs::chartTypeOf(QString::fromLatin1(other)).has_value()) << other;
}

// Each of the 435 pairs among the first thirty colours must differ by more than 40 in summed
// absolute RGB distance.
TEST(ChartTypes, SeriesColoursAreDistinctForThirtySeries)
{
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < i; ++j) {
            const QColor a = ChartWidget::seriesColour(i), b = ChartWidget::seriesColour(j);
            const int distance = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                                 + std::abs(a.blue() - b.blue());
            EXPECT_GT(distance, 40) << i << " and " << j;
        }
}

// Every type, drawn offscreen: something in the plot, the legend with a swatch and a
// text per series, and each series' colour in the plot itself. Set VEMO_CHART_DUMP to
// a folder to keep the pictures.
TEST(ChartRendering, EveryTypeDrawsEachSeriesInItsColourWithTheLegend)
{
    const QString dump = qEnvironmentVariable("VEMO_CHART_DUMP");
    struct Case
    {
        int series;
        bool upright;
        bool negative;
    };
    // The cases are 13 series with repeated month labels, 30 upright labels, a single series, and
    // 6 upright labels with one negative value.
    const Case cases[] = {{13, false, false}, {30, true, false}, {1, false, false}, {6, true, true}};
    for (const QString &text : graphs::chartTypeTexts()) {
        for (const Case &c : cases) {
            ChartWidget chart;
            chart.setChartType(*graphs::chartTypeOf(text));
            QList<ChartPoint> points = months(c.series);
            // Thirty distinct category labels replace the cycling months, with values falling from
            // 900 by 29 down to 59, so all are positive.
            if (c.series == 30) {
                for (int i = 0; i < 30; ++i)
                    points[i] = {QStringLiteral("CATAGORY %1").arg(i + 1), double(900 - i * 29),
                                 QString::number(900 - i * 29)};
            }
            // Only the six-series case sets a negative value, at index 4, to check types that must
            // draw below zero, and pies that drop the slice.
            if (c.negative)
                points[4] = {QStringLiteral("RETURNS"), -42000, QStringLiteral("-42000")};
            chart.setData(QStringLiteral("Sales for a Period"), points, c.upright);
            const QSize size(1000, 560);
            const QImage image = chart.picture(size);
            const ChartWidget::Layout layout = chart.layoutFor(size);
            const std::string what = text.toStdString() + " with " + std::to_string(c.series) + " series";
            // A file name such as "2dBar-6-neg.png" keeps one picture per type, series count and
            // sign case.
            if (!dump.isEmpty())
                image.save(QDir(dump).filePath(QStringLiteral("%1-%2%3.png")
                                                   .arg(text)
                                                   .arg(c.series)
                                                   .arg(c.negative ? QStringLiteral("-neg") : QString())));

            EXPECT_GT(inkPixels(image, layout.plot), 200) << what;
            // The threshold grows with the series count: thirty series need more than 1200 ink
            // pixels in the legend.
            EXPECT_GT(inkPixels(image, layout.legend), 40 * c.series) << what; // a text per entry
            ASSERT_TRUE(image.rect().contains(layout.legend.toAlignedRect())) << what;
            // No series more than given: the next series' colour is nowhere.
            EXPECT_EQ(pixelsNear(image, image.rect(), ChartWidget::seriesColour(c.series), 3), 0) << what;
            for (int i = 0; i < c.series; ++i) {
                const QColor colour = ChartWidget::seriesColour(i);
                // Tolerance 6 allows for antialiasing, and 60 pixels asks for a solid swatch
                // rather than a stray edge.
                EXPECT_GE(pixelsNear(image, layout.legend, colour), 60) << what << ": legend swatch " << i;
                // A pie leaves out slices of no positive value.
                if (text == QLatin1String("2dPie") && points[i].value <= 0)
                    continue;
                // The plot rectangle is widened by 30 px on each side so that colour drawn at its
                // rim still counts. Six pixels is enough to show the series is present.
                EXPECT_GE(pixelsNear(image, layout.plot.adjusted(-30, -30, 30, 30), colour), 6)
                    << what << ": series " << i << " in the plot";
            }
        }
    }
}

// A month of days or every category in a chart of a window's size: the legend keeps to
// about a third of the width (the font shrinks, a column is added only when the
// height is full), and every entry still shows its swatch with its text beside it.
TEST(ChartRendering, ManyEntriesKeepTheLegendToItsShareAndDrawEveryEntry)
{
    const QStringList categories = {
        "FRUITS & VEGETABLES", "BISCUITS", "SNACKS & NAMKEEN", "BATH & BODY", "RICE", "PULSES", "MASALA MIX",
        "CHOCOLATES", "MILK & CURD", "TEA & COFFEE", "NOODLES & PASTA", "BAKERY", "SPICES", "ATTA & FLOUR",
        "SOFT DRINKS", "ORAL CARE", "DETERGENTS", "HAIR CARE", "EDIBLE OIL", "POOJA ITEMS", "JUICES", "HOUSEHOLD",
        "SUGAR", "BUTTER & GHEE", "ICE CREAMS", "PICKLES & SAUCES", "LOOSE GRAINS", "CLEANERS"};
    struct Case
    {
        const char *what;
        int entries;
        QSize size;
    };
    // The window-sized cases hold 28 to 60 entries. The small case halves the room, which forces
    // the font to shrink or a column to be added.
    const Case cases[] = {{"a month of days", 30, {760, 450}},
                          {"every category", 28, {760, 450}},
                          {"two months of days", 60, {760, 450}},
                          {"a month of days, small", 30, {560, 300}}};
    for (const Case &c : cases) {
        QList<ChartPoint> points;
        for (int i = 0; i < c.entries; ++i) {
            // The 28-entry case uses the category names; the others use consecutive days formatted
            // dd/MM/yyyy, so sixty entries span two months.
            const QString label = c.entries == 28 ? categories[i]
                                                  : QDate(2026, 11, 1).addDays(i).toString(QStringLiteral("dd/MM/yyyy"));
            // Values rise by 1234.5 per entry, so entry 2 is 252469.00.
            points << ChartPoint{label, 250000.0 + i * 1234.5, QString::number(250000.0 + i * 1234.5, 'f', 2)};
        }
        ChartWidget chart;
        chart.setChartType(ChartType::Bar3d);
        chart.setData(QStringLiteral("Sales for a Period"), points, true);
        const QImage image = chart.picture(c.size);
        const ChartWidget::Layout layout = chart.layoutFor(c.size);
        // For 760 px the legend may be at most 253.3 px wide; for 560 px, at most 186.7 px.
        EXPECT_LE(layout.legend.width(), c.size.width() / 3.0) << c.what;
        ASSERT_TRUE(image.rect().contains(layout.legend.toAlignedRect())) << c.what;
        for (int i = 0; i < c.entries; ++i) {
            // The swatch: the entry's colour inside the legend; its text: ink just right of it.
            const QRect legend = layout.legend.toAlignedRect();
            // The swatch is the bounding box of every legend pixel within 3 of the entry's colour.
            // It starts as a null rect, so the first union is that pixel alone.
            QRect swatch;
            for (int y = legend.top(); y <= legend.bottom(); ++y)
                for (int x = legend.left(); x <= legend.right(); ++x)
                    if (pixelsNear(image, QRectF(x, y, 1, 1), ChartWidget::seriesColour(i), 3) > 0)
                        swatch |= QRect(x, y, 1, 1);
            // At least 36 px of area, for example 6×6, rules out a swatch too small to see.
            ASSERT_GE(swatch.width() * swatch.height(), 36) << c.what << ": swatch of entry " << i;
            // Had the colour been drawn twice in the legend, the bounding box would stretch over
            // both copies and exceed 14 px in height.
            ASSERT_LE(swatch.height(), 14) << c.what << ": entry " << i << " drawn once";
            // A 40 px strip starting 3 px right of the swatch, at the same height, must hold the
            // entry's text.
            const QRectF text(swatch.right() + 3, swatch.top(), 40, swatch.height());
            EXPECT_GT(inkPixels(image, text), 10) << c.what << ": text of entry " << i;
        }
    }
}

TEST(ChartRendering, AnEmptyChartAndAChangedTypeKeepTheContent)
{
    ChartWidget chart;
    const QImage empty = chart.picture(QSize(600, 400));
    EXPECT_GT(inkPixels(empty, empty.rect()), 50); // axes and the "No data" note
    EXPECT_TRUE(chart.layoutFor(QSize(600, 400)).legend.isEmpty());

    // Data is set before the type change, so the checks show that switching to a pie keeps the
    // series, the row label and the new type.
    chart.setData(QStringLiteral("Row"), months(3), false);
    chart.setChartType(ChartType::Pie2d);
    EXPECT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.rowLabel(), QStringLiteral("Row"));
    EXPECT_EQ(chart.chartType(), ChartType::Pie2d);
}

TEST(ChartRendering, EditCopyLeavesThePictureOnTheClipboard)
{
    ChartWidget chart;
    // The widget size fixes the copy's size: EditCopy must put a 640×400 image on the clipboard.
    chart.resize(640, 400);
    chart.setData(QStringLiteral("Sales for a Period"), months(4), false);
    chart.EditCopy();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(640, 400));
    // Both sides are compared in RGB32 because the clipboard may hand back another format. The
    // match also requires picture() with no size to draw at the widget's 640×400.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), chart.picture());
}

} // namespace
