// The program beside a live till: a simulated till (vemo-till-writer) commits a bill
// every 20 ms to the same SQLite file while the period register runs its largest View
// (just under its 10 000-bill limit) and Print (print table, report viewer and its
// layout), three times over. Reported for the till: commits, failures and its worst
// and mean wait per commit; for the program: View and Print against the same query run
// bare through the SQLite C library, and peak memory. Run twice on the same file:
//
//   - rollback journal with a 30 s lock wait, as the program ran before;
//   - write-ahead log with the short lock wait, as it runs now.
//
// Then the HSN and GST-rate corrections beside a till every 5 ms, every line of the
// file to correct: one statement in one transaction against the windows' batches of
// days; the till's failures and worst wait beside each. And the windows' corrections
// beside the tills of a shop, each with a 1 s busy wait (one every 5 ms, three every
// 50 ms, six every 200 ms): on one item's lines and on every line of the file; the
// tills' failed commits (none may fail) and worst wait.
//
// Then the tills' own cost of the wide indexes of the year reports: on a copy of the
// file, a till commits 8-line bills back to back with full sync, first with the
// indexes, then with the two narrow indexes they replaced; commits a second, mean
// commit and the room the indexes take.
//
//   bench_live_writer [demo.db [corrections|tills|hsn-year]]
//       (a file that holds bills is used as it is; otherwise the demo year, 365 days x
//       400 bills, is made in a temporary folder; "corrections" runs only the corrections
//       beside a till every 5 ms, e.g. on a five-year file: vemo-demo-data --days 1825
//       --bills-per-day 400; "tills" only those beside the tills of a shop; "hsn-year"
//       only the HSN correction of every line beside one of those tills, e.g. on a copy of
//       the file whose bill dates hold a time of day)

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/Recordset.h"
#include "db/Batch.h"
#include "demo/DemoData.h"
#include "gst/GstQueries.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "report/ReportViewer.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"
#include "shell/WindowRegistry.h"

using namespace bench;

namespace {

// The View's rows read bare: prepare, bind, step, read every column.
int bareQuery(const QString &file, const QDate &from, const QDate &to)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 30000);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM salestemp WHERE BillDate >= ? AND BillDate < ? ORDER BY BillNo", -1, &s,
                       nullptr);
    const QByteArray a = from.toString(Qt::ISODate).toUtf8(), b = to.addDays(1).toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, b.constData(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sum += sqlite3_column_type(s, c) == SQLITE_TEXT ? double(sqlite3_column_bytes(s, c))
                                                            : sqlite3_column_double(s, c);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return sum < -1 ? -rows : rows;
}

// The indexes of the year reports, and the narrow ones they replaced.
const char *const kReportIndexes[] = {"ix_sales_BillDate_BillNo_iIGst_Cess", "ix_sales_BillDate_BillNo_iCGst_Cess",
                                      "ix_sales_iCode_Rates", "ix_sales_iHSNcode_Cess", "ix_sales_iIGst_CessPercent"};
const char *const kNarrowIndexes = "CREATE INDEX IF NOT EXISTS ix_sales_BillDate ON sales (BillDate);"
                                   "CREATE INDEX IF NOT EXISTS ix_sales_iIGst ON sales (iIGst);";

// Bytes of the file taken by the named indexes, -1 when SQLite cannot tell.
long long indexBytes(sqlite3 *db)
{
    QStringList names;
    for (const char *n : kReportIndexes)
        names << QStringLiteral("'%1'").arg(QLatin1String(n));
    const QByteArray sql = QStringLiteral("SELECT sum(pgsize) FROM dbstat WHERE name IN (%1)").arg(names.join(',')).toUtf8();
    sqlite3_stmt *s = nullptr;
    long long bytes = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        bytes = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return bytes;
}

