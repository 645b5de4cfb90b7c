#include "report/ReportDocument.h"

#include <cmath>
#include <memory>
#include <vector>

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include "db/Connection.h"
#include "platform/Format.h"

namespace report {

namespace {

const QColor headingBackground(214, 223, 240);
const QColor stripeBackground(236, 241, 249);

// Number of decimals of a pure number mask ("#####0.00" -> 2), or -1 for any other mask.
int maskDecimals(const QString &mask)
{
    static const QRegularExpression numberMask(QStringLiteral("^[#0]*(\\.[#0]*)?$"));
    if (mask.isEmpty() || !numberMask.match(mask).hasMatch())
        return -1;
    const int dot = mask.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(mask.size() - dot - 1);
}

// A column's total: exact in units of the printed decimals, so the total always
// equals the sum of the figures printed above it.
struct Total
{
    int decimals = -1;
    qint64 units = 0;
    long double plain = 0;

    void add(const QString &cellText, const QVariant &value)
    {
        if (decimals >= 0)
            units += std::llround(Val(cellText) * std::pow(10.0, decimals));
        else
            plain += value.toDouble();
    }
    QString text(const QString &mask) const
    {
        if (decimals >= 0)
            return Format(double(units) / std::pow(10.0, decimals), mask);
        // Fifteen significant digits drop the noise of binary sums (0.1 + 0.2).
        return NumberText(QString::number(double(plain), 'g', 15).toDouble());
    }
};

// A font of the cells with the widths of the texts it has measured: a report repeats
// the same figures and dates many times.
struct CellFont
{
    CellFont(const QFont &f, QPaintDevice *device) : font(f), metrics(f, device) {}
    double advance(const QString &text)
    {
        if (auto it = widths.constFind(text); it != widths.constEnd())
            return *it;
        if (widths.size() > 20000)
            widths.clear();
        const double w = metrics.horizontalAdvance(text);
        widths.insert(text, w);
        return w;
    }
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

// Everything that print() needs while it walks the rows.
class Layout
{
public:
    Layout(const ReportTemplate &t, const QHash<QString, QString> &formulas, QPagedPaintDevice *device,
           QPainter &painter)
        : m_t(t), m_formulas(formulas), m_device(device), m_p(painter)
    {
        m_mm = device->logicalDpiY() / 25.4;
        m_width = device->width();
        m_height = device->height();
        m_body = font(false, false, 0);
        m_bold = font(true, false, 0);
        m_bodyCells = std::make_unique<CellFont>(m_body, device);
        m_boldCells = std::make_unique<CellFont>(m_bold, device);
        m_rowHeight = m_bodyCells->metrics.height() * 1.35;
        m_pad = 1.2 * m_mm;
        m_printDate = DateText(QDate::currentDate());
        m_printTime = Format(QVariant(QTime::currentTime()), QStringLiteral("HH:MM AM/PM"));

        double total = 0;
        for (const Column &c : t.columns)
            total += c.width;
        double x = 0;
        for (const Column &c : t.columns) {
            const double w = c.width / total * m_width;
            m_cellX.push_back(x);
            m_cellW.push_back(w);
            x += w;
            Total tot;
            tot.decimals = maskDecimals(c.format);
            m_totals.push_back(tot);
            bool summed = false;
            for (const QString &s : t.sums)
                summed = summed || s.compare(c.field, Qt::CaseInsensitive) == 0;
            m_summed.push_back(summed);
        }
        m_footerHeight = linesHeight(t.pageFooter);
        if (!t.pageFooter.isEmpty())
            m_footerHeight += 2 * m_mm;
    }

    // The fields of the first row, for the headers; without rows they print empty.
    void setFirstRow(const QSqlRecord &record)
    {
        for (int i = 0; i < record.count(); ++i)
            m_firstRow.insert(record.fieldName(i).toLower(), record.value(i));
    }
    void setColumnIndexes(std::vector<int> indexes) { m_index = std::move(indexes); }

    int pages() const { return m_page; }

