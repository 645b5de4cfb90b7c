#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ScriptedDriver.h"
#include "TestSupport.h"
#include "db/Batch.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "db/TableReader.h"
#include "platform/GridTable.h"
#include "report/ReportRows.h"
#include "report/ReportTemplate.h"
#include "shell/Module2.h"

using Module2::DbConnection;

namespace {

class ConnectionTest : public ::testing::Test
{
protected:
    TestDatabase fixture;
    void SetUp() override
    {
        fixture.exec("CREATE TABLE t (n INTEGER, name TEXT, amount REAL, d TEXT)");
    }
};

TEST_F(ConnectionTest, SnapshotKnowsItsCountAndReadsByPosition)
{
    for (int i = 1; i <= 3; ++i)
        fixture.exec("INSERT INTO t VALUES (?, ?, ?, ?)", {i, QString("item %1").arg(i), i * 1.5, QDate(2024, 1, i)});

    db::Recordset rs;
    rs.open("SELECT name, n, amount, d FROM t ORDER BY n", DbConnection);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldCount(), 4);
    QStringList seen;
    while (!rs.atEOF()) {
        seen << QString("%1|%2|%3|%4").arg(rs.text(0)).arg(rs.field(1).toInt()).arg(rs.number(2)).arg(rs.text(3));
        rs.moveNext();
    }
    EXPECT_EQ(seen, QStringList({"item 1|1|1.5|2024-01-01", "item 2|2|3|2024-01-02", "item 3|3|4.5|2024-01-03"}));
    // Past the end a field reads as NULL rather than crashing.
    EXPECT_TRUE(rs.field(0).isNull());
}

TEST_F(ConnectionTest, EmptyResultIsAtEndAtOnce)
{
    db::Recordset rs;
    rs.open("SELECT n FROM t WHERE n > ?", DbConnection, {100});
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.atEOF());
}

TEST_F(ConnectionTest, ValuesAreBoundNeverPasted)
{
    const QString hostile = "O'Brien'); DROP TABLE t; --";
    DbConnection.execute("INSERT INTO t (n, name) VALUES (?, ?)", {1, hostile});
    db::Recordset rs;
    rs.open("SELECT name FROM t WHERE name = ?", DbConnection, {hostile});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0), hostile);
    EXPECT_EQ(fixture.count("t"), 1);
}

TEST_F(ConnectionTest, PeriodIncludesItsLastDayForDatesAndDateTimes)
{
    fixture.exec("INSERT INTO t (n, d) VALUES (1, '2024-03-31'), (2, '2024-03-31 23:59:00'), (3, '2024-04-01'), "
                 "(4, '2024-02-29')");
    db::Recordset rs;
    rs.open("SELECT n FROM t WHERE d >= ? AND d < ? ORDER BY n", DbConnection,
            {QDate(2024, 3, 1), QDate(2024, 3, 31).addDays(1)});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0, 0).toInt(), 1);
    EXPECT_EQ(rs.value(1, 0).toInt(), 2);
}