// A till committing 8-line bills back to back for `seconds`; its own summary line.
QString tillRate(const QString &file, long long firstBill, int seconds)
{
    QProcess till;
    till.start(QStringLiteral(VEMO_TILL_WRITER), {file, QStringLiteral("0"), QString::number(firstBill),
                                                  QStringLiteral("2099-01-01"), QStringLiteral("5000"),
                                                  QStringLiteral("8")});
    till.waitForStarted();
    till.waitForReadyRead(10000);
    till.readLine();
    QElapsedTimer t;
    t.start();
    QThread::sleep(seconds);
    till.closeWriteChannel();
    till.waitForFinished(60000);
    const double s = double(t.elapsed()) / 1000;
    const QString out = QString::fromLatin1(till.readAllStandardOutput()).trimmed();
    const QStringList parts = out.split(QLatin1Char(' '));
    const double commits = parts.size() > 1 ? parts[1].toDouble() : 0;
    return QStringLiteral("%1 bills a second (%2)").arg(commits / s, 0, 'f', 0).arg(out);
}

void tillsWithAndWithoutIndexes(const QString &file, const QString &folder)
{
    const QString copy = folder + QStringLiteral("/till-copy.db");
    QFile::remove(copy);
    if (!QFile::copy(file, copy)) {
        std::printf("cannot copy %s\n", qPrintable(file));
        return;
    }
    sqlite3 *db = nullptr;
    sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    const long long bytes = indexBytes(db);
    std::printf("\ntills beside the wide indexes of the year reports (8-line bills back to back, full sync)\n");
    std::printf("  with them    %s\n", qPrintable(tillRate(copy, 950000000, 5)));
    for (const char *n : kReportIndexes)
        sqlite3_exec(db, (std::string("DROP INDEX IF EXISTS ") + n).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, kNarrowIndexes, nullptr, nullptr, nullptr);
    std::printf("  without them %s\n", qPrintable(tillRate(copy, 960000000, 5)));
    if (bytes >= 0)
        std::printf("  room the indexes take in this file: %lld MB\n", bytes / (1024 * 1024));
    sqlite3_close(db);
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
}

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// Tills beside a correction: `count` of them, each committing a bill every `intervalMs`
// with a busy wait of its own of `busyMs`.
struct Tills
{
    int count;
    int intervalMs;
    int busyMs;
};

// What the tills told at the end: their commits and failed commits, their worst wait,
// and their first complaint.
struct TillsTold
{
    long long commits = 0;
    long long failures = 0;
    double worstMs = 0;
    QString errors;
};

// Runs `correction` beside `tills`, writing bills of `tillDay`; returns the correction's
// time in ms and what the tills told.
double besideTills(const QString &file, const Tills &tills, const QDate &tillDay, long long &billNo,
                   const std::function<void()> &correction, TillsTold &told)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < tills.count; ++i) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(QStringLiteral(VEMO_TILL_WRITER),
                              {file, QString::number(tills.intervalMs), QString::number(billNo),
                               tillDay.toString(Qt::ISODate), QString::number(tills.busyMs)});
        billNo += 1000000;
    }
    for (auto &till : running) {
        till->waitForStarted();
        till->waitForReadyRead(10000);
        till->readLine();
    }
    MsgBoxScript::start();
    const double ms = timeMs(correction);
    QThread::msleep(300);
    for (auto &till : running) {
        till->closeWriteChannel();
        till->waitForFinished(60000);
        const QStringList parts = QString::fromLatin1(till->readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        told.commits += parts.value(1).toLongLong();
        told.failures += parts.value(3).toLongLong();
        told.worstMs = std::max(told.worstMs, parts.value(5).toDouble());
        const QString errors = QString::fromLocal8Bit(till->readAllStandardError()).trimmed();
        if (told.errors.isEmpty())
            told.errors = errors;
    }
    return ms;
}

// The lines a correction left, by `left` (a count).
int linesLeft(const QString &left)
{
    db::Recordset rest;
    rest.open(left, Module2::DbConnection);
    return rest.field(0).toInt();
}

