// The sales-analysis windows on a year of a busy shop: each View (the queries read
// into the grid and one paint of the visible grid, what the user waits for) against
// the same queries run bare through the SQLite C library in the same process and
// allocator state, with memory and every query plan.
//
//   bench_analysis [demo.db]  (a file that holds bills is used as it is; otherwise the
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
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "analysis/AnalysisQueries.h"
#include "analysis/GroupSales.h"
#include "analysis/frmDetailSales1.h"
#include "analysis/frmItemSalesReport.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"

using namespace analysis;
using namespace bench;

namespace {

constexpr int Rounds = 5;

struct Case
{
    const char *name;
    shell::ReportWindow *window;
    std::function<void()> view;
    std::vector<db::Query> queries; // what the View runs, run bare
};

void viewAndPaint(const Case &c)
{
    c.view();
    paintOnce(c.window->MSHF());
}

void compare(Bare &bare, const Case &c)
{
    viewAndPaint(c); // warm-up
    int rows = 0;
    const Medians m = alternate(Rounds, [&] { viewAndPaint(c); }, [&] {
        rows = 0;
        for (const db::Query &q : c.queries)
            rows += bare.query(q.sql, q.params);
    });
    std::printf("%-44s %6d rows  View %8.1f ms  bare %8.1f ms  ratio %5.2f  peak %ld kB\n", c.name, rows, m.view,
                m.bare, m.view / m.bare, peakKb());
}

} // namespace

int main(int argc, char **argv)
{
    Session session(argc, argv);
    const QString file = session.file();
    if (file.isEmpty())
        return 1;

    db::Recordset info;
    info.open(QStringLiteral("SELECT count(*), min(BillDate), max(BillDate) FROM salestemp"), Module2::DbConnection);
    const QDate first = QDate::fromString(info.text(1).left(10), Qt::ISODate);
    const QDate last = QDate::fromString(info.text(2).left(10), Qt::ISODate);
    std::printf("bills %s from %s to %s\n", qPrintable(info.text(0)), qPrintable(info.text(1)),
                qPrintable(info.text(2)));
    info.open(QStringLiteral("SELECT count(*) FROM sales"), Module2::DbConnection);
    std::printf("bill lines %s\n", qPrintable(info.text(0)));
    // The last whole month of the demo year.
    const QDate monthFrom = QDate(last.year(), last.month(), 1).addMonths(-1);
    const QDate monthTo = monthFrom.addMonths(1).addDays(-1);
    // The category with the most items.
    info.open(QStringLiteral("SELECT Catagory FROM items WHERE Catagory IS NOT NULL GROUP BY Catagory "
                             "ORDER BY count(*) DESC LIMIT 1"),
              Module2::DbConnection);
    const QString category = info.text(0);
    info.close();
    std::printf("month %s to %s, category %s\n\n", qPrintable(monthFrom.toString(Qt::ISODate)),
                qPrintable(monthTo.toString(Qt::ISODate)), qPrintable(category));

    Bare bare(file);
    frmItemSalesReport items;
    FrmCatagorysale categories;
    frmDetailSales1 counters;
    for (shell::ReportWindow *w : std::initializer_list<shell::ReportWindow *>{&items, &categories, &counters}) {
        w->ensureLoaded();
        w->resize(w->sizeHint());
    }
    const QString all = QStringLiteral("ALL COUNTER");
    const Period month{monthFrom, monthTo, 0};
    const Period year{first, last, 0};
    const GroupSelection group{first, last, GroupSelection::Group::Category, category};

    const Case cases[] = {
        {"period item-wise, the month, ALL COUNTER", &items,
         [&] {
             items.DTP1->setDate(monthFrom);
             items.DTP2->setDate(monthTo);
             items.Combo1->setEditText(all);
             items.cmdView_Click();
         },
         {itemSalesQuery(month)}},
        {"period item-wise, the year, ALL COUNTER", &items,
         [&] {
             items.DTP1->setDate(first);
             items.DTP2->setDate(last);
             items.Combo1->setEditText(all);
             items.cmdView_Click();
         },
         {itemSalesQuery(year)}},
        {"category, the year, by code", &categories,
         [&] {
             categories.DTP1->setDate(first);
             categories.DTP2->setDate(last);
             categories.Combo1->setEditText(category);
             categories.cmdView_Click();
         },
         {groupSalesQuery(group)}},
        {"counter summary, the month", &counters,
         [&] {
             counters.DTP1->setDate(monthFrom);
             counters.DTP2->setDate(monthTo);
             counters.cmdView_Click();
         },
         {counterSummaryQuery(month, true), counterSummaryQuery(month, false), creditPaymentQuery(month),
          otherBillTypesQuery(month)}},
    };
    for (const Case &c : cases)
        compare(bare, c);

    std::puts("\nquery plans");
    printPlan("item-wise", itemSalesQuery(month));
    printPlan("category", groupSalesQuery(group));
    printPlan("counter summary, cash side", counterSummaryQuery(month, true));
    printPlan("counter summary, credit side", counterSummaryQuery(month, false));
    printPlan("credit payments", creditPaymentQuery(month));
    printPlan("other bill types", otherBillTypesQuery(month));
    Module2::DbConnection.close();
    return 0;
}
