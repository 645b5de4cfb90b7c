#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "db/DbError.h"
#include "db/SqlDialect.h"

class QSqlError;
class QSqlQuery;
struct sqlite3;

namespace db {

// How a statement reaches the engine. SQL Server's ODBC drivers run a prepared statement
// inside one call of sp_prepexec: a #table it creates is gone when that call returns.
enum class Execution { Prepared, Direct };

// One run of a statement as the program sent it: its text as written, how it ran, its
// cursor and its values as given (before Connection::bindable).
struct SentStatement
{
    const QString &sql;
    Execution how;
    bool forwardOnly;
    const QVariantList &params;
};

// The failure of a Qt SQL call as the program reports it: a database held by another
// program (SQLite's "database is locked") becomes a busy DbError with its plain message.
DbError errorOf(const QSqlError &error);

// Where the one connection of the run goes, read from the ConnectionString setting.
// "SQLite:<file>" (a relative file is taken in the installation folder) selects the
// embedded engine; any other text is handed to the ODBC driver as it stands (SQL
// Server as a rule; the engine the driver reaches decides the dialect).
struct ConnectionTarget
{
    Engine engine = Engine::Sqlite;
    QString sqliteFile;           // absolute path, SQLite only
    bool inInstallFolder = false; // SQLite only: named by a relative name, so it lies in installFolder
    QString odbcString;           // SQL Server only
    static ConnectionTarget parse(const QString &connectionString, const QString &installFolder);
};

// `text` (a driver's or the connection's reason for failing to open `connectionString`)
// as it may be shown: the value of every secret key (PWD=..., Password=...,
// KeyStoreSecret=...; plain, in braces or in quotes, escaped or not) and the password of
// ClientCertificate=/ClientKey=file:...,password:... masked as "****" where it stands as a
// value, and the database `password` and those values, as they are or escaped, masked
// wherever they stand as a whole word (not inside other letters or digits, so that a
// password 1 leaves Port=1433 as it is). An SQLite target has no keys: its path is shown
// whole.
QString withoutSecrets(const QString &text, const QString &connectionString, const QString &password);

// The program's one database connection. Statements take their values as bound
// parameters ('?' placeholders, in order); a failure throws DbError.
//
// The billing program writes the same SQLite file all day. The file is switched to
// write-ahead logging, so that a report never blocks a till and a till never blocks a
// report; a lock still held after the statement's time-out fails the statement with a
// busy DbError rather than freezing the window.
//
// While a progress callback is set (setProgress, ProgressWatch), every statement calls
// it now and then as it runs or waits for a lock, whichever road it takes (execute,
// Recordset, readTable, RowWriter); when it answers false the statement stops and
// throws QueryCancelled. The engine's long single steps (emptying a table, a sort's
// merge, a commit, a whole statement on the ODBC driver) run on a thread of the
// connection meanwhile (runAside), so that the callback keeps its pace through them.
class Connection
{
public:
    // How long an SQLite statement waits for a lock held by another program unless a
    // statement time-out is set (setTimeoutSeconds, TimeoutScope).
    static constexpr int kBusyWaitMs = 2000;
    // The query time-out of an SQL Server statement unless one is set (ADO's default
    // command time-out): a statement blocked by a lock fails then instead of waiting
    // without end.
    static constexpr int kOdbcTimeoutS = 30;

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the connection. An SQLite file must exist already: a missing file is a
    // failure, not a new empty database. Returns false and leaves lastError() set.
    bool open(const ConnectionTarget &target, const QString &user = {}, const QString &password = {});
    // Opens (creating if needed) an SQLite file; for tools and tests.
    bool openSqliteFile(const QString &file, bool create);
    void close();
    bool isOpen() const;
    QString lastError() const { return m_lastError; }

    // SQLite's journal mode after the open ("wal" unless the file cannot use it), and
    // the note to show the user when it could not be switched to WAL (empty otherwise).
    QString journalMode() const { return m_journalMode; }
    QString walNote() const { return m_walNote; }

    // The first of `tables` that the database lacks (compared without regard to case),
    // or an empty text when it has them all.
    QString firstMissingTable(const QStringList &tables);

