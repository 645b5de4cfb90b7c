// The tax windows on a year of a busy shop: each View (what the user waits for: the
// statements, the grid filled and one paint of the whole window) against the same
// statements run bare through the SQLite C library in the same run, alternated, with
// the peak memory each View added, and each query's
// plan; and a workbook export of a 5 000-row grid into a headless LibreOffice, with
// where its time goes.
//
//   bench_gst [demo.db]   (a file that holds bills is used as it is; otherwise the demo
//                          generator's year, 365 days x 400 bills, is made)
//
// Exits 1 when an export fails: a failed export is no time of one.

#include <cstdio>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDateEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "demo/DemoData.h"
#include "gst/GstQueries.h"
#include "gst/GstRateWindows.h"
#include "gst/frmDateWise.h"
#include "gst/frmDateWiseGst.h"
#include "gst/frmHsnSalesReport.h"
#include "gst/frmRateOfTax.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/OfficeWorkbook.h"
#include "shell/Module2.h"
#include "shell/WorkbookExport.h"

using namespace bench;

namespace {

constexpr int Rounds = 5;

// One View as the user waits for it: the click runs the statements and fills the grid, and
// paintOnce adds the window's paint, so the timing does not stop before the screen is drawn.
void viewAndPaint(shell::ReportWindow *w)
{
    w->cmdView_Click();
    paintOnce(w);
}

// The window's date pickers are found by object name, so each window benched here must name them
// DTP1 and DTP2; `bareRun` returns a row count, and the count printed is that of the last bare
// run, not the grid's.
void benchWindow(const char *what, shell::ReportWindow *w, const QDate &from, const QDate &to,
                 const std::function<int()> &bareRun)
{
    w->findChild<QDateEdit *>(QStringLiteral("DTP1"))->setDate(from);
    w->findChild<QDateEdit *>(QStringLiteral("DTP2"))->setDate(to);
    int rows = 0;
    // The first View is run untimed so the first run's one-off costs stay out of the medians.
    viewAndPaint(w); // warm
    // The peak is reset before the resident size is read, so peakKb() minus `before` is what the
    // timed Views and bare runs added on top of it.
    resetPeak();
    const long before = rssKb();
    const Medians m = alternate(Rounds, [&] { viewAndPaint(w); }, [&] { rows = bareRun(); });
    // The ratio is view over bare: a View of 120 ms against a bare run of 40 ms prints 3.00.
    std::printf("%-38s rows %6d  view %8.1f ms  bare %8.1f ms  ratio %.2f  cpu view %7.1f bare %7.1f ms  peak +%ld kB\n",
                what, rows, m.view, m.bare, m.view / m.bare, m.viewCpu, m.bareCpu, peakKb() - before);
}

// A register grid of `rows` rows: serial, GSTIN, bill number, date, value, name.
void fillGrid(FlexGrid &grid, int rows)
{
    // Six columns; only 0, 3 and 4 get a type, and the GSTIN, bill number and name stay text.
    grid.setCols(6);
    grid.setColumnType(0, CellType::number());
    grid.setColumnType(3, CellType::moment(QStringLiteral("DD/MM/YYYY")));
    grid.setColumnType(4, CellType::number(QStringLiteral("######0.00")));
    // Row 0 is the header row, so `rows` data rows need rows + 1 and the loop runs 1 to rows.
    grid.setRows(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        // The serial is padded to five digits: row 42 gives 32ABCDE00042F1Z5.
        grid.setTextMatrix(r, 1, QStringLiteral("32ABCDE%1F1Z5").arg(r, 5, 10, QLatin1Char('0')));
        grid.setTextMatrix(r, 2, QString::number(1000 + r));
        grid.setTextMatrix(r, 3, QStringLiteral("15/04/2024"));
        // Values grow with the row, two decimals: row 3 gives 4.11.
        grid.setTextMatrix(r, 4, QString::number(r * 1.37, 'f', 2));
        grid.setTextMatrix(r, 5, QStringLiteral("TRADER %1").arg(r));
    }
}

// The export as the window runs it, into the workbook of the installation folder where
// the export looks; false, with what it said, when an export fails.
bool benchExport(const QString &profileFolder)
{
    platform::OfficeOptions options;
    // The process id in the pipe name keeps two bench runs from reaching each other's office.
    options.pipeName = QStringLiteral("vemo_bench_%1").arg(QCoreApplication::applicationPid());
    // The office keeps its user profile under the given folder (the temporary folder from main),
    // not the user's own.
    options.arguments = {QStringLiteral("--headless"), QStringLiteral("--invisible"),
                         QStringLiteral("-env:UserInstallation=file://%1/profile").arg(profileFolder)};
    options.reachTimeoutMs = 90000;
    options.showWindows = false;
    // Stored as the shell's options so the timed shell::exportWorkbook below reaches the same
    // headless office.
    shell::officeOptions() = options;

    const QString name = QStringLiteral("Gst.xls");
    const QString workbook = shell::workbookPath(name);
    // This first call also pays for starting the office, so it is reported apart from the stages
    // below.
    const double startMs = timeMs([&] { platform::OfficeWorkbook::createEmpty(workbook, options); });
    std::printf("\nexport of a 5000-row grid (office started and first workbook made in %.0f ms)\n", startMs);

    FlexGrid grid;
    fillGrid(grid, 5000);
    shell::SheetBlock block;
    block.grid = &grid;
    block.headers = {"GSTIN", "Invoice Number", "Invoice date", "Invoice Value", "Reverse Charge", "Receiver Name"};
    block.cells = {shell::SheetCell::textOf(1), shell::SheetCell::textOf(2, "A"), shell::SheetCell::dateOf(3),
                   shell::SheetCell::amountOf(4), shell::SheetCell::constant("N"), shell::SheetCell::nameOf(5)};
    const shell::WorkbookLayout layout{name, {block}};

    shell::SheetContent content;
    // Each stage of an export is timed on its own: building the sheet values from the grid,
    // binding, adding a sheet, writing all 5001 x 6 cells at once, then the amount format per
    // range.
    const double layoutMs = timeMs([&] { content = shell::sheetContent(layout); });
    std::unique_ptr<platform::OfficeWorkbook> book;
    const double bindMs = timeMs([&] { book = platform::OfficeWorkbook::bind(workbook, options); });
    int sheet = 0;
    const double sheetMs = timeMs([&] { sheet = book->addSheet(); });
    const double writeMs = timeMs([&] { book->writeBlock(sheet, 0, 0, content.rows); });
    const double formatMs = timeMs([&] {
        for (const auto &r : content.amountRanges)
            book->setNumberFormat(sheet, r.row1, r.column1, r.row2, r.column2, QStringLiteral("0.00"));
    });
    // The binding is released before the whole exports run, which bind again themselves.
    book.reset();
    std::printf("  sheet values from the grid %8.1f ms\n  bind to the open office    %8.1f ms\n"
                "  add the sheet              %8.1f ms\n  write 5001 x 6 cells       %8.1f ms\n"
                "  amount format              %8.1f ms\n",
                layoutMs, bindMs, sheetMs, writeMs, formatMs);
    std::vector<double> whole;
    bool exported = true;
    // Three whole exports, stopping at the first failure, since a failed export gives no time.
    for (int i = 0; i < 3 && exported; ++i) {
        // Started again before each export, so a failure's message is the last record of this run.
        MsgBoxScript::start();
        whole.push_back(timeMs([&] { exported = shell::exportWorkbook(layout); }));
        if (!exported)
            std::fprintf(stderr, "the export failed: %s\n",
                         MsgBoxScript::records().isEmpty() ? "(nothing said)"
                                                           : qPrintable(MsgBoxScript::records().last().prompt));
    }
    // Printed only when all three succeeded; the peak is the process's whole peak, not an
    // increase.
    if (exported)
        std::printf("  whole export (median of 3) %8.1f ms, peak memory %ld kB\n", median(whole), peakKb());
    // The office is ended whether or not the export failed.
    platform::OfficeWorkbook::terminate(options);
    return exported;
}

} // namespace