TEST_F(ConnectionTest, FailingStatementRollsTheBatchBack)
{
    fixture.exec("INSERT INTO t (n) VALUES (1)");
    try {
        db::Transaction tr(DbConnection);
        DbConnection.execute("DELETE FROM t");
        DbConnection.execute("INSERT INTO t (n) VALUES (?)", {2});
        DbConnection.execute("INSERT INTO no_such_table VALUES (1)");
        tr.commit();
        FAIL() << "the failing statement must throw";
    } catch (const db::DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(DbConnection.inTransaction());
    EXPECT_EQ(fixture.scalar("SELECT group_concat(n) FROM t").toString(), "1");

    // The connection is usable again and a good batch commits.
    db::Transaction tr(DbConnection);
    DbConnection.execute("INSERT INTO t (n) VALUES (3)");
    tr.commit();
    EXPECT_EQ(fixture.count("t"), 2);
}

TEST_F(ConnectionTest, BatchRunsWholeOrNotAtAll)
{
    fixture.exec("INSERT INTO t (n) VALUES (1), (2)");
    EXPECT_THROW(db::executeAll(DbConnection, {{"DELETE FROM t"},
                                               {"INSERT INTO t (n) VALUES (?)", {3}},
                                               {"INSERT INTO no_such_table VALUES (1)"}}),
                 db::DbError);
    EXPECT_FALSE(DbConnection.inTransaction());
    EXPECT_EQ(fixture.scalar("SELECT group_concat(n) FROM t").toString(), "1,2");

    EXPECT_EQ(db::executeAll(DbConnection, {{"DELETE FROM t WHERE n = ?", {1}}, {"INSERT INTO t (n) VALUES (?)", {3}}}), 2);
    EXPECT_FALSE(DbConnection.inTransaction());
    EXPECT_EQ(fixture.scalar("SELECT group_concat(n) FROM t").toString(), "2,3");
}

TEST_F(ConnectionTest, EachBatchOfACorrectionReachesOnlyWholeDaysThatHoldLinesToCorrect)
{
    // A year of lines already right, every day, and a few to correct ('old'), some with a
    // time of day; a till writes lines to correct between two batches, into days done or
    // not yet counted. A batch that reached days without lines to correct would read them
    // all under the write lock, and so would a first batch of many days: the time a day
    // takes is known only from it. A day with more lines than a batch takes, and the
    // lines without a date, are split by bill numbers, the lines without one included.
    struct Case
    {
        const char *name;
        QList<int> days;     // the day of the year of each line to correct (0: no date)
        QList<int> tillDays; // the days the till writes one into
        int tillBefore;      // before this batch, from 1
        qint64 maxLines;     // the pace: 0, as many days a batch as the time allows
        int leastBatches;    // the batches it takes at least
    };
    QList<int> everyDay;
    for (int d = 1; d <= 366; ++d)
        everyDay << d;
    const Case cases[] = {
        {"a few lines far apart, all in one batch", {5, 90, 300}, {}, 1, 0, 1},
        {"a line every day", everyDay, {}, 1, 0, 1},
        {"a batch a day, near and far", {1, 2, 3, 200, 201, 365}, {}, 1, 1, 6},
        {"a later round finds only the till's days", {10, 20}, {10, 400}, 2, 1, 4},
        {"a later round, all in one batch", {10, 20}, {15, 400}, 1, 0, 2},
        {"lines without a date", {0, 0, 7, 8}, {0, 9}, 1, 0, 2},
        {"a day of more lines than a batch takes, split by bills", {5, 5, 5, 5, 5, 5, 5, 6}, {5, 5}, 2, 2, 4},
        {"more lines without a date than a batch takes", {0, 0, 0, 0, 0, 3}, {0}, 2, 2, 3},
    };
    // Line k's bill: none for every third, so that each split meets lines without one.
    const auto bill = [](int k) { return k % 3 ? QVariant(k) : QVariant(QMetaType(QMetaType::Int)); };
    const auto day = [](int d) {
        return d ? QVariant(QDate(2024, 1, 1).addDays(d - 1)) : QVariant(QMetaType(QMetaType::QDate));
    };
    const auto daysWhere = [](const db::Query &where) {
        QStringList days;
        db::Recordset rs;
        rs.open({"SELECT DISTINCT date(d) FROM t WHERE " + where.sql + " ORDER BY 1", where.params}, DbConnection);
        for (; !rs.atEOF(); rs.moveNext())
            days << (rs.field(0).isNull() ? QStringLiteral("NULL") : rs.text(0));
        return days;
    };
    // Whole days as ranges of dates bound as dates, or the lines without a date; then
    // perhaps a range of bill numbers, and within one bill a range of rowids.
    static const QRegularExpression form(
        "^(d IS NULL|\\(\\(d >= \\? AND d < \\?\\)( OR \\(d >= \\? AND d < \\?\\))*\\))"
        "( AND \\((n < \\? OR n IS NULL)\\)| AND n >= \\? AND n < \\?| AND n >= \\?)?"
        "( AND rowid >= \\? AND rowid <= \\?)?$");
    const db::BatchPace saved = db::BatchPace::current();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture.exec("DELETE FROM t");
        fixture.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 731) "
                     "INSERT INTO t (name, d) SELECT 'new', date('2024-01-01', (i / 2) || ' days') FROM n");
        fixture.exec("INSERT INTO t (name, d) VALUES ('new', NULL)");
        for (int k = 0; k < c.days.size(); ++k) {
            fixture.exec("INSERT INTO t (n, name, d) VALUES (?, 'old', ?)", {bill(k), day(c.days[k])});
            if (k % 2 && c.days[k])
                fixture.exec("UPDATE t SET d = d || ' 13:45:10.003' WHERE rowid = last_insert_rowid()");
        }
        db::BatchPace::current() = {.targetMs = 250, .gapMs = 0, .firstLines = 2000, .maxLines = c.maxLines};

        int batch = 0;
        db::BatchProgress progress;
        const db::DayBatches work{
            "d", "n", "rowid", {}, {"SELECT date(d), count(*) FROM t WHERE name = 'old' GROUP BY date(d) ORDER BY 1"},
            [](const QString &key, const db::Query &where) {
                return db::Query{QStringLiteral("SELECT %1, count(*) FROM t WHERE name = 'old' AND %2 GROUP BY %1 ORDER BY %1")
                                     .arg(key, where.sql),
                                 where.params};
            },
            [&](const db::Query &where, qint64, bool) {
                if (++batch == c.tillBefore)
                    for (int k = 0; k < c.tillDays.size(); ++k)
                        fixture.exec("INSERT INTO t (n, name, d) VALUES (?, 'old', ?)",
                                     {k ? QVariant(1000 + k) : bill(0), day(c.tillDays[k])});
                EXPECT_TRUE(form.match(where.sql).hasMatch()) << where.sql.toStdString();
                for (qsizetype i = 0; i + 1 < where.params.size() && where.params[i].metaType().id() == QMetaType::QDate;
                     i += 2)
                    EXPECT_LT(where.params[i].toDate(), where.params[i + 1].toDate());
                const QStringList holding = daysWhere({"name = 'old'"});
                const QStringList days = daysWhere(where);
                if (batch == 1) {
                    EXPECT_LE(days.size(), db::BatchPace::current().firstDays) << where.sql.toStdString();
                }
                QStringList beyond;
                for (const QString &d : days)
                    if (!holding.contains(d))
                        beyond << d;
                EXPECT_TRUE(beyond.isEmpty()) << where.sql.toStdString() << " reaches " << beyond.size()
                                              << " days without lines to correct, from "
                                              << beyond.value(0).toStdString();
                return db::Query{"UPDATE t SET name = 'new' WHERE name = 'old' AND " + where.sql, where.params};
            }};
        db::runInBatches(DbConnection, work, progress);

        // No line is lost: the batches together reached every line.
        EXPECT_EQ(fixture.scalar("SELECT count(*) FROM t WHERE name = 'old'").toInt(), 0);
        EXPECT_EQ(progress.done, c.days.size() + c.tillDays.size());
        EXPECT_EQ(progress.left, 0);
        EXPECT_TRUE(progress.finished);
        EXPECT_GE(batch, c.leastBatches);
    }
    db::BatchPace::current() = saved;
}

