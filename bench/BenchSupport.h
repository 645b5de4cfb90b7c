#pragma once

// What every benchmark measures with: times, medians and this process's memory.

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <cstdio>
#include <ctime>

#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QVariantList>

#include "db/Connection.h"
#include "db/Query.h"
#include "demo/DemoData.h"

#include "db/Recordset.h"
#include "platform/MsgBox.h"
#include "report/ReportDocument.h"
#include "shell/Module2.h"

namespace bench {

// A field of /proc/self/status in kB ("VmHWM:" the peak, "VmRSS:" the present), -1
// when it cannot be read.
inline long statusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::char_traits<char>::length(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0)
            return std::stol(line.substr(length));
    }
    return -1;
}
inline long peakKb()
{
    return statusKb("VmHWM:");
}
inline long rssKb()
{
    return statusKb("VmRSS:");
}

// Starts a new peak, so that what came before does not count.
inline void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The processor time this process has used, in milliseconds: on a shared, busy machine
// the wall time of a step swings with the others' load, its processor time much less.
inline double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Freed memory is kept as the program keeps it once it has shown its first report, so
// that times and peaks are those of the program and not of an allocator set apart.
inline void keepFreedMemory()
{
    report::keepFreedMemory();
}

// The demo year: the file named first on the command line when it holds bills, else a
// year of 400 bills a day generated in `dir`; opened as the program's connection, the
// installation folder `dir`, the templates those of the source tree. "" on failure.
inline QString openDemoYear(int argc, char **argv, const QTemporaryDir &dir)
{
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("demo-year.db"));
    if (!db::databaseHoldsBills(file)) {
        db::DemoOptions options;
        options.days = 365;
        options.billsPerDay = 400;
        std::printf("generating the demo year into %s ...\n", qPrintable(file));
        std::fflush(stdout);
        const double ms = timeMs([&] { db::generateDemoData(file, options); });
        std::printf("generated in %.1f s\n", ms / 1000);
    }
    Module2::InstallFolder = dir.path();
    Module2::AppFolder = QStringLiteral(VEMO_SOURCE_DIR "/reports");
    if (!Module2::DbConnection.openSqliteFile(file, false)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return {};
    }
    return file;
}

// The medians of `rounds` timings of a View and of its bare road, alternated so that
// neither side always finds the memory the other freed.
// Each side's processor time too.
struct Medians
{
    double view = 0, bare = 0;
    double viewCpu = 0, bareCpu = 0;
};
inline Medians alternate(int rounds, const std::function<void()> &view, const std::function<void()> &bare)
{
    std::vector<double> viewMs, bareMs, viewCpu, bareCpu;
    const auto timed = [](const std::function<void()> &work, std::vector<double> &wall, std::vector<double> &cpu) {
        const double start = cpuMs();
        wall.push_back(timeMs(work));
        cpu.push_back(cpuMs() - start);
    };
    for (int i = 0; i < rounds; ++i) {
        if (i % 2)
            timed(view, viewMs, viewCpu);
        timed(bare, bareMs, bareCpu);
        if (i % 2 == 0)
            timed(view, viewMs, viewCpu);
    }
    return {median(viewMs), median(bareMs), median(viewCpu), median(bareCpu)};
}

// The longest time the event loop went without a turn while `work` ran, and the whole
// time, in milliseconds: a precise 1 ms timer notes each turn it gets, from the start
// of the work to its end.
struct Stall
{
    double longestMs = 0, totalMs = 0;
    double longestFromMs = 0; // where the longest stall began
};
inline Stall longestStall(const std::function<void()> &work)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    qint64 longestFrom = 0;
    const auto turn = [&](qint64 now) {
        if (now - last > longest) {
            longest = now - last;
            longestFrom = last;
        }
        last = now;
    };
    QObject::connect(&turns, &QTimer::timeout, [&] { turn(clock.nsecsElapsed()); });
    turns.start(1);
    clock.start();
    work();
    const qint64 end = clock.nsecsElapsed();
    turns.stop();
    turn(end);
    return {double(longest) / 1e6, double(end) / 1e6, double(longestFrom) / 1e6};
}

// One paint of what the user looks at after a View: the whole window, boxes, buttons
// and grid, shown at its own size the first time.
inline void paintOnce(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!window->isVisible()) {
        window->resize(window->sizeHint());
        window->show();
    }
    if (window->grab().isNull())
        std::puts("(no picture)");
}

