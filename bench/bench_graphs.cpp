// The chart windows on a year of a busy shop: each View as the user waits for it
// (the statements, the query read, the chart filled and painted once) against the
// same statements run bare through the SQLite C library in the same process; the
// paint of the chart alone in each of the twelve types; memory; and the query plan
// of every chart query.
//
//   bench_graphs [demo.db]    (a file that holds bills is used as it is; otherwise the
//                              demo generator's year, 365 days x 400 bills, is made in
//                              a temporary folder)

#include <cstdio>
#include <functional>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "graphs/ChartQueries.h"
#include "graphs/frmBarChart.h"
#include "graphs/frmBarChartCost.h"
#include "graphs/PeriodChart.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"

using namespace graphs;
using namespace bench;

namespace {

constexpr int Rounds = 5;

struct Case
{
    const char *name;
    ChartWindow *window;
    QDate from, to;
    std::function<int(Bare &)> bare; // the same statements, bare; the rows of the last query
};

void viewAndPaint(const Case &c)
{
    c.window->DTP1->setDate(c.from);
    c.window->DTP2->setDate(c.to);
    c.window->cmdView_Click();
    paintOnce(c.window->MSChart1);
}

void compare(Bare &bare, const Case &c)
{
    viewAndPaint(c); // warm-up
    int rows = 0;
    const Medians m = alternate(Rounds, [&] { viewAndPaint(c); }, [&] { rows = c.bare(bare); });
    std::printf("%-44s %3d series  View %7.1f ms  bare %7.1f ms  ratio %5.2f\n", c.name, c.window->MSChart1->seriesCount(),
                m.view, m.bare, m.view / m.bare);
    if (rows != c.window->MSChart1->seriesCount())
        std::printf("  (bare query found %d rows)\n", rows);
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBoxScript::start();

    QTemporaryDir dir;
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("demo-year.db"));
    if (!db::databaseHoldsBills(file)) {
        db::DemoOptions options;
        options.days = 365;
        options.billsPerDay = 400;
        std::printf("generating the demo year into %s ...\n", qPrintable(file));
        std::fflush(stdout);
        db::generateDemoData(file, options);
    }
    if (!Module2::DbConnection.openSqliteFile(file, false)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    resetPeak();
    const long idleKb = peakKb();

    db::Recordset info;
    info.open(QStringLiteral("SELECT count(*), min(BillDate), max(BillDate) FROM salestemp"), Module2::DbConnection);
    const QDate last = QDate::fromString(info.text(2), Qt::ISODate);
    std::printf("bills %s from %s to %s\n", qPrintable(info.text(0)), qPrintable(info.text(1)), qPrintable(info.text(2)));
    // The year that the year chart allows (12 month changes), the month the day chart allows.
    const QDate yearFrom = QDate(last.year() - 1, last.month(), 1);
    const QDate monthFrom = last.addDays(-31);
    // The item sold on most lines, for the rate comparison.
    info.open(QStringLiteral("SELECT iCode FROM sales GROUP BY iCode ORDER BY count(*) DESC LIMIT 1"),
              Module2::DbConnection);
    const QString busyItem = info.text(0);
    const double code = info.number(0);
    info.close();

    Bare bare(file);
    const db::SqlDialect sqlite;
    frmBarChart year;
    PeriodChart day(QStringLiteral("frmBarChartDay"));
    PeriodChart category(QStringLiteral("frmBarChartCatagory"));
    PeriodChart counter(QStringLiteral("frmBarChartCounter"));
    PeriodChart staff(QStringLiteral("frmBarChartUser"));
    frmBarChartCost cost;
    cost.Text1->setText(busyItem);
    for (ChartWindow *w : std::initializer_list<ChartWindow *>{&year, &day, &category, &counter, &staff, &cost})
        w->resize(1100, 640);

    auto one = [](db::Query q) { return [q](Bare &b) { return b.run(q); }; };
    const Case cases[] = {
        {"year chart, 12 month changes", &year, yearFrom, last,
         [&](Bare &b) {
             b.exec(QStringLiteral("BEGIN"));
             b.run({QStringLiteral("DELETE FROM BarChartYear")});
             b.run(yearChartFill(sqlite, yearFrom, last));
             b.exec(QStringLiteral("COMMIT"));
             return b.run(yearChartQuery());
         }},
        {"day chart, 31 days", &day, monthFrom, last, one(dayChartQuery(monthFrom, last))},
        {"category chart, the year", &category, yearFrom, last, one(categoryChartQuery(sqlite, yearFrom, last))},
        {"counter chart, the year", &counter, yearFrom, last, one(counterChartQuery(yearFrom, last))},
        {"staff chart, the year", &staff, yearFrom, last, one(staffChartQuery(yearFrom, last))},
        {"rate comparison, busiest item, the year", &cost, yearFrom, last,
         one(costCompareQuery(sqlite, code, yearFrom, last))},
    };
    for (const Case &c : cases)
        compare(bare, c);

    // The paint alone, each type, 30 series (the category chart's content).
    viewAndPaint(cases[2]);
    std::printf("\npaint of the chart (1100 x 640 window), 30 series:\n");
    for (const QString &type : chartTypeTexts()) {
        category.MSChart1->setChartType(*chartTypeOf(type));
        std::vector<double> ms;
        for (int i = 0; i < Rounds; ++i)
            ms.push_back(timeMs([&] { category.MSChart1->grab(); }));
        std::printf("  %-14s %6.2f ms\n", qPrintable(type), median(ms));
    }
    std::printf("\nmemory: peak (VmHWM) with the database open %ld kB, after all views %ld kB\n", idleKb, peakKb());
    if (!MsgBoxScript::records().isEmpty())
        std::printf("messages: %s\n", qPrintable(MsgBoxScript::records().last().prompt));

    std::printf("\nquery plans\n");
    printPlan("year chart fill", yearChartFill(sqlite, yearFrom, last));
    printPlan("day chart", dayChartQuery(monthFrom, last));
    printPlan("category chart", categoryChartQuery(sqlite, yearFrom, last));
    printPlan("counter chart", counterChartQuery(yearFrom, last));
    printPlan("staff chart", staffChartQuery(yearFrom, last));
    printPlan("rate comparison", costCompareQuery(sqlite, code, yearFrom, last));
    Module2::DbConnection.close();
    return 0;
}