TEST_F(ConnectionTest, FailingQueryThrowsAndLeavesRecordsetClosed)
{
    db::Recordset rs;
    EXPECT_THROW(rs.open("SELECT nothing FROM nowhere", DbConnection), db::DbError);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 0);
}

struct FunctionCase
{
    const char *expression;
    QVariant expected;
};

TEST_F(ConnectionTest, SqlServerFunctionsBehaveAsOnTheServer)
{
    const FunctionCase cases[] = {
        {"month('2024-03-05')", 3},
        {"year('2024-03-05 10:00:00')", 2024},
        {"day('2024-03-05')", 5},
        {"month(NULL)", QVariant()},
        {"datename('mm', '2024-09-01')", "September"},
        {"datename('month', '2024-01-31')", "January"},
        {"datename('dw', '2024-03-05')", "Tuesday"},
        {"datepart('dw', '2024-03-03')", 1},
        {"datepart('qq', '2024-08-03')", 3},
        {"str(12.5, 8, 2)", "   12.50"},
        {"str(2.675, 8, 2)", "    2.68"},
        {"str(-1.005, 8, 2)", "   -1.01"},
        {"str(123456.789, 8, 2)", "123456.8"},
        {"str(99999999.4, 8, 2)", "99999999"},
        {"str(100000000, 8, 2)", "********"},
        {"str(12.6)", "        13"},
        {"len('ab  ')", 2},
    };
    for (const FunctionCase &c : cases) {
        const QVariant got = fixture.scalar(QString("SELECT ") + c.expression);
        if (!c.expected.isValid())
            EXPECT_TRUE(got.isNull()) << c.expression;
        else
            EXPECT_EQ(got.toString(), c.expected.toString()) << c.expression;
    }
    const db::SqlDialect &dialect = DbConnection.dialect();
    EXPECT_EQ(fixture.scalar("SELECT " + dialect.right("'COUNTER-3'", 1)).toString(), "3");
    EXPECT_EQ(fixture.scalar("SELECT " + dialect.left("'COUNTER-3'", 7)).toString(), "COUNTER");
    EXPECT_EQ(fixture.scalar("SELECT " + dialect.datename("mm", "'2024-02-10'")).toString(), "February");
}

TEST(ConnectionTarget, ReadsTheEngineFromTheConnectionString)
{
    const auto rel = db::ConnectionTarget::parse("SQLite:VemoData.db", "/shop");
    EXPECT_EQ(rel.engine, db::Engine::Sqlite);
    EXPECT_EQ(rel.sqliteFile, "/shop/VemoData.db");
    EXPECT_EQ(db::ConnectionTarget::parse("", "/shop").sqliteFile, "/shop/VemoData.db");
    EXPECT_EQ(db::ConnectionTarget::parse("sqlite:/data/x.db", "/shop").sqliteFile, "/data/x.db");
    const auto odbc = db::ConnectionTarget::parse("Driver={ODBC Driver 18 for SQL Server};Server=.;Database=VemoData",
                                                  "/shop");
    EXPECT_EQ(odbc.engine, db::Engine::SqlServer);
    EXPECT_TRUE(odbc.odbcString.startsWith("Driver="));
}

