#pragma once

#include <optional>

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace graphs {

// The twelve kinds of chart the chart windows offer.
enum class ChartType {
    Area2d, Bar2d, Line2d, Combination2d, Pie2d, Step2d, XY2d,
    Area3d, Bar3d, Combination3d, Line3d, Step3d,
};

// The texts of the chart-type list, in the list's order ("2dArea" ... "3dStep").
QStringList chartTypeTexts();
// The type a list text names, matched exactly (letter case included); none for any
// other text.
std::optional<ChartType> chartTypeOf(const QString &text);
QString chartTypeText(ChartType type);

// One series of the chart's one data row: its label (legend, axis) and its value,
// with the text its value label shows.
struct ChartPoint
{
    QString label;
    double value = 0;
    QString valueText;
};

// A business chart drawn with QPainter alone, so that it looks the same on screen,
// offscreen, on the clipboard and in a saved picture: one row of data, each value a
// series of its own colour, a legend of the series' labels, value labels above the
// points (turned to read upwards on request) and the row's label under the axis.
// The three-dimensional types are drawn by an oblique projection with shaded faces.
//
// How one value per series draws in each type:
//   bar            a bar per series, side by side
//   line           one polyline across the series, a marker in each series' colour
//   area           the area under that polyline, each series' share in its colour
//   step           a flat step per series across its slot, adjoining
//   combination    the bars, with the polyline across their tops
//   XY             a point per series at x = its number (1, 2, ...), no line
//   pie            a slice per series of positive value
class ChartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChartWidget(QWidget *parent = nullptr);

    void setChartType(ChartType type);
    ChartType chartType() const { return m_type; }

    // The whole content at once; the type stays.
    void setData(const QString &rowLabel, const QList<ChartPoint> &points, bool labelsUpright);
    void clearData();
    const QList<ChartPoint> &points() const { return m_points; }
    int seriesCount() const { return int(m_points.size()); }
    QString rowLabel() const { return m_rowLabel; }
    bool labelsUpright() const { return m_upright; }

    // The colour of series i (from 0).
    static QColor seriesColour(int i);

    // The chart drawn into an image of the given size (the widget's size when empty).
    QImage picture(QSize size = {}) const;
    // Copies the chart's picture to the clipboard, replacing what it held.
    void EditCopy() const;

    // Where the legend and the plot stand in a drawing of the given size (for tests
    // that look at the picture).
    struct Layout
    {
        QRectF legend;
        QRectF plot;
    };
    Layout layoutFor(QSize size) const;

    QSize sizeHint() const override { return {760, 460}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw(QPainter &p, const QRectF &area) const;

    ChartType m_type = ChartType::Bar2d;
    QString m_rowLabel;
    QList<ChartPoint> m_points;
    bool m_upright = false;
};

} // namespace graphs
