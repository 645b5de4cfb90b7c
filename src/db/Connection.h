#pragma once

#include <memory>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "db/DbError.h"
#include "db/SqlDialect.h"

class QSqlQuery;
struct sqlite3;

namespace db {

// Where the one connection of the run goes, read from the ConnectionString setting.
// "SQLite:<file>" (a relative file is taken in the installation folder) selects the
// embedded engine; any other text is handed to the ODBC driver as it stands.
struct ConnectionTarget
{
    Engine engine = Engine::Sqlite;
    QString sqliteFile;   // absolute path, SQLite only
    QString odbcString;   // SQL Server only
    static ConnectionTarget parse(const QString &connectionString, const QString &installFolder);
};

// The program's one database connection. Statements take their values as bound
// parameters ('?' placeholders, in order); a failure throws DbError.
class Connection
{
public:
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

    const SqlDialect &dialect() const { return m_dialect; }
    // The SQLite handle under the driver; nullptr on other engines or when closed.
    sqlite3 *nativeHandle();
    QSqlDatabase &database() { return m_db; }

    // Runs one statement; returns the number of rows it changed. The last statement
    // stays prepared, so a loop of inserts into a print table prepares it once.
    int execute(const QString &sql, const QVariantList &params = {});
    // Runs a script of several statements separated by ';' (no parameters).
    void executeScript(const QString &script);

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // Turns a value into what the driver binds: dates as the engine stores them.
    QVariant bindable(const QVariant &value) const;

    // Raises the statement time-out for long operations; it then holds for the run.
    void raiseTimeout(int seconds);

private:
    void registerFunctions();

    QSqlDatabase m_db;
    QString m_name;
    std::unique_ptr<QSqlQuery> m_statement;
    QString m_statementSql;
    SqlDialect m_dialect;
    QString m_lastError;
    bool m_inTransaction = false;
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