    void startPage()
    {
        if (m_page > 0 && !m_device->newPage())
            throw ReportError(QStringLiteral("The report \"%1\" could not start page %2 on this device.")
                                  .arg(m_t.fileName).arg(m_page + 1));
        ++m_page;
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

    void row(const QSqlQuery &q)
    {
        if (m_y + m_rowHeight > bodyBottom()) {
            finishPage();
            startPage();
        }
        ++m_rows;
        ++m_rowOnPage;
        if (m_t.stripes && m_rowOnPage % 2 == 0)
            m_p.fillRect(QRectF(0, m_y, m_width, m_rowHeight), stripeBackground);
        for (size_t c = 0; c < m_index.size(); ++c) {
            const QVariant value = q.value(m_index[c]);
            const QString text = Format(value, m_t.columns[int(c)].format);
            if (m_summed[c])
                m_totals[c].add(text, value);
            drawCell(c, text);
        }
        m_y += m_rowHeight;
    }

    void totals()
    {
        const bool any = !m_t.sums.isEmpty() || !m_t.totalsLabel.isEmpty();
        const double needed = (any ? m_rowHeight + m_mm : 0) + linesHeight(m_t.reportFooter);
        if (m_y + needed > bodyBottom() && m_rowOnPage > 0) {
            finishPage();
            startPage();
        }
        if (any) {
            m_y += 0.5 * m_mm;
            m_p.setPen(QPen(Qt::black, 0.3 * m_mm));
            m_p.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
            m_y += 0.5 * m_mm;
            m_p.setFont(m_bold);
            size_t firstSum = m_index.size();
            for (size_t c = 0; c < m_index.size() && firstSum == m_index.size(); ++c)
                if (m_summed[c])
                    firstSum = c;
            const QString label = expand(m_t.totalsLabel, true);
            // The label takes the columns before the first total, or a line of its own.
            if (!label.isEmpty() && firstSum == 0) {
                m_p.drawText(QRectF(m_pad, m_y, m_width - 2 * m_pad, m_rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, label);
                m_y += m_rowHeight;
            } else if (!label.isEmpty()) {
                const double w = (firstSum < m_cellX.size() ? m_cellX[firstSum] : m_width) - 2 * m_pad;
                const QFontMetricsF fm(m_bold, m_device);
                m_p.drawText(QRectF(m_pad, m_y, w, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             fm.elidedText(label, Qt::ElideRight, w));
            }
            for (size_t c = 0; c < m_index.size(); ++c)
                if (m_summed[c])
                    drawCell(c, m_totals[c].text(m_t.columns[int(c)].format), true);
            m_y += m_rowHeight;
        }
        drawLines(m_t.reportFooter, true);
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

    double lineHeight(const TextLine &l) const
    {
        if (l.rule)
            return 1.5 * m_mm;
        return QFontMetricsF(font(l.bold, l.italic, l.size), m_device).height() * 1.2;
    }

    double linesHeight(const QList<TextLine> &lines) const
    {
        double h = 0, group = 0;
        for (const TextLine &l : lines) {
            if (!l.sameLine) {
                h += group;
                group = 0;
            }
            group = std::max(group, lineHeight(l));
        }
        return h + group;
    }

    void drawLines(const QList<TextLine> &lines, bool rowsKnown = false)
    {
        double group = 0;
        for (const TextLine &l : lines) {
            if (!l.sameLine) {
                m_y += group;
                group = 0;
            }
            const double h = lineHeight(l);
            group = std::max(group, h);
            if (l.rule) {
                m_p.setPen(QPen(Qt::black, 0.25 * m_mm));
                m_p.drawLine(QPointF(0, m_y + h / 2), QPointF(m_width, m_y + h / 2));
                continue;
            }
            m_p.setPen(Qt::black);
            m_p.setFont(font(l.bold, l.italic, l.size));
            m_p.drawText(QRectF(0, m_y, m_width, h), l.align | Qt::AlignVCenter, expand(l.text, rowsKnown));
        }
        m_y += group;
    }

    void drawHeadings()
    {
        m_p.fillRect(QRectF(0, m_y, m_width, m_rowHeight), headingBackground);
        m_p.setPen(QPen(Qt::black, 0.25 * m_mm));
        m_p.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_p.drawLine(QPointF(0, m_y + m_rowHeight), QPointF(m_width, m_y + m_rowHeight));
        m_p.setFont(m_bold);
        for (size_t c = 0; c < m_cellX.size(); ++c)
            drawCell(c, m_t.columns[int(c)].heading, true);
        m_y += m_rowHeight;
    }

    // Cells are drawn at a point rather than in a box: boxed text goes through a
    // full text layout per cell, which costs several times more on a long report.
    void drawCell(size_t c, const QString &text, bool bold = false)
    {
        const double w = m_cellW[c] - 2 * m_pad;
        if (w <= 0 || text.isEmpty())
            return;
        CellFont &f = bold ? *m_boldCells : *m_bodyCells;
        QString shown = text;
        double advance = f.advance(text);
        // A figure cut short must show that it was cut: elide rather than clip.
        if (advance > w) {
            shown = f.metrics.elidedText(text, Qt::ElideRight, w);
            advance = f.metrics.horizontalAdvance(shown);
        }
        double x = m_cellX[c] + m_pad;
        const Qt::Alignment align = m_t.columns[int(c)].align;
        if (align & Qt::AlignRight)
            x += w - advance;
        else if (align & Qt::AlignHCenter)
            x += (w - advance) / 2;
        const double baseline = m_y + (m_rowHeight - f.metrics.height()) / 2 + f.metrics.ascent();
        m_p.setFont(f.font);
        m_p.drawText(QPointF(x, baseline), shown);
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
            *value = m_rows;
            return true;
        }
        if (auto f = m_firstRow.constFind(key); f != m_firstRow.constEnd()) {
            *value = *f;
            return true;
        }
        return false;
    }

    const ReportTemplate &m_t;
    const QHash<QString, QString> &m_formulas;
    QPagedPaintDevice *m_device;
    QPainter &m_p;
    double m_mm = 1;
    double m_width = 0;
    double m_height = 0;
    double m_rowHeight = 0;
    double m_pad = 0;
    double m_footerHeight = 0;
    double m_y = 0;
    QFont m_body;
    QFont m_bold;
    std::unique_ptr<CellFont> m_bodyCells;
    std::unique_ptr<CellFont> m_boldCells;
    QString m_printDate;
    QString m_printTime;
    std::vector<double> m_cellX;
    std::vector<double> m_cellW;
    std::vector<int> m_index;
    std::vector<Total> m_totals;
    std::vector<bool> m_summed;
    QHash<QString, QVariant> m_firstRow;
    int m_page = 0;
    int m_rows = 0;
    int m_rowOnPage = 0;
};

QString readProblem(const ReportTemplate &t, const QString &reason)
{
    return QStringLiteral("The report \"%1\" could not read its rows: %2").arg(t.fileName, reason);
}

} // namespace

void ReportDocument::open(const QString &folder, const QString &fileName)
{
    m_open = false;
    m_formulas.clear();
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

void ReportDocument::setFormula(const QString &name, const QString &text)
{
    if (!m_template.hasFormula(name))
        throw ReportError(templateProblem(m_template.folder, m_template.fileName,
                                          QStringLiteral("it does not define the formula \"%1\"").arg(name)));
    m_formulas.insert(name.toLower(), text);
}

QString ReportDocument::formula(const QString &name) const
{
    return m_formulas.value(name.toLower());
}

int ReportDocument::print(QPagedPaintDevice *device, db::Connection &connection) const
{
    if (!m_open)
        throw ReportError(QStringLiteral("No report template is open."));
    const QString sql = query();
    // The viewer only ever reads: anything but a query is refused before it runs.
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    if (!select.match(sql).hasMatch())
        throw ReportError(readProblem(m_template, QStringLiteral("\"%1\" is not a query.").arg(sql)));
    if (!connection.isOpen())
        throw ReportError(readProblem(m_template, QStringLiteral("the database is not connected.")));

    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw ReportError(readProblem(m_template, q.lastError().text()));

    const QSqlRecord record = q.record();
    std::vector<int> indexes;
    for (const Column &c : m_template.columns) {
        const int i = record.indexOf(c.field);
        if (i < 0)
            throw ReportError(templateProblem(m_template.folder, m_template.fileName,
                                              QStringLiteral("its column \"%1\" reads the field \"%2\", which the "
                                                             "rows of \"%3\" do not have")
                                                  .arg(c.heading, c.field, sql)));
        indexes.push_back(i);
    }

    QPainter painter;
    if (!painter.begin(device))
        throw ReportError(QStringLiteral("The report \"%1\" could not be drawn on this device.").arg(m_template.fileName));
    Layout layout(m_template, m_formulas, device, painter);
    layout.setColumnIndexes(std::move(indexes));
    layout.setFirstRow(record);
    bool more = q.next();
    if (more)
        layout.setFirstRow(q.record());
    try {
        layout.startPage();
        while (more) {
            layout.row(q);
            more = q.next();
        }
        if (q.lastError().isValid())
            throw ReportError(readProblem(m_template, q.lastError().text()));
        layout.totals();
        layout.finishPage();
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return layout.pages();
}

int ReportDocument::printPdf(const QString &file, db::Connection &connection) const
{
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageLayout(pageLayout());
    writer.setTitle(formula(QStringLiteral("tit")).trimmed());
    writer.setCreator(QStringLiteral("Vemo Back Office"));
    const int pages = print(&writer, connection);
    // QPdfWriter reports a file it could not write only through its device.
    QFile check(file);
    if (!check.exists() || check.size() == 0)
        throw ReportError(QStringLiteral("The report could not be written to \"%1\".").arg(file));
    return pages;
}

} // namespace report