// A reason for a failed connection is shown with every password masked: where the text
// repeats a secret key, its whole value however it is quoted or escaped; elsewhere the
// password as a whole word, escaped or not, never a piece of another number or word. An
// SQLite file's path has no keys.
TEST(ConnectionTarget, AFailuresReasonIsShownWithoutItsPasswords)
{
    const struct
    {
        const char *name;
        QString connection, password, text, shown;
    } cases[] = {
        {"a plain value repeated", "DSN=Shop;UID=sa;PWD=Hunter2", "",
         "[Driver]Login failed: DSN=Shop;UID=sa;PWD=Hunter2\nQODBC: Unable to connect",
         "[Driver]Login failed: DSN=Shop;UID=sa;PWD=****\nQODBC: Unable to connect"},
        {"a value in braces with ';' and '}}'", "DSN=Shop;PWD={Hun;ter}}2}", "",
         "bad attribute PWD={Hun;ter}}2};Server=x, password 'Hun;ter}2'",
         "bad attribute PWD=****;Server=x, password '****'"},
        {"a value in double quotes", "DSN=Shop;PWD=\"se;cret\";Server=shop", "",
         "Invalid attribute 'cret\"' in PWD=\"se;cret\";Server=shop; password se;cret",
         "Invalid attribute '****' in PWD=****;Server=shop; password ****"},
        {"a value in single quotes, the key spelt otherwise", "Server=shop;Password='a;b''c'", "",
         "login with password = 'a;b''c' refused (a;b'c)", "login with password = **** refused (****)"},
        {"a key of several words", "Driver=x;Jet OLEDB:Database Password=Kochi99", "",
         "Database Password=Kochi99; Kochi99 is wrong", "Database Password=****; **** is wrong"},
        {"a one-digit password beside numbers", "Server=10.1.1.5;Port=1433;UID=sa;PWD=1", "",
         "Cannot reach 10.1.1.5:1433 in 1 s; Server=10.1.1.5;Port=1433;UID=sa;PWD=1",
         "Cannot reach 10.1.1.5:1433 in **** s; Server=10.1.1.5;Port=1433;UID=sa;PWD=****"},
        {"a password inside a longer word", "Server=shopserver;PWD=shop", "",
         "shopserver.local: host not found", "shopserver.local: host not found"},
        {"a value inside a driver's path", "Driver={/opt/Hunter2;Pw/libtds.so};PWD={Hunter2;Pw}", "",
         "Can't open lib '/opt/Hunter2;Pw/libtds.so' : file not found",
         "Can't open lib '/opt/****/libtds.so' : file not found"},
        {"the database password", "Driver=FreeTDS;Server=shop", "Db$ecret7",
         "Login failed for user 'sa' with password Db$ecret7.", "Login failed for user 'sa' with password ****."},
        {"a value in braces, repeated escaped and plain", "DSN=Shop;UID=sa;PWD={a}}b}", "",
         "Login failed: PWD={a}}b} read as PWD={a}b}; password a}}b, that is a}b.",
         "Login failed: PWD=**** read as PWD=****; password ****, that is ****."},
        {"a value in single quotes, repeated escaped and plain", "Server=shop;PWD='it''s'", "",
         "Login failed: PWD='it''s' read as PWD='it's'; password it''s, that is it's.",
         "Login failed: PWD=**** read as PWD=****; password ****, that is ****."},
        {"a value in double quotes, repeated escaped and plain", "Server=shop;PWD=\"a\"\"b\"", "",
         "Login failed: PWD=\"a\"\"b\" read as PWD=\"a\"b\"; password a\"\"b, that is a\"b.",
         "Login failed: PWD=**** read as PWD=****; password ****, that is ****."},
        {"the secret of a key vault",
         "Driver={ODBC Driver 18 for SQL Server};Server=shop;ColumnEncryption=Enabled;"
         "KeyStoreAuthentication=KeyVaultClientSecret;KeyStorePrincipalId=7f3c;KeyStoreSecret=Vault5ecret",
         "", "KeyStoreSecret=Vault5ecret;KeyStorePrincipalId=7f3c: the secret Vault5ecret was refused",
         "KeyStoreSecret=****;KeyStorePrincipalId=7f3c: the secret **** was refused"},
        {"the password of a client certificate and of its key",
         "Driver={ODBC Driver 18 for SQL Server};Server=shop;ClientCertificate=file:/etc/vemo/c.pfx,password:Pfx9;"
         "ClientKey=file:/etc/vemo/c.key,password:K3y,,pass",
         "",
         "ClientKey=file:/etc/vemo/c.key,password:K3y,,pass;Encrypt=yes: K3y,,pass, that is K3y,pass, cannot open the key; "
         "ClientCertificate=file:/etc/vemo/c.pfx,password:Pfx9; Pfx9 is wrong",
         "ClientKey=file:/etc/vemo/c.key,password:****;Encrypt=yes: ****, that is ****, cannot open the key; "
         "ClientCertificate=file:/etc/vemo/c.pfx,password:****; **** is wrong"},
        {"a folder of an SQLite file that looks like a key", "SQLite:/data/password=1/VemoData.db", "",
         "The database file /data/password=1/VemoData.db does not exist or cannot be read.",
         "The database file /data/password=1/VemoData.db does not exist or cannot be read."},
        {"no password anywhere", "SQLite:VemoData.db", "",
         "The database file /shop/VemoData.db does not exist or cannot be read.",
         "The database file /shop/VemoData.db does not exist or cannot be read."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::withoutSecrets(c.text, c.connection, c.password), c.shown);
    }
}

