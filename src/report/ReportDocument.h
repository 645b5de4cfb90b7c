#pragma once

#include <QHash>
#include <QPageLayout>
#include <QString>

#include "report/ReportTemplate.h"

class QPagedPaintDevice;

namespace db {
class Connection;
}

namespace report {

// The report engine: a template, the query whose rows it lays out and the texts of
// its formulas. print() streams the rows from the database straight onto the pages
// of any paged device (preview, printer, PDF), so what it holds at a time is about
// one page, whatever the number of rows.
class ReportDocument
{
public:
    // Opens folder/fileName. Throws ReportError naming the file and the folder.
    void open(const QString &folder, const QString &fileName);
    bool isOpen() const { return m_open; }
    const ReportTemplate &layout() const { return m_template; }

    // The query whose rows are printed; only a SELECT is run. Empty reads the
    // template's first table whole.
    void setQuery(const QString &sql) { m_query = sql.trimmed(); }
    QString query() const;

    // The text of a formula field, printed as it stands (quotes, braces and all).
    // Throws ReportError when the template does not define the formula.
    void setFormula(const QString &name, const QString &text);
    QString formula(const QString &name) const;

    // The template's paper, orientation and margins.
    QPageLayout pageLayout() const { return m_template.pageLayout(); }

    // Lays the rows out in pages on the device as it is set up (a printer keeps the
    // paper the user chose). Returns the number of pages. Throws ReportError when the
    // query fails or the template names a field that the rows do not have.
    int print(QPagedPaintDevice *device, db::Connection &connection) const;

    // Writes the report to a PDF file on the template's paper. Throws ReportError.
    int printPdf(const QString &file, db::Connection &connection) const;

private:
    ReportTemplate m_template;
    QHash<QString, QString> m_formulas;  // lower-case name -> text
    QString m_query;
    bool m_open = false;
};

} // namespace report
