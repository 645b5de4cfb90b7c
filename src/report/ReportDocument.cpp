#include "report/ReportDocument.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTime>

#include "db/Connection.h"
#include "platform/Format.h"

namespace report {

namespace {

const QColor headingBackground(214, 223, 240);
const QColor stripeBackground(236, 241, 249);

__extension__ typedef __int128 Int128;

// Texts measured or shaped are kept up to this many per font, then forgotten: the
// texts that repeat (dates, zeros, headings) are soon kept again, and a page's worth
// of unique figures is not worth holding.
constexpr qsizetype cacheLimit = 2048;

// A column's total, exact in units of the printed decimals, so that it always equals
// the sum of the figures printed above it. 128 bits hold any total of figures a
// double can carry at the decimals a template may total (ReportTemplate::
// maxTotalDecimals); a total beyond even that is refused, never printed wrong.
struct Total
{
    int decimals = -1;
    Int128 units = 0;
    long double plain = 0;
    bool overflow = false;

    // The figure as printed ("-1234.5" under "0.00"), in units, exactly.
    bool unitsOf(const QString &text, Int128 *out) const
    {
        static const QRegularExpression figure(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d*))?$"));
        const QRegularExpressionMatch m = figure.match(text);
        if (!m.hasMatch()) {
            // A text that is no figure counts as Val reads it, as the grids do.
            const double v = std::round(Val(text) * std::pow(10.0, decimals));
            if (!std::isfinite(v) || std::fabs(v) > 1e30)
                return false;
            *out = Int128(v);
            return true;
        }
        const QString whole = m.captured(2);
        QString fraction = m.captured(3);
        if (fraction.size() > decimals || whole.size() > 36 - decimals)
            return false;
        fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
        Int128 u = 0;
        for (const QChar c : whole + fraction)
            u = u * 10 + (c.unicode() - u'0');
        *out = m.captured(1).isEmpty() ? u : -u;
        return true;
    }

    void add(const QString &cellText, const QVariant &value)
    {
        if (decimals < 0) {
            plain += value.toDouble();
            return;
        }
        Int128 u = 0;
        if (overflow || !unitsOf(cellText, &u) || __builtin_add_overflow(units, u, &units))
            overflow = true;
    }

    bool printable() const
    {
        return decimals >= 0 ? !overflow : std::isfinite(double(plain));
    }

    QString text(const QString &mask) const
    {
        if (decimals < 0)
            // Fifteen significant digits drop the noise of binary sums (0.1 + 0.2).
            return numberText(QString::number(double(plain), 'g', 15).toDouble());
        // The exact decimal text goes through the mask without a trip through binary.
        Int128 u = units < 0 ? -units : units;
        QString digits;
        do {
            digits.prepend(QChar(u'0' + int(u % 10)));
            u /= 10;
        } while (u != 0);
        digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
        QString exact = digits.left(digits.size() - decimals);
        if (decimals > 0)
            exact += QLatin1Char('.') + digits.right(decimals);
        if (units < 0)
            exact.prepend(QLatin1Char('-'));
        return Format(QVariant(exact), mask);
    }
};

// The first glyph run drawn on a printer or PDF device costs a shaping of its text;
// a report repeats the same figures, dates and headings on every page, so runs are
// kept per text. Only simple Latin texts whose every glyph the font has are drawn
// this way: anything that needs shaping or a fallback font goes through drawText.
struct GlyphRuns
{
    struct Run
    {
        QGlyphRun run;
        double advance = 0;
        bool usable = false;
    };

    GlyphRuns(const QFont &font, QPaintDevice *device)
    {
        raw = QRawFont::fromFont(QFont(font, device));
        if (raw.isValid())
            raw.setPixelSize(font.pointSizeF() * device->logicalDpiY() / 72.0);
    }

    const Run &get(const QString &text)
    {
        if (auto it = runs.constFind(text); it != runs.constEnd())
            return *it;
        if (runs.size() > cacheLimit)
            runs.clear();
        Run r;
        bool simple = raw.isValid();
        for (const QChar c : text)
            simple = simple && c.unicode() >= 0x20 && c.unicode() < 0x250;
        if (simple) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(text);
            simple = glyphs.size() == text.size() && !glyphs.contains(0u);
            if (simple) {
                const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
                QList<QPointF> positions;
                positions.reserve(glyphs.size());
                double x = 0;
                for (const QPointF &a : advances) {
                    positions.append(QPointF(x, 0));
                    x += a.x();
                }
                r.run.setRawFont(raw);
                r.run.setGlyphIndexes(glyphs);
                r.run.setPositions(positions);
                r.advance = x;
                r.usable = true;
            }
        }
        return *runs.insert(text, r);
    }

    QRawFont raw;
    QHash<QString, Run> runs;
};

// A font of the cells with the widths of the texts it has measured.
struct CellFont
{
    CellFont(const QFont &f, QPaintDevice *device, bool glyphRuns) : font(f), metrics(f, device)
    {
        if (glyphRuns)
            runs = std::make_unique<GlyphRuns>(f, device);
    }
    double advance(const QString &text)
    {
        if (auto it = widths.constFind(text); it != widths.constEnd())
            return *it;
        if (widths.size() > cacheLimit)
            widths.clear();
        const double w = metrics.horizontalAdvance(text);
        widths.insert(text, w);
        return w;
    }
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
    std::unique_ptr<GlyphRuns> runs;
};

QString readProblem(const ReportTemplate &t, const QString &reason)
{
    return QStringLiteral("The report \"%1\" could not read its rows: %2").arg(t.fileName, reason);
}

} // namespace

