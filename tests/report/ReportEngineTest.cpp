#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportSupport.h"
#include "TestSupport.h"
#include "report/ReportDocument.h"
#include "shell/Module2.h"

namespace {

using report::ReportDocument;
using report::ReportError;

class ReportEngine : public ::testing::Test
{
protected:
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
        doc.setQuery(QStringLiteral("SELECT * FROM ") + table);
        doc.setFormula(QStringLiteral("tit"), Module2::ReportTitle);
        doc.setFormula(QStringLiteral("add"), Module2::ShopAddress);
        const QString pdf = out.filePath(templateFile + QStringLiteral(".pdf"));
        const int n = doc.printPdf(pdf, Module2::DbConnection);
        const QString text = pdfText(pdf);
        EXPECT_EQ(pdfPages(text), n) << "pages the engine reports vs pages in the PDF";
        if (pages)
            *pages = n;
        return text;
    }

    void salesPrintRow(int billNo, double amount, const QString &filter = QStringLiteral("COUNTER-3"))
    {
        db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {QStringLiteral("05/Jan/2024"), QStringLiteral("31/Jan/2024"), filter, billNo,
                 QStringLiteral("05/Jan/2024"), amount, 0.0, amount, amount, 0.0, 0.0, 0.0, 0.0});
    }

    TestDatabase db;
    QTemporaryDir out;
};

// Collapses the runs of blanks that -layout puts between columns.
QString squeezed(const QString &text)
{
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

TEST_F(ReportEngine, EachSalesTemplatePrintsItsHeaderRowsAndTotals)
{
    db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("01/Mar/2024"), QStringLiteral("31/Mar/2024"), QStringLiteral("COUNTER-3"), 4711,
             QStringLiteral("02/Mar/2024"), 123456.78, 1.5, 123455.28, 100000.0, 20000.0, 3000.0, 400.0, 55.28});
    db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("01/Mar/2024"), QStringLiteral("31/Mar/2024"), QStringLiteral("COUNTER-3"), 4712,
             QStringLiteral("03/Mar/2024"), 0.4, 0.0, 0.4, 0.4, 0.0, 0.0, 0.0, 0.0});
    db.exec(QStringLiteral("INSERT INTO BilltoBillRep VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
            {100, 250, 180, QStringLiteral("09/Feb/2024"), 990.5, 10.5, 980.0, 500.0, 480.0, 0.0, 0.0, 0.0});
    db.exec(QStringLiteral("INSERT INTO fDailyCashS VALUES (?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("07/Apr/2024"), QStringLiteral("ALL COUNTER"), 1, 3301, QStringLiteral("07/Apr/2024"),
             QStringLiteral("14:05:00"), 250.0, 5.0, 245.0, 245.0});
    db.exec(QStringLiteral("INSERT INTO MonthCashSales VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("01/May/2024"), QStringLiteral("15/May/2024"), QStringLiteral("COUNTER-2"), 1, 5120,
             QStringLiteral("03/May/2024"), QStringLiteral("09:30:00"), 75.25, 0.25, 75.0, 75.0});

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
        const QString text = squeezed(render(QLatin1String(c.templateFile), QLatin1String(c.table), &pages));
        EXPECT_EQ(pages, 1);
        QStringList expected = c.expected;
        expected << QStringLiteral("VEMO SUPERMARKET") << QStringLiteral("12 MAIN ROAD, KOCHI")
                 << QStringLiteral("Page 1") << QStringLiteral("Printed on ");
        for (const QString &e : expected)
            EXPECT_TRUE(text.contains(e)) << "missing: " << e.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ReportEngine, TitleAndAddressArePrintedAsData)
{
    salesPrintRow(1, 10.0);
    Module2::ReportTitle = QStringLiteral("SRI \"LAKSHMI\" {add} STORES ");
    Module2::ShopAddress = QStringLiteral("SHOP \"7\", {tit} {Page} ROAD");
    const QString text = render(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    EXPECT_TRUE(text.contains(QStringLiteral("SRI \"LAKSHMI\" {add} STORES"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SHOP \"7\", {tit} {Page} ROAD"))) << text.toStdString();
}

TEST_F(ReportEngine, EmptyTablePrintsOnePageWithZeroTotals)
{
    int pages = 0;
    const QString text = squeezed(render(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"), &pages));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL (0 BILLS) 0.00 0.00 0.00"))) << text.toStdString();
    // The header fields of a report without rows print empty, not as placeholders.
    EXPECT_FALSE(text.contains(QLatin1Char('{'))) << text.toStdString();
}

