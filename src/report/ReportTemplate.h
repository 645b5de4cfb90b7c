#pragma once

#include <stdexcept>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>

namespace report {

// A template or a report that cannot be used. The message is written for the user:
// it names the template file and the folder it was looked for in.
// A print or PDF stopped by the user.
struct ReportCancelled
{
};

class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// One line of a header or footer: a text with {placeholders}, or a ruled line.
struct TextLine
{
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool italic = false;
    double size = 0;        // points; 0 = the report's size
    bool sameLine = false;  // shares the line of the entry before it
    bool rule = false;      // a horizontal line across the page
    int line = 0;           // its line in the template file, for messages
};

struct Column
{
    QString heading;
    QString field;
    double width = 1;       // a share of the page width
    Qt::Alignment align = Qt::AlignLeft;
    QString format;         // a Format() mask; empty prints the value plainly
    int line = 0;           // its line in the template file, for messages
};

// A report template file as read from disk (the format is described in
// reports/README.md). Parsing checks the form only; whether its fields exist is
// known once its query has run.
struct ReportTemplate
{
    QString fileName;       // as given, e.g. "SalesReport.rpt"
    QString folder;

    QStringList tables;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginMm = 12;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    bool stripes = false;

    // Formula fields in the order written: name and default text.
    QList<QPair<QString, QString>> formulas;

    QList<TextLine> reportHeader;
    QList<TextLine> pageHeader;
    QList<Column> columns;
    QString totalsLabel;
    QStringList sums;       // fields whose column gets a total
    QList<TextLine> reportFooter;
    QList<TextLine> pageFooter;

    // A total keeps at most this many decimals, so that it can be added exactly.
    static constexpr int maxTotalDecimals = 9;

    bool hasFormula(const QString &name) const;
    QPageLayout pageLayout() const;

    // Reads folder/fileName. Throws ReportError for a missing, unreadable or malformed
    // file, and for one that lacks the formulas "tit" or "add".
    static ReportTemplate load(const QString &folder, const QString &fileName);
    // Parses template text; folder and fileName are for messages.
    static ReportTemplate parse(const QString &text, const QString &folder, const QString &fileName);
};

// "The report template "X.rpt" in the folder "/a/b" could not be used: <reason>"
QString templateProblem(const QString &folder, const QString &fileName, const QString &reason);

// Number of decimals of a pure number mask ("#####0.00" -> 2), or -1 for any other mask.
int numberMaskDecimals(const QString &mask);

// The largest figure a column is made for, as its format writes it: a number mask
// with a 9 in each of its places and a minus ("########0.00" -> "-999999999.99"), a
// date or time mask writing a wide day and hour ("28/May/2024", "10:58 AM"). Empty
// for a column without a format. The report refuses a template whose column cannot
// print it whole.
QString largestFigure(const Column &column);

} // namespace report
