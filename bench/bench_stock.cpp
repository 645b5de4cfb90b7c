// The stock reports on a year of a busy shop: stock as on a date for the whole year
// (the work table refilled in one transaction, read back into the grid, one paint of
// the visible grid: what the user waits for) against the same statements and the
// same read run bare through the SQLite C library in the same run; the optimum-stock
// View for the year against its query run bare. Prints times, ratios, memory and the
// plan of every statement.
//
//   bench_stock [demo.db]     (a file that holds bills is used as it is; otherwise the
//                              demo generator's year, 365 days x 400 bills, is made in
//                              a temporary folder)

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"
#include "stock/StockQueries.h"
#include "stock/frmOptimumStock.h"
#include "stock/frmStockReport.h"

using namespace bench;

namespace {

constexpr int Rounds = 5;

void compare(const char *name, shell::ReportWindow &w, const std::function<void()> &view,
             const std::function<int()> &bare)
{
    auto viewAndPaint = [&] {
        view();
        paintOnce(w.MSHF());
    };
    viewAndPaint(); // warm-up
    int rows = 0;
    resetPeak();
    const long before = rssKb();
    const Medians m = alternate(Rounds, viewAndPaint, [&] { rows = bare(); });
    std::printf("%-44s %6d rows  View %8.1f ms  bare %8.1f ms  ratio %5.2f  peak +%ld kB\n", name,
                w.MSHF()->rows() - 1, m.view, m.bare, m.view / m.bare, peakKb() - before);
    if (rows != w.MSHF()->rows() - 1 && rows + 1 != w.MSHF()->rows() - 1)
        std::printf("  (bare read found %d rows)\n", rows);
}

} // namespace

int main(int argc, char **argv)
{
    Session session(argc, argv);
    const QString file = session.file();
    if (file.isEmpty())
        return 1;
    db::Recordset info;
    info.open(QStringLiteral("SELECT (SELECT count(*) FROM items), (SELECT count(*) FROM sales), "
                             "(SELECT count(*) FROM Purchase), (SELECT count(*) FROM StockAdjust), "
                             "(SELECT min(BillDate) FROM sales), (SELECT max(BillDate) FROM sales)"),
              Module2::DbConnection);
    std::printf("items %s, sales lines %s, purchase lines %s, adjustments %s, %s to %s\n\n",
                qPrintable(info.text(0)), qPrintable(info.text(1)), qPrintable(info.text(2)),
                qPrintable(info.text(3)), qPrintable(info.text(4)), qPrintable(info.text(5)));
    const QDate first = QDate::fromString(info.text(4).left(10), Qt::ISODate);
    const QDate last = QDate::fromString(info.text(5).left(10), Qt::ISODate);
    info.close();

    Bare bare(file);
    stock::frmStockReport stockReport;
    stock::frmOptimumStock optimum;
    for (shell::ReportWindow *w : std::initializer_list<shell::ReportWindow *>{&stockReport, &optimum}) {
        w->ensureLoaded();
        w->resize(w->sizeHint());
    }

    // Stock as on a date for the year; the from-date a month in, so both the sums
    // before the period and those inside it do work.
    const QDate from = first.addMonths(1);
    const stock::StockPeriod period{.from = from, .to = last};
    compare(
        "stock as on a date, the year", stockReport,
        [&] {
            stockReport.DTP1->setDate(from);
            stockReport.DTP2->setDate(last);
            stockReport.cmdView_Click();
        },
        [&] {
            bare.exec("BEGIN");
            for (const db::Query &q : stock::stockAsOnDateStatements(period))
                bare.exec(q);
            bare.exec("COMMIT");
            return bare.query(stock::stockAsOnDateList());
        });

    const stock::OptimumSelection selection{.from = first, .to = last, .levelPercent = 30};
    compare(
        "optimum stock, the year, ALL SUPPLIER", optimum,
        [&] {
            optimum.DTP1->setDate(first);
            optimum.DTP2->setDate(last);
            optimum.Text1->setText(QStringLiteral("30"));
            optimum.Combo1->setEditText(stock::frmOptimumStock::AllSuppliers);
            optimum.cmdView_Click();
        },
        [&] { return bare.query(stock::optimumStockQuery(selection)); });

    std::printf("\n");
    const QList<db::Query> statements = stock::stockAsOnDateStatements(period);
    printPlan("stock as on a date: insert of the existing items", statements[1]);
    printPlan("stock as on a date: insert of the later items", statements[2]);
    printPlan("stock as on a date: list", stock::stockAsOnDateList());
    printPlan("optimum stock", stock::optimumStockQuery(selection));
    std::printf("\npeak memory %ld kB\n", peakKb());
    Module2::DbConnection.close();
    return 0;
}