    // How statements are written: for the engine behind the connection (through ODBC,
    // the one the driver names), not for the Qt driver that reaches it.
    const SqlDialect &dialect() const { return m_dialect; }
    // The engine's name as the ODBC driver gives it ("Microsoft SQL Server", "SQLite");
    // empty on the embedded engine.
    QString odbcEngineName() const { return m_odbcEngine; }

    // For tests: the program writes its statements for `dialect` while they still run
    // on this connection's engine, with values bound as that engine keeps them.
    // `rewrite` sees every statement as written and returns the text to run. Holds
    // until the connection closes.
    using Rewrite = std::function<QString(const QString &)>;
    void writeFor(const SqlDialect &dialect, Rewrite rewrite);
    // The text that runs for a statement written as `sql`.
    QString toRun(const QString &sql) const { return m_rewrite ? m_rewrite(sql) : sql; }
    // For tests: `watch` sees every run of every statement as it is sent, and `read`
    // each run once every result of it has been read, whichever road it takes, until
    // the connection closes.
    using Watch = std::function<void(const SentStatement &)>;
    using ReadWatch = std::function<void(const QString &sql)>;
    void watchStatements(Watch watch, ReadWatch read = {})
    {
        m_watch = std::move(watch);
        m_readWatch = std::move(read);
    }
    // Tells the watch of one run (every road calls it as it runs a statement).
    void sent(const QString &sql, Execution how, bool forwardOnly, const QVariantList &params = {}) const
    {
        if (m_watch)
            m_watch({sql, how, forwardOnly, params});
    }
    // Tells the watch that every result of the run of `sql` has been read (every road
    // calls it once it has).
    void allRead(const QString &sql) const
    {
        if (m_readWatch)
            m_readWatch(sql);
    }
    // Reads the results that a statement run through the Qt driver gives after the one
    // `query` stands at, to the last, and fails on an error in any of them. SQL Server
    // sends a result for each statement that runs inside this one (a trigger's, a
    // procedure's) without SET NOCOUNT ON, as that statement ends: those come first, the
    // statement's own result last, and an error that follows them reaches the program
    // only when it reads on. Returns the row count of the last of them that gives one,
    // the statement's own, or -1 when none does (as always on the embedded engine, whose
    // statements give one result each).
    int readLaterResults(const QString &sql, QSqlQuery &query);
    // The SQLite handle under the driver; nullptr on other engines or when closed.
    sqlite3 *nativeHandle();
    QSqlDatabase &database() { return m_db; }

    // Runs one statement; returns the number of rows it changed itself (not those of a
    // trigger it fired: see readLaterResults). The last statement stays prepared, so a
    // loop of inserts into a print table prepares it once.
    int execute(const QString &sql, const QVariantList &params = {});
    // Runs a script of several statements separated by ';' (no parameters).
    void executeScript(const QString &script);

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // Turns a value into what the driver binds: dates as the engine stores them.
    QVariant bindable(const QVariant &value) const;

    // The statement time-out now asked for, in seconds (0: the default), and its
    // setting; TimeoutScope sets it for one operation and puts it back. Every
    // statement gets it: on SQL Server as the driver's query time-out (kOdbcTimeoutS by
    // default), on SQLite as the longest wait for a lock (kBusyWaitMs by default).
    int timeoutSeconds() const { return m_timeoutSeconds; }
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }
    // How long an SQLite statement now waits for a lock, in milliseconds.
    int lockWaitMs() const;
    // The query time-out an ODBC statement now gets, in seconds.
    int statementTimeoutSeconds() const;
    // Sets the query time-out on a prepared ODBC statement (nothing on SQLite, whose
    // wait is the connection's busy handler).
    void applyTimeout(QSqlQuery &query) const;

    // Sets the callback that statements call while they run; returns the one it
    // replaces, so that it can be put back. An empty function stops the calls.
    std::function<bool()> setProgress(std::function<bool()> progress);
    // True once the present callback has answered false: the statement that failed
    // was stopped by the user.
    bool cancelled() const { return m_cancelled; }
    // Throws for a failed statement: QueryCancelled when the user stopped it, else `error`.
    [[noreturn]] void fail(const DbError &error);
    // Calls the progress callback between statements (a run of short statements gets no
    // call from the engine); throws QueryCancelled when it answers false. Throws a busy
    // DbError when a statement is still running aside: nothing else may use the
    // connection meanwhile.
    void checkProgress();