TEST(ConnectionOpen, MissingOrBrokenDatabaseIsRefusedWithoutCrash)
{
    QTemporaryDir dir;
    db::Connection c;
    EXPECT_FALSE(c.open(db::ConnectionTarget::parse("SQLite:missing.db", dir.path())));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.db"))) << "a missing database must not be created";

    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(c.open(db::ConnectionTarget::parse("SQLite:junk.db", dir.path())));
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_THROW(c.execute("SELECT 1"), db::DbError);
}

// Another program on the same file, through the SQLite library itself, as the billing
// program would hold it.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherProgram() { sqlite3_close(m_db); }
    int exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_db = nullptr;
};

TEST_F(ConnectionTest, TheFileRunsInWalModeSoAWriterAndTheReportsDoNotWaitForEachOther)
{
    EXPECT_EQ(DbConnection.journalMode(), "wal");
    EXPECT_TRUE(DbConnection.walNote().isEmpty());
    fixture.exec("INSERT INTO t VALUES (1, 'a', 1.0, '2024-01-01')");

    // The till holds its write transaction: the program still reads at once.
    OtherProgram till(fixture.file());
    ASSERT_EQ(till.exec("BEGIN IMMEDIATE; INSERT INTO t VALUES (2, 'b', 2.0, '2024-01-02')"), SQLITE_OK);
    db::Recordset rs;
    rs.open("SELECT count(*) FROM t", DbConnection);
    EXPECT_EQ(rs.field(0).toInt(), 1) << "the reader sees the last committed state";

    // A batch of the program waits only briefly for the till, then says plainly what to do.
    QElapsedTimer timer;
    timer.start();
    try {
        db::Transaction batch(DbConnection);
        FAIL() << "the write lock is the till's";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.busy());
        EXPECT_EQ(e.message(), db::DbError::busyMessage());
        EXPECT_FALSE(e.message().contains("locked"));
    }
    EXPECT_LT(timer.elapsed(), 10000) << "a short wait, not a frozen window";
    EXPECT_FALSE(DbConnection.inTransaction());

    // Once the till has committed, the batch runs.
    ASSERT_EQ(till.exec("COMMIT"), SQLITE_OK);
    db::Transaction batch(DbConnection);
    DbConnection.execute("INSERT INTO t VALUES (3, 'c', 3.0, '2024-01-03')");
    batch.commit();
    EXPECT_EQ(fixture.count("t"), 3);
}

