/*
 * Exercises the report engine end to end through ReportDocument and, for template syntax alone,
 * through ReportTemplate::parse. Each fixture test starts with copied templates, fresh shop title
 * and address globals, an empty test database and a temporary output folder. It fills a print
 * table, opens a template, sets the query, formulas or fallback fields, and then prints a PDF,
 * prints to a device or only lays out pages. It checks the extracted PDF text, per-page text lines
 * or the message of a thrown ReportError. Every test keeps the same order of calls: open first,
 * then the setters, then printPdf, print or load.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include <sqlite3.h>

#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTemporaryDir>

#include "ReportSupport.h"
#include "TestSupport.h"
#include "report/PageText.h"
#include "report/ReportDocument.h"
#include "shell/Module2.h"

namespace {

using report::ReportDocument;
using report::ReportError;

// Fixture whose members give every test its own database and output folder; the global title and
// address are reset in SetUp because tests change them.
class ReportEngine : public ::testing::Test
{
protected:
    // Runs before every test, so a test that overwrites ReportTitle or ShopAddress cannot leak its
    // values into the next one. The title keeps a trailing blank, and the checks look for it
    // without that blank.
    void SetUp() override
    {
        copyTemplates();
        Module2::ReportTitle = QStringLiteral("VEMO SUPERMARKET ");
        Module2::ShopAddress = QStringLiteral("12 MAIN ROAD, KOCHI");
    }

    // Renders a template over its print table as the viewer would, and returns the
    // PDF's text.
    QString render(const QString &templateFile, const QString &table, int *pages = nullptr)
    {
        ReportDocument doc;
        doc.open(Module2::AppFolder, templateFile);
        // Selecting every column means any field the template reads is present, so a failure here
        // points at layout or formatting rather than the query.
        doc.setQuery(QStringLiteral("SELECT * FROM ") + table);
        // Both formulas are set on every render; TemplateProblemsNameTheFileAndFolder shows that a
        // template which does not define them is refused at open.
        doc.setFormula(QStringLiteral("tit"), Module2::ReportTitle);
        doc.setFormula(QStringLiteral("add"), Module2::ShopAddress);
        // The PDF is named after its template, so one test can render several templates into the
        // same folder without overwriting one with another.
        const QString pdf = out.filePath(templateFile + QStringLiteral(".pdf"));
        // printPdf returns the page count it laid out; the next lines check that count against the
        // pages actually found in the written file.
        const int n = doc.printPdf(pdf, Module2::DbConnection);
        const QString text = pdfText(pdf);
        EXPECT_EQ(pdfPages(text), n) << "pages the engine reports vs pages in the PDF";
        if (pages)
            *pages = n;
        return text;
    }

    // Inserts one 13-column SalesPrint row: period from and to, the filter text, the bill number,
    // the bill date, then the amount in the sixth, eighth and ninth columns and zero in every
    // other number column. A template that sums those columns therefore prints n times the amount;
    // 700 rows of 1.25 give 875.00.
    void salesPrintRow(int billNo, double amount, const QString &filter = QStringLiteral("COUNTER-3"))
    {
        db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {QStringLiteral("05/Jan/2024"), QStringLiteral("31/Jan/2024"), filter, billNo,
                 QStringLiteral("05/Jan/2024"), amount, 0.0, amount, amount, 0.0, 0.0, 0.0, 0.0});
    }

    // A fresh database per test, so row counts and totals depend only on what that test inserts.
    TestDatabase db;
    // Deleted with the fixture; the tests check for output files inside it.
    QTemporaryDir out;
};

// Collapses the runs of blanks that -layout puts between columns.
QString squeezed(const QString &text)
{
    // Only blanks and tabs are squeezed; newlines and form feeds stay, so checks that end in "\n"
    // and the page split on '\f' still work on squeezed text.
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

TEST_F(ReportEngine, EachSalesTemplatePrintsItsHeaderRowsAndTotals)
{
    // The two SalesPrint rows give worked totals: 123456.78 + 0.40 = 123457.18, 123455.28 + 0.40 =
    // 123455.68 and 100000.00 + 0.40 = 100000.40. The columns that are zero on the second row
    // total to the first row's figures.
    db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("01/Mar/2024"), QStringLiteral("31/Mar/2024"), QStringLiteral("COUNTER-3"), 4711,
             QStringLiteral("02/Mar/2024"), 123456.78, 1.5, 123455.28, 100000.0, 20000.0, 3000.0, 400.0, 55.28});
    // A value below one checks that amounts print with a leading zero and two decimals, as 0.40.
    db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("01/Mar/2024"), QStringLiteral("31/Mar/2024"), QStringLiteral("COUNTER-3"), 4712,
             QStringLiteral("03/Mar/2024"), 0.4, 0.0, 0.4, 0.4, 0.0, 0.0, 0.0, 0.0});
    db.exec(QStringLiteral("INSERT INTO BilltoBillRep VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
            {100, 250, 180, QStringLiteral("09/Feb/2024"), 990.5, 10.5, 980.0, 500.0, 480.0, 0.0, 0.0, 0.0});
    // The stored time 14:05:00 is expected as 02:05 PM, so this template prints times on a 12-hour
    // clock with a marker.
    db.exec(QStringLiteral("INSERT INTO fDailyCashS VALUES (?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("07/Apr/2024"), QStringLiteral("ALL COUNTER"), 1, 3301, QStringLiteral("07/Apr/2024"),
             QStringLiteral("14:05:00"), 250.0, 5.0, 245.0, 245.0});
    // 09:30:00 becomes 09:30 AM, the morning side of the same clock format.
    db.exec(QStringLiteral("INSERT INTO MonthCashSales VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("01/May/2024"), QStringLiteral("15/May/2024"), QStringLiteral("COUNTER-2"), 1, 5120,
             QStringLiteral("03/May/2024"), QStringLiteral("09:30:00"), 75.25, 0.25, 75.0, 75.0});

    // Each case pairs a template with its print table and lists text fragments that must appear
    // once runs of blanks are squeezed.
    const struct {
        const char *templateFile;
        const char *table;
        QStringList expected;
    } cases[] = {
        {"SalesReport.rpt", "SalesPrint",
         {"SALES REPORT", "FROM 01/Mar/2024 TO 31/Mar/2024", "COUNTER-3",
          "4711 02/Mar/2024 123456.78 1.50 123455.28 100000.00 20000.00 3000.00 400.00 55.28",
          "4712 03/Mar/2024 0.40 0.00 0.40 0.40 0.00 0.00 0.00 0.00",
          "TOTAL (2 BILLS) 123457.18 1.50 123455.68 100000.40 20000.00 3000.00 400.00 55.28"}},
        {"BilltoBillPri.rpt", "BilltoBillRep",
         {"BILLS FROM 100 TO 250", "180 09/Feb/2024 990.50 10.50 980.00 500.00 480.00 0.00 0.00 0.00",
          "TOTAL (1 BILLS) 990.50 10.50 980.00 500.00 480.00 0.00 0.00 0.00"}},
        {"fDailyCashSPri.rpt", "fDailyCashS",
         {"DAILY CASH SALES REPORT", "DATE 07/Apr/2024", "ALL COUNTER",
          "1 3301 07/Apr/2024 02:05 PM 250.00 5.00 245.00 245.00", "TOTAL (1 BILLS) 250.00 5.00 245.00 245.00"}},
        {"MonthCashSalesP.rpt", "MonthCashSales",
         {"CASH SALES REPORT", "FROM 01/May/2024 TO 15/May/2024", "COUNTER-2",
          "1 5120 03/May/2024 09:30 AM 75.25 0.25 75.00 75.00", "TOTAL (1 BILLS) 75.25 0.25 75.00 75.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.templateFile);
        int pages = 0;
        // Squeezing turns the column gaps into single spaces, so one expected row string matches
        // whatever widths the template gives its columns.
        const QString text = squeezed(render(QLatin1String(c.templateFile), QLatin1String(c.table), &pages));
        EXPECT_EQ(pages, 1);
        QStringList expected = c.expected;
        // The title formula, the address formula, the page number and the print-time footer are
        // expected on every sales template, so they are added to each case.
        expected << QStringLiteral("VEMO SUPERMARKET") << QStringLiteral("12 MAIN ROAD, KOCHI")
                 << QStringLiteral("Page 1") << QStringLiteral("Printed on ");
        // Only containment is checked, so the order of fragments and any other text on the page do
        // not matter.
        for (const QString &e : expected)
            EXPECT_TRUE(text.contains(e)) << "missing: " << e.toStdString() << "\n" << text.toStdString();
    }
}

// Formula values print as written: the braces in the title and address are not expanded again as
// placeholders, and quotes survive.
TEST_F(ReportEngine, TitleAndAddressArePrintedAsData)
{
    salesPrintRow(1, 10.0);
    // The title names the other formula, and the address names the title and the page field, so
    // any re-expansion would visibly change the printed text.
    Module2::ReportTitle = QStringLiteral("SRI \"LAKSHMI\" {add} STORES ");
    Module2::ShopAddress = QStringLiteral("SHOP \"7\", {tit} {Page} ROAD");
    const QString text = render(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    EXPECT_TRUE(text.contains(QStringLiteral("SRI \"LAKSHMI\" {add} STORES"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SHOP \"7\", {tit} {Page} ROAD"))) << text.toStdString();
}

TEST_F(ReportEngine, EmptyTablePrintsOnePageWithZeroTotals)
{
    int pages = 0;
    // No row is inserted, so the report has nothing but its heading, footer and totals line.
    const QString text = squeezed(render(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"), &pages));
    EXPECT_EQ(pages, 1);
    // The totals line shows a bill count of zero and a zero in each summed column.
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL (0 BILLS) 0.00 0.00 0.00"))) << text.toStdString();
    // The header fields of a report without rows print empty, not as placeholders.
    EXPECT_FALSE(text.contains(QLatin1Char('{'))) << text.toStdString();
}

// A table of known size: every row is printed once, in order, pages are full up to
// the last, each page carries its heading and number, and the totals close the last.
TEST_F(ReportEngine, LongReportPagesEveryRowOnce)
{
    // 700 rows are enough to need more than five pages, which the test asserts below.
    const int rows = 700;
    {
        // One transaction, so the 700 inserts commit together instead of one commit per row.
        db::Transaction t(Module2::DbConnection);
        // The bill numbers run from 100001 to 100700. Each has six digits and starts with 1, which
        // is what billRow matches.
        for (int i = 1; i <= rows; ++i)
            salesPrintRow(100000 + i, 1.25);
        t.commit();
    }
    int pages = 0;
    const QString text = render(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"), &pages);
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    pageTexts.removeLast();  // after the last form feed
    // The split must give one piece per page that the engine reported.
    ASSERT_EQ(pageTexts.size(), pages);
    ASSERT_GT(pages, 5);

    // Anchored at each line start, the regex captures a six-digit bill number followed by the
    // rows' bill date, so heading, footer and totals lines are never counted as rows.
    static const QRegularExpression billRow(QStringLiteral("^\\s*(1\\d{5})\\s+05/Jan/2024\\s"),
                                            QRegularExpression::MultilineOption);
    // This counter runs across all pages. A row printed twice or skipped makes the next captured
    // number differ from it.
    int expectedBill = 100001;
    int firstPageRows = -1;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p + 1);
        const QString &page = pageTexts[p];
        int onPage = 0;
        for (auto it = billRow.globalMatch(page); it.hasNext();) {
            EXPECT_EQ(it.next().captured(1).toInt(), expectedBill);
            ++expectedBill;
            ++onPage;
        }
        EXPECT_TRUE(page.contains(QStringLiteral("VEMO SUPERMARKET")));
        EXPECT_TRUE(page.contains(QStringLiteral("BILL NO")));
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1").arg(p + 1)));
        const bool last = p == pages - 1;
        // Only the last page may carry the totals line.
        EXPECT_EQ(page.contains(QStringLiteral("TOTAL (")), last);
        // The first page's row count is taken as a full page. Every page between the first and the
        // last must hold exactly that many rows, while the last may hold fewer.
        if (p == 0) {
            firstPageRows = onPage;
        } else if (!last) {
            EXPECT_EQ(onPage, firstPageRows) << "a page that is not the last is full";
        }
    }
    // After the loop the counter must be 100001 + 700 = 100701, which proves that each row
    // appeared once.
    EXPECT_EQ(expectedBill, 100001 + rows);
    // The totals come out as 700 × 1.25 = 875.00 in each amount column, with zero in the second.
    EXPECT_TRUE(squeezed(pageTexts.last()).contains(QStringLiteral("TOTAL (700 BILLS) 875.00 0.00 875.00 875.00")));
}

TEST_F(ReportEngine, TemplateProblemsNameTheFileAndFolder)
{
    const QString folder = Module2::AppFolder;
    // The ASSERT inside the lambda is allowed because the lambda returns void; a failed open stops
    // only this write.
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    QFile base(QDir(folder).filePath(QStringLiteral("SalesReport.rpt")));
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    const QByteArray good = base.readAll();
    QByteArray noTit = good;
    // Removing the exact line "tit =" leaves a template that no longer defines that formula; the
    // next replacement does the same for "add".
    noTit.replace("tit =\n", "");
    QByteArray noAdd = good;
    noAdd.replace("add =\n", "");
    write(QStringLiteral("NoTit.rpt"), noTit);
    write(QStringLiteral("NoAdd.rpt"), noAdd);
    // The orientation value is replaced by a word the parser does not accept, whatever spacing the
    // original line had.
    write(QStringLiteral("Bad.rpt"), QString::fromUtf8(good)
                                         .replace(QRegularExpression(QStringLiteral("orientation\\s*=\\s*\\w+")),
                                                  QStringLiteral("orientation = sideways"))
                                         .toUtf8());
    // Six bytes including a NUL byte, so the file cannot be read as a text template.
    write(QStringLiteral("Binary.rpt"), QByteArray("\x01\x00\x02rpt", 6));
    // A folder that carries a template's name must be refused as not a file.
    QDir(folder).mkdir(QStringLiteral("Folder.rpt"));

    const struct {
        const char *file;
        const char *reason;
    } cases[] = {
        {"Missing.rpt", "the file does not exist"},
        {"Folder.rpt", "it is not a file"},
        {"Binary.rpt", "not a text template"},
        {"NoTit.rpt", "it does not define the formula \"tit\""},
        {"NoAdd.rpt", "it does not define the formula \"add\""},
        {"Bad.rpt", "orientation must be portrait or landscape"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ReportDocument doc;
        try {
            doc.open(folder, QLatin1String(c.file));
            // Reached only if open did not throw; every case here is expected to be refused.
            ADD_FAILURE() << "opened";
        } catch (const ReportError &e) {
            // The folder appears with native separators, so on Windows the expected prefix holds
            // backslashes.
            const QString expected = QStringLiteral("The report template \"%1\" in the folder \"%2\" could not be used: ")
                                         .arg(QLatin1String(c.file), QDir::toNativeSeparators(folder));
            EXPECT_TRUE(e.message().startsWith(expected)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.message().toStdString();
        }
    }
}

TEST_F(ReportEngine, FieldMissingFromTheRowsAndNonQueriesAreRefused)
{
    ReportDocument doc;
    doc.open(Module2::AppFolder, QStringLiteral("SalesReport.rpt"));
    const QString pdf = out.filePath(QStringLiteral("x.pdf"));

    // The query leaves out Amount, a field the template reads, and printing must fail with a
    // message naming that field.
    doc.setQuery(QStringLiteral("SELECT BillNo, BillDate FROM SalesPrint"));
    try {
        doc.printPdf(pdf, Module2::DbConnection);
        ADD_FAILURE() << "printed";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("reads the field \"Amount\""))) << e.message().toStdString();
    }

    // One row is inserted first, so a DELETE that did run would leave the count at zero instead of
    // one.
    salesPrintRow(1, 1.0);
    doc.setQuery(QStringLiteral("DELETE FROM SalesPrint"));
    EXPECT_THROW(doc.printPdf(pdf, Module2::DbConnection), ReportError);
    EXPECT_EQ(db.count(QStringLiteral("SalesPrint")), 1);

    // setFormula refuses a name that the template does not define, rather than ignoring it.
    EXPECT_THROW(doc.setFormula(QStringLiteral("nosuch"), QStringLiteral("x")), ReportError);
}

// Writes a template of the test's own into the template folder.
void writeTemplate(const QString &name, const QString &text)
{
    QFile f(QDir(Module2::AppFolder).filePath(name));
    // Truncate makes sure a shorter template fully replaces an older file of the same name.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Column lines read as title | field | width | align | format, with align left empty on AMT. The
// trailing line counts are the numbers that error messages cite.
const char *const smallTemplate =
    "[report]\n"                      // 1
    "table = SalesPrint\n"            // 2
    "margins = 12\n"                  // 3
    "size = 9\n"                      // 4
    "[formulas]\n"                    // 5
    "tit =\n"                         // 6
    "add =\n"                         // 7
    "[columns]\n"                     // 8
    "NO | BillNo | 2\n"               // 9
    "AMT | Amount | 3 | | 0.00\n"     // 10
    "[totals]\n"                      // 11
    "sum = Amount\n";                 // 12

// Non-finite and absurd numbers, and totals that could not be kept exactly, are refused
// with the template's name and the line; before, "nan" and "inf" passed.
TEST(ReportTemplateFormat, NonFiniteAndAbsurdNumbersAreRefusedWithTheirLine)
{
    // Each case swaps one piece of text in smallTemplate and names the line and the reason that
    // the refusal must give.
    const struct {
        const char *from;
        const char *to;
        int line;
        const char *reason;
    } cases[] = {
        {"margins = 12", "margins = nan", 3, "margins must be millimetres"},
        {"margins = 12", "margins = inf", 3, "margins must be millimetres"},
        {"size = 9", "size = nan", 4, "size must be points"},
        {"size = 9", "size = inf", 4, "size must be points"},
        {"NO | BillNo | 2", "NO | BillNo | inf", 9, "the width of \"NO\""},
        {"NO | BillNo | 2", "NO | BillNo | nan", 9, "the width of \"NO\""},
        {"NO | BillNo | 2", "NO | BillNo | 1e300", 9, "the width of \"NO\""},
        {"AMT | Amount | 3 | | 0.00", "AMT | Amount | 3 | | 0.000000000000000000", 10, "at most 9 decimals"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        const QString text = QString::fromLatin1(smallTemplate).replace(QLatin1String(c.from), QLatin1String(c.to));
        try {
            // parse is given the template text, a folder and a file name; only the file name and
            // the line are checked in the message.
            report::ReportTemplate::parse(text, QStringLiteral("/f"), QStringLiteral("t.rpt"));
            ADD_FAILURE() << "accepted";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The report template \"t.rpt\""))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("line %1:").arg(c.line))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.message().toStdString();
        }
    }
    // The same decimals on a column that is not totalled are only a way of printing.
    EXPECT_NO_THROW(report::ReportTemplate::parse(
        QString::fromLatin1(smallTemplate).replace(QStringLiteral("NO | BillNo | 2"), QStringLiteral("NO | BillNo | 2 | | 0.000000000000000000")),
        QStringLiteral("/f"), QStringLiteral("t.rpt")));
}

// Columns that the page cannot hold printed a blank report without a word; now the
// report is refused, naming the template and the line of the first column that does
// not fit.
TEST_F(ReportEngine, ColumnsTooNarrowForThePageAreRefused)
{
    salesPrintRow(1, 10.0);
    // section keeps everything before "[totals]", so Many.rpt has no totals. The loop then adds
    // 120 columns of width one after NO and AMT.
    QString many = QString::fromLatin1(smallTemplate).section(QStringLiteral("[totals]"), 0, 0);
    for (int i = 0; i < 120; ++i)
        many += QStringLiteral("C%1 | BillNo | 1\n").arg(i);
    const struct {
        const char *file;
        QString text;
        int line;
        const char *column;
        QString figure;  // the largest figure named, where that is what does not fit
    } cases[] = {
        {"Wide.rpt", QString::fromLatin1(smallTemplate).replace(QStringLiteral("AMT | Amount | 3 |"), QStringLiteral("AMT | Amount | 10000 |")), 9, "NO", {}},
        {"Many.rpt", many, 9, "NO", {}},
        // Too narrow for the largest figure of its format at the floor, on a row and,
        // in bold beside the label, on the totals line.
        {"Places.rpt", QString::fromLatin1(smallTemplate).replace(QStringLiteral("NO | BillNo | 2"), QStringLiteral("NO | BillNo | 40")).replace(QStringLiteral("0.00"), QStringLiteral("########0.00")), 10, "AMT", QStringLiteral("-999999999.99")},
        {"Bold.rpt", QString::fromLatin1(smallTemplate).replace(QStringLiteral("NO | BillNo | 2"), QStringLiteral("NO | BillNo | 43")).replace(QStringLiteral("AMT | Amount | 3 | | 0.00"), QStringLiteral("AMT | Amount | 57 | | ") + QString(59, QLatin1Char('#')) + QStringLiteral("0.00")) + QStringLiteral("label = TOTAL\n"), 10, "AMT", QString(60, QLatin1Char('9')) + QStringLiteral(".99")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        writeTemplate(QLatin1String(c.file), c.text);
        ReportDocument doc;
        doc.open(Module2::AppFolder, QLatin1String(c.file));
        try {
            doc.printPdf(out.filePath(QStringLiteral("x.pdf")), Module2::DbConnection);
            ADD_FAILURE() << "printed";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.file)))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("line %1: the column \"%2\"").arg(c.line).arg(QLatin1String(c.column))))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("too narrow"))) << e.message().toStdString();
            if (!c.figure.isEmpty())
                EXPECT_TRUE(e.message().contains(QStringLiteral("its largest figure, \"%1\"").arg(c.figure)))
                    << e.message().toStdString();
        }
        // A refused report must not leave a partial PDF behind.
        EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("x.pdf"))));
    }
}

// Totals are added exactly: a total above the range of a 64-bit count of hundredths
// prints in full (it overflowed to a wrong negative figure), and figures too large to
// add exactly refuse the report instead of printing a wrong total.
TEST_F(ReportEngine, LargeTotalsAreExactOrRefused)
{
    // 6e16 + 6e16 − 0.01 = 119999999999999999.99. In hundredths that is about 1.2e19, above the
    // signed 64-bit limit of about 9.22e18, so the total can only be right if it is added beyond
    // 64-bit hundredths.
    salesPrintRow(1, 6e16);
    salesPrintRow(2, 6e16);
    salesPrintRow(3, -0.01);
    // Two wide columns, so that the figures print whole.
    writeTemplate(QStringLiteral("Big.rpt"), QString::fromLatin1(smallTemplate));
    const QString text = squeezed(render(QStringLiteral("Big.rpt"), QStringLiteral("SalesPrint")));
    // The first row's own figure must also print in full, with both decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("1 60000000000000000.00\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" 119999999999999999.99\n"))) << text.toStdString();

    // 1e300 cannot be added exactly, so the same table now makes SalesReport.rpt refuse printing
    // and name the summed column and its line.
    salesPrintRow(4, 1e300);
    ReportDocument doc;
    doc.open(Module2::AppFolder, QStringLiteral("SalesReport.rpt"));
    try {
        doc.printPdf(out.filePath(QStringLiteral("big.pdf")), Module2::DbConnection);
        ADD_FAILURE() << "printed";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"SalesReport.rpt\" cannot print the total of the column \"AMOUNT\" (line 31")))
            << e.message().toStdString();
    }
}

// A print device that, at every new page, checks what the billing program would meet:
// no statement of the report still open, and a commit from another connection that
// goes through without waiting.
class WatchingWriter : public QPdfWriter
{
public:
    // Opens a second connection to the same database file. A busy timeout of zero makes any lock
    // held by the report's connection fail the insert at once instead of waiting.
    WatchingWriter(const QString &file, const QString &dbFile) : QPdfWriter(file)
    {
        sqlite3_open_v2(dbFile.toUtf8().constData(), &till, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(till, 0);
        sqlite3_exec(till, "CREATE TABLE IF NOT EXISTS TillLog (n INTEGER)", nullptr, nullptr, nullptr);
    }
    ~WatchingWriter() override { sqlite3_close(till); }
    // QPainter calls newPage only between pages, so a report of n pages calls it n − 1 times, as
    // the test expects.
    bool newPage() override
    {
        ++pages;
        // The Qt SQLite driver's handle is a QVariant wrapping the connection's sqlite3 pointer,
        // read here to list that connection's statements.
        QVariant h = Module2::DbConnection.database().driver()->handle();
        auto *own = *static_cast<sqlite3 *const *>(h.constData());
        // sqlite3_stmt_busy is true for a statement that has stepped and not been reset or
        // finished, that is, a read still open while pages are laid out.
        for (sqlite3_stmt *s = sqlite3_next_stmt(own, nullptr); s; s = sqlite3_next_stmt(own, s))
            busyStatements += sqlite3_stmt_busy(s) ? 1 : 0;
        // The insert runs in autocommit. Any failure, such as SQLITE_BUSY from a lock the report
        // still holds, is counted.
        if (sqlite3_exec(till, "INSERT INTO TillLog VALUES (1)", nullptr, nullptr, nullptr) != SQLITE_OK)
            ++failedCommits;
        return QPdfWriter::newPage();
    }
    sqlite3 *till = nullptr;
    int pages = 0;
    int busyStatements = 0;
    int failedCommits = 0;
};

// 200 rows give more than three pages, so newPage fires several times during layout.
TEST_F(ReportEngine, NoReadStaysOpenWhilePagesAreLaidOut)
{
    {
        db::Transaction t(Module2::DbConnection);
        for (int i = 1; i <= 200; ++i)
            salesPrintRow(i, 1.0);
        t.commit();
    }
    ReportDocument doc;
    doc.open(Module2::AppFolder, QStringLiteral("SalesReport.rpt"));
    WatchingWriter writer(out.filePath(QStringLiteral("w.pdf")), db.file());
    // The writer takes the template's page layout before printing, so the pages it makes match
    // those the engine lays out.
    writer.setPageLayout(doc.pageLayout());
    const int pages = doc.print(&writer, Module2::DbConnection);
    ASSERT_GT(pages, 3);
    EXPECT_EQ(writer.pages, pages - 1);
    EXPECT_EQ(writer.busyStatements, 0);
    EXPECT_EQ(writer.failedCommits, 0);
    // Every insert made at a page break was committed and is still there: one TillLog row per
    // newPage call.
    EXPECT_EQ(db.count(QStringLiteral("TillLog")), pages - 1);
}

// Without rows the header prints the period the window hands over; with rows, the rows'
// own period stands.
TEST_F(ReportEngine, RowsKeepEveryValueWhateverTheKindsOfAColumn)
{
    // Past the first block of cells, a column of amounts turns to NULLs, texts and
    // whole numbers; a column of repeated texts changes text now and then; a column of
    // whole cents meets a third, a negative zero and a number too large for 32 bits.
    db.exec(QStringLiteral("CREATE TABLE Mixed (a, b, c)"));
    // The CTE makes 10000 rows. Column a holds i × 0.25 below 9000; after that, i = 9000 gives
    // NULL, 9001 gives 'T9001' and 9002 the integer 9002. Column c gives, for i = 1, 1 × 0.5 −
    // 100.25 = −99.75.
    db.exec(QStringLiteral("INSERT INTO Mixed WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 10000) SELECT CASE WHEN i < 9000 THEN i * 0.25 WHEN i % 3 = 0 THEN NULL "
                           "WHEN i % 3 = 1 THEN 'T' || i ELSE i END, 'day ' || (i / 7), "
                           "CASE i WHEN 9500 THEN 1.0 / 3 WHEN 9600 THEN -0.0 WHEN 9700 THEN 5000000000 "
                           "ELSE (i % 500) * 0.5 - 100.25 END FROM n"));
    // ReportRows reads the query and keeps the three named fields; rows are compared by index
    // below.
    report::ReportRows rows;
    rows.read(Module2::DbConnection, QStringLiteral("SELECT * FROM Mixed"),
              {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_EQ(rows.rowCount(), 10000);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int i = r + 1;
        // A default QVariant is null, which is what the NULL rows (i divisible by 3 past 9000)
        // must read back as.
        QVariant a;
        if (i < 9000)
            a = i * 0.25;
        else if (i % 3 == 1)
            a = QStringLiteral("T%1").arg(i);
        else if (i % 3 == 2)
            a = qlonglong(i);
        ASSERT_EQ(rows.value(r, 0), a) << i;
        ASSERT_EQ(rows.value(r, 1), QStringLiteral("day %1").arg(i / 7)) << i;
        const QVariant c = rows.value(r, 2);
        if (i == 9700) {
            // 5000000000 is above 32 bits and must come back as the same 64-bit integer.
            ASSERT_EQ(c, QVariant(qlonglong(5000000000))) << i;
        } else {
            const double expected = i == 9500 ? 1.0 / 3 : i == 9600 ? -0.0 : (i % 500) * 0.5 - 100.25;
            ASSERT_EQ(c.typeId(), QMetaType::Double) << i;
            // Comparing bit patterns tells −0.0 from 0.0 and needs 1/3 to come back exactly, not
            // just approximately.
            ASSERT_EQ(std::bit_cast<quint64>(c.toDouble()), std::bit_cast<quint64>(expected)) << i;
        }
    }
    // Row 8998 is i = 8999, so its number is 8999 × 0.25 = 2249.75.
    EXPECT_EQ(rows.number(8998, 0), 8999 * 0.25);
    // Row 8999 is i = 9000, the first NULL, which number reads as zero.
    EXPECT_EQ(rows.number(8999, 0), 0); // NULL
}

TEST_F(ReportEngine, HeaderFieldsFallBackOnlyWithoutRows)
{
    // The heading line, or the line `below` it.
    auto heading = [&](const QHash<QString, QVariant> &fallbacks, int below = 0) {
        ReportDocument doc;
        doc.open(Module2::AppFolder, QStringLiteral("SalesReport.rpt"));
        doc.setFallbackFields(fallbacks);
        doc.load(Module2::DbConnection);
        const QStringList lines = report::pageTextLines(doc, 1);
        for (qsizetype i = 0; i + below < lines.size(); ++i)
            if (lines[i].startsWith(QStringLiteral("SALES REPORT")))
                return lines[i + below].simplified();
        return QString();
    };
    // The keys are spelled with different capitals, and the next check expects both to fill the
    // heading, so fallback names are matched without regard to case.
    const QHash<QString, QVariant> period{{QStringLiteral("FromDate"), QStringLiteral("01/Mar/2024")},
                                          {QStringLiteral("todate"), QStringLiteral("31/Mar/2024")}};
    // No rows and no fallbacks leave both period fields blank.
    EXPECT_EQ(heading({}), QStringLiteral("SALES REPORT | FROM TO"));
    EXPECT_EQ(heading(period), QStringLiteral("SALES REPORT | FROM 01/Mar/2024 TO 31/Mar/2024"));
    salesPrintRow(1, 1.0);
    // Once a row exists, its period replaces the fallback one.
    EXPECT_EQ(heading(period), QStringLiteral("SALES REPORT | FROM 05/Jan/2024 TO 31/Jan/2024"));
    // The line under the heading carries the row's filter text.
    EXPECT_EQ(heading(period, 1), QStringLiteral("COUNTER-3"));
}

// A header text written on the same line as others, which a long value would run
// into them, takes the next line instead: every character stays on paper, clear of
// the texts beside it, and a short value keeps the line as written.
TEST_F(ReportEngine, AHeaderTextThatWouldRunIntoAnotherTakesALineOfItsOwn)
{
    // Three header texts share one line: left, centre and right. The supplier name on the right is
    // the one that moves when it would run into the centre text.
    writeTemplate(QStringLiteral("Bill.rpt"), QStringLiteral(R"([report]
table = GrnPrint
orientation = landscape
margins = 10
size = 8
[formulas]
tit =
add =
[page header]
PURCHASE BILL  GRN NO {GrnNo}                | left, bold, 11
BILL NO {BillNo}  DATE {BillDate:DD/MM/YYYY} | center, bold, 10, same line
{Sname}                                      | right, bold, 10, same line
[columns]
ITEM NAME | iName | 20 | left |
[page footer]
Printed on {PrintDate}                       | left, 8
Page {Page}                                  | right, 8, same line
)"));
    // A short name keeps the shared line. A long name, or forty wide W glyphs beside a short bill
    // number, must move to the next line.
    const struct {
        QString billNo, name;
        bool ownLine;
    } cases[] = {
        {QStringLiteral("INV/2026-27/00123"), QStringLiteral("KERALA AGENCIES"), false},
        {QStringLiteral("INV/2026-27/00123"), QStringLiteral("MAHAMAYA WHOLESALE MILK & MEAT PVT LTD"), true},
        {QStringLiteral("INV-9"), QString(40, QLatin1Char('W')), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        db.exec(QStringLiteral("DELETE FROM GrnPrint"));
        db.exec(QStringLiteral("INSERT INTO GrnPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {701, c.billNo, QStringLiteral("2026-12-15"), c.name, QStringLiteral("SGST"), 10,
                 QStringLiteral("SUGAR 1KG"), 10.0, 2.0, 48.0, 5.0, 0.0, 0.0, 50.0, 2.5, 1.25, 2.5, 1.25, 5.0, 0.0,
                 52.5, 12.5, QStringLiteral("1701")});
        ReportDocument doc;
        doc.open(Module2::AppFolder, QStringLiteral("Bill.rpt"));
        doc.load(Module2::DbConnection);
        QStringList lines = report::pageTextLines(doc, 1);
        for (QString &line : lines)
            line = line.simplified();
        const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("PURCHASE BILL.*")));
        ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
        // The stored ISO-style date is printed through the DD/MM/YYYY format written in the
        // template.
        const QString dated = QStringLiteral("PURCHASE BILL GRN NO 701 | BILL NO %1 DATE 15/12/2026").arg(c.billNo);
        if (c.ownLine) {
            EXPECT_EQ(lines[at], dated);
            EXPECT_EQ(lines.value(at + 1), c.name);
        } else {
            EXPECT_EQ(lines[at], dated + QStringLiteral(" | ") + c.name);
        }
        // No two texts on the page may overlap, whichever layout was chosen.
        EXPECT_EQ(report::overlappingTexts(doc, 1).join(QStringLiteral("; ")).toStdString(), "");
    }
}

// PDF text drawn as cached glyph runs reads back as the shaped text did, in the same
// fonts.
TEST_F(ReportEngine, GlyphRunsGiveTheSameTextAndFonts)
{
    {
        db::Transaction t(Module2::DbConnection);
        for (int i = 1; i <= 120; ++i)
            salesPrintRow(i, i * 1.25, i % 2 ? QStringLiteral("COUNTER-1") : QStringLiteral("ALL COUNTER"));
        t.commit();
    }
    // A fixed print moment makes the footer identical in both PDFs, so the whole texts can be
    // compared. The same flag is passed for both options.
    auto pdf = [&](bool glyphRuns, const QString &name) {
        ReportDocument doc;
        doc.open(Module2::AppFolder, QStringLiteral("SalesReport.rpt"));
        doc.setPrintMoment(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        doc.setOptions({glyphRuns, glyphRuns});
        const QString file = out.filePath(name);
        doc.printPdf(file, Module2::DbConnection);
        return file;
    };
    // pdffonts prints two heading lines before its table. Each remaining line starts with the font
    // name, and the part after '+' drops any subset prefix. Sorting makes the comparison ignore
    // order.
    auto fonts = [](const QString &file) {
        QProcess p;
        p.start(QStringLiteral("pdffonts"), {file});
        p.waitForFinished(60000);
        QStringList names;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2))
            if (!line.trimmed().isEmpty())
                names << line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
        names.sort();
        return names;
    };
    const QString shaped = pdf(false, QStringLiteral("shaped.pdf"));
    const QString runs = pdf(true, QStringLiteral("runs.pdf"));
    const QString shapedText = squeezed(pdfText(shaped));
    // The amounts are i × 1.25 for i from 1 to 120, so 1.25 × 7260 = 9075.00.
    ASSERT_TRUE(shapedText.contains(QStringLiteral("TOTAL (120 BILLS) 9075.00")));
    EXPECT_EQ(squeezed(pdfText(runs)).toStdString(), shapedText.toStdString());
    // Checked so that two empty font lists cannot pass as equal.
    EXPECT_FALSE(fonts(shaped).isEmpty());
    EXPECT_EQ(fonts(runs), fonts(shaped));
}

TEST(ReportTemplateFormat, OptionsAndDefaultsAreRead)
{
    // The leading ';' line is a comment. "\|" is a literal bar in header text, the quotes keep the
    // formula's blanks, and "---" is a rule line.
    const auto t = report::ReportTemplate::parse(QStringLiteral(
        "; comment\n[report]\ntable = A, B\npaper = A5\norientation = landscape\nmargins = 5\nsize = 11\n"
        "[formulas]\ntit = \"  x \"\nadd =\n"
        "[page header]\n{tit} \\| more | right, bold, italic, 14, same line\n---\n"
        "[columns]\nNO | n | 2\nAMT | a | 3 | | 0.00\nDATE | d | 4 | center | DD/MM/YYYY\n"
        "[totals]\nlabel = \"SUM \"\nsum = a\n"), QStringLiteral("/f"), QStringLiteral("t.rpt"));
    EXPECT_EQ(t.tables, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(t.paper, QPageSize::A5);
    EXPECT_EQ(t.orientation, QPageLayout::Landscape);
    EXPECT_EQ(t.marginMm, 5);
    EXPECT_EQ(t.fontSize, 11);
    EXPECT_EQ(t.formulas.first().second, QStringLiteral("  x "));
    ASSERT_EQ(t.pageHeader.size(), 2);
    EXPECT_EQ(t.pageHeader[0].text, QStringLiteral("{tit} | more"));
    EXPECT_EQ(t.pageHeader[0].align, Qt::AlignRight);
    EXPECT_TRUE(t.pageHeader[0].bold && t.pageHeader[0].italic && t.pageHeader[0].sameLine);
    EXPECT_EQ(t.pageHeader[0].size, 14);
    EXPECT_TRUE(t.pageHeader[1].rule);
    ASSERT_EQ(t.columns.size(), 3);
    EXPECT_EQ(t.columns[0].align, Qt::AlignLeft);   // plain: left
    EXPECT_EQ(t.columns[1].align, Qt::AlignRight);  // formatted: right
    EXPECT_EQ(t.columns[2].align, Qt::AlignHCenter);
    EXPECT_EQ(t.columns[2].format, QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(t.totalsLabel, QStringLiteral("SUM "));
    EXPECT_EQ(t.sums, QStringList({QStringLiteral("a")}));
}

// However many rows a report has, its totals line stands on the last page with rows
// of the report above it, never alone.
TEST_F(ReportEngine, TheTotalsLineGoesOnWithTheLastRows)
{
    // Adds one row at a time and lays the pages out again until three pages have been seen. The
    // bound of 400 rows stops the loop if that never happens.
    ReportDocument doc;
    doc.open(Module2::AppFolder, QStringLiteral("SalesReport.rpt"));
    int seenPages = 1;
    for (int n = 1; seenPages < 3; ++n) {
        ASSERT_LT(n, 400);
        salesPrintRow(100000 + n, 1.0);
        doc.load(Module2::DbConnection);
        const int pages = doc.previewPageCount();
        seenPages = std::max(seenPages, pages);
        const QStringList last = report::pageTextLines(doc, pages);
        int rowsOnLast = 0;
        for (const QString &line : last)
            rowsOnLast += line.contains(QStringLiteral("05/Jan/2024")) && line.trimmed().startsWith(QLatin1Char('1'));
        ASSERT_GE(rowsOnLast, 1) << n << " rows: " << last.join('\n').toStdString();
        ASSERT_TRUE(last.join('\n').contains(QStringLiteral("TOTAL (%1 BILLS)").arg(n))) << n;
    }
}

// A print table that carries no period (the day-wise GST summary) is headed by the
// period of the window's last View.
TEST_F(ReportEngine, AReportWithoutPeriodFieldsIsHeadedByTheViewedPeriod)
{
    // GstDateWisePrint has no period columns, so the heading can only take its period from the
    // fallback fields.
    db.exec(QStringLiteral("INSERT INTO GstDateWisePrint VALUES (1, 10, 20, '05/Jan/2024', 105.0, 100.0, 2.5, 2.5)"));
    ReportDocument doc;
    doc.open(Module2::AppFolder, QStringLiteral("GST_Date_Report1.rpt"));
    doc.setFallbackFields({{QStringLiteral("FromDate"), QStringLiteral("01/Jan/2024")},
                           {QStringLiteral("ToDate"), QStringLiteral("31/Jan/2024")}});
    doc.load(Module2::DbConnection);
    const QString page = report::pageTextLines(doc, 1).join('\n').simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("FROM 01/Jan/2024 TO 31/Jan/2024"))) << page.toStdString();
}

} // namespace