int main(int argc, char **argv)
{
    // Line-buffered so each result shows at once even when stdout is a pipe.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Session session(argc, argv);
    const QString file = session.file();
    // An empty path from the session means no file to bench; exit 1.
    if (file.isEmpty())
        return 1;
    // Lives to the end of main and holds the office profile for benchExport.
    QTemporaryDir dir;
    db::Recordset info;
    // One row: column 0 the count, 1 and 2 the first and last bill dates, read as ISO dates.
    info.open(QStringLiteral("SELECT count(*), min(BillDate), max(BillDate) FROM sales"), Module2::DbConnection);
    const QDate first = QDate::fromString(info.text(1), Qt::ISODate);
    const QDate last = QDate::fromString(info.text(2), Qt::ISODate);
    std::printf("sales lines %s from %s to %s\n\n", qPrintable(info.text(0)), qPrintable(info.text(1)),
                qPrintable(info.text(2)));
    // Reset after the setup above, so peaks below are the benchmarks'.
    resetPeak();

    Bare bare(file);
    // A quarter ending on the last day: a last day of 2026-11-30 gives 2026-08-31 to 2026-11-30.
    const QDate quarterFrom = last.addMonths(-3).addDays(1);
    gst::frmDateWiseGst slabs;
    slabs.ensureLoaded();
    // One window object serves both periods, the quarter first.
    for (const auto &[what, from] : {std::pair{"day-wise GST slabs, a quarter", quarterFrom},
                                     std::pair{"day-wise GST slabs, the year", first}}) {
        const gst::Period p{from, last};
        benchWindow(what, &slabs, from, last, [&] {
            // The bare road does the window's work in the same order: empty SalesGst, fill it in
            // its own transaction, group the slabs, then read the bills, whose row count is
            // returned.
            bare.exec("BEGIN");
            bare.exec("DELETE FROM SalesGst");
            bare.exec("COMMIT");
            bare.exec("BEGIN");
            bare.run(gst::salesGstFill(db::SqlDialect(), p));
            bare.exec("COMMIT");
            bare.run(gst::slabGroups(p));
            return bare.run(gst::salesGstBills());
        });
    }
    gst::frmDateWise daily;
    daily.ensureLoaded();
    for (const auto &[what, from] : {std::pair{"day-wise GST summary, a quarter", quarterFrom},
                                     std::pair{"day-wise GST summary, the year", first}}) {
        const gst::Period p{from, last};
        // Two work tables are emptied, filled, given their taxes in a separate transaction, then
        // grouped by day; the days' count is returned.
        benchWindow(what, &daily, from, last, [&] {
            bare.exec("BEGIN");
            bare.exec("DELETE FROM DailyGstTable");
            bare.exec("DELETE FROM DailyGstTable1");
            bare.exec("COMMIT");
            bare.exec("BEGIN");
            bare.run(gst::dailyGstFill(db::SqlDialect(), p));
            bare.exec("COMMIT");
            bare.exec("BEGIN");
            bare.run(gst::dailyGstTaxes());
            bare.exec("COMMIT");
            return bare.run(gst::dailyGstGroups(db::SqlDialect(), p));
        });
    }
    gst::frmHsnSalesReport hsnSales;
    hsnSales.ensureLoaded();
    benchWindow("HSN summary of sales, the year", &hsnSales, first, last, [&] {
        bare.exec("BEGIN");
        bare.exec("DELETE FROM HsnGstReport");
        bare.exec("COMMIT");
        // Only the table is emptied here; the bare road runs the HSN groups straight from the
        // period.
        return bare.run(gst::hsnGroups({first, last}));
    });
    gst::frmRateOfTax rateOfTax;
    rateOfTax.ensureLoaded();
    benchWindow("rate-of-GST summary, the year", &rateOfTax, first, last, [&] {
        const gst::Period p{first, last};
        // The rate pairs' rows are the count; the purchase rate and cess queries run only for
        // their time.
        const int rows = bare.run(gst::ratePairs(p));
        bare.run(gst::sgstPurchaseRates(p));
        bare.run(gst::purchaseCess(p));
        return rows;
    });
    gst::frmHsnB2B hsn;
    hsn.ensureLoaded();
    // The B2B windows run a single query each, so the bare road is that query alone.
    benchWindow("HSN summary of B2B sales, the year", &hsn, first, last,
                [&] { return bare.run(gst::hsnB2BQuery({first, last})); });
    gst::frmRateOfGstB2B rate;
    rate.ensureLoaded();
    benchWindow("rate of GST of B2B sales, the year", &rate, first, last,
                [&] { return bare.run(gst::rateOfGstQuery({first, last}, gst::RateSource::B2BSales)); });
    std::printf("\n");

    const gst::Period year{first, last};
    // Each query's plan for the whole year, the period the largest Views use.
    printPlan("the DailyGstTable fill", gst::dailyGstFill(db::SqlDialect(), year));
    printPlan("the day-wise summary's days", gst::dailyGstGroups(db::SqlDialect(), year));
    printPlan("the sales per rate and cess pair", gst::ratePairs(year));
    printPlan("the HSN summary's groups", gst::hsnGroups(year));
    printPlan("the SalesGst fill", gst::salesGstFill(db::SqlDialect(), year));
    printPlan("the slabs' groups", gst::slabGroups(year));
    printPlan("the SalesGst days", gst::salesGstBills());
    printPlan("the HSN summary of B2B sales", gst::hsnB2BQuery(year));
    printPlan("the rate of GST of B2B sales", gst::rateOfGstQuery(year, gst::RateSource::B2BSales));
    printPlan("the B2B register", gst::b2bRegisterQuery(year));
    printPlan("the GST purchase register", gst::gstPurchaseQuery(year));

    // The export runs last, with its office profile in the temporary folder.
    const bool exported = benchExport(dir.path());
    Module2::DbConnection.close();
    // Exit 1 only for a failed export; the timings above do not decide it.
    return exported ? 0 : 1;
}