TEST(ConnectionOpen, AFileThatCannotSwitchToWalKeepsItsModeAndABusyReadIsToldPlainly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shop.db");
    {
        sqlite3 *h = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &h);
        sqlite3_exec(h, "CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    // The till reads while the program opens: the journal mode cannot change now.
    OtherProgram till(file);
    ASSERT_EQ(till.exec("BEGIN; SELECT count(*) FROM t;"), SQLITE_OK);
    db::Connection c;
    ASSERT_TRUE(c.openSqliteFile(file, false)) << c.lastError().toStdString();
    EXPECT_EQ(c.journalMode(), "delete");
    EXPECT_TRUE(c.walNote().contains(QDir::toNativeSeparators(file))) << c.walNote().toStdString();
    EXPECT_TRUE(c.walNote().contains("(delete)"));
    ASSERT_EQ(till.exec("COMMIT"), SQLITE_OK);

    // In the rollback journal a writer's exclusive lock keeps readers out: the read
    // gives up after the short wait with the plain message.
    ASSERT_EQ(till.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    QElapsedTimer timer;
    timer.start();
    db::Recordset rs;
    try {
        rs.open("SELECT count(*) FROM t", c);
        FAIL() << "the file is locked";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.busy());
        EXPECT_EQ(e.message(), db::DbError::busyMessage());
    }
    EXPECT_LT(timer.elapsed(), 10000);
    ASSERT_EQ(till.exec("COMMIT"), SQLITE_OK);
    rs.open("SELECT count(*) FROM t", c);
    EXPECT_EQ(rs.field(0).toInt(), 1);
}

// Another program holding the write lock of the file from a thread of its own, until
// `holdMs` have passed or it is destroyed; constructed once the lock is held.
class LockHolder
{
public:
    explicit LockHolder(const QString &file, int holdMs = INT_MAX)
    {
        std::promise<void> held;
        std::future<void> ready = held.get_future();
        m_thread = std::thread([file, holdMs, held = std::move(held), released = m_released.get_future()]() mutable {
            OtherProgram other(file);
            other.exec("BEGIN IMMEDIATE");
            held.set_value();
            released.wait_for(std::chrono::milliseconds(holdMs));
            other.exec("COMMIT");
        });
        ready.wait();
    }
    ~LockHolder()
    {
        m_released.set_value();
        m_thread.join();
    }

private:
    std::promise<void> m_released;
    std::thread m_thread;
};

TEST_F(ConnectionTest, EveryStatementWaitsForALockAsLongAsItsTimeOutAndNoLonger)
{
    struct Case
    {
        int timeoutSeconds; // 0: the default wait, kBusyWaitMs
        int holdMs;         // how long the other program keeps its write lock
        bool succeeds;
        int atLeastMs;
        int belowMs;
    };
    const Case cases[] = {
        {0, 3500, false, db::Connection::kBusyWaitMs - 100, 3400},
        {1, 3500, false, 900, 2000},
        {6, 3500, true, 3300, 6000}, // a long operation's limit lengthens the wait
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.timeoutSeconds);
        LockHolder till(fixture.file(), c.holdMs);
        db::TimeoutScope timeout(DbConnection, c.timeoutSeconds);
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        try {
            DbConnection.execute("INSERT INTO t VALUES (9, 'x', 1.0, '2024-01-01')");
            done = true;
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.busy());
        }
        EXPECT_EQ(done, c.succeeds);
        EXPECT_GE(timer.elapsed(), c.atLeastMs);
        EXPECT_LT(timer.elapsed(), c.belowMs);
    }
    EXPECT_EQ(DbConnection.timeoutSeconds(), 0) << "the scope puts the time-out back";
}

TEST_F(ConnectionTest, ACancelStopsARunningStatementOrAWaitForALockAndRollsTheBatchBack)
{
    fixture.exec("INSERT INTO t VALUES (1, 'a', 1.0, '2024-01-01')");
    const QString endless = "INSERT INTO t SELECT i, 'b', 0, NULL FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                            "SELECT i + 1 FROM n WHERE i < 500000000) SELECT i FROM n)";
    // Whenever the cancel comes, the outcome is the same; what is checked is that outcome.
    QElapsedTimer timer;
    const auto cancelAfter = [&timer](int ms) { return [&timer, ms] { return timer.elapsed() < ms; }; };

    // A statement that runs: stopped inside the engine; its transaction rolls back.
    timer.start();
    {
        db::ProgressWatch watch(DbConnection, cancelAfter(200));
        try {
            db::Transaction batch(DbConnection);
            DbConnection.execute("UPDATE t SET name = 'changed'");
            DbConnection.execute(endless);
            batch.commit();
            FAIL() << "cancelled";
        } catch (const db::QueryCancelled &) {
        }
    }
    EXPECT_FALSE(DbConnection.inTransaction());
    EXPECT_EQ(fixture.scalar("SELECT group_concat(name) FROM t").toString(), "a");

    // A statement that waits for another program's lock: the wait calls back too, so a
    // cancel ends it while the lock is still held, well within the statement's time-out.
    {
        LockHolder till(fixture.file());
        db::TimeoutScope timeout(DbConnection, 60);
        timer.restart();
        db::ProgressWatch watch(DbConnection, cancelAfter(300));
        EXPECT_THROW(db::Transaction batch(DbConnection), db::QueryCancelled);
        EXPECT_FALSE(DbConnection.inTransaction());
    }

    // Without a callback the connection works on as before.
    EXPECT_EQ(DbConnection.execute("UPDATE t SET amount = 2.0"), 1);
}

// One call of pause() is one step of the engine that calls no progress handler, like
// emptying a large table or merging a large sort. It lasts until the program's callback
// has turned a few times while it runs, so a callback that keeps its pace ends it at
// once; one that the step holds up leaves it unanswered (after a bound far past what
// any load delays a turn by, so that such a fault fails instead of hanging the suite).
class LongSteps
{
public:
    static constexpr int kTurns = 3;

