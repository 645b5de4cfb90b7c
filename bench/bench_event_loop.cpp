// Every window with a period, viewed over the whole demo year: the longest time the
// event loop went without a turn during its View (goal: under 100 ms, so that the window
// is painted and the progress box answers), beside the View's whole time. Each View runs
// twice; the second is reported.
//
//   bench_event_loop [demo.db] [class name ...]   (a file that holds bills is used as it
//                                                   is; otherwise the demo generator's
//                                                   year, 365 days x 400 bills, is made)

#include <cstdio>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "BenchSupport.h"
#include "platform/FlexGrid.h"
#include "shell/WindowRegistry.h"

using namespace bench;

namespace {

// With VEMO_TRACE set: every statement of the program's connection that ran over 50 ms,
// with when it ended, to tell a long step of the engine from work outside it.
QElapsedTimer traceStart;
bool tracing = false;
int traceStatement(unsigned, void *, void *statement, void *nanoseconds)
{
    const double ms = double(*static_cast<sqlite3_int64 *>(nanoseconds)) / 1e6;
    if (ms > 50)
        std::printf("    %8.1f ms, ended at %8.1f ms: %.120s\n", ms, double(traceStart.nsecsElapsed()) / 1e6,
                    sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    Session session(argc, argv);
    if (session.file().isEmpty())
        return 1;
    tracing = qEnvironmentVariableIsSet("VEMO_TRACE");
    if (tracing)
        sqlite3_trace_v2(Module2::DbConnection.nativeHandle(), SQLITE_TRACE_PROFILE, traceStatement, nullptr);
    QStringList only;
    for (int i = 2; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);

    db::Recordset span;
    span.open(QStringLiteral("SELECT min(BillDate), max(BillDate), count(*) FROM salestemp"), Module2::DbConnection);
    const QDate from = QDate::fromString(span.text(0).left(10), Qt::ISODate);
    const QDate to = QDate::fromString(span.text(1).left(10), Qt::ISODate);
    std::printf("the demo year %s to %s, %d bills\n\n", qPrintable(from.toString(Qt::ISODate)),
                qPrintable(to.toString(Qt::ISODate)), span.field(2).toInt());
    std::printf("%-24s %8s %12s %12s\n", "window", "rows", "view ms", "stall ms");

    double worst = 0;
    QString worstWindow;
    for (const QString &name : shell::WindowRegistry::classNames()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        QWidget *w = shell::WindowRegistry::create(name);
        if (!w)
            continue;
        auto *dtp1 = w->findChild<QDateEdit *>(QStringLiteral("DTP1"));
        auto *dtp2 = w->findChild<QDateEdit *>(QStringLiteral("DTP2"));
        auto *view = w->findChild<QPushButton *>(QStringLiteral("cmdView"));
        if (!dtp1 || !dtp2 || !view) {
            delete w;
            continue;
        }
        w->show();
        QCoreApplication::processEvents();
        dtp1->setDate(from);
        dtp2->setDate(to);
        if (auto *counter = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
            counter && counter->findText(QStringLiteral("ALL COUNTER")) >= 0)
            counter->setEditText(QStringLiteral("ALL COUNTER"));
        MsgBoxScript::start();
        view->click();
        traceStart.start();
        const Stall stall = longestStall([&] { view->click(); });
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("MSHF"));
        const int rows = grid ? grid->rows() - 1 : -1;
        std::printf("%-24s %8d %12.1f %12.1f%s\n", qPrintable(name), rows, stall.totalMs, stall.longestMs,
                    MsgBoxScript::records().isEmpty() ? "" : "  (a message box)");
        if (tracing)
            std::printf("    the longest stall from %.1f ms\n", stall.longestFromMs);
        std::fflush(stdout);
        if (stall.longestMs > worst) {
            worst = stall.longestMs;
            worstWindow = name;
        }
        w->close();
        delete w;
        QCoreApplication::processEvents();
    }
    std::printf("\nlongest stall: %.1f ms (%s); goal under 100 ms\n", worst, qPrintable(worstWindow));
    Module2::CloseRecordset();
    Module2::DbConnection.close();
    return 0;
}
