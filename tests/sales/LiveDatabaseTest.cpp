/*
 * Runs the period sales register against a generated demo database of 20 days at 300 bills a day,
 * in WAL mode, while another writer uses the same file. One test starts a separate till process
 * that commits bills numbered from 900000000 during two rounds of View and Print, then checks the
 * till's own report. The other holds a write transaction through the SQLite API and expects View
 * to succeed and Print to fail quickly with the busy message. SetUp points the module globals at
 * the temporary file before opening the connection.
 */
#include "SalesTestSupport.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "demo/DemoData.h"
#include "shell/ReportWindow.h"

namespace {

// The program beside a till that writes the same SQLite file all day: the largest
// View and Print of a busy fortnight run while a second process commits a bill every
// few milliseconds.
class LiveDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = dir.filePath("VemoData.db");
        db::DemoOptions shop;
        shop.days = 20;
        shop.billsPerDay = 300;
        shop.items = 500;
        shop.lastDay = last;
        db::generateDemoData(file, shop);
        Module2::ShopTitle = QStringLiteral("TEST SHOP");
        Module2::InstallFolder = dir.path();
        Module2::AppFolder = QStringLiteral(VEMO_SOURCE_DIR "/reports");
        Module2::ConnectionString = QStringLiteral("SQLite:") + file;
        ASSERT_TRUE(Module2::OpenConnection());
        // The tests rely on WAL, where readers keep reading a snapshot while one writer commits.
        ASSERT_EQ(Module2::DbConnection.journalMode(), "wal");
    }
    void TearDown() override
    {
        shell::closeWindow(QStringLiteral("frmmonthlySR"));
        closeEverything();
        Module2::CloseRecordset();
        Module2::DbConnection.close();
    }

    // The period register, as the user sets it: the whole fortnight, every counter.
    shell::ReportWindow *periodRegister()
    {
        auto *w = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(QStringLiteral("frmmonthlySR")));
        if (!w)
            return nullptr;
        w->findChild<QDateEdit *>(QStringLiteral("DTP1"))->setDate(first);
        w->findChild<QDateEdit *>(QStringLiteral("DTP2"))->setDate(last);
        w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("ALL COUNTER"));
        return w;
    }
    // One less than the grid's rows, for the heading row.
    static int gridRows(shell::ReportWindow *w) { return w->findChild<FlexGrid *>(QStringLiteral("MSHF"))->rows() - 1; }
    int billsOfThePeriod()
    {
        // The upper bound is the day after last, exclusive, so bills at any time on the last day
        // still count.
        TestQuery q("SELECT count(*) FROM salestemp WHERE BillDate >= ? AND BillDate < ?", {first, last.addDays(1)});
        return q.value;
    }
    // Runs one query and keeps its first column as an int; used only for counts.
    struct TestQuery
    {
        TestQuery(const char *sql, const QVariantList &params)
        {
            db::Recordset rs;
            rs.open(QString::fromLatin1(sql), Module2::DbConnection, params);
            value = rs.field(0).toInt();
        }
        int value = 0;
    };

    QTemporaryDir dir;
    QString file;
    const QDate last = QDate(2026, 3, 20);
    // first to last spans 20 days inclusive, matching the 20 generated days that end on last.
    const QDate first = last.addDays(-19);
    ScriptedMessages messages;
};

TEST_F(LiveDatabase, ATillCommittingEveryFewMillisecondsNeverFailsWhileTheLargestViewAndPrintRun)
{
    const int before = billsOfThePeriod();
    // 20 days of 300 bills give about 6000; more than 4000 makes this the largest View.
    ASSERT_GT(before, 4000);

    QProcess till;
    // The till's bills are dated three days after the period, so they never change
    // billsOfThePeriod.
    till.start(QStringLiteral(VEMO_TILL_WRITER),
               {file, "2", "900000000", last.addDays(3).toString(Qt::ISODate), "5000"});
    ASSERT_TRUE(till.waitForStarted());
    ASSERT_TRUE(till.waitForReadyRead(10000)) << till.readAllStandardError().toStdString();
    // Waiting for "ready" makes sure the till is already committing when the View begins.
    ASSERT_EQ(till.readLine().trimmed(), "ready");

    shell::ReportWindow *w = periodRegister();
    ASSERT_NE(w, nullptr);
    for (int round = 0; round < 2; ++round) {
        w->cmdView_Click();
        EXPECT_EQ(gridRows(w), before);
        w->cmdprint_Click();
        // Lets queued events run so the print viewer has opened before it is checked.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(Module2::DbConnection.inTransaction(), false);
        EXPECT_TRUE(report::viewerIsOpen());
        TestQuery printed("SELECT count(*) FROM SalesPrint", {});
        EXPECT_EQ(printed.value, before) << "the print holds the rows of the View";
    }

    till.closeWriteChannel();
    ASSERT_TRUE(till.waitForFinished(30000));
    const QString report = QString::fromLatin1(till.readAllStandardOutput()).trimmed();
    const QString errors = QString::fromLocal8Bit(till.readAllStandardError());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("commits (\\d+) failures (\\d+) worst_ms ([\\d.]+)")).match(report);
    ASSERT_TRUE(m.hasMatch()) << report.toStdString();
    std::printf("till beside View and Print: %s\n", qPrintable(report));
    EXPECT_EQ(m.captured(2).toInt(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    EXPECT_EQ(till.exitCode(), 0);
    const int commits = m.captured(1).toInt();
    EXPECT_GT(commits, 0);

    // Everything the till committed is there, and nothing of the period changed.
    TestQuery tillBills("SELECT count(*) FROM salestemp WHERE BillNo >= 900000000", {});
    EXPECT_EQ(tillBills.value, commits);
    TestQuery tillLines("SELECT count(*) FROM sales WHERE BillNo >= 900000000", {});
    // Each till bill carries two sales lines, so every committed bill must be whole.
    EXPECT_EQ(tillLines.value, 2 * commits);
    EXPECT_EQ(billsOfThePeriod(), before);
    EXPECT_TRUE(messages.prompts().filter("busy").isEmpty()) << messages.prompts().join(" | ").toStdString();
}

TEST_F(LiveDatabase, UnderATillsHeldWriteLockTheViewRunsAndThePrintSaysPlainlyThatTheDatabaseIsBusy)
{
    const int before = billsOfThePeriod();
    sqlite3 *till = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &till, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, and the uncommitted DELETE keeps it held
    // through View and Print.
    ASSERT_EQ(sqlite3_exec(till, "BEGIN IMMEDIATE; DELETE FROM SalesPrint;", nullptr, nullptr, nullptr), SQLITE_OK);

    shell::ReportWindow *w = periodRegister();
    ASSERT_NE(w, nullptr);
    w->cmdView_Click();
    EXPECT_EQ(gridRows(w), before) << "readers do not wait for the writer";
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join(" | ").toStdString();

    QElapsedTimer timer;
    timer.start();
    w->cmdprint_Click();
    // Print must give up within 10 s and show the busy message instead of opening the viewer.
    EXPECT_LT(timer.elapsed(), 10000) << "a short wait, not a frozen window";
    EXPECT_FALSE(report::viewerIsOpen());
    ASSERT_FALSE(messages.prompts().isEmpty());
    EXPECT_EQ(messages.prompts().last(), db::DbError::busyMessage());

    // Rolling back restores SalesPrint and releases the lock before TearDown closes the
    // connection.
    sqlite3_exec(till, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(till);
}

} // namespace
