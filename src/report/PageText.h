#pragma once

#include <QStringList>

namespace report {

class ReportDocument;

// The text of one page (from 1) of a loaded report, as its own layout places it on
// the preview: one entry per printed line, top to bottom, the pieces of a line left
// to right joined by " | ". Rules and shading carry no text and are left out.
// Throws ReportError as painting the page would.
QStringList pageTextLines(const ReportDocument &document, int page);

// The texts of one page that are drawn over one another on a line (a title running into
// the period beside it), each pair as "first / second". Empty when every text stands clear.
QStringList overlappingTexts(const ReportDocument &document, int page);

} // namespace report