// Pages of a long report come and go through the same few megabytes; returning them
// to the system after each page and faulting them in again costs more than the page.
void keepFreedMemory()
{
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

// Where everything goes on the pages of one device: the page breaks, found without
// painting, and the painting of any one page.
class Layout
{
public:
    struct Inputs
    {
        const ReportTemplate &t;
        const QHash<QString, QString> &formulas;
        const QHash<QString, QString> &formulaSettings;
        const QHash<QString, QVariant> &fallbacks;
        const ReportRows &rows;
        QDateTime printMoment;
    };

    Layout(const Inputs &in, QPaintDevice *metrics, double width, double height, bool glyphRuns)
        : m_t(in.t), m_formulas(in.formulas), m_fallbacks(in.fallbacks), m_rows(in.rows), m_device(metrics)
    {
        m_mm = metrics->logicalDpiY() / 25.4;
        m_width = width;
        m_height = height;
        m_body = font(false, false, 0);
        m_bold = font(true, false, 0);
        m_glyphRuns = glyphRuns;
        m_bodyCells = std::make_unique<CellFont>(m_body, metrics, glyphRuns);
        m_boldCells = std::make_unique<CellFont>(m_bold, metrics, glyphRuns);
        m_rowHeight = m_bodyCells->metrics.height() * 1.35;
        m_pad = 1.2 * m_mm;
        const QDateTime moment = in.printMoment.isValid() ? in.printMoment : QDateTime::currentDateTime();
        m_printDate = dateText(moment.date());
        m_printTime = Format(QVariant(moment.time()), QStringLiteral("HH:MM AM/PM"));

        double total = 0;
        for (const Column &c : m_t.columns)
            total += c.width;
        // A column too narrow for a figure and its "…" would print nothing at all.
        const double narrowest = 2 * m_pad + m_bodyCells->metrics.horizontalAdvance(QStringLiteral("0\u2026"));
        double x = 0;
        for (const Column &c : m_t.columns) {
            const double w = c.width / total * m_width;
            if (!(w >= narrowest))
                throw ReportError(templateProblem(
                    m_t.folder, m_t.fileName,
                    QStringLiteral("line %1: the column \"%2\" gets %3 mm of the page's width, too narrow to print "
                                   "anything (it needs %4 mm); give it a larger width, or print fewer columns")
                        .arg(c.line)
                        .arg(c.heading)
                        .arg(w / m_mm, 0, 'f', 1)
                        .arg(narrowest / m_mm, 0, 'f', 1)));
            m_cellX.push_back(x);
            m_cellW.push_back(w);
            x += w;
            Total tot;
            tot.decimals = numberMaskDecimals(c.format);
            m_totals.push_back(tot);
            bool summed = false;
            for (const QString &s : m_t.sums)
                summed = summed || s.compare(c.field, Qt::CaseInsensitive) == 0;
            m_summed.push_back(summed);
            m_totalBounds.push_back(0);
        }
        checkLargestFigures();
        findSettingLines(in.formulaSettings);
        // The room of the page footer on every page: with the page number at its widest,
        // so that no page's footer takes a line more than the room holds.
        m_page = std::numeric_limits<int>::max();
        m_footerHeight = linesHeight(m_t.pageFooter);
        checkSettingLines();
        m_page = 0;
        if (!m_t.pageFooter.isEmpty())
            m_footerHeight += 2 * m_mm;
    }

    // A template whose column cannot print its largest figure (largestFigure()) whole
    // at the floor is refused as it opens, as one too narrow to print anything is. The
    // figure is fitted on a line where every other column is full too: texts at their
    // widest and figures at their largest; on the totals line every total at its
    // largest, unsigned (a total of a year's figures keeps within their places),
    // beside the label at its widest.
    void checkLargestFigures()
    {
        const size_t n = m_cellX.size();
        const QString fullText(4096, QLatin1Char('W'));
        m_lineTexts.assign(n, QString());
        for (size_t c = 0; c < n; ++c) {
            const QString figure = largestFigure(m_t.columns[int(c)]);
            m_lineTexts[c] = figure.isEmpty() ? fullText : figure;
        }
        int failed = fitCells(false);
        bool bold = false;
        if (failed < 0 && hasTotalsLine()) {
            bold = true;
            size_t firstSum = n;
            for (size_t c = 0; c < n; ++c) {
                m_lineTexts[c] = m_summed[c] ? largestFigure(m_t.columns[int(c)]) : QString();
                if (m_lineTexts[c].startsWith(QLatin1Char('-')))
                    m_lineTexts[c].remove(0, 1);
                if (m_summed[c] && firstSum == n)
                    firstSum = c;
            }
            const bool labelBeside = !m_t.totalsLabel.isEmpty() && firstSum > 0 && firstSum < n;
            failed = fitCells(true, labelBeside ? m_cellX[firstSum] - m_pad : -1);
        }
        if (failed < 0)
            return;
        const Column &c = m_t.columns[failed];
        throw ReportError(templateProblem(
            m_t.folder, m_t.fileName,
            QStringLiteral("line %1: the column \"%2\" is too narrow for its largest figure, \"%3\": at %4 per cent "
                           "of the report's size it needs %5 mm, and has %6 mm with the room the columns beside it "
                           "leave; give it a larger width, fewer places in its format, or print fewer columns")
                .arg(c.line)
                .arg(c.heading, m_lineTexts[size_t(failed)])
                .arg(kFigureFloor)
                .arg(sized(bold, kFigureFloor).advance(m_lineTexts[size_t(failed)]) / m_mm, 0, 'f', 1)
                .arg(m_failedRoom / m_mm, 0, 'f', 1)));
    }

    // The header and footer texts that print a setting (the report title, the shop's
    // address), with the names of the settings they print.
    void findSettingLines(const QHash<QString, QString> &formulaSettings)
    {
        static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?::[^{}]*)?\\}"));
        for (const QList<TextLine> *lines : {&m_t.reportHeader, &m_t.pageHeader, &m_t.reportFooter, &m_t.pageFooter})
            for (const TextLine &l : *lines) {
                QStringList settings;
                for (auto it = placeholder.globalMatch(l.text); it.hasNext();) {
                    const QString setting = formulaSettings.value(it.next().captured(1).toLower());
                    if (!setting.isEmpty() && !settings.contains(setting))
                        settings << setting;
                }
                if (!settings.isEmpty())
                    m_lineSettings.insert(&l, settings);
            }
    }

    // A setting's text that no size down to the floor fits refuses the report before any
    // page shows, on whichever page it would print (the page number at its widest).
    void checkSettingLines() const
    {
        for (const QList<TextLine> *lines : {&m_t.reportHeader, &m_t.pageHeader, &m_t.reportFooter, &m_t.pageFooter})
            for (const TextLine &l : *lines)
                if (m_lineSettings.contains(&l))
                    lineFont(l, expand(l.text, lines == &m_t.reportFooter));
    }

    // The page breaks: the first row of every page. Nothing is painted.
    void paginate()
    {
        m_p = nullptr;
        m_firstRows.clear();
        const int n = m_rows.rowCount();
        m_page = 1;
        m_firstRows.push_back(0);
        startPage();
        for (int r = 0; r < n; ++r) {
            if (m_y + m_rowHeight > bodyBottom()) {
                ++m_page;
                m_firstRows.push_back(r);
                startPage();
            }
            m_y += m_rowHeight;
            ++m_rowOnPage;
        }
        // The totals and the report footer stay together and go on with the last rows
        // of the report: a total never stands on a page of its own.
        if (m_y + totalsHeight() > bodyBottom() && m_rowOnPage > 0)
            m_firstRows.push_back(n - std::min(kRowsWithTotals, m_rowOnPage - 1));
        checkTotals();
        checkFigures();
    }

    int pageCount() const { return int(m_firstRows.size()); }

    // The columns of the page painted last: each one's width for its values and the
    // widest value of its rows there.
    QList<ReportDocument::ColumnFit> columnFits() const
    {
        QList<ReportDocument::ColumnFit> fits;
        for (size_t c = 0; c < m_cellW.size() && c < m_widest.size(); ++c) {
            const Column &col = m_t.columns[int(c)];
            fits.append({col.heading, m_cellW[c] - 2 * m_pad, m_widest[c], !col.format.isEmpty() || m_numbers[c],
                         m_smallest[c], m_cut[c]});
        }
        return fits;
    }

    // The last rows that a totals line which does not fit under them takes along to
    // the next page (a page keeps one row at least).
    static constexpr int kRowsWithTotals = 2;

    // Paints page `page` (from 1) of the breaks that paginate() found.
    void paintPage(QPainter &painter, int page)
    {
        m_p = &painter;
        m_font = nullptr;
        m_page = page;
        m_widest.assign(m_cellW.size(), 0.0);
        m_smallest.assign(m_cellW.size(), 1.0);
        m_numbers.assign(m_cellW.size(), false);
        m_cut.assign(m_cellW.size(), 0);
        const int first = m_firstRows[size_t(page - 1)];
        const int end = page < pageCount() ? m_firstRows[size_t(page)] : m_rows.rowCount();
        startPage();
        for (int r = first; r < end; ++r)
            row(r);
        if (page == pageCount())
            totals();
        finishPage();
        flushRuns();
        m_p = nullptr;
    }