// The last message the program showed, cut short.
QString lastTold()
{
    return MsgBoxScript::records().isEmpty() ? QString() : MsgBoxScript::records().last().prompt.left(80);
}

// A till committing every 5 ms with its 5 s wait while `correction` runs; prints the
// correction's time, the lines it changed (`left`: those still to change after it) and
// the till's commits, failures and worst wait.
void besideTill(const QString &file, const QDate &tillDay, long long &billNo, const char *what,
                const std::function<void()> &correction, const QString &left)
{
    TillsTold till;
    const double ms = besideTills(file, {1, 5, 5000}, tillDay, billNo, correction, till);
    std::printf("  %-44s %9.1f ms, %d lines left; told \"%s\"\n    till: commits %lld failures %lld worst_ms %.2f\n",
                what, ms, linesLeft(left), qPrintable(lastTold()), till.commits, till.failures, till.worstMs);
    if (!till.errors.isEmpty())
        std::printf("    till errors: %s\n", qPrintable(till.errors.left(200)));
    std::fflush(stdout);
}

// Sets every line to be corrected again (no till beside it); prints how many.
void everyLineDiffers(const char *what, const QString &sql)
{
    db::Transaction t(Module2::DbConnection);
    const int lines = Module2::DbConnection.execute(sql);
    t.commit();
    std::printf("  %s: %d lines\n", what, lines);
}

// The two correction windows, run as the user runs them.
struct CorrectionWindows
{
    QPushButton *hsnUpdate = nullptr;
    shell::ReportWindow *rates = nullptr;

    bool open()
    {
        QWidget *hsn = shell::OpenWindow(QStringLiteral("frmHsnSalesReport"));
        rates = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(QStringLiteral("frmGstModifySales")));
        hsnUpdate = hsn ? hsn->findChild<QPushButton *>(QStringLiteral("cmdUpdate")) : nullptr;
        if (!hsnUpdate || !rates)
            std::fprintf(stderr, "the correction windows are not registered\n");
        return hsnUpdate && rates;
    }
    void close()
    {
        shell::closeWindow(QStringLiteral("frmGstModifySales"));
        shell::closeWindow(QStringLiteral("frmHsnSalesReport"));
    }
    void hsn()
    {
        MsgBoxScript::answer(vbOK);
        hsnUpdate->click();
    }
    void rate(const gst::Period &p, int oldRate, int newRate)
    {
        rates->findChild<QDateEdit *>(QStringLiteral("DTP1"))->setDate(p.from);
        rates->findChild<QDateEdit *>(QStringLiteral("DTP2"))->setDate(p.to);
        rates->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QString::number(oldRate));
        rates->findChild<QComboBox *>(QStringLiteral("Combo2"))->setEditText(QString::number(newRate));
        rates->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    }
};

// The simulated tills' bill numbers start here.
constexpr long long kFirstTillBill = 900000000;

// The days of the file's own bills, the simulated tills' left out.
gst::Period fileDays()
{
    db::Recordset days;
    days.open(QStringLiteral("SELECT min(BillDate), max(BillDate) FROM sales WHERE BillNo < ?"), Module2::DbConnection,
              {kFirstTillBill});
    return {QDate::fromString(days.text(0).left(10), Qt::ISODate), QDate::fromString(days.text(1).left(10), Qt::ISODate)};
}

const QString kHsnLeft = QStringLiteral("SELECT count(*) FROM sales JOIN items ON sales.iCode = items.iCode "
                                        "WHERE sales.iHSNcode IS NOT items.iHSNcode");
const QString kHsnDiffers = QStringLiteral("UPDATE sales SET iHSNcode = 'X' || coalesce(iHSNcode, '')");
const QString kRateDiffers = QStringLiteral("UPDATE sales SET iIGst = 12, iCGst = 6, iSGst = 6");

// The period's lines at `rate`, by a count.
QString rateLeft(const gst::Period &p, int rate)
{
    return QStringLiteral("SELECT count(*) FROM sales WHERE iIGst = %1 AND BillDate <= '%2'")
        .arg(rate)
        .arg(p.to.toString(Qt::ISODate));
}