    // Called by the program's callback: whether a step is running now.
    bool turned()
    {
        std::lock_guard lock(m_mutex);
        if (m_running && ++m_turns >= kTurns)
            m_answered.notify_all();
        return m_running;
    }
    int begun()
    {
        std::lock_guard lock(m_mutex);
        return m_begun;
    }
    int unanswered()
    {
        std::lock_guard lock(m_mutex);
        return m_unanswered;
    }
    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_begun = m_unanswered = 0;
    }

    static void pause(sqlite3_context *context, int, sqlite3_value **)
    {
        auto *steps = static_cast<LongSteps *>(sqlite3_user_data(context));
        std::unique_lock lock(steps->m_mutex);
        ++steps->m_begun;
        steps->m_running = true;
        steps->m_turns = 0;
        // Once one step went unanswered the fault is shown: the rest do not wait.
        if (steps->m_heldUp
            || !steps->m_answered.wait_for(lock, std::chrono::seconds(10),
                                           [steps] { return steps->m_turns >= kTurns; })) {
            steps->m_heldUp = true;
            ++steps->m_unanswered;
        }
        steps->m_running = false;
        sqlite3_result_int(context, 1);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_running = false;
    int m_turns = 0;
    int m_begun = 0;
    int m_unanswered = 0;
    bool m_heldUp = false;
};

