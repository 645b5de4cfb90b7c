/*
 * Turns a report template, a text of [sections] and lines, into a ReportTemplate. load() checks
 * that the file exists, is a file, can be read, is at most 1 MB and holds no NUL byte, then
 * parse() hands its UTF-8 text to Parser::run. run() walks the lines, gives each one that is not
 * blank or a comment to the handler of the current section, and throws ReportError through fail(),
 * naming the template, its folder and the line. After the last line it checks the template as a
 * whole: at least one table, the formulas "tit" and "add", at least one column, and a column for
 * every summed field whose format keeps few enough decimals. numberMaskDecimals and largestFigure
 * read a column's format.
 */
#include "report/ReportTemplate.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

#include "platform/Format.h"

namespace report {

namespace {

// None is the state before the first header; a line met there fails.
enum class Section { None, Report, Formulas, ReportHeader, PageHeader, Columns, Totals, ReportFooter, PageFooter };

Section sectionNamed(const QString &name)
{
    // Compared after collapsing blanks and lowering case, so "[Page   Header]" is the page header.
    const QString n = name.simplified().toLower();
    if (n == QLatin1String("report")) return Section::Report;
    if (n == QLatin1String("formulas")) return Section::Formulas;
    if (n == QLatin1String("report header")) return Section::ReportHeader;
    if (n == QLatin1String("page header")) return Section::PageHeader;
    if (n == QLatin1String("columns")) return Section::Columns;
    if (n == QLatin1String("totals")) return Section::Totals;
    if (n == QLatin1String("report footer")) return Section::ReportFooter;
    if (n == QLatin1String("page footer")) return Section::PageFooter;
    return Section::None;
}

// A value may stand in double quotes to keep blanks at its ends.
QString unquote(const QString &value)
{
    // Only a value quoted at both ends loses its quotes: "\"  Total \"" gives "  Total ", while a
    // lone quote stays.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

bool parseAlign(const QString &word, Qt::Alignment *align)
{
    const QString w = word.toLower();
    // Both spellings of centre are accepted; on false *align is left as it was, so a caller can
    // try the word as another option.
    if (w == QLatin1String("left")) *align = Qt::AlignLeft;
    else if (w == QLatin1String("center") || w == QLatin1String("centre")) *align = Qt::AlignHCenter;
    else if (w == QLatin1String("right")) *align = Qt::AlignRight;
    else return false;
    return true;
}

bool parseYesNo(const QString &value, bool *out)
{
    const QString v = value.toLower();
    // On false *out is untouched, so a refused value leaves the template's default in place.
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) *out = true;
    else if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0")) *out = false;
    else return false;
    return true;
}

// A finite number above 0 and at most `most`: "nan", "inf" and absurd sizes are refused.
bool parsePositive(const QString &value, double most, double *out)
{
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    // !(d > 0) also refuses NaN; "0", "-3" and values above `most` fail, while "12.5" with a
    // `most` of 72 passes.
    if (!ok || !std::isfinite(d) || !(d > 0) || d > most)
        return false;
    *out = d;
    return true;
}

// Font sizes in points.
bool parseSize(const QString &value, double *out)
{
    double d = 0;
    // Sizes from 1 to 72 points pass; "0.5" fails although it is positive.
    if (!parsePositive(value, 72, &d) || d < 1)
        return false;
    *out = d;
    return true;
}

// Column widths are shares of the page; a share this far above another is no layout.
constexpr double maxColumnShare = 10000;

class Parser
{
public:
    Parser(const QString &folder, const QString &fileName) : m_folder(folder), m_file(fileName) {}

    // Never returns, so the switch in run() needs no break after calling it.
    [[noreturn]] void fail(int line, const QString &what) const
    {
        throw ReportError(templateProblem(m_folder, m_file,
                                          QStringLiteral("line %1: %2").arg(line).arg(what)));
    }