private:
    QFont font(bool bold, bool italic, double size) const
    {
        QFont f(m_t.fontFamily);
        f.setPointSizeF(size > 0 ? size : m_t.fontSize);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }

    double bodyBottom() const { return m_height - m_footerHeight; }

    double totalsHeight() const
    {
        return (hasTotalsLine() ? m_rowHeight + m_mm : 0) + linesHeight(m_t.reportFooter, true);
    }

    // Headers and column headings; the rows start below them.
    void startPage()
    {
        m_y = 0;
        if (m_page == 1)
            drawLines(m_t.reportHeader);
        drawLines(m_t.pageHeader);
        m_y += 1.5 * m_mm;
        drawHeadings();
        if (m_y + m_rowHeight > bodyBottom())
            throw ReportError(QStringLiteral("The report template \"%1\" in the folder \"%2\" could not be used: "
                                             "its headers and footers leave no room for rows on the page.")
                                  .arg(m_t.fileName, m_t.folder));
        m_rowOnPage = 0;
    }

    void finishPage()
    {
        m_y = m_height - m_footerHeight + 2 * m_mm;
        drawLines(m_t.pageFooter);
    }

    QString cellText(int r, size_t c) const
    {
        return Format(m_rows.value(r, int(c)), m_t.columns[int(c)].format);
    }

    // Rows are added to the totals once each, in order, whichever pages are painted.
    void addToTotals(int r, size_t c, const QString &text)
    {
        m_totals[c].add(text, m_rows.value(r, int(c)));
    }

    void catchUpTotals(int upTo)
    {
        for (; m_totalsRows < upTo; ++m_totalsRows)
            for (size_t c = 0; c < m_summed.size(); ++c)
                if (m_summed[c])
                    addToTotals(m_totalsRows, c, cellText(m_totalsRows, c));
    }

    // A total that cannot be printed exactly refuses the report before any page shows.
    // Only when the figures could come near the limit are they added up here.
    void checkTotals()
    {
        for (size_t c = 0; c < m_summed.size(); ++c) {
            if (!m_summed[c])
                continue;
            long double bound = 0;
            for (int r = 0; r < m_rows.rowCount(); ++r)
                bound += std::fabs(m_rows.number(r, int(c)));
            const int decimals = std::max(0, m_totals[c].decimals);
            // The total adds the figures as printed, each rounded to the column's places
            // and so larger by up to half a unit of the last place: a whole unit per row
            // keeps the bound above what is printed.
            if (m_totals[c].decimals >= 0)
                bound += m_rows.rowCount() * std::pow(10.0L, -decimals);
            m_totalBounds[c] = bound;
            if (std::isfinite(double(bound)) && bound * std::pow(10.0L, decimals) < 1e35L)
                continue;
            Total probe = m_totals[c];
            for (int r = 0; r < m_rows.rowCount() && probe.printable(); ++r)
                probe.add(cellText(r, c), m_rows.value(r, int(c)));
            if (!probe.printable())
                throw tooLarge(c);
        }
    }

    // The number of figure characters that a column's field holds whole at the floor,
    // whatever they are, in the body or the bold font.
    int charsHeld(size_t c, bool bold)
    {
        CellFont &floor = sized(bold, kFigureFloor);
        double widest = 0;
        for (const QChar ch : QStringLiteral("0123456789+-."))
            widest = std::max(widest, floor.advance(QString(ch)));
        return int(std::floor((m_cellW[c] - 2 * m_pad) / widest)) - 1;
    }

    // A figure beyond what its column is made for that no room on its line holds at
    // the floor refuses the report before any page shows: it is never cut, set out of
    // sight, nor drawn over its neighbours. Only the lines with a figure longer than
    // its field surely holds are fitted here, and the totals line when the sum of its
    // figures could be such a one.
    void checkFigures()
    {
        const size_t n = m_cellX.size();
        std::vector<int> chars(n);
        std::vector<double> below(n, -1);  // a number below this in size is held whole
        std::vector<bool> plain(n);  // a column that prints its values as they are
        for (size_t c = 0; c < n; ++c) {
            plain[c] = m_t.columns[int(c)].format.isEmpty();
            chars[c] = charsHeld(c, false);
            const int decimals = numberMaskDecimals(m_t.columns[int(c)].format);
            const int digits = chars[c] - 1 - (decimals > 0 ? decimals + 1 : 0);
            if (decimals >= 0 && digits >= 1)
                below[c] = std::pow(10.0, digits) - 1;
        }
        for (int r = 0; r < m_rows.rowCount(); ++r) {
            bool wide = false;
            for (size_t c = 0; c < n && !wide; ++c) {
                // The length of the text without writing it, where that is plain.
                const QVariant v = m_rows.value(r, int(c));
                const int type = v.typeId();
                if (!v.isValid())
                    continue;
                if (below[c] > 0 && (type == QMetaType::Double || type == QMetaType::LongLong)) {
                    wide = !(std::fabs(v.toDouble()) < below[c]);
                } else if (plain[c] && type == QMetaType::QString) {
                    const QString &text = *static_cast<const QString *>(v.constData());
                    wide = text.size() > chars[c] && isFigure(c, text);
                } else if (plain[c] && type == QMetaType::LongLong) {
                    const qlonglong i = v.toLongLong();
                    int length = i < 0 ? 2 : 1;
                    for (qlonglong rest = i / 10; rest != 0; rest /= 10)
                        ++length;
                    wide = length > chars[c];
                } else {
                    const QString text = cellText(r, c);
                    wide = text.size() > chars[c] && isFigure(c, text);
                }
            }
            if (!wide)
                continue;
            m_lineTexts.resize(n);
            for (size_t c = 0; c < n; ++c)
                m_lineTexts[c] = cellText(r, c);
            if (const int c = fitCells(false); c >= 0)
                throw figureTooWide(size_t(c));
        }
        if (!hasTotalsLine())
            return;
        // A total of places is no wider than the bound of its printed figures with a
        // minus, written in the widest digit: when those fit, the totals do, and are
        // added up only as their page is drawn. A total printed in its shortest form
        // can be longer than its bound (9.875 against 10), so such a one is added up.
        const double labelEnd = totalsLabel(false);
        m_lineTexts.assign(n, QString());
        bool bounded = true;
        for (size_t c = 0; c < n; ++c)
            if (m_summed[c]) {
                bounded = bounded && m_totals[c].decimals >= 0;
                m_lineTexts[c] = inWidestDigit(QLatin1Char('-')
                                               + Format(double(m_totalBounds[c]), m_t.columns[int(c)].format));
            }
        if (bounded && fitCells(true, labelEnd) < 0)
            return;
        catchUpTotals(m_rows.rowCount());
        totalsTexts();
        if (const int c = fitCells(true, labelEnd); c >= 0)
            throw figureTooWide(size_t(c));
    }

    // The text with each digit written as the widest digit of the bold cells.
    QString inWidestDigit(QString text)
    {
        QChar widest = QLatin1Char('0');
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (m_boldCells->advance(QString(QChar(d))) > m_boldCells->advance(QString(widest)))
                widest = QChar(d);
        for (QChar &ch : text)
            if (ch.isDigit())
                ch = widest;
        return text;
    }

    ReportError figureTooWide(size_t c) const
    {
        const Column &col = m_t.columns[int(c)];
        return ReportError(QStringLiteral("The report \"%1\" cannot print the figure \"%2\" of the column \"%3\" (line %4 "
                                          "of the template) whole: it is wider than its column and the room beside "
                                          "it even at %5 per cent of the report's size. Give the column a larger "
                                          "width in the template.")
                               .arg(m_t.fileName, m_lineTexts[c], col.heading)
                               .arg(col.line)
                               .arg(kFigureFloor));
    }

    ReportError tooLarge(size_t c) const
    {
        const Column &col = m_t.columns[int(c)];
        return ReportError(QStringLiteral("The report \"%1\" cannot print the total of the column \"%2\" (line %3 of "
                                          "the template): the figures are too large to be added exactly.")
                               .arg(m_t.fileName, col.heading)
                               .arg(col.line));
    }

    void row(int r)
    {
        ++m_rowOnPage;
        if (m_t.stripes && m_rowOnPage % 2 == 0)
            m_p->fillRect(QRectF(0, m_y, m_width, m_rowHeight), stripeBackground);
        const bool counting = r == m_totalsRows;
        m_lineTexts.resize(m_cellX.size());
        for (size_t c = 0; c < m_cellX.size(); ++c) {
            m_lineTexts[c] = cellText(r, c);
            if (counting && m_summed[c])
                addToTotals(r, c, m_lineTexts[c]);
        }
        drawCells(false);
        flushRuns();
        if (counting)
            ++m_totalsRows;
        m_y += m_rowHeight;
    }

    bool hasTotalsLine() const { return !m_t.sums.isEmpty() || !m_t.totalsLabel.isEmpty(); }

    // Where the label ends on the totals line (-1 when it takes a line of its own, or
    // there is none). Drawing, it draws the label, and a label of its own line moves
    // the line down.
    double totalsLabel(bool draw)
    {
        size_t firstSum = m_cellX.size();
        for (size_t c = 0; c < m_cellX.size() && firstSum == m_cellX.size(); ++c)
            if (m_summed[c])
                firstSum = c;
        const QString label = expand(m_t.totalsLabel, true);
        // The label takes the columns before the first total, or a line of its own.
        double labelEnd = -1;
        if (!label.isEmpty() && firstSum == 0) {
            if (draw) {
                setFont(m_bold);
                m_p->drawText(QRectF(m_pad, m_y, m_width - 2 * m_pad, m_rowHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter, label);
                m_y += m_rowHeight;
            }
        } else if (!label.isEmpty()) {
            const double w = (firstSum < m_cellX.size() ? m_cellX[firstSum] : m_width) - 2 * m_pad;
            const QString shown = m_boldCells->metrics.elidedText(label, Qt::ElideRight, w);
            if (draw) {
                setFont(m_bold);
                m_p->drawText(QRectF(m_pad, m_y, w, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
            }
            labelEnd = m_pad + m_boldCells->metrics.horizontalAdvance(shown);
        }
        return labelEnd;
    }

    // Sets m_lineTexts to the totals.
    void totalsTexts()
    {
        m_lineTexts.assign(m_cellX.size(), QString());
        for (size_t c = 0; c < m_cellX.size(); ++c) {
            if (!m_summed[c])
                continue;
            if (!m_totals[c].printable())
                throw tooLarge(c);
            m_lineTexts[c] = m_totals[c].text(m_t.columns[int(c)].format);
        }
    }

    void totals()
    {
        catchUpTotals(m_rows.rowCount());
        if (hasTotalsLine()) {
            m_y += 0.5 * m_mm;
            m_p->setPen(QPen(Qt::black, 0.3 * m_mm));
            m_p->drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
            m_y += 0.5 * m_mm;
            const double labelEnd = totalsLabel(true);
            totalsTexts();
            drawCells(true, labelEnd);
            flushRuns();
            m_y += m_rowHeight;
        }
        drawLines(m_t.reportFooter, true);
    }

    // The font a header or footer text prints in. One that prints a setting and is wider
    // than the page at its size is set smaller, in steps, down to the floor of a figure,
    // so that it prints whole; where even that is too wide, the report is refused naming
    // the setting. It keeps the height of its line, so the page breaks do not move.
    QFont lineFont(const TextLine &l, const QString &text) const
    {
        QFont f = font(l.bold, l.italic, l.size);
        const auto settings = m_lineSettings.constFind(&l);
        if (settings == m_lineSettings.constEnd())
            return f;
        const double full = QFontMetricsF(f, m_device).horizontalAdvance(text);
        if (full <= m_width)
            return f;
        const double size = f.pointSizeF();
        const int from = std::min(100 - kSizeStep, (int(std::floor(100.0 * m_width / full / kSizeStep)) + 1) * kSizeStep);
        for (int percent = from; percent >= kFigureFloor; percent -= kSizeStep) {
            f.setPointSizeF(size * percent / 100.0);
            if (QFontMetricsF(f, m_device).horizontalAdvance(text) <= m_width)
                return f;
        }
        f.setPointSizeF(size * kFigureFloor / 100.0);
        const QStringList &names = *settings;
        // One substitution of every value: a setting's text may hold "%1" of its own.
        throw ReportError(
            QStringLiteral("The report \"%1\" cannot print %2 whole (line %3 of the template): \"%4\" is %5 mm wide "
                           "even at %6 per cent of its size, and the page is %7 mm wide. Give %8 a shorter text "
                           "(vemo-settings --set %9=...).")
                .arg(m_t.fileName,
                     (names.size() == 1 ? QStringLiteral("the setting ") : QStringLiteral("the settings "))
                         + names.join(QStringLiteral(" and ")),
                     QString::number(l.line), text,
                     QString::number(QFontMetricsF(f, m_device).horizontalAdvance(text) / m_mm, 'f', 1),
                     QString::number(kFigureFloor), QString::number(m_width / m_mm, 'f', 1),
                     names.join(QStringLiteral(" or ")), names.first()));
    }

    double lineHeight(const TextLine &l) const
    {
        if (l.rule)
            return 1.5 * m_mm;
        return QFontMetricsF(font(l.bold, l.italic, l.size), m_device).height() * 1.2;
    }

    double linesHeight(const QList<TextLine> &lines, bool rowsKnown = false) const
    {
        const std::vector<bool> starts = lineStarts(lines, rowsKnown);
        double h = 0, group = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (starts[size_t(i)]) {
                h += group;
                group = 0;
            }
            group = std::max(group, lineHeight(lines[i]));
        }
        return h + group;
    }

    // Whether each entry starts a printed line: where the template says, and where an
    // entry written on the same line would come nearer than a pad to a text before it
    // there (a long name beside the period): it takes the next line rather than be
    // drawn over them. Only entries that share a line are measured.
    std::vector<bool> lineStarts(const QList<TextLine> &lines, bool rowsKnown) const
    {
        // Only the page number changes from page to page: lines without it are measured
        // once.
        bool perPage = false;
        for (const TextLine &l : lines)
            perPage = perPage || l.text.contains(QLatin1String("{page"), Qt::CaseInsensitive);
        if (!perPage)
            if (auto it = m_lineStarts.constFind(&lines); it != m_lineStarts.constEnd())
                return *it;
        std::vector<bool> starts;
        std::vector<std::pair<double, double>> taken;  // the texts of the printed line so far
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const TextLine &l = lines[i];
            bool start = !l.sameLine || i == 0;
            if (start)
                taken.clear();
            const bool shares = l.sameLine || (i + 1 < lines.size() && lines[i + 1].sameLine);
            if (shares && !l.rule) {
                const QString text = expand(l.text, rowsKnown);
                const double w = QFontMetricsF(lineFont(l, text), m_device).horizontalAdvance(text);
                const double x = (l.align & Qt::AlignRight)     ? m_width - w
                                 : (l.align & Qt::AlignHCenter) ? (m_width - w) / 2
                                                                : 0;
                for (const auto &[from, to] : taken)
                    start = start || (x < to + m_pad && from < x + w + m_pad);
                if (start)
                    taken.clear();
                if (!text.isEmpty())
                    taken.emplace_back(x, x + w);
            }
            starts.push_back(start);
        }
        if (!perPage)
            m_lineStarts.insert(&lines, starts);
        return starts;
    }

    void setFont(const QFont &f)
    {
        if (m_font != &f) {
            m_p->setFont(f);
            m_font = &f;
        }
    }

    // Advances past the lines; paints them when a painter is set.
    void drawLines(const QList<TextLine> &lines, bool rowsKnown = false)
    {
        const std::vector<bool> starts = lineStarts(lines, rowsKnown);
        double group = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const TextLine &l = lines[i];
            if (starts[size_t(i)]) {
                m_y += group;
                group = 0;
            }
            const double h = lineHeight(l);
            group = std::max(group, h);
            if (!m_p)
                continue;
            if (l.rule) {
                m_p->setPen(QPen(Qt::black, 0.25 * m_mm));
                m_p->drawLine(QPointF(0, m_y + h / 2), QPointF(m_width, m_y + h / 2));
                continue;
            }
            m_p->setPen(Qt::black);
            const QString text = expand(l.text, rowsKnown);
            m_p->setFont(lineFont(l, text));
            m_font = nullptr;
            m_p->drawText(QRectF(0, m_y, m_width, h), l.align | Qt::AlignVCenter, text);
        }
        m_y += group;
    }

    void drawHeadings()
    {
        if (m_p) {
            m_p->fillRect(QRectF(0, m_y, m_width, m_rowHeight), headingBackground);
            m_p->setPen(QPen(Qt::black, 0.25 * m_mm));
            m_p->drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
            m_p->drawLine(QPointF(0, m_y + m_rowHeight), QPointF(m_width, m_y + m_rowHeight));
            for (size_t c = 0; c < m_cellX.size(); ++c)
                drawHeading(c, m_t.columns[int(c)].heading);
            flushRuns();
        }
        m_y += m_rowHeight;
    }

    // A heading wider than its column is set a little smaller, down to seven tenths of
    // its size, so that it reads whole; only a heading still too wide is cut short.
    void drawHeading(size_t c, const QString &text)
    {
        const double w = m_cellW[c] - 2 * m_pad;
        const int percent = text.isEmpty() || m_boldCells->advance(text) <= w ? 0 : sizeWithin(true, text, w, 100 - kSizeStep, 70);
        if (percent == 0) {
            drawPlain(c, text, *m_boldCells);
            return;
        }
        CellFont &small = sized(true, percent);
        drawAt(small, text, cellTextX(c, small.advance(text)));
    }

    // Where a text of the given advance starts in its cell, by the column's alignment.
    double cellTextX(size_t c, double advance) const
    {
        const double w = m_cellW[c] - 2 * m_pad;
        const double x = m_cellX[c] + m_pad;
        const Qt::Alignment align = m_t.columns[int(c)].align;
        if (align & Qt::AlignRight)
            return x + w - advance;
        if (align & Qt::AlignHCenter)
            return x + (w - advance) / 2;
        return x;
    }

    // A figure: a value of a column with a format (numbers, dates, times), or a text
    // that is a number (an HSN code, a bill number kept as text).
    bool isFigure(size_t c, const QString &text) const
    {
        static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]*)?$"));
        return !m_t.columns[int(c)].format.isEmpty() || number.match(text).hasMatch();
    }

    // The cell font at a share of the report's size, in steps of kSizeStep per cent.
    CellFont &sized(bool bold, int percent)
    {
        if (percent >= 100)
            return bold ? *m_boldCells : *m_bodyCells;
        std::unique_ptr<CellFont> &f = m_sized[bold ? -percent : percent];
        if (!f) {
            QFont small = bold ? m_bold : m_body;
            small.setPointSizeF(small.pointSizeF() * percent / 100.0);
            f = std::make_unique<CellFont>(small, m_device, m_glyphRuns);
        }
        return *f;
    }

    // The largest size, in steps from `from` down to `to` per cent, at which the text
    // takes no more than `room`; 0 when none does.
    int sizeWithin(bool bold, const QString &text, double room, int from, int to)
    {
        const double full = (bold ? *m_boldCells : *m_bodyCells).advance(text);
        int percent = std::min(from, int(std::floor(100.0 * room / full / kSizeStep)) * kSizeStep);
        for (; percent >= to; percent -= kSizeStep)
            if (sized(bold, percent).advance(text) <= room)
                return percent;
        return 0;
    }

    // Fits the cells of one line, m_lineTexts, in the body or the bold font: where
    // each stands (m_lineFrom, m_lineTo) and the share of the size a figure takes
    // (m_linePercent; 0 for a text drawn as it is, or cut short with "…"). A figure is
    // never cut short: one wider than its field is set smaller, down to kFigureFloor
    // of the size; still too wide, it takes at that size the room its neighbours leave
    // on the line, and never starts before the texts fitted to its left end, so that
    // two figures on either side of an empty field share its room. `occupiedTo`, when
    // not negative, is where a text drawn at the left of the line (the totals label)
    // ends. Returns the first column whose figure no room on the line holds at the
    // floor, or -1.
    int fitCells(bool bold, double occupiedTo = -1)
    {
        CellFont &f = bold ? *m_boldCells : *m_bodyCells;
        const size_t n = m_cellX.size();
        m_lineAdvance.resize(n);
        m_lineFrom.resize(n);
        m_lineTo.resize(n);
        m_linePercent.assign(n, 0);
        // Where each text stands before any figure is fitted: a cell that is too
        // narrow is taken whole.
        for (size_t c = 0; c < n; ++c) {
            const QString &text = m_lineTexts[c];
            const double w = m_cellW[c] - 2 * m_pad;
            m_lineAdvance[c] = text.isEmpty() ? 0 : f.advance(text);
            const double advance = std::min(w, m_lineAdvance[c]);
            m_lineFrom[c] = text.isEmpty() ? 0 : cellTextX(c, advance);
            m_lineTo[c] = text.isEmpty() ? 0 : m_lineFrom[c] + advance;
        }
        int failed = -1;
        double lineEnd = occupiedTo;  // where the texts fitted so far end
        for (size_t c = 0; c < n; ++c) {
            const QString &text = m_lineTexts[c];
            if (text.isEmpty())
                continue;
            const double w = m_cellW[c] - 2 * m_pad;
            if (m_lineAdvance[c] <= w || !isFigure(c, text)) {
                lineEnd = std::max(lineEnd, m_lineTo[c]);
                continue;
            }
            int percent = sizeWithin(bold, text, w, 100 - kSizeStep, kFigureFloor);
            double left = m_cellX[c] + m_pad, right = left + w;
            const bool borrowing = percent == 0;
            if (borrowing) {
                // The neighbours' spare room on this line, a pad clear of their texts.
                if (c == 0)
                    left = 0;
                else
                    left = std::min(left, m_lineTexts[c - 1].isEmpty() ? m_cellX[c - 1] + m_pad
                                                                        : m_lineTo[c - 1] + m_pad);
                if (lineEnd >= 0)
                    left = std::max(left, std::min(m_cellX[c] + m_pad, lineEnd + m_pad));
                if (c + 1 == n)
                    right = m_width;
                else
                    right = std::max(right, m_lineTexts[c + 1].isEmpty()
                                                ? m_cellX[c + 1] + m_cellW[c + 1] - m_pad
                                                : m_lineFrom[c + 1] - m_pad);
                percent = sizeWithin(bold, text, right - left, kFigureFloor, kFigureFloor);
                if (percent == 0) {
                    // Never set below the floor, nor drawn over a neighbour: pagination
                    // refuses such a line before any page shows.
                    if (failed < 0) {
                        failed = int(c);
                        m_failedRoom = right - left;
                    }
                    percent = kFigureFloor;
                }
            }
            const double need = sized(bold, percent).advance(text);
            // Its own side of the field first, as the column aligns its figures; further
            // left when the figure beside it needs room here too, as far as it needs.
            double x = cellTextX(c, need);
            if (borrowing && c + 1 < n && m_lineAdvance[c + 1] > m_cellW[c + 1] - 2 * m_pad
                && isFigure(c + 1, m_lineTexts[c + 1])) {
                const double nextRight = c + 2 == n                      ? m_width
                                         : m_lineTexts[c + 2].isEmpty() ? m_cellX[c + 2] + m_cellW[c + 2] - m_pad
                                                                        : m_lineFrom[c + 2] - m_pad;
                x = std::min(x, nextRight - sized(bold, kFigureFloor).advance(m_lineTexts[c + 1]) - m_pad - need);
            }
            x = std::max(left, std::min(x, right - need));
            m_linePercent[c] = percent;
            m_lineFrom[c] = x;
            m_lineTo[c] = x + need;
            lineEnd = std::max(lineEnd, m_lineTo[c]);
        }
        return failed;
    }

    // Draws the cells of one line, m_lineTexts, as fitCells() places them; a text
    // wider than its field ends in "…". A figure that no room holds is refused, never
    // drawn over its neighbours or past the edge (pagination refuses such lines
    // before any page shows; this holds should one escape it).
    void drawCells(bool bold, double occupiedTo = -1)
    {
        if (const int c = fitCells(bold, occupiedTo); c >= 0)
            throw figureTooWide(size_t(c));
        CellFont &f = bold ? *m_boldCells : *m_bodyCells;
        for (size_t c = 0; c < m_cellX.size(); ++c) {
            const QString &text = m_lineTexts[c];
            if (text.isEmpty())
                continue;
            if (!bold)
                m_widest[c] = std::max(m_widest[c], m_lineAdvance[c]);
            const int percent = m_linePercent[c];
            if (percent == 0) {
                drawPlain(c, text, f, m_lineAdvance[c]);
                continue;
            }
            m_numbers[c] = true;
            m_smallest[c] = std::min(m_smallest[c], percent / 100.0);
            drawAt(sized(bold, percent), text, m_lineFrom[c]);
        }
    }

    // A text in its cell by the column's alignment, cut short with "…" when it is
    // wider.
    void drawPlain(size_t c, const QString &text, CellFont &f, double advance = -1)
    {
        if (text.isEmpty())
            return;
        const double w = m_cellW[c] - 2 * m_pad;
        QString shown = text;
        if (advance < 0)
            advance = f.advance(text);
        if (advance > w) {
            shown = f.metrics.elidedText(text, Qt::ElideRight, w);
            advance = f.advance(shown);
            if (c < m_cut.size())
                ++m_cut[c];
        }
        const GlyphRuns::Run *run = f.runs ? &f.runs->get(shown) : nullptr;
        drawAt(f, shown, cellTextX(c, run && run->usable ? run->advance : advance));
    }

    // Cells are drawn at a point rather than in a box: boxed text goes through a
    // full text layout per cell, which costs several times more on a long report.
    // The text stands in the middle of the row's height, whatever its size.
    void drawAt(CellFont &f, const QString &text, double x)
    {
        const double baseline = m_y + (m_rowHeight - f.metrics.height()) / 2 + f.metrics.ascent();
        const GlyphRuns::Run *run = f.runs ? &f.runs->get(text) : nullptr;
        if (run && run->usable) {
            queueRun(*f.runs, *run, QPointF(x, baseline));
            return;
        }
        flushRuns();
        setFont(f.font);
        m_p->drawText(QPointF(x, baseline), text);
    }

    // The glyph runs of one row go out as one: a PDF text object per row rather than
    // per cell.
    void queueRun(GlyphRuns &font, const GlyphRuns::Run &run, QPointF at)
    {
        if (m_pendingFont != &font)
            flushRuns();
        m_pendingFont = &font;
        m_pendingGlyphs += run.run.glyphIndexes();
        for (const QPointF &p : run.run.positions())
            m_pendingPositions.append(p + at);
    }

    void flushRuns()
    {
        if (m_pendingGlyphs.isEmpty())
            return;
        QGlyphRun row;
        row.setRawFont(m_pendingFont->raw);
        row.setGlyphIndexes(m_pendingGlyphs);
        row.setPositions(m_pendingPositions);
        m_p->drawGlyphRun(QPointF(0, 0), row);
        m_pendingGlyphs.clear();
        m_pendingPositions.clear();
        m_pendingFont = nullptr;
    }

    // Replaces {name} and {name:mask} in one pass: a replaced value is never read
    // again, so a title holding quotes or braces prints as it stands.
    QString expand(const QString &text, bool rowsKnown) const
    {
        static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?::([^{}]*))?\\}"));
        QString out;
        qsizetype last = 0;
        auto it = placeholder.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(text).mid(last, m.capturedStart() - last);
            last = m.capturedEnd();
            QVariant value;
            if (lookup(m.captured(1), rowsKnown, &value))
                out += Format(value, m.captured(2));
            else
                out += m.captured(0);
        }
        out += QStringView(text).mid(last);
        return out;
    }

    bool lookup(const QString &name, bool rowsKnown, QVariant *value) const
    {
        const QString key = name.toLower();
        if (auto f = m_formulas.constFind(key); f != m_formulas.constEnd()) {
            *value = *f;
            return true;
        }
        if (key == QLatin1String("page")) {
            *value = m_page;
            return true;
        }
        if (key == QLatin1String("printdate")) {
            *value = m_printDate;
            return true;
        }
        if (key == QLatin1String("printtime")) {
            *value = m_printTime;
            return true;
        }
        if (key == QLatin1String("rows") && rowsKnown) {
            *value = m_rows.rowCount();
            return true;
        }
        // Without rows, or from a table that does not carry it, the printing window's
        // own value stands in (the period of its last View).
        const auto field = m_rows.firstRow().constFind(key);
        const bool fromRow = field != m_rows.firstRow().constEnd();
        if (!fromRow || m_rows.rowCount() == 0)
            if (auto f = m_fallbacks.constFind(key); f != m_fallbacks.constEnd()) {
                *value = *f;
                return true;
            }
        if (fromRow) {
            *value = *field;
            return true;
        }
        return false;
    }

    const ReportTemplate &m_t;
    const QHash<QString, QString> &m_formulas;
    const QHash<QString, QVariant> &m_fallbacks;
    const ReportRows &m_rows;
    QPaintDevice *m_device;
    QPainter *m_p = nullptr;
    const QFont *m_font = nullptr;  // the painter's font, when it is one of the cell fonts
    double m_mm = 1;
    double m_width = 0;
    double m_height = 0;
    double m_rowHeight = 0;
    double m_pad = 0;
    double m_footerHeight = 0;
    mutable QHash<const QList<TextLine> *, std::vector<bool>> m_lineStarts;  // of the lines without a page number
    QHash<const TextLine *, QStringList> m_lineSettings;  // the texts that print settings, and their names
    double m_y = 0;
    QFont m_body;
    QFont m_bold;
    std::unique_ptr<CellFont> m_bodyCells;
    std::unique_ptr<CellFont> m_boldCells;
    std::map<int, std::unique_ptr<CellFont>> m_sized;  // smaller cell fonts, bold ones keyed negative
    bool m_glyphRuns = false;
    static constexpr int kSizeStep = 2;  // per cent of the report's size
    static constexpr int kFigureFloor = int(ReportDocument::figureFloor * 100 + 0.5);
    QString m_printDate;
    QString m_printTime;
    std::vector<double> m_cellX;
    std::vector<double> m_cellW;
    std::vector<Total> m_totals;
    std::vector<double> m_widest;  // per column, the widest value painted on the page
    std::vector<double> m_smallest;  // per column, the smallest share of the size a figure took
    std::vector<bool> m_numbers;     // per column, whether a figure of it had to be fitted
    std::vector<int> m_cut;          // per column, the texts cut short on the page
    std::vector<QString> m_lineTexts;  // the cells of the line being drawn
    std::vector<double> m_lineAdvance, m_lineFrom, m_lineTo;  // their widths, and where they stand
    double m_failedRoom = 0;  // the room fitCells() found for the figure it could not fit
    std::vector<int> m_linePercent;  // the share of the size each figure is set at; 0 for a text as it is
    std::vector<bool> m_summed;
    std::vector<long double> m_totalBounds;  // per totalled column, above the sum of its printed figures' sizes
    std::vector<int> m_firstRows;
    int m_totalsRows = 0;  // rows added to the totals so far, from the first
    GlyphRuns *m_pendingFont = nullptr;
    QList<quint32> m_pendingGlyphs;
    QList<QPointF> m_pendingPositions;
    int m_page = 0;
    int m_rowOnPage = 0;
};

