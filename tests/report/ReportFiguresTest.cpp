// A printed figure is never cut short. Every template prints the largest figures a
// shop's year can hold whole, at a readable size and clear of its neighbours; the
// engine fits a figure wider than its field, and only texts end in "…".

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportSupport.h"
#include "TestSupport.h"
#include "db/Recordset.h"
#include "platform/Format.h"
#include "report/PageText.h"
#include "report/ReportDocument.h"
#include "shell/Module2.h"

namespace {

using report::ReportDocument;

// The pieces of a page's text, each as the engine drew it.
QStringList pieces(const ReportDocument &doc, int page)
{
    QStringList all;
    for (const QString &line : report::pageTextLines(doc, page))
        all += line.split(QStringLiteral(" | "));
    return all;
}

// The value of a print table's column in row `row` (0 to 2) of the largest figures:
// amounts of nine digits and two decimals with a negative between two positives (so
// that every total is of nine digits too), quantities of three decimals, rates, tax
// and profit percentages, and numbers and texts at their longest.
QVariant largest(const QString &column, const QString &type, int row)
{
    const QString name = column.toLower();
    const double sign = row == 1 ? -1 : 1;
    static const QStringList rates{QStringLiteral("mrp"), QStringLiteral("salerate"), QStringLiteral("purrate")};
    static const QStringList percents{QStringLiteral("discper"), QStringLiteral("spldiscount"),
                                      QStringLiteral("marginper"), QStringLiteral("icgst"), QStringLiteral("isgst"),
                                      QStringLiteral("iigst")};
    if (type == QLatin1String("REAL")) {
        if (rates.contains(name))
            return 99999.99;
        if (name == QLatin1String("profitpercent"))
            return sign * 999.99;
        if (percents.contains(name))
            return 100.0;
        if (name.contains(QLatin1String("qty")) || name.contains(QLatin1String("stock")))
            return sign * 987654.321;
        return sign * 999999999.99;
    }
    if (type == QLatin1String("INTEGER")) {
        if (name == QLatin1String("sno") || name == QLatin1String("rowno"))
            return 99999 + row;
        if (name == QLatin1String("icode"))
            return 999999;
        if (name == QLatin1String("counter"))
            return 6;
        return 9999999 - row;  // bill and GRN numbers
    }
    if (name.contains(QLatin1String("date")))
        return QStringLiteral("31/Dec/2024");
    if (name == QLatin1String("billtime"))
        return row == 0 ? QStringLiteral("23:59:59") : QStringLiteral("11:59:59 PM");
    if (name.contains(QLatin1String("hsn")))
        return QStringLiteral("99999999");
    if (name == QLatin1String("billno"))
        return QStringLiteral("INV/2024-25/99999");
    if (name == QLatin1String("countertext") || name == QLatin1String("filtertext"))
        return QStringLiteral("ALL COUNTER");
    if (name == QLatin1String("taxtype"))
        return QStringLiteral("IGST");
    if (name == QLatin1String("sname"))
        return QStringLiteral("AMMAN WHOLESALE DISTRIBUTORS");
    return QStringLiteral("A NAME LONGER THAN ANY COLUMN OF A REPORT CAN HOLD ON ITS PAGE");
}

TEST(ReportFigures, EveryTemplatePrintsTheLargestFiguresOfAYearWhole)
{
    TestDatabase db;
    copyTemplates();
    QTemporaryDir out;
    const QStringList templates = QDir(Module2::AppFolder).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_FALSE(templates.isEmpty());
    for (const QString &name : templates) {
        SCOPED_TRACE(name.toStdString());
        ReportDocument doc;
        doc.open(Module2::AppFolder, name);
        const QString table = doc.layout().tables.first();
        db.exec(QStringLiteral("DELETE FROM ") + table);
        db::Recordset info;
        info.open(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), Module2::DbConnection, {table});
        QStringList columns, types;
        for (; !info.atEOF(); info.moveNext()) {
            columns << info.text(0);
            types << info.text(1).section(QLatin1Char(' '), 0, 0);
        }
        ASSERT_FALSE(columns.isEmpty()) << table.toStdString();
        for (int row = 0; row < 3; ++row) {
            QVariantList values;
            QStringList marks;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                values << largest(columns[c], types[c], row);
                marks << QStringLiteral("?");
            }
            db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))), values);
        }
        doc.setFormula(QStringLiteral("tit"), QStringLiteral("VEMO SUPERMARKET"));
        doc.setFormula(QStringLiteral("add"), QStringLiteral("12 MAIN ROAD, KOCHI"));
        doc.load(Module2::DbConnection);
        ASSERT_EQ(doc.previewPageCount(), 1);

        // Every figure of every row stands whole among the texts drawn; each is within
        // the places of its column's format, whose largest figure the template was
        // checked for as it opened.
        const QStringList drawn = pieces(doc, 1);
        for (const report::Column &column : doc.layout().columns) {
            const int c = int(columns.indexOf(column.field));
            ASSERT_GE(c, 0) << column.field.toStdString();
            for (int row = 0; row < 3; ++row) {
                const QString figure = Format(largest(columns[c], types[c], row), column.format);
                if (report::numberMaskDecimals(column.format) >= 0) {
                    EXPECT_LE(figure.size(), report::largestFigure(column).size())
                        << column.heading.toStdString() << ": " << figure.toStdString() << " beyond "
                        << column.format.toStdString();
                }
                if (!column.format.isEmpty() || QRegularExpression(QStringLiteral("^-?[0-9.]+$")).match(figure).hasMatch()) {
                    EXPECT_TRUE(drawn.contains(figure)) << column.heading.toStdString() << ": " << figure.toStdString()
                                                        << " not drawn whole";
                }
            }
        }
        const QRegularExpression cutFigure(QStringLiteral("(^|\\s)[-+]?[0-9.]+\u2026"));
        for (const QString &piece : drawn)
            EXPECT_FALSE(piece.contains(cutFigure)) << piece.toStdString();
        // At a readable size, clear of the texts beside it.
        for (const ReportDocument::ColumnFit &fit : doc.columnFits(1))
            EXPECT_GE(fit.smallest, ReportDocument::figureFloor) << fit.heading.toStdString();
        EXPECT_EQ(report::overlappingTexts(doc, 1).join(QStringLiteral("; ")).toStdString(), "");

        // The PDF reads the same: no figure ending in "…", and each total (the first
        // row's figure again) whole under the two rows that print it.
        const QString pdf = out.filePath(name + QStringLiteral(".pdf"));
        doc.printPdf(pdf);
        const QString text = pdfText(pdf);
        EXPECT_FALSE(text.contains(cutFigure)) << text.toStdString();
        for (const report::Column &column : doc.layout().columns) {
            if (!doc.layout().sums.contains(column.field, Qt::CaseInsensitive))
                continue;
            const int c = int(columns.indexOf(column.field));
            const QString total = QLatin1Char(' ') + Format(largest(columns[c], types[c], 0), column.format);
            EXPECT_GE(text.count(total), 3) << column.heading.toStdString() << total.toStdString() << '\n'
                                            << text.toStdString();
        }
    }
}