// A table of known size: every row is printed once, in order, pages are full up to
// the last, each page carries its heading and number, and the totals close the last.
TEST_F(ReportEngine, LongReportPagesEveryRowOnce)
{
    const int rows = 700;
    {
        db::Transaction t(Module2::DbConnection);
        for (int i = 1; i <= rows; ++i)
            salesPrintRow(100000 + i, 1.25);
        t.commit();
    }
    int pages = 0;
    const QString text = render(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"), &pages);
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    pageTexts.removeLast();  // after the last form feed
    ASSERT_EQ(pageTexts.size(), pages);
    ASSERT_GT(pages, 5);

    static const QRegularExpression billRow(QStringLiteral("^\\s*(1\\d{5})\\s+05/Jan/2024\\s"),
                                            QRegularExpression::MultilineOption);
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
        EXPECT_EQ(page.contains(QStringLiteral("TOTAL (")), last);
        if (p == 0) {
            firstPageRows = onPage;
        } else if (!last) {
            EXPECT_EQ(onPage, firstPageRows) << "a page that is not the last is full";
        }
    }
    EXPECT_EQ(expectedBill, 100001 + rows);
    EXPECT_TRUE(squeezed(pageTexts.last()).contains(QStringLiteral("TOTAL (700 BILLS) 875.00 0.00 875.00 875.00")));
}

TEST_F(ReportEngine, TemplateProblemsNameTheFileAndFolder)
{
    const QString folder = Module2::AppFolder;
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    QFile base(QDir(folder).filePath(QStringLiteral("SalesReport.rpt")));
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    const QByteArray good = base.readAll();
    QByteArray noTit = good;
    noTit.replace("tit =\n", "");
    QByteArray noAdd = good;
    noAdd.replace("add =\n", "");
    write(QStringLiteral("NoTit.rpt"), noTit);
    write(QStringLiteral("NoAdd.rpt"), noAdd);
    write(QStringLiteral("Bad.rpt"), QString::fromUtf8(good)
                                         .replace(QRegularExpression(QStringLiteral("orientation\\s*=\\s*\\w+")),
                                                  QStringLiteral("orientation = sideways"))
                                         .toUtf8());
    write(QStringLiteral("Binary.rpt"), QByteArray("\x01\x00\x02rpt", 6));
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
            ADD_FAILURE() << "opened";
        } catch (const ReportError &e) {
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

    doc.setQuery(QStringLiteral("SELECT BillNo, BillDate FROM SalesPrint"));
    try {
        doc.printPdf(pdf, Module2::DbConnection);
        ADD_FAILURE() << "printed";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("reads the field \"Amount\""))) << e.message().toStdString();
    }

    salesPrintRow(1, 1.0);
    doc.setQuery(QStringLiteral("DELETE FROM SalesPrint"));
    EXPECT_THROW(doc.printPdf(pdf, Module2::DbConnection), ReportError);
    EXPECT_EQ(db.count(QStringLiteral("SalesPrint")), 1);

    EXPECT_THROW(doc.setFormula(QStringLiteral("nosuch"), QStringLiteral("x")), ReportError);
}

TEST(ReportTemplateFormat, OptionsAndDefaultsAreRead)
{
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

} // namespace
