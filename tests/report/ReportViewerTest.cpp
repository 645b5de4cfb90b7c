/*
 * Exercises the report viewer window (form1) as shell::PrintRoad::showPrintedReport and
 * report::showReport open it: one visible viewer at a time, paging and zoom actions, lazy painting
 * of long reports, saving to PDF (cancelled, repeated, or through the save dialog), failure
 * messages for unusable templates, and long header settings. Each test fills a print table through
 * the fixture's TestDatabase, opens a report, takes the window from report::openViewer and checks
 * its state, its page text or the PDF read back through pdftotext. SetUp copies fresh templates
 * and sets the module's title and address before every test; TearDown closes the viewer, so tests
 * must leave no other windows behind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressDialog>
#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "ReportSupport.h"
#include "TestSupport.h"
#include "platform/LongWork.h"
#include "report/PageText.h"
#include "report/PageView.h"
#include "report/ReportViewer.h"
#include "platform/MsgBox.h"
#include "report/form1.h"
#include "shell/Module2.h"
#include "shell/PrintRoad.h"
#include "shell/SaveFile.h"
#include "shell/Settings.h"

namespace {

// Finds viewers by walking the top-level widgets rather than asking report::openViewer, so a
// second, stray viewer window would be counted too.
QList<form1 *> visibleViewers()
{
    QList<form1 *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<form1 *>(w); v && v->isVisible())
            found << v;
    return found;
}

// Fixture shared by every viewer test; the TestDatabase member is built with the fixture object,
// before SetUp runs.
class ReportViewer : public ::testing::Test
{
protected:
    // Templates are copied anew for each test because some tests rename or overwrite them in the
    // template folder; the title keeps its trailing blank, which ALongTitle trims when it compares
    // lines.
    void SetUp() override
    {
        copyTemplates();
        Module2::ReportTitle = QStringLiteral("VEMO SUPERMARKET ");
        Module2::ShopAddress = QStringLiteral("12 MAIN ROAD, KOCHI");
        Module2::ShopTitle = QStringLiteral("VEMO");
    }
    // The viewer is closed and pending events are run, so its close is handled before the next
    // test opens another.
    void TearDown() override
    {
        report::closeViewer();
        QApplication::processEvents();
    }

    // Inserts all rows in one transaction, committed at the end; each row has the 13 SalesPrint
    // values, an amount of 10.0 and bill number 9000 + i, so 250 rows end at bill 9250.
    void fillSalesPrint(int rows)
    {
        db::Transaction t(Module2::DbConnection);
        for (int i = 1; i <= rows; ++i)
            db.exec(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("05/Jan/2024"), QStringLiteral("05/Jan/2024"), QStringLiteral("ALL COUNTER"),
                     9000 + i, QStringLiteral("05/Jan/2024"), 10.0, 0.0, 10.0, 10.0, 0.0, 0.0, 0.0, 0.0});
        t.commit();
    }

    TestDatabase db;
};

// A second print replaces the first rather than opening a second window: one visible viewer
// remains, it is the one report::openViewer returns, and it shows the second template's file and
// table.
TEST_F(ReportViewer, OneViewerAtATimeShowingTheLatestPrint)
{
    fillSalesPrint(3);
    // One BilltoBillRep row, so the second report has data to lay out on its single page.
    db.exec(QStringLiteral("INSERT INTO BilltoBillRep VALUES (1, 5, 3, '09/Feb/2024', 1, 0, 1, 1, 0, 0, 0, 0)"));

    shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    QApplication::processEvents();
    form1 *first = report::openViewer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tsql->text(), QStringLiteral("SELECT * FROM SalesPrint"));

    shell::PrintRoad::showPrintedReport(QStringLiteral("BilltoBillPri.rpt"), QStringLiteral("BilltoBillRep"));
    QApplication::processEvents();
    const QList<form1 *> open = visibleViewers();
    ASSERT_EQ(open.size(), 1);
    form1 *v = open.first();
    EXPECT_EQ(v, report::openViewer());
    EXPECT_TRUE(report::viewerIsOpen());
    EXPECT_EQ(Module2::ReportFile, QStringLiteral("BilltoBillPri.rpt"));
    EXPECT_EQ(v->reportFile(), QStringLiteral("BilltoBillPri.rpt"));
    EXPECT_EQ(v->tsql->text(), QStringLiteral("SELECT * FROM BilltoBillRep"));
    EXPECT_EQ(v->objectName(), QStringLiteral("form1"));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Report"));
    EXPECT_EQ(v->parentWidget(), nullptr);
    // The viewer is a top-level window with no parent, opens maximized, and starts at a custom
    // zoom of 0.9.
    EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(v->failureText().isEmpty()) << v->failureText().toStdString();
    EXPECT_EQ(v->pageCount(), 1);
    EXPECT_EQ(v->CRViewer1->zoomMode(), report::PageView::CustomZoom);
    EXPECT_DOUBLE_EQ(v->CRViewer1->zoomFactor(), 0.9);
    EXPECT_NE(v->findChild<QLineEdit *>(QStringLiteral("tsql")), nullptr);
    EXPECT_NE(v->findChild<report::PageView *>(QStringLiteral("CRViewer1")), nullptr);
    // Showing reports only reads the print table: the three SalesPrint rows are still there.
    EXPECT_EQ(db.count(QStringLiteral("SalesPrint")), 3);
}

// 250 rows are enough for more than two pages, so first, previous, next and last each move to a
// different page.
TEST_F(ReportViewer, PagesThroughAndSavesThePdf)
{
    fillSalesPrint(250);
    shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    form1 *v = report::openViewer();
    ASSERT_NE(v, nullptr);
    const int pages = v->pageCount();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(v->currentPage(), 1);

    // Actions are found by object name and triggered as a toolbar click would trigger them.
    auto trigger = [&](const char *name) {
        QAction *a = v->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };
    trigger("lastPage");
    EXPECT_EQ(v->currentPage(), pages);
    // Next on the last page stays on the last page rather than running past it.
    trigger("nextPage");
    EXPECT_EQ(v->currentPage(), pages);
    trigger("previousPage");
    EXPECT_EQ(v->currentPage(), pages - 1);
    trigger("firstPage");
    EXPECT_EQ(v->currentPage(), 1);
    trigger("zoomIn");
    EXPECT_GT(v->CRViewer1->zoomFactor(), 0.9);
    trigger("fitPage");
    EXPECT_EQ(v->CRViewer1->zoomMode(), report::PageView::FitInView);

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("saved.pdf"));
    ASSERT_TRUE(v->saveAsPdf(pdf));
    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, so the count of form feeds must equal the
    // viewer's page count; 9250 is the last row's bill number and 250 the row count in the totals
    // line.
    EXPECT_EQ(pdfPages(text), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("9250")));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL (250 BILLS)")));
}

// Saving a long report shows progress, and Cancel stops it without a file or a word.
TEST_F(ReportViewer, SavingALongReportCanBeCancelled)
{
    // 3000 rows make the save long enough for the progress dialog to appear before it finishes.
    fillSalesPrint(3000);
    shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    form1 *v = report::openViewer();
    ASSERT_NE(v, nullptr);
    MsgBoxScript::start();
    // The progress delay is set to zero so the dialog shows at once, and the old delay is restored
    // after this save.
    const int savedDelay = LongWork::showAfter();
    LongWork::showAfter() = 0;
    QTimer cancel;
    bool shown = false;
    // Every millisecond the timer looks for a visible progress dialog among the top-level widgets
    // and cancels it.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QProgressDialog *>(top); box && box->isVisible()) {
                shown = true;
                box->cancel();
                cancel.stop(); // one cancel, of this save only
            }
        }
    });
    cancel.start(1);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("cancelled.pdf"));
    EXPECT_FALSE(v->saveAsPdf(pdf));
    // Stopped here as well, for the case where no dialog was ever found and the timer is still
    // running.
    cancel.stop();
    LongWork::showAfter() = savedDelay;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QFile::exists(pdf));
    // Cancelling raises no message box: the script recorded nothing.
    EXPECT_TRUE(MsgBoxScript::records().isEmpty());
    MsgBoxScript::stop();
    // Saved again without a cancel, the file is whole.
    ASSERT_TRUE(v->saveAsPdf(pdf));
    EXPECT_EQ(pdfPages(pdfText(pdf)), v->pageCount());
}

// A long report shows its first page without painting the others, and paging through
// it keeps only a few painted pages.
TEST_F(ReportViewer, PaintsOnlyThePagesInViewAndKeepsAFew)
{
    // 3000 rows give more than 80 pages, far more than the viewer should ever keep painted.
    fillSalesPrint(3000);
    shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    form1 *v = report::openViewer();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->waitForFirstPage());
    EXPECT_TRUE(v->isFirstPageShown());
    const int pages = v->pageCount();
    ASSERT_GT(pages, 80);
    // Only the bands of the first page, at most three, are painted when the first page is shown.
    EXPECT_LE(v->CRViewer1->bandsPainted(), 3);
    EXPECT_EQ(v->CRViewer1->verticalScrollBar()->value(), 0) << "opens at the top of the first page";

    v->lastPage();
    QApplication::processEvents();
    EXPECT_EQ(v->currentPage(), pages);
    // The page label reads "Page N of N" on the last page.
    EXPECT_EQ(v->findChild<QLabel *>(QStringLiteral("pageLabel"))->text(), QStringLiteral("Page %1 of %1").arg(pages));
    v->firstPage();
    for (int i = 0; i < 40; ++i) {
        v->nextPage();
        QApplication::processEvents();
    }
    EXPECT_EQ(v->currentPage(), 41);
    // After 40 steps forward, at most 12 bands stay cached and at most 50 were painted in all, so
    // pages left behind are dropped.
    EXPECT_LE(v->CRViewer1->cachedBands(), 12);
    EXPECT_LE(v->CRViewer1->bandsPainted(), 50);
}

// An empty print still heads its pages with the period of the window's last View.
TEST_F(ReportViewer, EmptyPrintShowsThePeriodOfTheView)
{
    // The module's period stands in for the print table's own, which is empty here; both fields
    // are cleared when the test ends.
    Module2::FromDateText = QStringLiteral("01/Mar/2024");
    Module2::ToDateText = QStringLiteral("31/Mar/2024");
    shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    form1 *v = report::openViewer();
    ASSERT_NE(v, nullptr);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("empty.pdf"));
    ASSERT_TRUE(v->saveAsPdf(pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("FROM 01/Mar/2024 TO 31/Mar/2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL (0 BILLS)"))) << text.toStdString();
    Module2::FromDateText.clear();
    Module2::ToDateText.clear();
}

// The viewer shows what its request names, whatever the module state holds.
TEST_F(ReportViewer, ShowsWhatItsRequestNamesAndReadsNoModuleState)
{
    // The request carries every input itself, while the module state is set to a different
    // template and period to show that none of it is read.
    report::ReportRequest request;
    request.templateFolder = Module2::AppFolder;
    request.templateFile = QStringLiteral("SalesReport.rpt");
    request.printTable = QStringLiteral("SalesPrint");
    request.fromDateText = QStringLiteral("01/Feb/2024");
    request.toDateText = QStringLiteral("29/Feb/2024");
    request.title = QStringLiteral("REQUEST TITLE");
    request.address = QStringLiteral("REQUEST ROAD");
    request.connection = &Module2::DbConnection;
    Module2::ReportFile = QStringLiteral("BilltoBillPri.rpt");
    Module2::FromDateText = QStringLiteral("01/Mar/2024");
    // The scope guard clears the module state even when an assertion returns from the test early.
    const auto forget = qScopeGuard([] {
        Module2::ReportFile.clear();
        Module2::FromDateText.clear();
    });

    report::showReport(request);
    form1 *v = report::openViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->reportFile(), QStringLiteral("SalesReport.rpt"));
    EXPECT_EQ(v->tsql->text(), QStringLiteral("SELECT * FROM SalesPrint"));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("request.pdf"));
    ASSERT_TRUE(v->saveAsPdf(pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("REQUEST TITLE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REQUEST ROAD"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("VEMO SUPERMARKET"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FROM 01/Feb/2024 TO 29/Feb/2024"))) << text.toStdString();

    // Without a connection it names the missing database instead of reading.
    request.connection = nullptr;
    report::showReport(request);
    v = report::openViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->failureText().contains(QStringLiteral("no database"))) << v->failureText().toStdString();
}

TEST_F(ReportViewer, StaysOpenWhenTheMainWindowCloses)
{
    // Closing the main window leaves the viewer open, since the viewer has no parent widget.
    QMainWindow mainWindow;
    mainWindow.show();
    shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    mainWindow.close();
    QApplication::processEvents();
    EXPECT_TRUE(report::viewerIsOpen());
    report::openViewer()->close();
    QApplication::processEvents();
    EXPECT_FALSE(report::viewerIsOpen());
}

TEST_F(ReportViewer, UnusableTemplateIsNamedInTheViewerAndChangesNothing)
{
    // Two rows whose count is checked at the end, to show a failed report leaves the print table
    // alone.
    fillSalesPrint(2);
    // Renaming SalesReport.rpt leaves the first case with no template file at all.
    QFile(QDir(Module2::AppFolder).filePath(QStringLiteral("SalesReport.rpt"))).rename(
        QDir(Module2::AppFolder).filePath(QStringLiteral("Other.rpt")));
    QFile broken(QDir(Module2::AppFolder).filePath(QStringLiteral("fDailyCashSPri.rpt")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This template defines "tit" but not "add", which the viewer requires.
    broken.write("[report]\ntable = fDailyCashS\n[formulas]\ntit =\n[columns]\nNO | RowNo | 1\n");
    broken.close();
    // A column too narrow for the largest figure of its format.
    QFile narrow(QDir(Module2::AppFolder).filePath(QStringLiteral("MonthCashSalesP.rpt")));
    ASSERT_TRUE(narrow.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A column four wide cannot hold -999999999.99, the largest figure of the mask ########0.00,
    // so the template is refused as it opens.
    narrow.write("[report]\ntable = MonthCashSales\n[formulas]\ntit =\nadd =\n[columns]\n"
                 "BILL NO | BillNo | 40\nAMOUNT | Amount | 4 | right | ########0.00\n");
    narrow.close();

    const struct {
        const char *file;
        const char *table;
        const char *reason;
    } cases[] = {
        {"SalesReport.rpt", "SalesPrint", "the file does not exist"},
        {"fDailyCashSPri.rpt", "fDailyCashS", "it does not define the formula \"add\""},
        {"MonthCashSalesP.rpt", "MonthCashSales",
         "line 8: the column \"AMOUNT\" is too narrow for its largest figure, \"-999999999.99\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        shell::PrintRoad::showPrintedReport(QLatin1String(c.file), QLatin1String(c.table));
        QApplication::processEvents();
        ASSERT_EQ(visibleViewers().size(), 1);
        form1 *v = report::openViewer();
        ASSERT_NE(v, nullptr);
        const QString shown = v->findChild<QLabel *>(QStringLiteral("message"))->text();
        // The message names the file in quotes, the template folder in native separators, and the
        // reason; the report has no pages, printing is disabled and saving fails.
        EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.file)))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(Module2::AppFolder))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(c.reason))) << shown.toStdString();
        EXPECT_TRUE(v->findChild<QLabel *>(QStringLiteral("message"))->isVisible());
        EXPECT_EQ(v->pageCount(), 0);
        EXPECT_FALSE(v->findChild<QAction *>(QStringLiteral("printReport"))->isEnabled());
        EXPECT_FALSE(v->saveAsPdf(QDir(Module2::AppFolder).filePath(QStringLiteral("x.pdf"))));
    }
    EXPECT_EQ(db.count(QStringLiteral("SalesPrint")), 2);
}

// A report title or shop address too wide for a portrait page at its size (a hand-edited
// settings file) was cut at both ends without a word. It now prints whole, set smaller,
// inside the page and clear of every other text, on screen and on paper; one too long
// even at the legible floor refuses the report, naming the setting.
TEST_F(ReportViewer, ALongTitleOrAddressPrintsWholeSmallerOrIsRefusedNamingTheSetting)
{
    // One ItemsSales row, so the report has a body beside its header.
    db.exec(QStringLiteral("INSERT INTO ItemsSales VALUES (?,?,?,?,?,?,?,?,?)"),
            {1001, QStringLiteral("BASMATI RICE 5KG"), 650.0, 612.5, 2.5, 1531.25, QStringLiteral("01/Mar/2024"),
             QStringLiteral("31/Mar/2024"), QStringLiteral("COUNTER-2")});
    const QString title = QStringLiteral("SREE ANNAPOORNA HYPER MARKET AND DEPARTMENT STORES");
    const QString address =
        QStringLiteral("DOOR NO 14/223 A, NEAR PRIVATE BUS STAND, MAIN ROAD, PALARIVATTOM, ERNAKULAM DISTRICT, KOCHI - 682025");
    // The lengths are checked so the cases below keep their intended widths of 50 and 101
    // characters.
    ASSERT_EQ(title.size(), 50);
    ASSERT_EQ(address.size(), 101);
    // Strings of W, the widest letter, are too long even at the smallest size, so those two cases
    // are refused and name their setting.
    const struct {
        QString title, address;
        const char *refused;  // the setting the refusal names; empty when it prints
    } cases[] = {
        {title, QStringLiteral("12 MAIN ROAD, KOCHI"), ""},
        {QStringLiteral("VEMO SUPERMARKET "), address, ""},
        {title + QLatin1Char(' '), address, ""},
        {QString(60, QLatin1Char('W')), QStringLiteral("12 MAIN ROAD, KOCHI"), "ReportTitle"},
        {QStringLiteral("VEMO SUPERMARKET "), QString(90, QLatin1Char('W')), "ShopAddress"},
    };
    QTemporaryDir out;
    for (const auto &c : cases) {
        SCOPED_TRACE((c.title + QLatin1Char('/') + c.address).toStdString());
        Module2::ReportTitle = c.title;
        Module2::ShopAddress = c.address;
        shell::PrintRoad::showPrintedReport(QStringLiteral("ItemsReport.rpt"), QStringLiteral("ItemsSales"));
        form1 *v = report::openViewer();
        ASSERT_NE(v, nullptr);
        // A non-empty setting name marks a refused case: no pages and a visible message.
        if (*c.refused) {
            EXPECT_EQ(v->pageCount(), 0);
            EXPECT_TRUE(v->failureText().contains(QStringLiteral("cannot print the setting %1 whole").arg(QLatin1String(c.refused))))
                << v->failureText().toStdString();
            EXPECT_TRUE(v->findChild<QLabel *>(QStringLiteral("message"))->isVisible());
            continue;
        }
        ASSERT_EQ(v->failureText().toStdString(), "");
        QStringList lines = report::pageTextLines(v->document(), 1);
        // Each line is trimmed so the title's trailing blank does not stop the match.
        for (QString &line : lines)
            line = line.trimmed();  // the title's trailing blank
        EXPECT_TRUE(lines.contains(c.title.trimmed())) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(c.address)) << lines.join(u'\n').toStdString();
        EXPECT_EQ(report::overlappingTexts(v->document(), 1).join(QStringLiteral("; ")).toStdString(), "");
        const QString pdf = out.filePath(QStringLiteral("long.pdf"));
        ASSERT_TRUE(v->saveAsPdf(pdf));
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(c.title.trimmed())) << text.toStdString();
        EXPECT_TRUE(text.contains(c.address)) << text.toStdString();
    }
}

// Save as PDF opens in the documents folder, then in the folder last saved into, adds
// the suffix to a name typed without it, and says where the report went.
TEST_F(ReportViewer, SaveAsPdfStartsInTheDocumentsThenTheLastFolderAndSaysWhere)
{
    // Three rows, so the saved file's totals line reads "TOTAL (3 BILLS)".
    fillSalesPrint(3);
    shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
    form1 *v = report::openViewer();
    ASSERT_NE(v, nullptr);
    // Clearing the remembered folder makes the first suggestion fall back to the documents folder.
    Settings::setValue(QStringLiteral("LastSaveFolder"), QString());

    QTemporaryDir out;
    QStringList suggested;
    // The save dialog is replaced by a function that records the suggested path and answers with a
    // name typed without ".pdf".
    shell::setSaveFileDialog([&](QWidget *, const shell::SaveRequest &request) {
        suggested << request.suggested;
        return out.filePath(QStringLiteral("march"));
    });
    // The real save dialog is restored even when an assertion returns early.
    const auto forget = qScopeGuard([] { shell::setSaveFileDialog({}); });
    MsgBoxScript::start();
    QAction *save = v->findChild<QAction *>(QStringLiteral("saveAsPdf"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    // Saved twice: the first suggestion is in the documents folder, the second in the folder the
    // first save went into.
    save->trigger();
    const QList<MsgBoxScript::Record> told = MsgBoxScript::records();
    MsgBoxScript::stop();

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_EQ(suggested.size(), 2);
    EXPECT_EQ(suggested[0], QDir(documents).filePath(QStringLiteral("SalesReport.pdf")));
    EXPECT_EQ(suggested[1], out.filePath(QStringLiteral("SalesReport.pdf")));
    // The name answered without a suffix is saved with ".pdf" added.
    const QString file = out.filePath(QStringLiteral("march.pdf"));
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("TOTAL (3 BILLS)")));
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0].prompt, QStringLiteral("The report was saved as ") + file);
    // The first message tells the full path of the saved file, shown with the information icon.
    EXPECT_EQ(told[0].icon(), vbInformation);
}

} // namespace