bool correctionsBesideATill(const QString &file, const QDate &tillDay, long long &billNo)
{
    const gst::Period all = fileDays();
    std::printf("\ncorrections beside a till every 5 ms (till's own wait 5 s), every line of %s to %s to correct\n",
                qPrintable(all.from.toString(Qt::ISODate)), qPrintable(all.to.toString(Qt::ISODate)));
    CorrectionWindows windows;
    if (!windows.open())
        return false;
    db::Connection &c = Module2::DbConnection;
    std::printf("HSN correction\n");
    everyLineDiffers("every code made to differ", kHsnDiffers);
    besideTill(file, tillDay, billNo, "before: one statement, one transaction", [&] {
        db::executeAll(c, {gst::hsnCodeCopy(c.dialect(), {}, {QStringLiteral("1 = 1")})});
    }, kHsnLeft);
    everyLineDiffers("every code made to differ", kHsnDiffers);
    besideTill(file, tillDay, billNo, "now: the window's correction, in batches", [&] { windows.hsn(); }, kHsnLeft);

    // Every line at 12 %, corrected to 18 % over the whole file.
    std::printf("GST-rate correction, 12 %% to 18 %%\n");
    everyLineDiffers("every line set to 12 %", kRateDiffers);
    besideTill(file, tillDay, billNo, "before: one statement, one transaction", [&] {
        db::executeAll(c, {gst::gstRateChange(c.dialect(), {}, 12, 18,
                                              {db::periodFilter("BillDate"), db::periodParams(all.from, all.to)})});
    }, rateLeft(all, 12));
    everyLineDiffers("every line set to 12 %", kRateDiffers);
    besideTill(file, tillDay, billNo, "now: the window's correction, in batches", [&] { windows.rate(all, 12, 18); },
               rateLeft(all, 12));
    windows.close();
    return true;
}