    ReportTemplate run(const QString &text)
    {
        ReportTemplate t;
        t.fileName = m_file;
        t.folder = m_folder;
        Section section = Section::None;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const int lineNo = i + 1;
            QString line = lines[i];
            // A carriage return is chopped, so files with CRLF endings parse the same as LF files.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString trimmed = line.trimmed();
            // Lines starting with # or ; are comments, checked after trimming, so indented
            // comments count too.
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';')))
                continue;
            // A header must both start with [ and end with ], so "[x] y" is not a header and falls
            // to the current section's handler.
            if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
                section = sectionNamed(trimmed.mid(1, trimmed.size() - 2));
                if (section == Section::None)
                    fail(lineNo, QStringLiteral("unknown section %1").arg(trimmed));
                continue;
            }
            switch (section) {
            case Section::None:
                fail(lineNo, QStringLiteral("text before the first [section]"));
            case Section::Report:
                reportKey(t, lineNo, trimmed);
                break;
            case Section::Formulas: {
                const auto [key, value] = keyValue(lineNo, trimmed);
                // Names are compared without regard to case, so "Tit" after "tit" is refused; the
                // name is stored as written and its value unquoted.
                if (t.hasFormula(key))
                    fail(lineNo, QStringLiteral("the formula \"%1\" is defined twice").arg(key));
                t.formulas.append({key, unquote(value)});
                break;
            }
            case Section::ReportHeader: t.reportHeader.append(textLine(lineNo, trimmed)); break;
            case Section::PageHeader: t.pageHeader.append(textLine(lineNo, trimmed)); break;
            case Section::ReportFooter: t.reportFooter.append(textLine(lineNo, trimmed)); break;
            case Section::PageFooter: t.pageFooter.append(textLine(lineNo, trimmed)); break;
            case Section::Columns: t.columns.append(column(lineNo, trimmed)); break;
            case Section::Totals: totalsKey(t, lineNo, trimmed); break;
            }
        }
        // The whole-template checks come after the last line, because sections may appear in any
        // order and more than once.
        if (t.tables.isEmpty())
            throw ReportError(templateProblem(m_folder, m_file, QStringLiteral("it names no table ([report] table = ...)")));
        for (const char *name : {"tit", "add"}) {
            if (!t.hasFormula(QLatin1String(name)))
                throw ReportError(templateProblem(m_folder, m_file,
                                                  QStringLiteral("it does not define the formula \"%1\"").arg(QLatin1String(name))));
        }
        if (t.columns.isEmpty())
            throw ReportError(templateProblem(m_folder, m_file, QStringLiteral("it has no [columns]")));
        // Each summed field is resolved to the first column whose field matches it without regard
        // to case.
        for (const QString &sum : t.sums) {
            const Column *column = nullptr;
            for (const Column &c : t.columns)
                if (!column && c.field.compare(sum, Qt::CaseInsensitive) == 0)
                    column = &c;
            if (!column)
                throw ReportError(templateProblem(m_folder, m_file,
                                                  QStringLiteral("the total of \"%1\" has no column").arg(sum)));
            // Totals are added exactly in units of the printed decimals; more decimals
            // than a figure can carry would make such a total overflow or lie.
            if (numberMaskDecimals(column->format) > ReportTemplate::maxTotalDecimals)
                fail(column->line, QStringLiteral("the column \"%1\" is totalled, and a total keeps at most %2 "
                                                  "decimals (its format \"%3\" has %4)")
                                       .arg(column->heading)
                                       .arg(ReportTemplate::maxTotalDecimals)
                                       .arg(column->format)
                                       .arg(numberMaskDecimals(column->format)));
        }
        return t;
    }

