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
    double width;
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
        pieces.push_back({at.x(), item.width() * m_transform.m11(), at.y() - (fm.ascent() - fm.descent()) / 2, text});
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

// The texts of a page in lines: top to bottom, each line's pieces left to right.
std::vector<std::vector<Piece>> pageLines(const ReportDocument &document, int page)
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
    std::vector<std::vector<Piece>> lines;
    for (size_t i = 0; i < pieces.size();) {
        size_t j = i + 1;
        while (j < pieces.size() && pieces[j].middle - pieces[i].middle < tolerance)
            ++j;
        std::vector<Piece> line(pieces.begin() + qsizetype(i), pieces.begin() + qsizetype(j));
        std::stable_sort(line.begin(), line.end(), [](const Piece &a, const Piece &b) { return a.x < b.x; });
        lines.push_back(std::move(line));
        i = j;
    }
    return lines;
}

} // namespace

QStringList pageTextLines(const ReportDocument &document, int page)
{
    QStringList lines;
    for (const std::vector<Piece> &line : pageLines(document, page)) {
        QStringList parts;
        for (const Piece &piece : line)
            parts << piece.text;
        lines << parts.join(QStringLiteral(" | "));
    }
    return lines;
}

QStringList overlappingTexts(const ReportDocument &document, int page)
{
    QStringList overlaps;
    for (const std::vector<Piece> &line : pageLines(document, page))
        for (size_t i = 0; i + 1 < line.size(); ++i)
            for (size_t k = i + 1; k < line.size(); ++k)
                if (line[k].x < line[i].x + line[i].width - 0.5)
                    overlaps << line[i].text + QStringLiteral(" / ") + line[k].text;
    return overlaps;
}

} // namespace report
