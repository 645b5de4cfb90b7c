// What a user waits for on a printed report, against the bare query that reads the
// same rows through the SQLite C API, in one run:
//   - the viewer: from the print road's call (showPrintedReport) to its first page
//     painted on the screen;
//   - a window's Print on the demo year (the value register of every bill of the
//     year): from the Print button to the first page painted, against the same rows
//     written into the print table and read back bare;
//   - a report to PDF, with cell text shaped glyph by glyph and freed memory returned
//     to the system page by page (the former way), and with cached glyph runs and
//     freed memory kept (the engine's way);
// with the peak memory of each and what it added to the process.
//
// Each measurement runs in a child process of its own, started the same way, so that
// its memory and the allocator's state are its own.
//
//   bench_report [pdf-rows [viewer-rows ...]] [--year demo.db]     default: 10000 10000 40000
//                (without --year no window is printed)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <sqlite3.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "report/ReportDocument.h"
#include "report/ReportViewer.h"
#include "report/form1.h"
#include "platform/MsgBox.h"
#include "sales/frmSalesByValue.h"
#include "shell/Module2.h"
#include "shell/PrintRoad.h"

namespace {

QString templateFolder()
{
    // The templates of the repository (not found through __FILE__, which a compiler
    // cache may have made relative).
    return QStringLiteral(VEMO_SOURCE_DIR "/reports");
}

int makeDatabase(const QString &file, int rows)
{
    db::Connection c;
    if (!c.openSqliteFile(file, true)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(file));
        return 1;
    }
    db::createSchema(c);
    db::Transaction t(c);
    for (int i = 1; i <= rows; ++i) {
        const double amount = 50 + (i * 37 % 2000) + (i % 4) * 0.25;
        const double card = i % 3 == 0 ? amount / 2 : 0;
        c.execute(QStringLiteral("INSERT INTO SalesPrint VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {QStringLiteral("01/Jan/2024"), QStringLiteral("31/Jan/2024"), QStringLiteral("ALL COUNTER"),
                   100000 + i, QStringLiteral("%1/Jan/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')), amount, 0.0,
                   amount, amount - card, card, 0.0, 0.0, 0.0});
    }
    t.commit();
    return 0;
}

// The engine's text path and memory handling, where the engine offers a choice.
template <class Doc>
void setPath(Doc &doc, bool glyphRuns, bool keepFreedMemory)
{
    if constexpr (requires { doc.setOptions(typename Doc::Options{glyphRuns, keepFreedMemory}); })
        doc.setOptions(typename Doc::Options{glyphRuns, keepFreedMemory});
}

// Bytes of the rows the engine keeps, where it keeps them.
template <class Doc>
long long rowBytes(const Doc &doc)
{
    if constexpr (requires { doc.rows().bytes(); })
        return doc.rows().bytes();
    else
        return 0;
}

// Waits for the viewer's first page on the screen: through the viewer's own call where
// it has one, else until its report control has been painted once.
template <class Viewer>
bool waitForFirstPage(Viewer *viewer)
{
    if constexpr (requires { viewer->waitForFirstPage(10000); }) {
        return viewer->waitForFirstPage(10000);
    } else {
        struct Watch : QObject
        {
            QWidget *view;
            bool painted = false;
            explicit Watch(QWidget *v) : view(v) {}
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && (o == view || view->isAncestorOf(qobject_cast<QWidget *>(o))))
                    painted = true;
                return false;
            }
        } watch(viewer->template findChild<QWidget *>(QStringLiteral("CRViewer1")));
        qApp->installEventFilter(&watch);
        QElapsedTimer t;
        t.start();
        while (!watch.painted && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        qApp->removeEventFilter(&watch);
        // The paint event was seen on its way in; let it finish.
        QApplication::processEvents();
        return watch.painted;
    }
}

