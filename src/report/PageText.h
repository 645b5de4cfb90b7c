#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace report {

class ReportDocument;

// The text of one page (from 1) of a loaded report, as its own layout places it on
// the preview: one entry per printed line, top to bottom, the pieces of a line left
// to right joined by " | ". Rules and shading carry no text and are left out.
// Throws ReportError as painting the page would.
QStringList pageTextLines(const ReportDocument &document, int page);

// The texts of one page that are drawn over one another on a line (a title running into
// the period beside it), each pair as "first / second", and those drawn past the printable
// edge, as "text / the printable edge". Empty when every text stands clear.
QStringList overlappingTexts(const ReportDocument &document, int page);

// The longest value of each field that the shipped headers and footers print, by field
// name (any case): names of a supplier, a category or a staff member at 40 characters of
// the widest letter, a supplier's bill number at 20, the widest dates, and numbers of
// bills and GRNs at their most digits. A field not listed is taken as such a name.
QVariant longestHeaderValue(const QString &field);

// overlappingTexts() of the first page of the report's template laid out over no rows,
// every field its headers and footers print holding its longest value, and its formulas
// the texts the document has. The connection is the database of the template's table.
// Throws ReportError as opening and laying out the report would.
QStringList overlappingHeaderTexts(const ReportDocument &document, db::Connection &connection);

} // namespace report
