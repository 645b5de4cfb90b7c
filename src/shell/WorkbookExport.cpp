#include "shell/WorkbookExport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"

namespace shell {

namespace {

const QStringList MonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QVariant cellValue(const SheetCell &cell, const FlexGrid &grid, int row)
{
    switch (cell.kind) {
    case SheetCell::Kind::Constant:
        return cell.text;
    case SheetCell::Kind::Text:
        return grid.textMatrix(row, cell.column) + cell.text;
    case SheetCell::Kind::Name:
        return grid.textMatrix(row, cell.column).trimmed();
    case SheetCell::Kind::Date: {
        const QDate d = grid.date(row, cell.column);
        if (!d.isValid())
            return grid.textMatrix(row, cell.column);
        return QStringLiteral("%1/%2/%3")
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(MonthAbbreviations[d.month() - 1])
            .arg(d.year(), 4, 10, QLatin1Char('0'));
    }
    case SheetCell::Kind::Empty:
        return {};
    case SheetCell::Kind::Amount:
        // The figure as the grid shows it, to the paisa (the decimal rounding of Format).
        return Format(grid.number(row, cell.column), QStringLiteral("0.00")).toDouble();
    }
    return {};
}

} // namespace

SheetContent sheetContent(const WorkbookLayout &layout)
{
    SheetContent content;
    for (const SheetBlock &block : layout.blocks) {
        for (int i = 0; i < block.gapBefore; ++i)
            content.rows.append(QVariantList{});
        if (!block.title.isEmpty())
            content.rows.append(QVariantList{block.title});
        QVariantList header;
        for (const QString &h : block.headers)
            header.append(h);
        content.rows.append(header);
        const int firstData = int(content.rows.size());
        if (block.grid) {
            const FlexGrid &grid = *block.grid;
            for (int r = 1; r < grid.rows(); ++r) {
                if (grid.textMatrix(r, block.keyColumn).isEmpty())
                    continue;
                QVariantList values;
                values.reserve(block.cells.size());
                for (const SheetCell &cell : block.cells)
                    values.append(cellValue(cell, grid, r));
                content.rows.append(values);
            }
        }
        const int lastData = int(content.rows.size()) - 1;
        if (lastData >= firstData) {
            for (int c = 0; c < block.cells.size(); ++c) {
                if (block.cells[c].kind == SheetCell::Kind::Amount)
                    content.amountRanges.append({firstData, c, lastData, c});
            }
        }
    }
    return content;
}

QString workbookPath(const QString &fileName)
{
    return QDir(Module2::InstallFolder).filePath(fileName);
}

platform::OfficeOptions &officeOptions()
{
    static platform::OfficeOptions options;
    return options;
}

bool exportWorkbook(const WorkbookLayout &layout)
{
    const QString path = workbookPath(layout.workbook);
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("PLEASE CREATE ") + QDir::toNativeSeparators(path), vbInformation, Module2::ShopTitle);
        return false;
    }
    const SheetContent content = sheetContent(layout);
    std::unique_ptr<platform::OfficeWorkbook> book;
    bool written = false;
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        book = platform::OfficeWorkbook::bind(path, officeOptions());
        const int sheet = book->addSheet();
        book->writeBlock(sheet, 0, 0, content.rows);
        for (const auto &r : content.amountRanges)
            book->setNumberFormat(sheet, r.row1, r.column1, r.row2, r.column2, QStringLiteral("0.00"));
        written = true;
        QGuiApplication::restoreOverrideCursor();
        MsgBox(layout.successMessage, vbInformation, Module2::ShopTitle);
        book->show();
        return true;
    } catch (const platform::OfficeError &e) {
        if (!written)
            QGuiApplication::restoreOverrideCursor();
        const QString where = QDir::toNativeSeparators(path);
        const QString message = e.kind() == platform::OfficeError::Kind::NotReached
                                    ? QStringLiteral("The workbook %1 exists, but %2").arg(where, e.message())
                                    : QStringLiteral("The export to %1 failed: %2").arg(where, e.message());
        MsgBox(message, vbCritical, Module2::ShopTitle);
        return false;
    }
}

} // namespace shell
