// The purchase registers on a year of a busy shop: each View (the query read into the
// grid and one paint of the visible grid, what the user waits for) against the same
// query run bare through the SQLite C library (prepare, step every row, read every
// column natively) in the same process and allocator state. Prints times, ratios,
// memory and the plan of every query.
//
//   bench_purchase [demo.db]   (a file that holds bills is used as it is; otherwise the
//                               demo generator's year, 365 days x 400 bills, is made in
//                               a temporary folder)

#include <cstdio>
#include <functional>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "purchase/frmItemPurchaseReport.h"
#include "purchase/frmMPreport.h"
#include "purchase/frmTotalPurchase.h"
#include "shell/Module2.h"

using namespace purchase;
using namespace bench;

namespace {

constexpr int Rounds = 5;

struct Case
{
    const char *name;
    shell::ReportWindow *window;
    std::function<void()> view;
    std::function<shell::ReportWindow::Query()> lastQuery;
};

void viewAndPaint(const Case &c)
{
    c.view();
    paintOnce(c.window->MSHF());
}

void compare(Bare &bare, const Case &c)
{
    viewAndPaint(c); // warm-up, and the query text
    int rows = 0;
    const auto q = c.lastQuery();
    const Medians m = alternate(Rounds, [&] { viewAndPaint(c); }, [&] { rows = bare.query(q.sql, q.params); });
    // The paint alone, the part of a View that does not grow with the rows.
    std::vector<double> paintMs;
    for (int i = 0; i < Rounds; ++i)
        paintMs.push_back(timeMs([&] { paintOnce(c.window->MSHF()); }));
    const int gridRows = c.window->MSHF()->rows() - 1;
    std::printf("%-46s %6d rows  View %7.1f ms  bare query %6.1f ms  ratio %5.2f  (paint %4.1f ms)\n", c.name,
                gridRows, m.view, m.bare, m.view / m.bare, median(paintMs));
    if (rows != gridRows)
        std::printf("  (bare query found %d rows)\n", rows);
}

} // namespace

int main(int argc, char **argv)
{
    Session session(argc, argv);
    const QString file = session.file();
    if (file.isEmpty())
        return 1;
    resetPeak();
    const long idleKb = peakKb();

    db::Recordset info;
    info.open(QStringLiteral("SELECT count(*), min(BillDate), max(BillDate), (SELECT count(*) FROM Purchase) "
                             "FROM PurchaseTemp"),
              Module2::DbConnection);
    const QDate first = QDate::fromString(info.text(1), Qt::ISODate);
    const QDate last = QDate::fromString(info.text(2), Qt::ISODate);
    std::printf("GRNs %s with %s lines from %s to %s\n", qPrintable(info.text(0)), qPrintable(info.text(3)),
                qPrintable(info.text(1)), qPrintable(info.text(2)));
    const QDate monthStart(last.year(), last.month(), 1);
    std::printf("the month: %s to %s\n\n", qPrintable(monthStart.toString(Qt::ISODate)),
                qPrintable(last.toString(Qt::ISODate)));
    info.close();

    Bare bare(file);
    frmMPreport monthly;
    frmItemPurchaseReport items;
    frmTotalPurchase totals;
    for (shell::ReportWindow *w : std::initializer_list<shell::ReportWindow *>{&monthly, &items, &totals}) {
        w->ensureLoaded();
        w->resize(w->sizeHint());
    }
    auto setPeriod = [](QDateEdit *from, QDateEdit *to, QDate a, QDate b) {
        from->setDate(a);
        to->setDate(b);
    };
    auto monthlyView = [&](QDate a, QDate b) {
        return [&, a, b] {
            setPeriod(monthly.DTP1, monthly.DTP2, a, b);
            monthly.Combo1->setEditText(AllSupplier);
            monthly.cmdView_Click();
        };
    };
    auto itemsView = [&](QDate a, QDate b) {
        return [&, a, b] {
            setPeriod(items.DTP1, items.DTP2, a, b);
            items.Combo1->setEditText(AllSuppliers);
            items.cmdView_Click();
        };
    };
    auto monthlyQuery = [&] { return monthly.lastQuery(); };
    auto itemsQuery = [&] { return items.lastQuery(); };

    const Case cases[] = {
        {"monthly register, the month, ALL SUPPLIER", &monthly, monthlyView(monthStart, last), monthlyQuery},
        {"monthly register, the year, ALL SUPPLIER", &monthly, monthlyView(first, last), monthlyQuery},
        {"item-wise register, the month, ALL SUPPLIERS", &items, itemsView(monthStart, last), itemsQuery},
        {"item-wise register, the year, ALL SUPPLIERS", &items, itemsView(first, last), itemsQuery},
        {"supplier-wise totals, the year", &totals,
         [&] {
             setPeriod(totals.DTP1, totals.DTP2, first, last);
             totals.cmdView_Click();
         },
         [&] { return totals.lastQuery(); }},
    };
    for (const Case &c : cases)
        compare(bare, c);

    std::printf("\nmemory: peak (VmHWM) with the database open %ld kB, after all views %ld kB\n", idleKb, peakKb());
    if (!MsgBoxScript::records().isEmpty())
        std::printf("messages: %s\n", qPrintable(MsgBoxScript::records().last().prompt));

    std::printf("\nquery plans\n");
    cases[1].view();
    printPlan("frmMPreport (the year, every supplier)", monthly.lastQuery());
    monthly.Combo1->setEditText(monthly.Combo1->itemText(0));
    monthly.cmdAss_Click();
    printPlan("frmMPreport (one supplier, by margin)", monthly.lastQuery());
    cases[3].view();
    printPlan("frmItemPurchaseReport (the year, every supplier)", items.lastQuery());
    items.Combo1->setEditText(items.Combo1->itemText(0));
    items.CmdDesc_Click();
    printPlan("frmItemPurchaseReport (one supplier, by total quantity)", items.lastQuery());
    cases[4].view();
    printPlan("frmTotalPurchase (the year)", totals.lastQuery());
    Module2::DbConnection.close();
    return 0;
}