// Child: one measurement; prints "microseconds added-kB peak-kB pages extra".
int measure(const QString &mode, const QString &dbFile, const QString &pdf)
{
    Module2::AppFolder = templateFolder();
    Module2::ReportTitle = QStringLiteral("VEMO SUPERMARKET ");
    Module2::ShopAddress = QStringLiteral("12 MAIN ROAD, KOCHI");
    if (!Module2::DbConnection.openSqliteFile(dbFile, false))
        return 1;
    const long before = bench::statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    long pages = 0;
    long long extra = 0;
    if (mode == QLatin1String("--bare")) {
        // The same query through the C API: prepare, step every row, read each column natively.
        sqlite3 *h = nullptr;
        sqlite3_open_v2(dbFile.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM SalesPrint", -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        double sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < cols; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: sink += double(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: sink += sqlite3_column_double(st, i); break;
                case SQLITE_TEXT: sink += sqlite3_column_bytes16(st, i) + *static_cast<const char16_t *>(sqlite3_column_text16(st, i)); break;
                default: break;
                }
            }
            ++pages;  // rows
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
        extra = sink > 0 ? 0 : -1;
    } else if (mode == QLatin1String("--viewer")) {
        shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
        form1 *v = report::openViewer();
        if (!v || !waitForFirstPage(v)) {
            std::fprintf(stderr, "the viewer showed no page: %s\n", v ? qPrintable(v->failureText()) : "no viewer");
            return 1;
        }
        pages = v->pageCount();
    } else if (mode == QLatin1String("--print-button") || mode == QLatin1String("--print-bare")) {
        // The value register with every bill of the year on its grid; then either its
        // Print button to the first page, or the rows it printed written and read bare.
        MsgBoxScript::start();
        sales::frmSalesByValue w;
        w.ensureLoaded();
        db::Recordset span;
        span.open(QStringLiteral("SELECT min(BillDate), max(BillDate) FROM salestemp"), Module2::DbConnection);
        w.DTP1->setDate(QDate::fromString(span.text(0), Qt::ISODate));
        w.DTP2->setDate(QDate::fromString(span.text(1), Qt::ISODate));
        span.close();
        w.Text1->setText(QStringLiteral("1"));
        w.Text2->setText(QStringLiteral("99999999"));
        w.cmdView_Click();
        QApplication::processEvents();
        timer.restart();
        w.cmdprint_Click();
        form1 *v = report::openViewer();
        if (!v || !waitForFirstPage(v)) {
            std::fprintf(stderr, "the viewer showed no page: %s\n", v ? qPrintable(v->failureText()) : "no viewer");
            return 1;
        }
        pages = v->pageCount();
        if (mode == QLatin1String("--print-bare")) {
            const QString table = v->tsql->text().section(QLatin1Char(' '), -1);
            report::closeViewer();
            QApplication::processEvents();
            std::vector<QVariantList> rows;
            {
                db::Recordset printed;
                printed.open(QStringLiteral("SELECT * FROM ") + table, Module2::DbConnection);
                for (; !printed.atEOF(); printed.moveNext()) {
                    QVariantList row;
                    for (int f = 0; f < printed.fieldCount(); ++f)
                        row << printed.field(f);
                    rows.push_back(row);
                }
            }
            bench::Bare bare(dbFile);
            timer.restart();
            bare.refill(table, rows);
            pages = bare.query(QStringLiteral("SELECT * FROM ") + table, {});
        }
    } else if (mode.startsWith(QLatin1String("--pdf"))) {
        report::ReportDocument doc;
        doc.open(Module2::AppFolder, QStringLiteral("SalesReport.rpt"));
        doc.setQuery(QStringLiteral("SELECT * FROM SalesPrint"));
        doc.setFormula(QStringLiteral("tit"), Module2::ReportTitle);
        doc.setFormula(QStringLiteral("add"), Module2::ShopAddress);
        if (mode == QLatin1String("--pdf-former"))
            setPath(doc, false, false);
        else if (mode == QLatin1String("--pdf-runs"))
            setPath(doc, true, false);
        pages = doc.printPdf(pdf, Module2::DbConnection);
        extra = rowBytes(doc) / 1024;
    }
    const long long us = timer.nsecsElapsed() / 1000;
    std::printf("%lld %ld %ld %ld %lld\n", us, bench::statusKb("VmHWM:") - before, bench::statusKb("VmHWM:"), pages, extra);
    std::fflush(stdout);
    report::closeViewer();
    QApplication::processEvents();
    // The connection goes before the SQL module's own globals do.
    Module2::DbConnection.close();
    return 0;
}

struct Figures
{
    double ms = 1e300;
    long addedKb = 0;
    long peakKb = 0;
    long pages = 0;
    long long extra = 0;
    bool ok = false;
};

// One child run of `mode` folded into the best figures so far.
void runOnce(const QString &mode, const QString &dbFile, const QString &pdf, Figures &best)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {mode, dbFile, pdf});
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput().trimmed();
    const QList<QByteArray> parts = out.split(' ');
    if (parts.size() != 5) {
        std::fprintf(stderr, "%s failed (%s): %s\n", qPrintable(mode), out.constData(), p.readAllStandardError().constData());
        return;
    }
    best.ok = true;
    best.ms = std::min(best.ms, parts[0].toDouble() / 1000.0);
    best.addedKb = std::max(best.addedKb, parts[1].toLong());
    best.peakKb = std::max(best.peakKb, parts[2].toLong());
    best.pages = parts[3].toLong();
    best.extra = parts[4].toLongLong();
}