// Each correction beside tills with a 1 s busy wait, the tills writing bills of the day
// after the file's last: on one item's lines (its code changed in the item master; its
// lines put at a rate no other line has) and on every line of the file. Prints the
// correction's time and the tills' failed commits and worst wait; none may fail.
bool correctionsBesideTills(const QString &file, long long &billNo, bool hsnYearOnly = false)
{
    const gst::Period all = fileDays();
    const QDate tillDay = all.to.addDays(1);
    db::Connection &c = Module2::DbConnection;
    // An item of middling sales: as many items sell more as sell less.
    db::Recordset middling;
    middling.open(QStringLiteral("SELECT iCode, count(*) FROM sales WHERE BillDate <= ? GROUP BY iCode ORDER BY 2, 1"),
                  c, {all.to});
    for (int i = 0; i < middling.recordCount() / 2; ++i)
        middling.moveNext();
    const QVariant item = middling.field(0);
    std::printf("\ncorrections beside tills with a 1 s busy wait, writing bills of %s; the file's lines %s to %s, "
                "the item %s with %d of them\n",
                qPrintable(tillDay.toString(Qt::ISODate)), qPrintable(all.from.toString(Qt::ISODate)),
                qPrintable(all.to.toString(Qt::ISODate)), qPrintable(item.toString()), middling.field(1).toInt());
    CorrectionWindows windows;
    if (!windows.open())
        return false;
    const auto oneItemsCode = [&] {
        db::executeAll(c, {gst::hsnCodeCopy(c.dialect(), {}, {QStringLiteral("1 = 1")}),
                           {QStringLiteral("UPDATE items SET iHSNcode = 'X' || coalesce(iHSNcode, '') WHERE iCode = ?"),
                            {item}}});
    };
    const auto oneItemsRate = [&] {
        db::executeAll(c, {{QStringLiteral("UPDATE sales SET iIGst = 3, iCGst = 1.5, iSGst = 1.5 WHERE iCode = ? "
                                           "AND BillDate <= ?"),
                            {item, all.to}}});
    };
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        std::function<void()> correction;
        QString left;
    };
    const Case cases[] = {
        {"HSN, one item's code changed", oneItemsCode, [&] { windows.hsn(); }, kHsnLeft},
        {"HSN, every line", [&] { everyLineDiffers("every code made to differ", kHsnDiffers); },
         [&] { windows.hsn(); }, kHsnLeft},
        {"GST rate 3 % to 5 %, one item's lines", oneItemsRate, [&] { windows.rate(all, 3, 5); }, rateLeft(all, 3)},
        {"GST rate 12 % to 18 %, every line", [&] { everyLineDiffers("every line set to 12 %", kRateDiffers); },
         [&] { windows.rate(all, 12, 18); }, rateLeft(all, 12)},
    };
    const Tills tillSets[] = {{1, 5, 1000}, {3, 50, 1000}, {6, 200, 1000}};
    // The batches, as their statements are sent.
    int batches = 0;
    c.watchStatements([&](const db::SentStatement &s) { batches += s.sql.startsWith(QLatin1String("UPDATE sales ")); });
    long long failures = 0;
    for (const Case &k : cases) {
        if (hsnYearOnly && &k != &cases[1])
            continue;
        std::printf("%s\n", k.name);
        for (const Tills &t : tillSets) {
            if (hsnYearOnly && &t != &tillSets[0])
                continue;
            k.setUp();
            TillsTold told;
            batches = 0;
            const double ms = besideTills(file, t, tillDay, billNo, k.correction, told);
            failures += told.failures;
            std::printf("  %d till%s every %3d ms: %9.1f ms in %d batches, %d lines left; tills: %lld commits, %lld "
                        "failed, worst wait %.0f ms; told \"%s\"\n",
                        t.count, t.count > 1 ? "s" : " ", t.intervalMs, ms, batches, linesLeft(k.left), told.commits,
                        told.failures, told.worstMs, qPrintable(lastTold()));
            if (!told.errors.isEmpty())
                std::printf("    till errors: %s\n", qPrintable(told.errors.left(200)));
            std::fflush(stdout);
        }
    }
    std::printf("failed commits in all: %lld\n", failures);
    c.watchStatements({});
    windows.close();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBoxScript::start(); // no box may stop the run

    QTemporaryDir dir;
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("demo-year.db"));
    if (!db::databaseHoldsBills(file)) {
        db::DemoOptions options;
        options.days = 365;
        options.billsPerDay = 400;
        options.lastDay = QDate(2026, 11, 30);
        std::printf("generating the demo year into %s ...\n", qPrintable(file));
        std::fflush(stdout);
        db::generateDemoData(file, options);
    }
    Module2::InstallFolder = dir.path();
    Module2::AppFolder = QStringLiteral(VEMO_SOURCE_DIR "/reports");
    Module2::ConnectionString = QStringLiteral("SQLite:") + file;
    if (!Module2::OpenConnection())
        return 1;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (only == "corrections" || only == "tills" || only == "hsn-year") {
        // The corrections alone, their till's bills well after the file's last day, or
        // beside the tills of a shop.
        long long billNo = kFirstTillBill;
        const bool ran = only == "corrections" ? correctionsBesideATill(file, QDate(2099, 1, 1), billNo)
                                               : correctionsBesideTills(file, billNo, only == "hsn-year");
        settle();
        Module2::CloseRecordset();
        Module2::DbConnection.close();
        return ran ? 0 : 1;
    }
    resetPeak(); // the generator's memory is not the program's
    const long idleKb = peakKb();

    // The busiest month's longest period from its first day under the 10 000-bill limit.
    const BusyPeriod busy = busiestPeriod(10000, QDate(9999, 1, 1));
    const QDate from = busy.from;
    const QDate to = busy.to;
    const QDate tillDay = to.addDays(400);   // the till's bills lie outside the period

    auto *w = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(QStringLiteral("frmmonthlySR")));
    if (!w) {
        std::fprintf(stderr, "frmmonthlySR is not registered\n");
        return 1;
    }
    w->findChild<QDateEdit *>(QStringLiteral("DTP1"))->setDate(from);
    w->findChild<QDateEdit *>(QStringLiteral("DTP2"))->setDate(to);
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("ALL COUNTER"));
    std::printf("period register %s to %s, till every 20 ms, 3 rounds of View and Print\n\n",
                qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)));

    struct Mode
    {
        const char *name;
        const char *journal;
        int busyMs;
    };
    long long billNo = kFirstTillBill;
    for (const Mode &mode : {Mode{"before: rollback journal, 30 s lock wait", "DELETE", 30000},
                             Mode{"now: write-ahead log, short lock wait", "WAL", db::Connection::kBusyWaitMs}}) {
        Module2::DbConnection.executeScript(QStringLiteral("PRAGMA journal_mode = %1; PRAGMA busy_timeout = %2;")
                                                .arg(QString::fromLatin1(mode.journal))
                                                .arg(mode.busyMs));
        QProcess till;
        till.start(QStringLiteral(VEMO_TILL_WRITER),
                   {file, QStringLiteral("20"), QString::number(billNo), tillDay.toString(Qt::ISODate),
                    QStringLiteral("5000")});
        till.waitForStarted();
        till.waitForReadyRead(10000);
        till.readLine();

        std::vector<double> viewMs, printMs, bareMs;
        int rows = 0;
        for (int round = 0; round < 3; ++round) {
            // The window and its bare road take turns at going first.
            if (round % 2)
                bareMs.push_back(timeMs([&] { bareQuery(file, from, to); }));
            viewMs.push_back(timeMs([&] { w->cmdView_Click(); }));
            rows = w->findChild<FlexGrid *>(QStringLiteral("MSHF"))->rows() - 1;
            printMs.push_back(timeMs([&] {
                w->cmdprint_Click();
                settle();
            }));
            report::closeViewer();
            settle();
            if (round % 2 == 0)
                bareMs.push_back(timeMs([&] { bareQuery(file, from, to); }));
        }
        till.closeWriteChannel();
        till.waitForFinished(60000);
        const QString result = QString::fromLatin1(till.readAllStandardOutput()).trimmed();
        const QString errors = QString::fromLocal8Bit(till.readAllStandardError()).trimmed();
        billNo += 1000000;
        std::printf("%s\n", mode.name);
        std::printf("  till: %s\n", qPrintable(result));
        if (!errors.isEmpty())
            std::printf("  till errors: %s\n", qPrintable(errors.left(300)));
        std::printf("  View %d bills %7.1f ms, Print with viewer %7.1f ms, bare query %6.1f ms (View ratio %.2f)\n",
                    rows, median(viewMs), median(printMs), median(bareMs), median(viewMs) / median(bareMs));
        if (!MsgBoxScript::records().isEmpty())
            std::printf("  last message: %s\n", qPrintable(MsgBoxScript::records().last().prompt));
        MsgBoxScript::start();
    }
    const long runsKb = peakKb();

    // The corrections beside a till that commits every 5 ms with a 5 s wait of its own,
    // every line of the file to be corrected: before, one statement in one transaction;
    // now, the window's correction, in batches of days. The connection is opened afresh
    // (the modes above set SQLite's plain busy wait).
    Module2::DbConnection.close();
    if (!Module2::OpenConnection())
        return 1;
    if (!correctionsBesideATill(file, tillDay, billNo) || !correctionsBesideTills(file, billNo))
        return 1;
    std::printf("\nmemory: peak (VmHWM) with the database open %ld kB, after the runs %ld kB\n", idleKb, runsKb);
    shell::closeWindow(QStringLiteral("frmmonthlySR"));
    settle();
    Module2::CloseRecordset();
    Module2::DbConnection.close();
    tillsWithAndWithoutIndexes(file, dir.path());
    return 0;
}
