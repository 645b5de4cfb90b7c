#include "report/PageText.h"

#include <algorithm>
#include <vector>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include "report/ReportDocument.h"

namespace report {

namespace {

struct Piece
{
    double x;
    double middle;  // of the text's height, so that sizes on one line group together
    QString text;
};

// A paint engine that keeps the texts drawn on it and ignores everything else.
class TextEngine : public QPaintEngine
{
public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QFontMetricsF fm(item.font(), paintDevice());
        const QPointF at = m_transform.map(p);
        pieces.push_back({at.x(), at.y() - (fm.ascent() - fm.descent()) / 2, text});
    }
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<Piece> pieces;

private:
    QTransform m_transform;
};

// A page of the preview's size and resolution that only keeps text.
class TextDevice : public QPaintDevice
{
public:
    explicit TextDevice(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    TextEngine &engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / ReportDocument::previewResolution);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / ReportDocument::previewResolution);
        case PdmNumColors: return 0x1000000;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return ReportDocument::previewResolution;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable TextEngine m_engine;
};

} // namespace

QStringList pageTextLines(const ReportDocument &document, int page)
{
    TextDevice device(document.pageLayout().paintRectPixels(ReportDocument::previewResolution).size());
    {
        QPainter painter(&device);
        document.paintPreviewPage(page, painter);
    }
    std::vector<Piece> pieces = std::move(device.engine().pieces);
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.middle < b.middle; });
    // Pieces whose middles lie within a millimetre share a line.
    const double tolerance = ReportDocument::previewResolution / 25.4;
    QStringList lines;
    for (size_t i = 0; i < pieces.size();) {
        size_t j = i + 1;
        while (j < pieces.size() && pieces[j].middle - pieces[i].middle < tolerance)
            ++j;
        std::stable_sort(pieces.begin() + qsizetype(i), pieces.begin() + qsizetype(j),
                         [](const Piece &a, const Piece &b) { return a.x < b.x; });
        QStringList parts;
        for (size_t k = i; k < j; ++k)
            parts << pieces[k].text;
        lines << parts.join(QStringLiteral(" | "));
        i = j;
    }
    return lines;
}

} // namespace report
