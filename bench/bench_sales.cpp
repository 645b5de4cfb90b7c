// The bill registers on a year of a busy shop, each View (the query read into the
// grid and one paint of the visible grid, what the user waits for) against the same
// query run bare through the SQLite C library (prepare, step every row, read every
// column natively) in the same process and allocator state; the memory the grid of
// every bill of the year holds; and the print of a month into SalesPrint (writing
// the print table, loading the template and showing the viewer's first page)
// against the same rows inserted bare. Prints times, ratios, memory and the query
// plan of every register query.
//
//   bench_sales [demo.db]     (a file that holds bills is used as it is; otherwise the
//                              demo generator's year, 365 days x 400 bills, is made in
//                              a temporary folder)

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "report/ReportViewer.h"
#include "report/form1.h"
#include "sales/fBillToBill.h"
#include "sales/frmDailyCashsales.h"
#include "sales/frmDailyS_R.h"
#include "sales/frmMonthlyCashSales.h"
#include "sales/frmMonthlyCreditSales.h"
#include "sales/frmSalesByValue.h"
#include "sales/frmUserReport.h"
#include "sales/frmmonthlySR.h"
#include "shell/Module2.h"
#include "shell/PrintRoad.h"

using namespace sales;
using namespace bench;

namespace {

constexpr int Rounds = 5;

struct Case
{
    const char *name;
    BillRegister *window;
    std::function<void()> view;
};

// A View as the user waits for it: the click, then one paint of the visible grid.
void viewAndPaint(const Case &c)
{
    c.view();
    paintOnce(c.window->MSHF());
}

void compare(Bare &bare, const Case &c)
{
    viewAndPaint(c); // warm-up, and the query text
    int rows = 0;
    const auto q = c.window->lastBillQuery();
    const Medians m = alternate(Rounds, [&] { viewAndPaint(c); }, [&] { rows = bare.query(q.sql, q.params); });
    const FlexGrid *grid = c.window->MSHF();
    std::printf("%-48s %6d bills  View %7.1f ms  bare query %6.1f ms  ratio %5.2f  grid %4.0f B/row\n", c.name,
                grid->rows() - 1, m.view, m.bare, m.view / m.bare,
                double(grid->table().bytes()) / std::max(grid->rows() - 1, 1));
    if (rows != c.window->MSHF()->rows() - 1)
        std::printf("  (bare query found %d rows)\n", rows);
}

// Until the viewer has painted its first page; its page count.
int waitForFirstPage()
{
    form1 *viewer = report::openViewer();
    if (!viewer || !viewer->waitForFirstPage())
        return 0;
    return viewer->pageCount();
}

void closeViewer()
{
    report::closeViewer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    info.open(QStringLiteral("SELECT count(*), min(BillDate), max(BillDate) FROM salestemp"), Module2::DbConnection);
    const QDate first = QDate::fromString(info.text(1), Qt::ISODate);
    const QDate last = QDate::fromString(info.text(2), Qt::ISODate);
    std::printf("bills %s from %s to %s\n\n", qPrintable(info.text(0)), qPrintable(info.text(1)),
                qPrintable(info.text(2)));

    // The busiest day, and the longest period from the first of its month that stays
    // within the period register's limit.
    const BusyPeriod busy = busiestPeriod(frmmonthlySR::MaxBills, last);
    const QDate busyDay = busy.busyDay;
    const QDate monthStart = busy.from;
    const QDate monthEnd = busy.to;
    info.open(QStringLiteral("SELECT Staff FROM salestemp GROUP BY Staff ORDER BY count(*) DESC LIMIT 1"),
              Module2::DbConnection);
    const QString busyStaff = info.text(0);
    info.close();

    Bare bare(file);
    frmDailyS_R daily;
    frmmonthlySR period;
    frmSalesByValue value;
    frmUserReport staff;
    frmMonthlyCreditSales credit;
    frmDailyCashsales dailyCash;
    frmMonthlyCashSales periodCash;
    fBillToBill range;
    for (shell::ReportWindow *w : std::initializer_list<shell::ReportWindow *>{
             &daily, &period, &value, &staff, &credit, &dailyCash, &periodCash, &range}) {
        w->ensureLoaded();
        w->resize(w->sizeHint());
    }
    auto setPeriod = [](QDateEdit *from, QDateEdit *to, QDate a, QDate b) {
        from->setDate(a);
        to->setDate(b);
    };

    const Case cases[] = {
        {"daily register, busiest day, ALL COUNTER", &daily,
         [&] {
             daily.DTPicker1->setDate(busyDay);
             daily.Combo1->setEditText(QStringLiteral("ALL COUNTER"));
             daily.cmdView_Click();
         }},
        {"period register, just under 10000 bills", &period,
         [&] {
             setPeriod(period.DTP1, period.DTP2, monthStart, monthEnd);
             period.Combo1->setEditText(QStringLiteral("ALL COUNTER"));
             period.cmdView_Click();
         }},
        {"period register, same period, total descending", &period,
         [&] {
             setPeriod(period.DTP1, period.DTP2, monthStart, monthEnd);
             period.Combo1->setEditText(QStringLiteral("ALL COUNTER"));
             period.CmdDesc_Click();
         }},
        {"staff register, the month, busiest member", &staff,
         [&] {
             setPeriod(staff.DTP1, staff.DTP2, monthStart, monthEnd);
             staff.Combo1->setEditText(busyStaff);
             staff.cmdView_Click();
         }},
        {"credit register, the year, ALL COUNTER", &credit,
         [&] {
             setPeriod(credit.DTPicker1, credit.DTPicker2, first, last);
             credit.Combo1->setEditText(QStringLiteral("ALL COUNTER"));
             credit.cmdView_Click();
         }},
        {"daily cash register, busiest day", &dailyCash,
         [&] {
             dailyCash.DTPicker1->setDate(busyDay);
             dailyCash.Combo1->setEditText(QStringLiteral("ALL COUNTER"));
             dailyCash.cmdView_Click();
         }},
        {"period cash register, the month", &periodCash,
         [&] {
             setPeriod(periodCash.DTPicker1, periodCash.DTPicker2, monthStart, monthEnd);
             periodCash.Combo1->setEditText(QStringLiteral("ALL COUNTER"));
             periodCash.cmdView_Click();
         }},
        {"bill-range register, 10000 bills", &range,
         [&] {
             range.Text1->setText(QStringLiteral("20001"));
             range.Text2->setText(QStringLiteral("30000"));
             range.cmdView_Click();
         }},
        {"value register, year, totals 1000 to 1500", &value,
         [&] {
             setPeriod(value.DTP1, value.DTP2, first, last);
             value.Text1->setText(QStringLiteral("1000"));
             value.Text2->setText(QStringLiteral("1500"));
             value.cmdView_Click();
         }},
        {"value register, year, every bill", &value,
         [&] {
             setPeriod(value.DTP1, value.DTP2, first, last);
             value.Text1->setText(QStringLiteral("1"));
             value.Text2->setText(QStringLiteral("99999999"));
             value.cmdView_Click();
         }},
    };
    std::printf("period register: %s to %s\n", qPrintable(monthStart.toString(Qt::ISODate)),
                qPrintable(monthEnd.toString(Qt::ISODate)));
    for (const Case &c : cases)
        compare(bare, c);

    // The grid of every bill of the year, in a window of its own: what it holds.
    {
        const long before = rssKb();
        frmSalesByValue all;
        all.ensureLoaded();
        setPeriod(all.DTP1, all.DTP2, first, last);
        all.Text1->setText(QStringLiteral("1"));
        all.Text2->setText(QStringLiteral("99999999"));
        all.cmdView_Click();
        const int rows = all.MSHF()->rows() - 1;
        std::printf("\ngrid of every bill: %d rows, typed data %.0f bytes a row, resident memory +%.0f bytes a row\n",
                    rows, double(all.MSHF()->table().bytes()) / rows, (rssKb() - before) * 1024.0 / rows);
    }

    // The print of the month: the window's whole print (print table, template, the
    // viewer's first page) against the same rows inserted bare.
    cases[1].view();
    std::vector<QVariantList> printRows;
    {
        const FlexGrid *g = period.MSHF();
        for (int r = 1; r < g->rows(); ++r) {
            QVariantList row{QStringLiteral("01/Jan/2026"), QStringLiteral("31/Jan/2026"), QStringLiteral("ALL COUNTER"),
                             g->number(r, 0), QStringLiteral("01/Jan/2026")};
            for (int c = 3; c <= 10; ++c)
                row << g->number(r, c);
            printRows.push_back(row);
        }
    }
    std::vector<double> printMs, barePrintMs, writeMs, viewerMs;
    int pages = 0;
    for (int i = 0; i < Rounds; ++i) {
        writeMs.push_back(timeMs([&] {
            shell::PrintSpec spec{.table = QStringLiteral("SalesPrint"),
                                  .rowValues = [&](int row) { return printRows[std::size_t(row - 1)]; }};
            shell::PrintRoad::writeTable(spec, *period.MSHF(), &period);
        }));
        viewerMs.push_back(timeMs([&] {
            shell::PrintRoad::showPrintedReport(QStringLiteral("SalesReport.rpt"), QStringLiteral("SalesPrint"));
            waitForFirstPage();
        }));
        closeViewer();
        // The Print and its bare road take turns at going first.
        const auto barePrint = [&] {
            barePrintMs.push_back(timeMs([&] { bare.refill(QStringLiteral("SalesPrint"), printRows); }));
        };
        if (i % 2)
            barePrint();
        printMs.push_back(timeMs([&] {
            period.cmdprint_Click();
            pages = waitForFirstPage();
        }));
        closeViewer();
        if (i % 2 == 0)
            barePrint();
    }
    std::printf("%-48s %7zu rows   Print %7.1f ms  bare insert %6.1f ms  ratio %5.2f  (%d pages)\n",
                "period register print, first page shown", printRows.size(), median(printMs), median(barePrintMs),
                median(printMs) / median(barePrintMs), pages);
    std::printf("%-48s of which writing the print table %.1f ms, the viewer to its first page %.1f ms\n", "",
                median(writeMs), median(viewerMs));
    std::printf("\nmemory: peak (VmHWM) with the database open %ld kB, after all views and prints %ld kB\n", idleKb,
                peakKb());
    if (!MsgBoxScript::records().isEmpty())
        std::printf("messages: %s\n", qPrintable(MsgBoxScript::records().last().prompt));

    // Query plans of every register query.
    std::printf("\nquery plans\n");
    daily.Combo1->setEditText(QStringLiteral("COUNTER-4"));
    daily.cmdView_Click();
    credit.Combo1->setEditText(QStringLiteral("COUNTER-3"));
    credit.cmdView_Click();
    periodCash.Combo1->setEditText(QStringLiteral("COUNTER-2"));
    periodCash.cmdView_Click();
    cases[2].view();
    const std::pair<const char *, BillRegister *> windows[] = {
        {"frmDailyS_R (one counter)", &daily},     {"frmmonthlySR (total descending)", &period},
        {"frmUserReport", &staff},                 {"frmMonthlyCreditSales (one counter)", &credit},
        {"frmDailyCashsales", &dailyCash},         {"frmMonthlyCashSales (one counter)", &periodCash},
        {"fBillToBill", &range},                   {"frmSalesByValue", &value},
    };
    for (const auto &[name, w] : windows)
        printPlan(name, w->lastBillQuery());
    Module2::DbConnection.close();
    return 0;
}
