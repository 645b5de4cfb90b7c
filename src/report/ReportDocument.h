#pragma once

#include <functional>

#include <memory>

#include <QDateTime>
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <QVariant>

#include "report/ReportRows.h"
#include "report/ReportTemplate.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace db {
class Connection;
}

namespace report {

// Pages of a long report come and go through the same few megabytes: from the first
// report on, up to 64 MB of freed memory stays with the process for the next page.
void keepFreedMemory();

class Layout;

// The report engine: a template, the rows of its query and the texts of its formulas.
//
// load() reads the rows in one short read (no statement stays open afterwards); the
// pages are then laid out from those rows. print() streams them page by page onto any
// paged device (printer, PDF); the preview lays out the page breaks without painting
// and paints only the page asked for, so a report of any length shows its first page
// at once.
class ReportDocument
{
public:
    ReportDocument();
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    // Opens folder/fileName. Throws ReportError naming the file and the folder.
    void open(const QString &folder, const QString &fileName);
    bool isOpen() const { return m_open; }
    const ReportTemplate &layout() const { return m_template; }

    // The query whose rows are printed; only a SELECT is run. Empty reads the
    // template's first table whole.
    void setQuery(const QString &sql) { m_query = sql.trimmed(); }
    QString query() const;

    // The text of a formula field, printed as it stands (quotes, braces and all).
    // Throws ReportError when the template does not define the formula. `setting`, when
    // given, names the setting the text comes from (the report title, the shop's
    // address): a header or footer text that prints it and is wider than the page at
    // its size is set smaller, down to figureFloor of its size, so that it prints
    // whole; one that does not fit even so refuses the report, naming the setting.
    void setFormula(const QString &name, const QString &text, const QString &setting = {});
    QString formula(const QString &name) const;
    // The setting named for the formula's text, or empty.
    QString formulaSetting(const QString &name) const;

    // Values that header fields print when the query returns no rows, by field name
    // (any case). The printing window knows its period even when no row carries it.
    void setFallbackFields(const QHash<QString, QVariant> &values);

    // The moment {PrintDate} and {PrintTime} print; the time of laying out when unset.
    void setPrintMoment(const QDateTime &moment);

    // The template's paper, orientation and margins.
    QPageLayout pageLayout() const { return m_template.pageLayout(); }

    // Reads the rows of the query. Throws ReportError when the query fails or is
    // refused, or the template names a field that the rows do not have.
    void load(db::Connection &connection);
    const ReportRows &rows() const { return m_rows; }

    // Called before each page that print() or printPdf() draws, with the page and the
    // number of pages; false stops the run (ReportCancelled): a printer's job is
    // aborted, an unfinished PDF removed.
    void setPageProgress(std::function<bool(int page, int pages)> progress) { m_pageProgress = std::move(progress); }

    // Lays the loaded rows out in pages on the device as it is set up (a printer keeps
    // the paper the user chose). Returns the number of pages. Throws ReportError, or
    // ReportCancelled.
    int print(QPagedPaintDevice *device) const;
    // Writes the loaded rows to a PDF file on the template's paper. Throws ReportError;
    // a file it could not finish is removed.
    int printPdf(const QString &file) const;
    // load() then print.
    int print(QPagedPaintDevice *device, db::Connection &connection);
    int printPdf(const QString &file, db::Connection &connection);

    // The preview lays pages out on the template's paper at this resolution, so that
    // its pages break where those of the PDF do.
    static constexpr int previewResolution = 600;
    // Number of pages of the preview: page breaks only, nothing painted. Throws
    // ReportError.
    int previewPageCount() const;
    // Paints one page (from 1) of the preview. The painter draws in the units of
    // pageLayout().paintRectPixels(previewResolution), its origin at the corner of the
    // printable area, and its device has a logical resolution of previewResolution.
    // Throws ReportError.
    void paintPreviewPage(int page, QPainter &painter) const;

    // The legible floor of a figure, and of a setting's text in a header or footer (the
    // report title, the shop's address) too wide for the page, as a share of its size. A
    // figure wider than its field is set smaller, down to this share of the report's
    // size, then takes at that size the room its neighbours leave; it is never set
    // smaller, cut short or drawn over another text. A fifth smaller, a figure still
    // reads as one of those beside it, and at the 8 and 9 points of the shipped
    // templates it stays at 6.4 to 7.2 points, above the 6 below which print is hard to
    // read (the address, at 10 points, stays at 8). A floor in points alone would let a
    // figure fall to half the size of its neighbours in a report set large, and refuse
    // every figure fitting in one set small on purpose.
    static constexpr double figureFloor = 0.8;

    // Of one page of the preview, per column: the width its values have, the widest
    // value its rows need there at the report's size, whether it prints figures (it
    // has a format, or a number had to be fitted), the smallest share of the size a
    // figure of it (totals included) was set at to print whole, and how many texts
    // were cut short, ending in "…" (figures never are).
    struct ColumnFit
    {
        QString heading;
        double width = 0;
        double widest = 0;
        bool figures = false;
        double smallest = 1;
        int cut = 0;
    };
    QList<ColumnFit> columnFits(int page) const;

    // How text reaches paged devices. By default cell texts are drawn there as cached
    // glyph runs, and freed memory is kept for the next page rather than returned to
    // the system and faulted in again; the benchmark turns both off to compare.
    struct Options
    {
        bool glyphRuns = true;
        bool keepFreedMemory = true;
    };
    void setOptions(const Options &options) { m_options = options; }

private:
    std::unique_ptr<Layout> makeLayout(QPaintDevice *metrics, double width, double height, bool glyphRuns) const;

    ReportTemplate m_template;
    QHash<QString, QString> m_formulas;  // lower-case name -> text
    QHash<QString, QString> m_formulaSettings;  // lower-case name -> the setting its text comes from
    QHash<QString, QVariant> m_fallbacks; // lower-case name -> value
    QString m_query;
    QDateTime m_printMoment;
    ReportRows m_rows;
    Options m_options;
    std::function<bool(int, int)> m_pageProgress;
    bool m_open = false;
    bool m_loaded = false;
    // The preview's layout: page breaks and the totals added so far.
    mutable std::unique_ptr<Layout> m_preview;
};

// The settings that the viewer puts into every template's formulas, with what the
// narrowest shipped template (an A4 portrait page) prints them in: the font of their
// header line as the templates set it, and the printable width of the page. vemo-settings
// refuses a value wider than that room in that font; a wider one from a hand-edited file
// is set smaller, down to the floor of a figure, or the report is refused naming the
// setting.
struct HeaderSetting
{
    const char *setting;  // its key in the settings file
    const char *formula;  // the template formula the viewer fills with it
    const char *family;   // the header line's font
    double points;
    bool bold;
    double room;          // millimetres
};
inline constexpr HeaderSetting headerSettings[] = {{"ReportTitle", "tit", "DejaVu Sans", 15, true, 185.9},
                                                   {"ShopAddress", "add", "DejaVu Sans", 10, false, 185.9}};

// The width in millimetres that `text` takes in the setting's header font, measured as a
// report's pages measure it. Needs a QGuiApplication.
double headerTextWidth(const HeaderSetting &h, const QString &text);

// The most capital letters W, the widest letter, that the setting's room holds.
int headerLetters(const HeaderSetting &h);

} // namespace report