// The steps of fitting a figure into a field too narrow for it, and a text beside it
// that is cut short as before. Two wide figures on either side of an empty field
// share its room, one after the other, on a row and on the totals line. A figure or
// a total that no room on its line can hold at the floor refuses the report, a total
// of many rounded figures too: it adds what is printed (79 rows of -0.125 print
// -0.13 and total -10.27), more than the values' own sum (-9.875, printed -9.88).
TEST(ReportFigures, AFigureIsSetSmallerThenTakesItsNeighboursRoomAndIsNeverCut)
{
    TestDatabase db;
    copyTemplates();
    const QString filterColumns = QStringLiteral(R"(FILTER | FilterText | 60 | left |
AMOUNT | Amount | 7 | right | 0.00
CASH | Cash | 7 | right | 0.00
)");
    // FROM and TO are texts; GAP is an empty field; the totals leave FROM, GAP and TO
    // empty.
    const QString gapColumns = QStringLiteral(R"(FROM | FromDate | 20 | left |
AMOUNT | Amount | 4 | right | 0.00
GAP | BillDate | 3 | left |
CASH | Cash | 4 | right | 0.00
TO | ToDate | 20 | left |
[totals]
sum = Amount, Cash
)");
    const QString totalColumns = QStringLiteral(R"(FILTER | FilterText | 60 | left |
AMOUNT | Amount | 7 | right | 0.00
[totals]
sum = Amount
)");
    // Just wide enough, beside a label that fills the columns before it, for -9.88 in
    // bold and not for -10.27.
    const QString narrowTotalColumns = QStringLiteral(R"(FILTER | FilterText | 60 | left |
AMOUNT | Amount | 3 | right | 0.00
[totals]
sum = Amount
)");
    const QString longText = QStringLiteral("A TEXT FAR LONGER THAN ITS COLUMN, CUT SHORT AS BEFORE").repeated(3);
    const QString longLabel = QStringLiteral("label = ") + longText + QLatin1Char('\n');
    const QString fullLabel = QStringLiteral("label = ") + QString(100, QLatin1Char('X')) + QLatin1Char('\n');
    const struct {
        const char *what;
        QString columns;
        QString totals;  // lines added to [totals]
        QString first;   // FilterText or FromDate
        double amount;
        double cash;
        double smallestFrom, smallestTo;  // the amount's size, as a share
        bool refused;
        int rows;  // of these values
    } cases[] = {
        {"fits as it is", filterColumns, {}, QStringLiteral("C"), 123.45, 1.0, 1.0, 1.0, false, 1},
        {"set a little smaller", filterColumns, {}, QStringLiteral("C"), 123456.78, 1.0, 0.8, 0.99, false, 1},
        {"takes its neighbours' room", filterColumns, {}, QStringLiteral("C"), -1234567890.12, 1.0, 0.8, 0.8, false,
         1},
        {"two wide figures side by side", filterColumns, {}, QStringLiteral("C"), -1234567890.12, -1234567890.12,
         0.8, 0.8, false, 1},
        {"neighbours full: refused, never set below the floor", filterColumns, {}, longText, -123456789012.34,
         123456.78, 0, 0, true, 1},
        {"a total beside a long label, in bold: refused", totalColumns, longLabel, QStringLiteral("C"),
         -1234567890.12, 1.0, 0, 0, true, 1},
        {"an empty field between two wide figures on a row", gapColumns, {}, longText, -1234567890.12,
         -1234567890.12, 0.8, 0.8, false, 1},
        {"an empty field between two wide totals", gapColumns, longLabel, QStringLiteral("C"), -1234567890.12,
         -1234567890.12, 0.8, 0.8, false, 1},
        {"a total of rounded figures beyond the sum of their values: refused", narrowTotalColumns, fullLabel,
         QStringLiteral("C"), -0.125, 1.0, 0, 0, true, 79},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString text = QStringLiteral("[report]\ntable = SalesPrint\n[formulas]\ntit =\nadd =\n[columns]\n") + c.columns;
        if (!c.totals.isEmpty())
            text += c.totals;
        QFile file(QDir(Module2::AppFolder).filePath(QStringLiteral("Fit.rpt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        db.exec(QStringLiteral("DELETE FROM SalesPrint"));
        for (int r = 0; r < c.rows; ++r)
            db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {c.first, QString(), c.first, 1, QString(), c.amount, 0.0, 0.0, c.cash, 0.0, 0.0, 0.0, 0.0});
        ReportDocument doc;
        doc.open(Module2::AppFolder, QStringLiteral("Fit.rpt"));
        doc.load(Module2::DbConnection);
        if (c.refused) {
            try {
                doc.previewPageCount();
                ADD_FAILURE() << "printed";
            } catch (const report::ReportError &e) {
                // The figure, or the total of its rows as printed.
                const QString figure =
                    Format(c.rows * Val(Format(c.amount, QStringLiteral("0.00"))), QStringLiteral("0.00"));
                EXPECT_TRUE(e.message().contains(
                    QStringLiteral("\"%1\" of the column \"AMOUNT\" (line 8").arg(figure)))
                    << e.message().toStdString();
            }
            continue;
        }
        const QStringList drawn = pieces(doc, 1);
        EXPECT_TRUE(drawn.contains(Format(c.amount, QStringLiteral("0.00")))) << drawn.join(u'|').toStdString();
        EXPECT_TRUE(drawn.contains(Format(c.cash, QStringLiteral("0.00")))) << drawn.join(u'|').toStdString();
        EXPECT_EQ(report::overlappingTexts(doc, 1).join(QStringLiteral("; ")).toStdString(), "");
        const QList<ReportDocument::ColumnFit> fits = doc.columnFits(1);
        ASSERT_EQ(fits.size(), doc.layout().columns.size());
        EXPECT_GE(fits[1].smallest, c.smallestFrom);
        EXPECT_LE(fits[1].smallest, c.smallestTo);
        for (const ReportDocument::ColumnFit &fit : fits)
            EXPECT_GE(fit.smallest, ReportDocument::figureFloor) << fit.heading.toStdString();
        EXPECT_EQ(fits[0].cut, c.first == longText ? 1 : 0);
        for (qsizetype k = 1; k < fits.size(); ++k)
            EXPECT_EQ(fits[k].cut, 0) << fits[k].heading.toStdString();
    }
}

} // namespace