TEST_F(ConnectionTest, ALongSingleStepKeepsTheCallbackTurningOnEveryRoadAndCancelStopsIt)
{
    fixture.exec("INSERT INTO t VALUES (1, 'a', 1.0, NULL), (2, 'b', 2.0, NULL), (3, 'c', 3.0, NULL)");
    LongSteps steps;
    ASSERT_EQ(sqlite3_create_function(DbConnection.nativeHandle(), "pause", 1, SQLITE_UTF8, &steps, LongSteps::pause,
                                      nullptr, nullptr),
              SQLITE_OK);
    // Three long steps, one a row.
    const struct
    {
        const char *road;
        std::function<void()> run;
    } roads[] = {
        {"execute", [] { DbConnection.execute("UPDATE t SET amount = amount + pause(n)"); }},
        {"script", [] { DbConnection.executeScript("UPDATE t SET amount = amount + pause(n)"); }},
        {"recordset",
         [] {
             db::Recordset rs;
             rs.open("SELECT n FROM t ORDER BY pause(n)", DbConnection);
         }},
        {"read table",
         [] {
             GridTable rows({CellType::number()});
             db::readTable(DbConnection, {QStringLiteral("SELECT sum(pause(n)) FROM t")}, {}, rows);
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        bool cancel = false;
        bool refused = false;
        const auto callback = [&] {
            const bool midStep = steps.turned();
            // Mid-step: the connection is taken, so a statement from here must not run.
            if (midStep && !refused) {
                refused = true;
                try {
                    DbConnection.execute("DELETE FROM t");
                    ADD_FAILURE() << "a statement ran beside the running one";
                } catch (const db::DbError &e) {
                    EXPECT_TRUE(e.busy());
                }
            }
            return !(cancel && midStep);
        };
        steps.reset();
        {
            db::ProgressWatch watch(DbConnection, callback);
            db::Transaction batch(DbConnection);
            r.run();
            batch.commit();
        }
        EXPECT_EQ(steps.begun(), 3);
        EXPECT_EQ(steps.unanswered(), 0) << "a step held the callback up";
        EXPECT_TRUE(refused);

        // Cancelled during the first step: the statement stops after it, and its batch
        // rolls back.
        cancel = true;
        fixture.exec("UPDATE t SET amount = n");
        steps.reset();
        {
            db::ProgressWatch watch(DbConnection, callback);
            db::Transaction batch(DbConnection);
            EXPECT_THROW(r.run(), db::QueryCancelled);
        }
        EXPECT_EQ(steps.begun(), 1);
        EXPECT_EQ(steps.unanswered(), 0);
        EXPECT_FALSE(DbConnection.inTransaction());
        EXPECT_EQ(fixture.scalar("SELECT sum(amount) FROM t").toDouble(), 6.0);
    }
    // The connection works on as before, with and without a callback.
    EXPECT_EQ(DbConnection.execute("UPDATE t SET amount = 2.0"), 3);
    db::ProgressWatch watch(DbConnection, [] { return true; });
    EXPECT_EQ(DbConnection.execute("UPDATE t SET amount = 3.0"), 3);
}

// ---- On SQL Server: a statement gives several results ---------------------------------

// A shop's trigger or procedure without SET NOCOUNT ON gives the row count of each of
// its statements before the statement's own result, and an error after them. The
// program reads every result, takes the last count as the statement's own, and fails
// (its batch rolled back) on an error in any.
TEST(ConnectionOnSqlServer, EveryResultIsReadAndTheStatementsOwnCountTaken)
{
    using scripted::Result;
    const QString update = QStringLiteral("UPDATE wsales SET NetAmount = ? WHERE BillNo = ?");
    const struct
    {
        const char *what;
        QList<Result> results;
        int count;           // the statement's own
        const char *error;   // or its failure
    } cases[] = {
        {"its own count alone", {Result::changed(3)}, 3, nullptr},
        {"a trigger's count first", {Result::changed(5), Result::changed(0)}, 0, nullptr},
        {"two triggers' counts first", {Result::changed(0), Result::changed(7), Result::changed(2)}, 2, nullptr},
        {"a trigger's rows first", {Result::rowsOf({{1}}), Result::changed(4)}, 4, nullptr},
        {"a trigger's error after its count", {Result::changed(1), Result::failure("The bill is closed.")}, 0,
         "The bill is closed."},
        {"an error after the own count",
         {Result::changed(0), Result::changed(2), Result::failure("Arithmetic overflow.")}, 0, "Arithmetic overflow."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const scripted::ScriptedOdbc odbc;
        scripted::server().scripts = {{update, c.results}};
        db::Connection connection;
        ASSERT_TRUE(connection.open(db::ConnectionTarget::parse(scripted::ScriptedOdbc::connectionString, {})))
            << connection.lastError().toStdString();
        QStringList read;
        connection.watchStatements({}, [&](const QString &sql) { read << sql; });
        try {
            db::Transaction batch(connection);
            EXPECT_EQ(connection.execute(update, {10.5, 7}), c.count);
            batch.commit();
            EXPECT_EQ(c.error, nullptr) << "the error was lost";
        } catch (const db::DbError &e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_EQ(e.message(), QString::fromLatin1(c.error));
        }
        EXPECT_EQ(scripted::server().transactions,
                  QStringList({"begin", c.error ? "rollback" : "commit"}));
        EXPECT_EQ(scripted::server().unread, QStringList());
        EXPECT_EQ(read, c.error ? QStringList() : QStringList({update}));
    }
}

// Every road that reads or changes rows through the driver reads the results after its
// first one, and fails on an error among them.
TEST(ConnectionOnSqlServer, AnErrorInALaterResultFailsEveryRoad)
{
    using scripted::Result;
    const QList<Result> rowsThenError{Result::rowsOf({{1}, {2}}), Result::failure("The procedure failed.")};
    const QList<Result> countThenError{Result::changed(1), Result::failure("The procedure failed.")};
    const struct
    {
        const char *road;
        QList<Result> results;
        std::function<void(db::Connection &)> run;
    } roads[] = {
        {"execute", countThenError, [](db::Connection &c) { c.execute(QStringLiteral("EXEC spCloseDay")); }},
        {"script", countThenError, [](db::Connection &c) { c.executeScript(QStringLiteral("EXEC spCloseDay")); }},
        {"recordset", rowsThenError,
         [](db::Connection &c) {
             db::Recordset rs;
             rs.open(QStringLiteral("EXEC spCloseDay"), c);
         }},
        {"read table", rowsThenError,
         [](db::Connection &c) {
             GridTable rows({CellType::number()});
             db::readTable(c, {QStringLiteral("EXEC spCloseDay")}, {}, rows);
         }},
        {"report engine", rowsThenError,
         [](db::Connection &c) {
             report::ReportRows rows;
             try {
                 rows.read(c, QStringLiteral("SELECT * FROM spCloseDay"), {});
             } catch (const report::ReportError &e) {
                 throw db::DbError(e.message());
             }
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        const scripted::ScriptedOdbc odbc;
        scripted::server().scripts = {{QStringLiteral("spCloseDay"), r.results}};
        db::Connection connection;
        ASSERT_TRUE(connection.open(db::ConnectionTarget::parse(scripted::ScriptedOdbc::connectionString, {})));
        try {
            r.run(connection);
            ADD_FAILURE() << "the error was lost";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The procedure failed."));
        }
        EXPECT_EQ(scripted::server().unread, QStringList());
    }
}

#ifdef VEMO_TILL_WRITER
// Sign-ins beside a till that commits every few milliseconds: each one switches the
// file, still in its rollback journal, to write-ahead logging.
TEST(ConnectionOpen, TheSwitchToWalSucceedsBesideATillCommittingEveryFewMilliseconds)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("rollback.db");
    {
        db::Connection c;
        ASSERT_TRUE(c.openSqliteFile(original, true));
        db::createSchema(c);
    }
    OtherProgram(original).exec("PRAGMA journal_mode = DELETE");
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const QString file = dir.filePath(QStringLiteral("shop%1.db").arg(round));
        ASSERT_TRUE(QFile::copy(original, file));
        QProcess till;
        till.start(QStringLiteral(VEMO_TILL_WRITER), {file, "2"});
        ASSERT_TRUE(till.waitForReadyRead(10000)) << till.readAllStandardError().toStdString();
        db::Connection c;
        EXPECT_TRUE(c.openSqliteFile(file, false)) << c.lastError().toStdString();
        EXPECT_EQ(c.journalMode(), "wal");
        EXPECT_TRUE(c.walNote().isEmpty());
        c.close();
        till.closeWriteChannel();
        ASSERT_TRUE(till.waitForFinished(10000));
        const QString report = QString::fromLatin1(till.readAllStandardOutput());
        EXPECT_TRUE(report.contains(" failures 0 ")) << report.toStdString();
    }
}
#endif

} // namespace
