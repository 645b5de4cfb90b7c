/*
 * Tests refilling work tables through a connection, against two tables that SetUp gives one row
 * each (w1 holds 1, w2 holds 2). One test checks that every named table is emptied before its
 * fills run in the given order, and that no transaction stays open afterwards. The other checks
 * that a failing fill, a cancelled fill or a failing executeAll leaves the earlier rows in place.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Connection.h"
#include "db/WorkTable.h"
#include "shell/Module2.h"

using Module2::DbConnection;

namespace {

class WorkTableTest : public ::testing::Test
{
protected:
    TestDatabase fixture;
    void SetUp() override
    {
        fixture.exec("CREATE TABLE w1 (n INTEGER)");
        fixture.exec("CREATE TABLE w2 (n INTEGER)");
        fixture.exec("INSERT INTO w1 VALUES (1)");
        fixture.exec("INSERT INTO w2 VALUES (2)");
    }
    // group_concat joins every n of the table, so "10" means exactly one row holding 10.
    QString rows(const char *table)
    {
        return fixture.scalar(QStringLiteral("SELECT group_concat(n) FROM ") + table).toString();
    }
};

TEST_F(WorkTableTest, EveryTableIsEmptiedAndTheFillsRunInOrder)
{
    // The second fill copies w1, so w2 reads 11 only if w1 was emptied and refilled with 10 first.
    db::refillTables(DbConnection, {"w1", "w2"},
                     {{"INSERT INTO w1 VALUES (?)", {10}}, {"INSERT INTO w2 SELECT n + 1 FROM w1"}});
    EXPECT_EQ(rows("w1"), "10");
    EXPECT_EQ(rows("w2"), "11");
    EXPECT_FALSE(DbConnection.inTransaction());
}

TEST_F(WorkTableTest, AFailingOrCancelledFillLeavesTheRowsOfTheLastFill)
{
    EXPECT_THROW(db::refillTables(DbConnection, {"w1", "w2"},
                                  {{"INSERT INTO w1 VALUES (10)"}, {"INSERT INTO no_such_table VALUES (1)"}}),
                 db::DbError);
    EXPECT_EQ(rows("w1"), "1");
    EXPECT_EQ(rows("w2"), "2");

    // A callback that returns false cancels the refill, and the rows it inserted are rolled back.
    const bool done = db::refillTables(DbConnection, {"w1"}, [] {
        DbConnection.execute("INSERT INTO w1 VALUES (10)");
        return false; // cancelled
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(rows("w1"), "1");

    // The DELETE already ran, yet the later failing statement undoes it.
    EXPECT_THROW(db::executeAll(DbConnection, {{"DELETE FROM w2"}, {"INSERT INTO no_such_table VALUES (1)"}}),
                 db::DbError);
    EXPECT_EQ(rows("w2"), "2");
    EXPECT_FALSE(DbConnection.inTransaction());
}

} // namespace
