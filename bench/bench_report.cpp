// Lays out a 10 000-row SalesPrint report to PDF and compares its time and peak
// memory with the bare query that reads the same rows. Each measurement runs in a
// child process of its own, so that its peak memory (VmHWM) is its own.
//
//   bench_report [rows]

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/Schema.h"
#include "report/ReportDocument.h"

namespace {

long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString templateFolder()
{
    // The templates of the repository, beside this file's folder.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../reports"));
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

// Child: one measurement; prints "milliseconds peak-kB pages".
int measure(const QString &mode, const QString &dbFile, const QString &pdf)
{
    db::Connection c;
    if (!c.openSqliteFile(dbFile, false))
        return 1;
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    if (mode == QLatin1String("--query")) {
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM SalesPrint"));
        const int cols = q.record().count();
        double sink = 0;
        while (q.next())
            for (int i = 0; i < cols; ++i)
                sink += q.value(i).toString().size();
        pages = sink > 0 ? 0 : -1;
    } else if (mode == QLatin1String("--report")) {
        report::ReportDocument doc;
        doc.open(templateFolder(), QStringLiteral("SalesReport.rpt"));
        doc.setQuery(QStringLiteral("SELECT * FROM SalesPrint"));
        doc.setFormula(QStringLiteral("tit"), QStringLiteral("VEMO SUPERMARKET "));
        doc.setFormula(QStringLiteral("add"), QStringLiteral("12 MAIN ROAD, KOCHI"));
        pages = doc.printPdf(pdf, c);
    }
    std::printf("%lld %ld %d\n", static_cast<long long>(timer.nsecsElapsed() / 1000), peakKb(), pages);
    return 0;
}

struct Figures
{
    double ms = 1e300;
    long kb = 0;
    int pages = 0;
};

Figures run(const QString &mode, const QString &dbFile, const QString &pdf, int repeats)
{
    Figures best;
    for (int r = 0; r < repeats; ++r) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {mode, dbFile, pdf});
        p.waitForFinished(-1);
        const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() != 3) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(mode), p.readAllStandardError().constData());
            continue;
        }
        best.ms = std::min(best.ms, parts[0].toDouble() / 1000.0);
        best.kb = std::max(best.kb, parts[1].toLong());
        best.pages = parts[2].toInt();
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1].startsWith(QLatin1String("--")))
        return measure(args[1], args[2], args[3]);

    const int rows = args.size() > 1 ? std::max(1, args[1].toInt()) : 10000;
    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("bench.db"));
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (makeDatabase(dbFile, rows) != 0)
        return 1;

    const int repeats = 3;
    const Figures idle = run(QStringLiteral("--idle"), dbFile, pdf, repeats);
    const Figures query = run(QStringLiteral("--query"), dbFile, pdf, repeats);
    const Figures layout = run(QStringLiteral("--report"), dbFile, pdf, repeats);

    std::printf("SalesPrint report, %d rows, %d pages, PDF %lld kB\n", rows, layout.pages,
                static_cast<long long>(QFileInfo(pdf).size() / 1024));
    std::printf("time:   bare query %.1f ms, report to PDF %.1f ms, ratio %.1f\n", query.ms, layout.ms,
                layout.ms / query.ms);
    std::printf("memory: peak (VmHWM) process without work %ld kB, bare query %ld kB, report %ld kB\n", idle.kb,
                query.kb, layout.kb);
    const long queryNet = std::max(1L, query.kb - idle.kb);
    const long reportNet = layout.kb - idle.kb;
    std::printf("memory above the idle process: bare query %ld kB, report %ld kB, ratio %.1f\n", queryNet, reportNet,
                double(reportNet) / queryNet);
    std::printf("time per 1000 rows: report %.1f ms\n", layout.ms / rows * 1000.0);
    return 0;
}
