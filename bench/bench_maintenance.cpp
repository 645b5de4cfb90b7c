// The category lists of the data-maintenance windows on a year of a busy shop: the
// View (the query read into the grid and one paint of the visible grid) against the
// same query run bare through the SQLite C library in the same process; the memory
// the grid holds; the query plan; and, once, the wholesale category line deletion
// of the busiest month with its recomputation (run on a copy of the database).
//
//   bench_maintenance [demo.db]   (a file that holds bills is copied and used; otherwise
//                                  the demo generator's year is made in a temporary folder)

#include <cstdio>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "demo/DemoData.h"
#include "maintenance/CategoryLineWindows.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"

using namespace bench;

namespace {

constexpr int Rounds = 5;

int bareQuery(sqlite3 *h, const db::Query &q)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(h, q.sql.toUtf8().constData(), -1, &stmt, nullptr);
    for (int i = 0; i < q.params.size(); ++i) {
        const QVariant &v = q.params[i];
        const QByteArray text = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8()
                                                                : v.toString().toUtf8();
        sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    int rows = 0;
    double sum = 0;
    const int cols = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: sum += double(sqlite3_column_int64(stmt, c)); break;
            case SQLITE_FLOAT: sum += sqlite3_column_double(stmt, c); break;
            case SQLITE_TEXT: sum += sqlite3_column_bytes(stmt, c); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    if (sum < -1e300)
        std::puts("");
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBoxScript::start();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo-year.db"));
    if (argc > 1 && db::databaseHoldsBills(QString::fromLocal8Bit(argv[1]))) {
        QFile::copy(QString::fromLocal8Bit(argv[1]), file);
    } else {
        db::DemoOptions options;
        options.days = 365;
        options.billsPerDay = 400;
        std::printf("generating the demo year ...\n");
        std::fflush(stdout);
        db::generateDemoData(file, options);
    }
    if (!Module2::DbConnection.openSqliteFile(file, false))
        return 1;
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);

    db::Recordset info;
    info.open(QStringLiteral("SELECT i.Catagory FROM sales s JOIN items i ON i.iCode = s.iCode "
                             "GROUP BY i.Catagory ORDER BY count(*) DESC LIMIT 1"),
              Module2::DbConnection);
    const QString category = info.text(0);
    info.open(QStringLiteral("SELECT count(*), min(BillDate), max(BillDate) FROM sales"), Module2::DbConnection);
    std::printf("bill lines %s from %s to %s; busiest category %s\n\n", qPrintable(info.text(0)),
                qPrintable(info.text(1)), qPrintable(info.text(2)), qPrintable(category));
    const QDate yearFrom = QDate::fromString(info.text(1).left(10), Qt::ISODate);
    const QDate yearTo = QDate::fromString(info.text(2).left(10), Qt::ISODate);
    info.open(QStringLiteral("SELECT substr(BillDate, 1, 7), count(*) AS n FROM sales GROUP BY 1 ORDER BY n DESC LIMIT 1"),
              Module2::DbConnection);
    const QDate monthFrom = QDate::fromString(info.text(0) + QStringLiteral("-01"), Qt::ISODate);
    const QDate monthTo = monthFrom.addMonths(1).addDays(-1);
    info.close();

    maintenance::frmCatSaleDelete list;
    list.ensureLoaded();
    list.resize(list.sizeHint());
    list.Combo1->setEditText(category);

    struct Period
    {
        const char *name;
        QDate from, to;
    };
    for (const Period &p : {Period{"busiest month", monthFrom, monthTo}, Period{"whole year", yearFrom, yearTo}}) {
        list.DTP1->setDate(p.from);
        list.DTP2->setDate(p.to);
        const db::Query q = maintenance::categoryLinesQuery(p.from, p.to, category, maintenance::CategoryOrder::ByCode);
        auto view = [&] {
            list.cmdView_Click();
            paintOnce(list.MSHF());
        };
        view();
        resetPeak();
        const long before = rssKb();
        int rows = 0;
        const Medians m = alternate(Rounds, view, [&] { rows = bareQuery(bare, q); });
        const double v = m.view, b = m.bare;
        std::printf("category list, %s: %d rows, View %.1f ms, bare %.1f ms, ratio %.2f, peak +%ld kB\n", p.name, rows, v,
                    b, v / b, peakKb() - before);
        printPlan("", q);
    }

    // The deletion of the listed pairs with its recomputation, once, for the month.
    maintenance::frmCatWSaleDelete wholesale;
    wholesale.ensureLoaded();
    wholesale.DTP1->setDate(monthFrom);
    wholesale.DTP2->setDate(monthTo);
    wholesale.Combo1->setEditText(category);
    wholesale.cmdView_Click();
    const int pairs = wholesale.MSHF()->rows() - 1;
    const double ms = timeMs([&] { wholesale.cmdDelete_Click(); });
    const auto &records = MsgBoxScript::records();
    std::printf("\nwholesale deletion, busiest month, %d listed pairs: %.1f ms (%s)\n", pairs, ms,
                records.isEmpty() ? "" : qPrintable(records.back().prompt.simplified()));
    sqlite3_close(bare);
    Module2::DbConnection.close();
    return 0;
}