ReportDocument::ReportDocument() = default;
ReportDocument::~ReportDocument() = default;

void ReportDocument::open(const QString &folder, const QString &fileName)
{
    m_open = false;
    m_loaded = false;
    m_preview.reset();
    m_formulas.clear();
    m_formulaSettings.clear();
    m_template = ReportTemplate::load(folder, fileName);
    for (const auto &f : m_template.formulas)
        m_formulas.insert(f.first.toLower(), f.second);
    m_open = true;
}

QString ReportDocument::query() const
{
    if (!m_query.isEmpty() || m_template.tables.isEmpty())
        return m_query;
    return QStringLiteral("SELECT * FROM ") + m_template.tables.first();
}

void ReportDocument::setFormula(const QString &name, const QString &text, const QString &setting)
{
    if (!m_template.hasFormula(name))
        throw ReportError(templateProblem(m_template.folder, m_template.fileName,
                                          QStringLiteral("it does not define the formula \"%1\"").arg(name)));
    m_formulas.insert(name.toLower(), text);
    if (setting.isEmpty())
        m_formulaSettings.remove(name.toLower());
    else
        m_formulaSettings.insert(name.toLower(), setting);
    m_preview.reset();
}

QString ReportDocument::formula(const QString &name) const
{
    return m_formulas.value(name.toLower());
}