// What a window benchmark starts with: freed memory kept for reuse, an offscreen
// application that no message box stops, and the demo year open (openDemoYear).
class Session
{
public:
    Session(int &argc, char **argv) : m_app(prepared(argc), argv)
    {
        MsgBoxScript::start();
        m_file = openDemoYear(argc, argv, m_dir);
    }
    // The demo year's file; "" when it could not be opened.
    const QString &file() const { return m_file; }

private:
    static int &prepared(int &argc)
    {
        keepFreedMemory();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    QApplication m_app;
    QTemporaryDir m_dir;
    QString m_file;
};

// The demo year's busiest day, and the longest period from the first of its month
// that holds at most `maxBills` bills and ends by `limit`.
struct BusyPeriod
{
    QDate busyDay, from, to;
};
inline BusyPeriod busiestPeriod(int maxBills, const QDate &limit)
{
    db::Recordset info;
    info.open(QStringLiteral("SELECT BillDate, count(*) AS n FROM salestemp GROUP BY BillDate ORDER BY n DESC LIMIT 1"),
              Module2::DbConnection);
    BusyPeriod p;
    p.busyDay = QDate::fromString(info.text(0), Qt::ISODate);
    p.from = QDate(p.busyDay.year(), p.busyDay.month(), 1);
    p.to = p.from;
    for (;;) {
        info.open(QStringLiteral("SELECT count(*) FROM salestemp WHERE BillDate >= ? AND BillDate < ?"),
                  Module2::DbConnection, {p.from, p.to.addDays(2)});
        if (info.field(0).toInt() > maxBills || p.to.addDays(1) > limit)
            break;
        p.to = p.to.addDays(1);
    }
    return p;
}

// The bare road: the same statements through the SQLite C library on a connection of
// its own: prepare, bind, step through every row and read every column natively.
class Bare
{
public:
    explicit Bare(const QString &file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        sqlite3_busy_timeout(m_db, 5000);
        // The program's own SQL functions (str, datepart ...) are part of its queries.
        db::registerSqlServerFunctions(m_db);
        // Freed pages are treated as the program's connection treats them.
        sqlite3_exec(m_db, "PRAGMA secure_delete = FAST", nullptr, nullptr, nullptr);
    }
    ~Bare() { sqlite3_close(m_db); }
    Bare(const Bare &) = delete;
    Bare &operator=(const Bare &) = delete;

    // Every row read; the number of rows.
    int query(const db::Query &q)
    {
        sqlite3_stmt *stmt = prepare(q.sql, q.params);
        int rows = 0;
        double sum = 0;
        const int cols = sqlite3_column_count(stmt);
        int rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: sum += double(sqlite3_column_int64(stmt, c)); break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(stmt, c); break;
                case SQLITE_TEXT: sum += sqlite3_column_text(stmt, c)[0] + sqlite3_column_bytes(stmt, c); break;
                default: break;
                }
            }
        }
        if (rc != SQLITE_DONE)
            std::fprintf(stderr, "step failed: %s\n", sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        if (sum < -1e300)
            std::puts("");
        return rows;
    }
    int query(const QString &sql, const QVariantList &params) { return query(db::Query{sql, params}); }
    int run(const db::Query &q) { return query(q); }
    // Several statements in turn (a View of several steps); the rows of all.
    int run(const std::vector<db::Query> &statements)
    {
        int rows = 0;
        for (const db::Query &q : statements)
            rows += query(q);
        return rows;
    }
    void exec(const QString &sql) { sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    void exec(const db::Query &q) { query(q); }

    // Empties the table and inserts the rows in one transaction.
    void refill(const QString &table, const std::vector<QVariantList> &rows)
    {
        exec(QStringLiteral("BEGIN"));
        exec(QStringLiteral("DELETE FROM ") + table);
        if (!rows.empty()) {
            QStringList marks;
            for (qsizetype i = 0; i < rows.front().size(); ++i)
                marks << QStringLiteral("?");
            sqlite3_stmt *stmt = prepare(
                QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))), {});
            for (const QVariantList &row : rows) {
                sqlite3_reset(stmt);
                bind(stmt, row);
                sqlite3_step(stmt);
            }
            sqlite3_finalize(stmt);
        }
        exec(QStringLiteral("COMMIT"));
    }

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(m_db));
        bind(stmt, params);
        return stmt;
    }

    // Values as the program binds them: dates as ISO text.
    static void bind(sqlite3_stmt *stmt, const QVariantList &params)
    {
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            if (v.isNull()) {
                sqlite3_bind_null(stmt, i + 1);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::QDate: {
                const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
                sqlite3_bind_text(stmt, i + 1, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray iso = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                sqlite3_bind_text(stmt, i + 1, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool: sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
            case QMetaType::Double: sqlite3_bind_double(stmt, i + 1, v.toDouble()); break;
            default: {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
    }

    sqlite3 *m_db = nullptr;
};

// A query's plan, through the program's own connection, under its name (if any).
inline void printPlan(const char *name, const db::Query &q)
{
    db::Recordset plan;
    plan.open(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, Module2::DbConnection, q.params);
    if (name && *name)
        std::printf("%s\n", name);
    std::printf("  %s\n", qPrintable(q.sql.left(400)));
    for (; !plan.atEOF(); plan.moveNext())
        std::printf("    plan: %s\n", qPrintable(plan.text(3)));
}

} // namespace bench