private:
    QPair<QString, QString> keyValue(int lineNo, const QString &line) const
    {
        // Splits at the first '=', so "a = b=c" gives "a" and "b=c"; no '=' or an empty name ("=
        // x") fails.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            fail(lineNo, QStringLiteral("expected name = value"));
        return {line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
    }

    void reportKey(ReportTemplate &t, int lineNo, const QString &line) const
    {
        const auto [rawKey, value] = keyValue(lineNo, line);
        const QString key = rawKey.toLower();
        // Comma-separated names, blank parts skipped, each a plain identifier; every table line
        // adds to the list instead of replacing it.
        if (key == QLatin1String("table") || key == QLatin1String("tables")) {
            static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString name = part.trimmed();
                if (!identifier.match(name).hasMatch())
                    fail(lineNo, QStringLiteral("\"%1\" is not a table name").arg(name));
                t.tables.append(name);
            }
        } else if (key == QLatin1String("paper")) {
            const QString v = value.toLower();
            if (v == QLatin1String("a3")) t.paper = QPageSize::A3;
            else if (v == QLatin1String("a4")) t.paper = QPageSize::A4;
            else if (v == QLatin1String("a5")) t.paper = QPageSize::A5;
            else if (v == QLatin1String("letter")) t.paper = QPageSize::Letter;
            else if (v == QLatin1String("legal")) t.paper = QPageSize::Legal;
            else fail(lineNo, QStringLiteral("paper must be A3, A4, A5, Letter or Legal"));
        } else if (key == QLatin1String("orientation")) {
            const QString v = value.toLower();
            if (v == QLatin1String("portrait")) t.orientation = QPageLayout::Portrait;
            else if (v == QLatin1String("landscape")) t.orientation = QPageLayout::Landscape;
            else fail(lineNo, QStringLiteral("orientation must be portrait or landscape"));
        } else if (key == QLatin1String("margins") || key == QLatin1String("margin")) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            // One number sets all four margins; the value is already trimmed by keyValue.
            if (!ok || !std::isfinite(d) || d < 0 || d > 60)
                fail(lineNo, QStringLiteral("margins must be millimetres from 0 to 60"));
            t.marginMm = d;
        } else if (key == QLatin1String("font")) {
            if (value.isEmpty())
                fail(lineNo, QStringLiteral("font needs a family name"));
            // An empty family fails, while quotes keep blanks at its ends.
            t.fontFamily = unquote(value);
        } else if (key == QLatin1String("size")) {
            if (!parseSize(value, &t.fontSize))
                fail(lineNo, QStringLiteral("size must be points from 1 to 72"));
        } else if (key == QLatin1String("stripes")) {
            if (!parseYesNo(value, &t.stripes))
                fail(lineNo, QStringLiteral("stripes must be yes or no"));
        } else if (key == QLatin1String("name")) {
            // A description for people; the report does not print it.
        } else {
            fail(lineNo, QStringLiteral("unknown setting \"%1\" in [report]").arg(rawKey));
        }
    }

    void totalsKey(ReportTemplate &t, int lineNo, const QString &line) const
    {
        const auto [rawKey, value] = keyValue(lineNo, line);
        const QString key = rawKey.toLower();
        // A later label replaces an earlier one; sum fields accumulate and are checked only in
        // run(), against the columns.
        if (key == QLatin1String("label")) {
            t.totalsLabel = unquote(value);
        } else if (key == QLatin1String("sum")) {
            for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                t.sums.append(part.trimmed());
        } else {
            fail(lineNo, QStringLiteral("unknown setting \"%1\" in [totals]").arg(rawKey));
        }
    }

    // "text | option, option" or "---" for a rule. "\|" stands for a bar in the text.
    TextLine textLine(int lineNo, const QString &line) const
    {
        TextLine tl;
        tl.line = lineNo;
        // Only a line that is exactly "---" after trimming is a rule; it carries no text or
        // options.
        if (line == QLatin1String("---")) {
            tl.rule = true;
            return tl;
        }
        QString text = line;
        QString options;
        int bar = -1;
        // The last unescaped bar divides text from options, so in "x | y | bold" the text is "x |
        // y"; "\|" is skipped and never splits.
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('\\') && i + 1 < line.size() && line[i + 1] == QLatin1Char('|')) {
                ++i;
                continue;
            }
            if (line[i] == QLatin1Char('|'))
                bar = i;
        }
        if (bar >= 0) {
            text = line.left(bar);
            options = line.mid(bar + 1);
        }
        // Quotes are removed first, then each "\|" becomes a bar: "\"a \\| b\"" gives "a | b".
        tl.text = unquote(text.trimmed()).replace(QStringLiteral("\\|"), QStringLiteral("|"));
        // Options are comma-separated and read lower case; a later alignment overrides an earlier
        // one, a bare number is a size, and any unknown word fails.
        for (const QString &raw : options.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString word = raw.simplified().toLower();
            if (parseAlign(word, &tl.align)) continue;
            if (word == QLatin1String("bold")) tl.bold = true;
            else if (word == QLatin1String("italic")) tl.italic = true;
            else if (word == QLatin1String("same line")) tl.sameLine = true;
            else if (parseSize(word, &tl.size)) continue;
            else fail(lineNo, QStringLiteral("unknown option \"%1\"").arg(raw.trimmed()));
        }
        return tl;
    }

    // "heading | field | width | align | format"
    Column column(int lineNo, const QString &line) const
    {
        // Splits on every bar, with no escape for "\|" here, so a heading cannot contain a bar;
        // three to five parts are accepted.
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() < 3 || parts.size() > 5)
            fail(lineNo, QStringLiteral("a column is: heading | field | width | align | format"));
        Column c;
        c.line = lineNo;
        c.heading = unquote(parts[0].trimmed());
        c.field = parts[1].trimmed();
        if (c.field.isEmpty())
            fail(lineNo, QStringLiteral("the column \"%1\" names no field").arg(c.heading));
        // The width is a share in (0, maxColumnShare]; "0" or "nan" fail.
        if (!parsePositive(parts[2], maxColumnShare, &c.width))
            fail(lineNo, QStringLiteral("the width of \"%1\" must be a number above 0 and at most %2")
                             .arg(c.heading)
                             .arg(maxColumnShare));
        if (parts.size() > 4)
            c.format = parts[4].trimmed();
        // Numbers read best right-aligned, so a formatted column defaults to right.
        c.align = c.format.isEmpty() ? Qt::AlignLeft : Qt::AlignRight;
        // An empty align part keeps the default: "Amount | amt | 2 | | 0.00" is right-aligned.
        if (parts.size() > 3 && !parts[3].trimmed().isEmpty() && !parseAlign(parts[3].trimmed(), &c.align))
            fail(lineNo, QStringLiteral("align must be left, center or right"));
        return c;
    }

    QString m_folder;
    QString m_file;
};

} // namespace