QString ReportDocument::formulaSetting(const QString &name) const
{
    return m_formulaSettings.value(name.toLower());
}

void ReportDocument::setFallbackFields(const QHash<QString, QVariant> &values)
{
    m_fallbacks.clear();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_fallbacks.insert(it.key().toLower(), it.value());
    m_preview.reset();
}

void ReportDocument::setPrintMoment(const QDateTime &moment)
{
    m_printMoment = moment;
    m_preview.reset();
}

void ReportDocument::load(db::Connection &connection)
{
    if (!m_open)
        throw ReportError(QStringLiteral("No report template is open."));
    m_loaded = false;
    m_preview.reset();
    const QString sql = query();
    QStringList fields;
    for (const Column &c : m_template.columns)
        fields << c.field;
    try {
        m_rows.read(connection, sql, fields);
    } catch (const ReportError &e) {
        throw ReportError(readProblem(m_template, e.message()));
    }
    if (m_rows.missingField() >= 0) {
        const Column &c = m_template.columns[m_rows.missingField()];
        throw ReportError(templateProblem(m_template.folder, m_template.fileName,
                                          QStringLiteral("its column \"%1\" reads the field \"%2\", which the "
                                                         "rows of \"%3\" do not have")
                                              .arg(c.heading, c.field, sql)));
    }
    m_loaded = true;
}