Figures run(const QString &mode, const QString &dbFile, const QString &pdf, int repeats)
{
    Figures best;
    for (int r = 0; r < repeats; ++r)
        runOnce(mode, dbFile, pdf, best);
    return best;
}

// A measurement and its bare road, taking turns round by round (each side first in
// every other round), so that neither always runs on the machine as the other left it.
std::pair<Figures, Figures> runAlternating(const QString &mode, const QString &bareMode, const QString &dbFile,
                                           const QString &pdf, int repeats)
{
    Figures measured, bare;
    for (int r = 0; r < repeats; ++r) {
        if (r % 2)
            runOnce(mode, dbFile, pdf, measured);
        runOnce(bareMode, dbFile, pdf, bare);
        if (r % 2 == 0)
            runOnce(mode, dbFile, pdf, measured);
    }
    return {measured, bare};
}

void line(const char *what, const Figures &f, const Figures &bare)
{
    if (!f.ok) {
        std::printf("  %-44s failed\n", what);
        return;
    }
    std::printf("  %-44s %8.1f ms  %6.1f x bare   added %7ld kB   peak %7ld kB\n", what, f.ms, f.ms / bare.ms, f.addedKb,
                f.peakKb);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1].startsWith(QLatin1String("--")))
        return measure(args[1], args[2], args[3]);

    QList<int> sizes;
    QString year;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--year") && i + 1 < args.size())
            year = args[++i];
        else
            sizes << std::max(1, args[i].toInt());
    }
    if (sizes.isEmpty())
        sizes = {10000, 10000, 40000};
    const int pdfRows = sizes.takeFirst();
    if (sizes.isEmpty())
        sizes << pdfRows;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const int repeats = 3;
    const int printRepeats = 5; // a year's print on a busy machine: a few more turns
    auto database = [&](int rows) {
        const QString file = dir.filePath(QStringLiteral("bench-%1.db").arg(rows));
        if (!QFile::exists(file) && makeDatabase(file, rows) != 0)
            std::exit(1);
        return file;
    };

    const QString pdfDb = database(pdfRows);
    const Figures idle = run(QStringLiteral("--idle"), pdfDb, pdf, repeats);
    std::printf("SalesPrint report on SalesReport.rpt; each figure the best of %d runs (%d for the year's print),\n"
                "a measurement and its bare road taking turns\n",
                repeats, printRepeats);
    std::printf("process without work: peak %ld kB\n\n", idle.peakKb);

    const Figures bare = run(QStringLiteral("--bare"), pdfDb, pdf, repeats);
    const Figures former = run(QStringLiteral("--pdf-former"), pdfDb, pdf, repeats);
    const Figures runs = run(QStringLiteral("--pdf-runs"), pdfDb, pdf, repeats);
    const Figures now = run(QStringLiteral("--pdf"), pdfDb, pdf, repeats);
    std::printf("%d rows to PDF (%ld pages, %lld kB file):\n", pdfRows, now.pages,
                static_cast<long long>(QFileInfo(pdf).size() / 1024));
    line("bare query (SQLite C API)", bare, bare);
    line("PDF, text shaped per glyph, memory returned", former, bare);
    line("PDF, cached glyph runs, memory returned", runs, bare);
    line("PDF, cached glyph runs, freed memory kept", now, bare);
    if (former.ok && now.ok)
        std::printf("  PDF time now / former: %.2f; rows kept for the layout: %lld kB\n\n", now.ms / former.ms,
                    now.extra);

    if (!year.isEmpty()) {
        // The print writes into the file: a copy takes it.
        const QString copy = dir.filePath(QStringLiteral("year.db"));
        QFile::copy(year, copy);
        const auto [p, b] = runAlternating(QStringLiteral("--print-button"), QStringLiteral("--print-bare"), copy, pdf,
                                           printRepeats);
        std::printf("value register of the year, %ld rows printed:\n", b.pages);
        line("print table written and read back bare", b, b);
        line("Print button to first page painted", p, b);
        std::printf("\n");
    }

    for (int rows : std::as_const(sizes)) {
        const QString file = database(rows);
        const auto [v, b] = runAlternating(QStringLiteral("--viewer"), QStringLiteral("--bare"), file, pdf, repeats);
        std::printf("%d rows in the viewer (%ld pages):\n", rows, v.pages);
        line("bare query (SQLite C API)", b, b);
        line("print road call to first page painted", v, b);
        if (v.ok)
            std::printf("  added memory per row: %.2f kB\n\n", double(v.addedKb) / rows);
    }
    return 0;
}
