#pragma once

// A stand-in for Qt's ODBC driver on a shop's SQL Server: each statement gives the
// results a script names, one after the other as SQL Server's drivers give them (the
// next one only when asked, an error in any of them reported as that result is
// reached), and every run, transaction and result left unread is recorded. Registered
// under the ODBC driver's name while a ScriptedOdbc lives, so that a connection opens
// on it as on the server.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlDriverCreator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <QVariant>

namespace scripted {

// One result of a statement: a row count, rows, or an error.
struct Result
{
    enum Kind { Count, Rows, Error };
    Kind kind = Count;
    int count = 0;
    QList<QVariantList> rows;
    QString error;

    static Result changed(int n) { return {Count, n, {}, {}}; }
    static Result rowsOf(QList<QVariantList> rows) { return {Rows, -1, std::move(rows), {}}; }
    static Result failure(QString text) { return {Error, -1, {}, std::move(text)}; }
};

// What the server answers, and what reached it.
struct Server
{
    // The results of a statement whose text contains the key (the first key that
    // matches); any other statement changes no row.
    QList<QPair<QString, QList<Result>>> scripts;
    QStringList runs;         // each run, in order
    QStringList unread;       // the runs whose later results were never asked for
    QStringList transactions; // "begin", "commit", "rollback"

    QList<Result> resultsOf(const QString &sql) const
    {
        for (const auto &s : scripts)
            if (sql.contains(s.first))
                return s.second;
        return {Result::changed(0)};
    }
};

inline Server &server()
{
    static Server s;
    return s;
}

class ScriptedResult : public QSqlResult
{
public:
    explicit ScriptedResult(const QSqlDriver *driver) : QSqlResult(driver) {}
    ~ScriptedResult() override { leave(); }

protected:
    bool prepare(const QString &) override { return true; }
    bool exec() override { return run(lastQuery()); }
    bool reset(const QString &sql) override
    {
        setQuery(sql);
        return run(sql);
    }
    // As the ODBC driver's SQLMoreResults: false at the end (no error) or on an error.
    bool nextResult() override { return advance(false); }
    void detachFromResultSet() override { leave(); }

    QVariant data(int i) override { return current().rows.value(at()).value(i); }
    bool isNull(int i) override { return data(i).isNull(); }
    bool fetch(int i) override
    {
        if (!isSelect() || i < 0 || i >= current().rows.size())
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(current().rows.size()) - 1); }
    int size() override { return -1; }
    int numRowsAffected() override { return isSelect() ? -1 : current().count; }
    QSqlRecord record() const override
    {
        QSqlRecord r;
        if (isSelect() && !current().rows.isEmpty())
            for (qsizetype i = 0; i < current().rows.first().size(); ++i)
                r.append(QSqlField(QStringLiteral("c%1").arg(i)));
        return r;
    }

private:
    const Result &current() const
    {
        static const Result none;
        return m_next > 0 && m_next <= m_results.size() ? m_results[m_next - 1] : none;
    }
    bool run(const QString &sql)
    {
        leave();
        server().runs << sql;
        m_results = server().resultsOf(sql);
        m_next = 0;
        return advance(true);
    }
    bool advance(bool first)
    {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        setSelect(false);
        if (m_next >= m_results.size())
            return false;
        const Result &r = m_results[m_next++];
        if (r.kind == Result::Error) {
            setLastError(QSqlError(first ? QStringLiteral("Unable to execute statement")
                                         : QStringLiteral("Unable to fetch last"),
                                   r.error, first ? QSqlError::StatementError : QSqlError::ConnectionError));
            // The server ends the statement at its error.
            m_results.clear();
            m_next = 0;
            return false;
        }
        setSelect(r.kind == Result::Rows);
        setActive(true);
        return true;
    }
    // The statement is closed: results not yet asked for are lost.
    void leave()
    {
        if (m_next < m_results.size())
            server().unread << lastQuery();
        m_results.clear();
        m_next = 0;
    }

    QList<Result> m_results;
    qsizetype m_next = 0;
};

class ScriptedDriver : public QSqlDriver
{
public:
    bool hasFeature(DriverFeature f) const override
    {
        switch (f) {
        case Transactions:
        case PreparedQueries:
        case PositionalPlaceholders:
        case FinishQuery:
        case MultipleResultSets:
        case LowPrecisionNumbers:
            return true;
        default:
            return false;
        }
    }
    bool open(const QString &, const QString &, const QString &, const QString &, int, const QString &) override
    {
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override { setOpen(false); }
    QSqlResult *createResult() const override { return new ScriptedResult(this); }
    bool beginTransaction() override { return note(QStringLiteral("begin")); }
    bool commitTransaction() override { return note(QStringLiteral("commit")); }
    bool rollbackTransaction() override { return note(QStringLiteral("rollback")); }

private:
    static bool note(const QString &what)
    {
        server().transactions << what;
        return true;
    }
};

// While it lives, a connection to an ODBC connection string reaches the scripted
// server, which starts empty.
class ScriptedOdbc
{
public:
    ScriptedOdbc()
    {
        server() = {};
        QSqlDatabase::registerSqlDriver(QStringLiteral("QODBC"), new QSqlDriverCreator<ScriptedDriver>);
    }
    ~ScriptedOdbc() { QSqlDatabase::registerSqlDriver(QStringLiteral("QODBC"), nullptr); }
    ScriptedOdbc(const ScriptedOdbc &) = delete;
    ScriptedOdbc &operator=(const ScriptedOdbc &) = delete;

    static constexpr const char *connectionString = "Driver={ODBC Driver 18 for SQL Server};Server=shop-pc";
};

} // namespace scripted
