// The profit windows on a year of a busy shop: each View (its statements, the rows
// read into the grid and one paint of the visible grid: what the user waits for)
// against the same statements run bare through the SQLite C library in the same
// process (prepare, step, read every column natively): item profit and bill-wise
// profit for a month and for the year, the profit band and the period summary for the
// year. Prints times, ratios, memory and the plan of every statement.
//
//   bench_profit [demo.db]    (a file that holds bills is used as it is; otherwise the
//                              demo generator's year, 365 days x 400 bills, is made in
//                              a temporary folder)

#include <cstdio>
#include <functional>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "profit/FrmSaleProfit.h"
#include "profit/ProfitQueries.h"
#include "profit/frmBillWiseProfit.h"
#include "profit/frmMonthlyProfit.h"
#include "profit/frmProfitPercent.h"
#include "shell/Module2.h"

using namespace profit;
using namespace bench;

namespace {

constexpr int Rounds = 5;

struct Case
{
    const char *name;
    shell::ReportWindow *window;
    std::function<void()> view;
    std::function<std::vector<db::Query>()> statements; // the bare road of the same View
};

void viewAndPaint(const Case &c)
{
    c.view();
    // A window of figures without a grid shows its boxes.
    paintOnce(c.window->MSHF()->isVisible() ? static_cast<QWidget *>(c.window->MSHF()) : c.window);
}

void compare(Bare &bare, const Case &c)
{
    viewAndPaint(c); // warm-up
    int rows = 0;
    const std::vector<db::Query> statements = c.statements();
    resetPeak();
    const long before = rssKb();
    const Medians m = alternate(Rounds, [&] { viewAndPaint(c); }, [&] { rows = bare.run(statements); });
    std::printf("%-44s %7d rows  View %8.1f ms  bare %8.1f ms  ratio %5.2f  cpu View %7.1f bare %7.1f ms  peak +%ld kB\n",
                c.name, c.window->MSHF()->isVisible() ? c.window->MSHF()->rows() - 1 : rows, m.view, m.bare,
                m.view / m.bare, m.viewCpu, m.bareCpu, peakKb() - before);
}

} // namespace

int main(int argc, char **argv)
{
    Session session(argc, argv);
    const QString file = session.file();
    if (file.isEmpty())
        return 1;

    db::Recordset info;
    info.open(QStringLiteral("SELECT count(*), min(BillDate), max(BillDate), (SELECT count(*) FROM sales) "
                             "FROM salestemp"),
              Module2::DbConnection);
    const QDate first = QDate::fromString(info.text(1), Qt::ISODate);
    const QDate last = QDate::fromString(info.text(2), Qt::ISODate);
    std::printf("bills %s, lines %s, from %s to %s\n", qPrintable(info.text(0)), qPrintable(info.text(3)),
                qPrintable(info.text(1)), qPrintable(info.text(2)));
    // The last whole month of the year.
    const QDate monthStart = QDate(last.year(), last.month(), 1).addMonths(last.addDays(1).day() == 1 ? 0 : -1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    std::printf("month: %s to %s\n\n", qPrintable(monthStart.toString(Qt::ISODate)),
                qPrintable(monthEnd.toString(Qt::ISODate)));
    info.close();

    Bare bare(file);
    frmMonthlyProfit items;
    frmBillWiseProfit bills;
    frmProfitPercent band;
    FrmSaleProfit summary;
    for (shell::ReportWindow *w : std::initializer_list<shell::ReportWindow *>{&items, &bills, &band, &summary}) {
        w->ensureLoaded();
        w->resize(w->sizeHint());
        w->show();
    }
    const db::SqlDialect &dialect = Module2::DbConnection.dialect();

    auto itemStatements = [&](QDate from, QDate to) {
        return std::vector<db::Query>{itemProfitRows({.from = from, .to = to})};
    };
    auto itemView = [&](QDate from, QDate to) {
        items.DTP1->setDate(from);
        items.DTP2->setDate(to);
        items.cmdView_Click();
    };

    auto billView = [&](QDate from, QDate to) {
        bills.DTP1->setDate(from);
        bills.DTP2->setDate(to);
        bills.cmdView_Click();
    };
    auto billStatements = [&](QDate from, QDate to) {
        return std::vector<db::Query>{{QStringLiteral("BEGIN")},
                                      {QStringLiteral("DELETE FROM BillWiseProfit")},
                                      fillBillWiseProfit(from, to),
                                      {QStringLiteral("COMMIT")},
                                      billWiseRows(Order::ByCode)};
    };

    const Case cases[] = {
        {"item profit, the month", &items, [&] { itemView(monthStart, monthEnd); },
         [&] { return itemStatements(monthStart, monthEnd); }},
        {"item profit, the year", &items, [&] { itemView(first, last); }, [&] { return itemStatements(first, last); }},
        {"bill-wise profit, the month", &bills, [&] { billView(monthStart, monthEnd); },
         [&] { return billStatements(monthStart, monthEnd); }},
        {"bill-wise profit, the year", &bills, [&] { billView(first, last); },
         [&] { return billStatements(first, last); }},
        {"profit band 0 to 30 %, the year", &band,
         [&] {
             band.DTP1->setDate(first);
             band.DTP2->setDate(last);
             band.Text1->setText(QStringLiteral("0"));
             band.Text2->setText(QStringLiteral("30"));
             band.cmdView_Click();
         },
         [&] {
             return std::vector<db::Query>{{QStringLiteral("BEGIN")},
                                           {QStringLiteral("DELETE FROM ProfitPercent")},
                                           fillProfitPercent(dialect, first, last),
                                           {QStringLiteral("COMMIT")},
                                           profitBandRows(0, 30, false)};
         }},
        {"period summary, the year", &summary,
         [&] {
             summary.DTP1->setDate(first);
             summary.DTP2->setDate(last);
             summary.cmdView_Click();
         },
         [&] {
             return std::vector<db::Query>{saleAndCostOfLines(first, last), expensesOfPeriod(first, last),
                                           discountAndTotalOfBills(first, last), purchaseTotalOfPeriod(first, last)};
         }},
    };
    for (const Case &c : cases)
        compare(bare, c);
    if (!MsgBoxScript::records().isEmpty())
        std::printf("\nmessages: %s\n", qPrintable(MsgBoxScript::records().last().prompt));

    std::printf("\nplans\n");
    for (const db::Query &q : {itemProfitRows({.from = first, .to = last}),
                               fillBillWiseProfit(monthStart, monthEnd), billWiseRows(Order::PercentAscending),
                               fillProfitPercent(dialect, first, last), profitBandRows(0, 30, true),
                               saleAndCostOfLines(first, last), expensesOfPeriod(first, last),
                               discountAndTotalOfBills(first, last), purchaseTotalOfPeriod(first, last)})
        printPlan("", q);
    std::printf("\npeak memory %ld kB\n", peakKb());
    Module2::DbConnection.close();
    return 0;
}