QString templateProblem(const QString &folder, const QString &fileName, const QString &reason)
{
    // Folder is shown with the platform's native separators; every error from this parser passes
    // through here.
    return QStringLiteral("The report template \"%1\" in the folder \"%2\" could not be used: %3.")
        .arg(fileName, QDir::toNativeSeparators(folder), reason);
}

int numberMaskDecimals(const QString &mask)
{
    // A number mask is only # and 0 with at most one dot: "0.00" has 2 decimals, "###" 0, "0." 0;
    // "#,##0" or an empty mask give -1.
    static const QRegularExpression numberMask(QStringLiteral("^[#0]*(\\.[#0]*)?$"));
    if (mask.isEmpty() || !numberMask.match(mask).hasMatch())
        return -1;
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(mask.size() - dot - 1);
}

QString largestFigure(const Column &column)
{
    if (column.format.isEmpty())
        return {};
    // Each digit place of a number mask becomes 9 behind a minus sign, so "#0.00" gives "-99.99",
    // the widest figure the mask can print.
    if (numberMaskDecimals(column.format) >= 0) {
        QString figure = column.format;
        figure.replace(QLatin1Char('#'), QLatin1Char('9')).replace(QLatin1Char('0'), QLatin1Char('9'));
        return QLatin1Char('-') + figure;
    }
    // Any other format is taken as a date-time format and applied to a fixed moment to get a
    // sample of its printed width.
    return Format(QVariant(QDateTime(QDate(2024, 5, 28), QTime(10, 58, 58))), column.format);
}

bool ReportTemplate::hasFormula(const QString &name) const
{
    // Linear, case-insensitive search over the formulas in file order.
    for (const auto &f : formulas)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QPageLayout ReportTemplate::pageLayout() const
{
    // Same margin on all four sides, in millimetres, on the template's paper and orientation.
    return QPageLayout(QPageSize(paper), orientation,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

ReportTemplate ReportTemplate::load(const QString &folder, const QString &fileName)
{
    // fileName is resolved relative to folder.
    const QFileInfo info(QDir(folder), fileName);
    if (!info.exists())
        throw ReportError(templateProblem(folder, fileName, QStringLiteral("the file does not exist")));
    if (!info.isFile())
        throw ReportError(templateProblem(folder, fileName, QStringLiteral("it is not a file")));
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(templateProblem(folder, fileName,
                                          QStringLiteral("the file cannot be read (%1)").arg(file.errorString())));
    // A template is a page of text; anything far larger is not one.
    if (file.size() > 1024 * 1024)
        throw ReportError(templateProblem(folder, fileName, QStringLiteral("the file is too large to be a template")));
    const QByteArray bytes = file.readAll();
    // A NUL byte marks the file as binary rather than text; the text is then decoded as UTF-8.
    if (bytes.contains('\0'))
        throw ReportError(templateProblem(folder, fileName, QStringLiteral("the file is not a text template")));
    return parse(QString::fromUtf8(bytes), folder, fileName);
}

ReportTemplate ReportTemplate::parse(const QString &text, const QString &folder, const QString &fileName)
{
    // A fresh Parser per call, so nothing carries over from one template to the next.
    return Parser(folder, fileName).run(text);
}

} // namespace report