    // Runs `step`, one call into the engine for the statement `sql` (`query` when it
    // runs through the Qt driver), so that no single step of the engine keeps the
    // progress callback waiting: while a callback is set, on the connection's own
    // thread, with this thread calling the callback every few milliseconds until the
    // step ends. When the callback answers false the engine is interrupted
    // (sqlite3_interrupt, or SQLCancel on the ODBC statement) and the step fails as
    // cancelled. Without a callback, or when the same statement has just run in a few
    // milliseconds (a loop of inserts), the step runs here. Exceptions of `step` reach
    // the caller.
    void runAside(const QString &sql, const std::function<void()> &step, QSqlQuery *query = nullptr);

private:
    void registerFunctions();
    bool useOdbcEngine();
    void useWriteAheadLog(const QString &file);
    void watchHandle();
    static int onBusy(void *self, int count);
    static int onProgress(void *self);
    void interrupt(QSqlQuery *query);
    class Worker;

    QSqlDatabase m_db;
    QString m_name;
    std::unique_ptr<QSqlQuery> m_statement;
    QString m_statementSql;
    SqlDialect m_dialect;
    SqlDialect m_engineDialect;
    Rewrite m_rewrite;
    Watch m_watch;
    ReadWatch m_readWatch;
    // SQLite gives each statement one result; a driver may give it several.
    bool m_oneResultEach = false;
    QString m_odbcEngine;
    QString m_lastError;
    QString m_journalMode;
    QString m_walNote;
    bool m_inTransaction = false;
    int m_timeoutSeconds = 0;
    std::function<bool()> m_progress;
    bool m_cancelled = false;
    QElapsedTimer m_busySince;
    std::unique_ptr<Worker> m_worker;
    // A step runs aside; the engine's handlers then answer from m_stop alone, since the
    // callback belongs to the waiting thread.
    std::atomic<bool> m_aside{false};
    std::atomic<bool> m_stop{false};
    // The statement whose last step ran in a few milliseconds under this callback.
    QString m_quickSql;
};

// Calls `progress` while the statements of one piece of work run: set when made, the
// earlier callback back when it ends.
class ProgressWatch
{
public:
    ProgressWatch(Connection &c, std::function<bool()> progress) : m_c(c), m_before(c.setProgress(std::move(progress))) {}
    ~ProgressWatch() { m_c.setProgress(std::move(m_before)); }
    ProgressWatch(const ProgressWatch &) = delete;
    ProgressWatch &operator=(const ProgressWatch &) = delete;

private:
    Connection &m_c;
    std::function<bool()> m_before;
};

// A long operation's statement time-out, for its own statements only: set when made,
// the earlier time-out back when it ends.
class TimeoutScope
{
public:
    TimeoutScope(Connection &c, int seconds) : m_c(c), m_before(c.timeoutSeconds()) { m_c.setTimeoutSeconds(seconds); }
    ~TimeoutScope() { m_c.setTimeoutSeconds(m_before); }
    TimeoutScope(const TimeoutScope &) = delete;
    TimeoutScope &operator=(const TimeoutScope &) = delete;

private:
    Connection &m_c;
    int m_before;
};

// Groups the statements of one batch: rolled back unless commit() was reached, so a
// failing statement (which throws) leaves nothing half-written.
class Transaction
{
public:
    explicit Transaction(Connection &c) : m_c(c) { m_c.beginTrans(); }
    ~Transaction()
    {
        if (!m_done) {
            try { m_c.rollbackTrans(); } catch (...) {}
        }
    }
    void commit() { m_c.commitTrans(); m_done = true; }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_c;
    bool m_done = false;
};

// Registers the SQL Server functions that the reports call on an SQLite handle:
// month, year, day, datename, datepart, str, len, getdate. (ISNULL is an operator
// in SQLite: statements use COALESCE, which both engines know.)
void registerSqlServerFunctions(void *sqliteHandle);

} // namespace db
