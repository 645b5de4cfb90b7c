#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/OfficeWorkbook.h"

class FlexGrid;
class QWidget;

namespace shell {

// One cell of an exported row, read from the grid row (or a constant).
struct SheetCell
{
    enum class Kind {
        Text,     // the cell's text as shown, as text (GSTINs, bill numbers, HSN codes keep leading zeros)
        Name,     // the cell's text, blanks trimmed, as text
        Date,     // the cell's date as "dd/mmm/yyyy" text
        Amount,   // the cell's number as shown, rounded to 2 decimals, a number formatted "0.00"
        Constant, // a fixed text
        Empty,    // nothing written
        PerRow,   // a text the window worked out for each grid row
    };
    Kind kind = Kind::Text;
    int column = -1;
    QString text = {}; // the constant, or a suffix after a Text cell ("A")
    QStringList texts = {}; // PerRow: the text of grid row r is texts[r - 1]

    static SheetCell textOf(int column, const QString &suffix = {}) { return {Kind::Text, column, suffix}; }
    static SheetCell nameOf(int column) { return {Kind::Name, column, {}}; }
    static SheetCell dateOf(int column) { return {Kind::Date, column, {}}; }
    static SheetCell amountOf(int column) { return {Kind::Amount, column, {}}; }
    static SheetCell constant(const QString &text) { return {Kind::Constant, -1, text}; }
    // A column the layout names for no value: the cell stays empty.
    static SheetCell none() { return {Kind::Empty, -1, {}}; }
    // A text per grid row from row 1 on (a row past the list's end: nothing written).
    static SheetCell perRow(const QStringList &texts) { return {Kind::PerRow, -1, {}, texts}; }
};

// A block of the sheet: an optional title row, the header row, then one row per grid
// row (from row 1) whose key column shows something; rows without it leave no gap.
struct SheetBlock
{
    const FlexGrid *grid = nullptr;
    QStringList headers;
    QList<SheetCell> cells;
    QString title = {};   // a title row above the header; empty: none
    int keyColumn = 1;
    int gapBefore = 0;    // empty sheet rows between the previous block and this one
};

// A window's export: the workbook (a file name in the installation folder), the
// blocks one under the other from sheet row 1, and the message on success.
struct WorkbookLayout
{
    QString workbook;
    QList<SheetBlock> blocks;
    QString successMessage = QStringLiteral("Exported to Excell Sucessfully");
};

// The values of the new sheet, row by row from sheet row 1 (texts as QString, amounts
// as double, empty cells invalid), and the cells that take the "0.00" format.
struct SheetContent
{
    QList<QVariantList> rows;
    struct Range { int row1, column1, row2, column2; };
    QList<Range> amountRanges;
};
SheetContent sheetContent(const WorkbookLayout &layout);

// The full path of a workbook of the installation folder.
QString workbookPath(const QString &fileName);

// The office every export reaches (tests point it at an office of their own).
platform::OfficeOptions &officeOptions();

// The export: binds to the existing workbook (never creating it), adds one sheet,
// writes the layout, widens its columns, shows the office with the workbook on the new
// sheet, and only then tells the success; it never stores the workbook. The office
// work runs on a thread of its own under progress with Cancel, each step limited in
// time, so that an office that starts slowly or stops answering never freezes the
// window. Failures are told (titled ShopTitle): a missing workbook "PLEASE CREATE "
// and its path; anything else in words saying what happened and that the export did
// not complete. A cancelled export is not told. Returns true on success.
bool exportWorkbook(const WorkbookLayout &layout, QWidget *owner = nullptr);

} // namespace shell
