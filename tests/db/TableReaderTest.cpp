#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/DbError.h"
#include "db/TableReader.h"
#include "platform/GridTable.h"
#include "shell/Module2.h"

namespace {

// One row of each kind of stored value, read into every kind of column.
TEST(TableReader, ReadsEachStoredKindIntoEachColumnKind)
{
    TestDatabase db;
    db.exec(QStringLiteral("CREATE TABLE t (n, d, tm, s)"));
    db.exec(QStringLiteral("INSERT INTO t VALUES (101, '2024-03-10', '15:45:30', 'ANIL')"));
    db.exec(QStringLiteral("INSERT INTO t VALUES (2.675, '2024-03-10 09:05:07', '10/03/2024', 12.5)"));
    db.exec(QStringLiteral("INSERT INTO t VALUES ('12.50', 'CLOSED', 45000, NULL)"));
    db.exec(QStringLiteral("INSERT INTO t VALUES ('N/A', NULL, '2024-03-10 00:00:00', 7)"));

    GridTable rows({CellType::number(QStringLiteral("0.00")), CellType::moment(QStringLiteral("DD/MM/YYYY HH:MM")),
                    CellType::moment(QStringLiteral("HH:MM AM/PM")), CellType::text(), CellType::number()});
    db::TableLayout layout{{0, 1, 2, 3, db::TableLayout::Serial}};
    const int n = db::readTable(Module2::DbConnection, {QStringLiteral("SELECT n, d, tm, s FROM t ORDER BY rowid")},
                                layout, rows);
    ASSERT_EQ(n, 4);
    ASSERT_EQ(rows.rows(), 4);
    const QStringList expected[] = {
        {"101.00", "10/03/2024 00:00", "03:45 PM", "ANIL", "1"},
        {"2.68", "10/03/2024 09:05", "12:00 AM", "12.5", "2"}, // a date alone in a time column: midnight
        {"12.50", "CLOSED", "45000", "", "3"},
        {"N/A", "", "12:00 AM", "7", "4"},
    };
    for (int r = 0; r < 4; ++r) {
        QStringList shown;
        for (int c = 0; c < 5; ++c)
            shown << rows.text(r, c);
        EXPECT_EQ(shown, expected[r]) << "row " << r;
    }
    EXPECT_DOUBLE_EQ(rows.number(1, 0), 2.68);
    EXPECT_TRUE(rows.isNumber(2, 0));
    EXPECT_FALSE(rows.isNumber(3, 0));
    EXPECT_EQ(rows.date(1, 1), QDate(2024, 3, 10));
    EXPECT_EQ(rows.time(0, 2), QTime(15, 45, 30));
    EXPECT_TRUE(rows.column(3).isNull(2));
}

TEST(TableReader, BindsDatesAndValuesAndAppendsToWhatIsThere)
{
    TestDatabase db;
    db.exec(QStringLiteral("CREATE TABLE t (d, v)"));
    for (const char *d : {"2024-02-29", "2024-03-01", "2024-03-31", "2024-04-01"})
        db.exec(QStringLiteral("INSERT INTO t VALUES (?, 1)"), {QString::fromLatin1(d)});
    GridTable rows({CellType::moment(QStringLiteral("dd/mmm/yyyy"))});
    const db::Query march{QStringLiteral("SELECT d FROM t WHERE ") + db::periodFilter(QStringLiteral("d"))
                              + QStringLiteral(" AND v = ? ORDER BY d"),
                          db::periodParams(QDate(2024, 3, 1), QDate(2024, 3, 31)) << 1};
    EXPECT_EQ(db::readTable(Module2::DbConnection, march, {}, rows), 2);
    EXPECT_EQ(db::readTable(Module2::DbConnection, march, {}, rows), 2);
    ASSERT_EQ(rows.rows(), 4);
    EXPECT_EQ(rows.text(1, 0), QStringLiteral("31/Mar/2024"));
    EXPECT_EQ(rows.text(2, 0), QStringLiteral("01/Mar/2024"));
}

// A cancel stops the statement wherever it stands: in a first step that would never
// end of itself (run aside while the callback keeps turning the window), or among the
// rows read after it. The callback is asked again after it answered false, as long as
// the statement takes to stop, so only the outcome is checked, not how often it ran.
TEST(TableReader, AFailureOrACancelLeavesTheRowsAsTheyWere)
{
    TestDatabase db;
    GridTable rows({CellType::number()});
    ASSERT_EQ(db::readTable(Module2::DbConnection, {QStringLiteral("SELECT 7")}, {}, rows), 1);
    EXPECT_THROW(db::readTable(Module2::DbConnection, {QStringLiteral("SELECT v FROM nowhere")}, {}, rows),
                 db::DbError);
    EXPECT_EQ(rows.rows(), 1);

    const struct
    {
        const char *where;
        const char *sql;
    } cases[] = {
        {"in an endless first step",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"},
        {"among a million rows",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) SELECT i FROM n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        int asked = 0;
        EXPECT_THROW(db::readTable(Module2::DbConnection, {QString::fromLatin1(c.sql)}, {}, rows, [&asked] {
                         return ++asked < 3; // lets the statement get going, then cancels
                     }),
                     db::QueryCancelled);
        ASSERT_EQ(rows.rows(), 1);
        EXPECT_EQ(rows.text(0, 0), QStringLiteral("7"));
        // The connection runs a long statement afterwards, to its end.
        EXPECT_EQ(db::readTable(Module2::DbConnection,
                                {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                "WHERE i < 100000) SELECT count(*) FROM n")},
                                {}, rows),
                  1);
        EXPECT_EQ(rows.text(1, 0), QStringLiteral("100000"));
        rows.setRows(1);
    }
}

} // namespace