std::unique_ptr<Layout> ReportDocument::makeLayout(QPaintDevice *metrics, double width, double height,
                                                   bool glyphRuns) const
{
    if (!m_loaded)
        throw ReportError(QStringLiteral("The report \"%1\" has not read its rows.").arg(m_template.fileName));
    auto layout = std::make_unique<Layout>(Layout::Inputs{m_template, m_formulas, m_formulaSettings, m_fallbacks, m_rows, m_printMoment},
                                           metrics, width, height, glyphRuns);
    layout->paginate();
    return layout;
}

int ReportDocument::print(QPagedPaintDevice *device) const
{
    if (m_options.keepFreedMemory)
        keepFreedMemory();
    std::unique_ptr<Layout> layout = makeLayout(device, device->width(), device->height(), m_options.glyphRuns);
    QPainter painter;
    if (!painter.begin(device))
        throw ReportError(QStringLiteral("The report \"%1\" could not be drawn on this device.").arg(m_template.fileName));
    try {
        for (int page = 1; page <= layout->pageCount(); ++page) {
            if (m_pageProgress && !m_pageProgress(page, layout->pageCount())) {
                if (auto *printer = dynamic_cast<QPrinter *>(device))
                    printer->abort();
                throw ReportCancelled();
            }
            if (page > 1 && !device->newPage())
                throw ReportError(QStringLiteral("The report \"%1\" could not start page %2 on this device.")
                                      .arg(m_template.fileName)
                                      .arg(page));
            layout->paintPage(painter, page);
        }
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return layout->pageCount();
}

int ReportDocument::print(QPagedPaintDevice *device, db::Connection &connection)
{
    load(connection);
    return print(device);
}

int ReportDocument::printPdf(const QString &file) const
{
    int pages = 0;
    {
        QPdfWriter writer(file);
        writer.setResolution(previewResolution);
        writer.setPageLayout(pageLayout());
        writer.setTitle(formula(QStringLiteral("tit")).trimmed());
        writer.setCreator(QStringLiteral("Vemo Back Office"));
        try {
            pages = print(&writer);
        } catch (...) {
            QFile::remove(file);
            throw;
        }
    }
    // QPdfWriter reports a file it could not write only through its device.
    QFile check(file);
    if (!check.exists() || check.size() == 0)
        throw ReportError(QStringLiteral("The report could not be written to \"%1\".").arg(file));
    return pages;
}

int ReportDocument::printPdf(const QString &file, db::Connection &connection)
{
    load(connection);
    return printPdf(file);
}

namespace {
// A device of the preview's resolution for measuring text: fonts are sized by it.
QImage &previewMetrics()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(ReportDocument::previewResolution / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}
} // namespace

// In the font a page's header line is set in (see Layout::font), on the device the
// pages are laid out on, so that a value the settings take is one the pages hold.
double headerTextWidth(const HeaderSetting &h, const QString &text)
{
    QFont f(QString::fromLatin1(h.family));
    f.setPointSizeF(h.points);
    f.setBold(h.bold);
    QImage &device = previewMetrics();
    return QFontMetricsF(f, &device).horizontalAdvance(text) / (device.logicalDpiY() / 25.4);
}

int headerLetters(const HeaderSetting &h)
{
    int letters = 0;
    while (headerTextWidth(h, QString(letters + 1, QLatin1Char('W'))) <= h.room)
        ++letters;
    return letters;
}

int ReportDocument::previewPageCount() const
{
    if (!m_preview) {
        const QRect area = pageLayout().paintRectPixels(previewResolution);
        m_preview = makeLayout(&previewMetrics(), area.width(), area.height(), false);
    }
    return m_preview->pageCount();
}

void ReportDocument::paintPreviewPage(int page, QPainter &painter) const
{
    const int pages = previewPageCount();
    if (page < 1 || page > pages)
        return;
    m_preview->paintPage(painter, page);
}

QList<ReportDocument::ColumnFit> ReportDocument::columnFits(int page) const
{
    const int pages = previewPageCount();
    if (page < 1 || page > pages)
        return {};
    QPicture scratch;
    QPainter painter(&scratch);
    m_preview->paintPage(painter, page);
    painter.end();
    return m_preview->columnFits();
}

} // namespace report
