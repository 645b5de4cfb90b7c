// Every statement the program would send to SQL Server, read off a walk of all its
// windows: each View, each print, each correction. The program writes its statements
// for SQL Server while they run on a demo SQLite database, so every road is taken with
// data; each statement is checked, as written, against what SQL Server rejects or
// reads otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <vector>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../report/ReportSupport.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "db/Batch.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "db/RowWriter.h"
#include "db/TableReader.h"
#include "demo/DemoData.h"
#include "gst/GstQueries.h"
#include "maintenance/CategoryQueries.h"
#include "platform/FlexGrid.h"
#include "platform/GridTable.h"
#include "report/ReportViewer.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"
#include "tour/WindowTour.h"

namespace {

using db::Engine;
using db::SqlDialect;

// A statement with its string literals emptied, so that only SQL is looked at.
QString withoutLiterals(const QString &sql)
{
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    return QString(sql).replace(literal, QStringLiteral("''"));
}

// The select aliases of a statement that name an expression other than a column of
// the same name.
std::set<QString> expressionAliases(const QString &sql)
{
    std::set<QString> aliases;
    static const QRegularExpression as(QStringLiteral("(\\S+)\\s+AS\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = as.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString expr = m.captured(1), alias = m.captured(2);
        if (expr.section(QLatin1Char('.'), -1).compare(alias, Qt::CaseInsensitive) != 0)
            aliases.insert(alias.toLower());
    }
    return aliases;
}

// The items of each GROUP BY clause, split at the commas outside parentheses.
QStringList groupByItems(const QString &sql)
{
    QStringList items;
    static const QRegularExpression groupBy(QStringLiteral("\\bGROUP\\s+BY\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("^\\s*(ORDER|HAVING|UNION|LIMIT)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (auto it = groupBy.globalMatch(sql); it.hasNext();) {
        int depth = 0;
        QString item;
        for (qsizetype i = it.next().capturedEnd(); i < sql.size(); ++i) {
            const QChar c = sql[i];
            if (depth == 0 && (c == QLatin1Char(')') || end.match(sql.mid(i)).hasMatch()))
                break;
            if (c == QLatin1Char('('))
                ++depth;
            if (c == QLatin1Char(')'))
                --depth;
            if (depth == 0 && c == QLatin1Char(',')) {
                items << item.trimmed();
                item.clear();
            } else {
                item += c;
            }
        }
        items << item.trimmed();
    }
    return items;
}

// SELECTs in parentheses (derived tables, subqueries) that are ordered without TOP:
// SQL Server refuses an ORDER BY there.
bool orderedSubquery(const QString &sql)
{
    static const QRegularExpression open(QStringLiteral("\\(\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression top(QStringLiteral("^\\(\\s*SELECT\\s+TOP\\b"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = open.globalMatch(sql); it.hasNext();) {
        const qsizetype start = it.next().capturedStart();
        int depth = 0;
        QString inner;
        for (qsizetype i = start; i < sql.size(); ++i) {
            const QChar c = sql[i];
            if (c == QLatin1Char('('))
                ++depth;
            if (c == QLatin1Char(')') && --depth == 0)
                break;
            // Only the subquery's own level: a deeper one is looked at on its own.
            inner += depth == 1 || c == QLatin1Char('(') ? c : QLatin1Char(' ');
        }
        if (orderBy.match(inner).hasMatch() && !top.match(inner).hasMatch())
            return true;
    }
    return false;
}

// A derived table (FROM or JOIN a parenthesized SELECT) without a name: SQL Server
// wants one.
bool unnamedDerivedTable(const QString &sql)
{
    static const QRegularExpression open(QStringLiteral("\\b(FROM|JOIN)\\s*\\(\\s*SELECT\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression name(
        QStringLiteral("^\\s*(AS\\s+)?(?!(WHERE|GROUP|ORDER|JOIN|INNER|LEFT|CROSS|ON|UNION|HAVING)\\b)\\w"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = open.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        int depth = 0;
        qsizetype i = m.capturedStart() + m.captured(0).indexOf(QLatin1Char('('));
        for (; i < sql.size(); ++i) {
            if (sql[i] == QLatin1Char('('))
                ++depth;
            if (sql[i] == QLatin1Char(')') && --depth == 0)
                break;
        }
        if (!name.match(sql.mid(i + 1)).hasMatch())
            return true;
    }
    return false;
}

// A subquery in an argument of COALESCE other than the last: SQL Server turns
// COALESCE(a, b) into CASE WHEN a IS NOT NULL THEN a ELSE b END and runs the subquery
// twice, at twice the cost, and a change between the two runs can give NULL.
bool subqueryEvaluatedTwice(const QString &sql)
{
    static const QRegularExpression coalesce(QStringLiteral("\\bCOALESCE\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral("\\bSELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = coalesce.globalMatch(sql); it.hasNext();) {
        QStringList arguments{QString()};
        int depth = 1;
        for (qsizetype i = it.next().capturedEnd(); i < sql.size() && depth > 0; ++i) {
            const QChar c = sql[i];
            if (c == QLatin1Char('('))
                ++depth;
            if (c == QLatin1Char(')'))
                --depth;
            if (depth == 1 && c == QLatin1Char(','))
                arguments << QString();
            else if (depth > 0)
                arguments.last() += c;
        }
        arguments.removeLast();
        if (std::any_of(arguments.begin(), arguments.end(),
                        [](const QString &a) { return select.match(a).hasMatch(); }))
            return true;
    }
    return false;
}

// What SQL Server rejects, or reads otherwise than SQLite, in one statement; empty
// when it has none of it.
QStringList serverFaults(const QString &statement)
{
    struct Construct
    {
        const char *name;
        const char *pattern;
    };
    static const Construct constructs[] = {
        {"COLLATE NOCASE", "\\bCOLLATE\\s+NOCASE\\b"},
        {"LIMIT", "\\bLIMIT\\s+\\d"},
        {"|| joining texts", "\\|\\|"},
        {"IFNULL", "\\bIFNULL\\s*\\("},
        {"TRIM (SQL Server 2017 on)", "\\bTRIM\\s*\\("},
        {"an SQLite date function", "\\b(date|time|datetime|julianday|strftime|unixepoch)\\s*\\("},
        {"TRUE or FALSE", "\\b(TRUE|FALSE)\\b"},
        {"a double-quoted text", "\""},
        {"an SQLite table or pragma", "\\b(sqlite_\\w+|PRAGMA)\\b"},
        {"INSERT OR / REPLACE INTO", "\\bINSERT\\s+OR\\b|\\bREPLACE\\s+INTO\\b"},
        {"AUTOINCREMENT", "\\bAUTOINCREMENT\\b"},
        {"an SQLite function",
         "\\b(substr|instr|printf|group_concat|total|typeof|ifnull|glob|changes|last_insert_rowid|random|"
         "likelihood|unicode|char_length|zeroblob)\\s*\\("},
        {"GLOB", "\\bGLOB\\b"},
        {"a temporary table of SQLite", "\\bCREATE\\s+TEMP(ORARY)?\\s+TABLE\\b|\\btemp\\.\\w"},
        {"IF [NOT] EXISTS in DDL (SQL Server 2016 on)", "\\b(TABLE|INDEX|VIEW)\\s+IF\\s+(NOT\\s+)?EXISTS\\b"},
        {"rowid", "\\b(rowid|oid|_rowid_)\\b|\\bWITHOUT\\s+ROWID\\b"},
        {"BEGIN IMMEDIATE", "\\bBEGIN\\s+(IMMEDIATE|DEFERRED|EXCLUSIVE)\\b"},
        {"NULLS FIRST/LAST", "\\bNULLS\\s+(FIRST|LAST)\\b"},
        {"ON CONFLICT", "\\bON\\s+CONFLICT\\b"},
        {"RETURNING", "\\bRETURNING\\b"},
        {"==", "=="},
        {"IS with a value", "\\bIS\\s+(NOT\\s+)?(\\?|\\d|'')"},
        {"GROUP BY a position", "\\bGROUP\\s+BY\\s+\\d"},
        {"a named parameter", "[:$]\\w"},
        {"CAST AS TEXT", "\\bAS\\s+TEXT\\s*\\)"},
        {"a quoted date part", "\\bdate(name|part|add|diff)\\s*\\(\\s*''"},
        // money x 1000000 is money, int x 1000000 is int: both overflow long before the
        // sum they scale; a decimal constant makes the product a decimal of its own size.
        {"a whole-number scale factor", "\\*\\s*10{3,}(?![\\d.])"},
    };
    const QString sql = withoutLiterals(statement);
    QStringList faults;
    for (const Construct &c : constructs) {
        const QRegularExpression re(QString::fromLatin1(c.pattern), QRegularExpression::CaseInsensitiveOption);
        if (re.match(sql).hasMatch())
            faults << QString::fromLatin1(c.name);
    }
    const std::set<QString> aliases = expressionAliases(sql);
    for (const QString &item : groupByItems(sql))
        if (aliases.count(item.toLower()))
            faults << QStringLiteral("a select alias in GROUP BY (") + item + QStringLiteral(")");
    if (orderedSubquery(sql))
        faults << QStringLiteral("ORDER BY in a subquery without TOP");
    if (unnamedDerivedTable(sql))
        faults << QStringLiteral("a derived table without a name");
    if (subqueryEvaluatedTwice(sql))
        faults << QStringLiteral("a subquery that COALESCE runs twice");
    return faults;
}

// A statement and whether the checks above must find a fault in it.
struct FaultCase
{
    const char *sql;
    bool fault;
};

template <std::size_t N>
void expectFaultsFound(const FaultCase (&cases)[N])
{
    for (const FaultCase &c : cases)
        EXPECT_EQ(!serverFaults(QString::fromLatin1(c.sql)).isEmpty(), c.fault) << c.sql;
}

TEST(SqlServerStatements, TheCheckFindsWhatSqlServerRejects)
{
    const FaultCase cases[] = {
        {"SELECT RTRIM(Catagory) COLLATE NOCASE AS name FROM items GROUP BY name ORDER BY name", true},
        {"SELECT RTRIM(Catagory) AS name FROM items GROUP BY RTRIM(Catagory) ORDER BY name", false},
        {"SELECT sum(Qty) AS Qty, iCode FROM sales GROUP BY iCode", false},
        {"SELECT a FROM t LIMIT 5", true},
        {"SELECT TOP 5 a FROM t", false},
        {"SELECT a || b FROM t", true},
        {"SELECT a FROM t WHERE b = '||' AND c = 'LIMIT 5'", false},
        {"SELECT IFNULL(a, 0) FROM t", true},
        {"SELECT TRIM(a) FROM t", true},
        {"SELECT LTRIM(RTRIM(a)) FROM t", false},
        {"SELECT strftime('%Y', d) FROM t", true},
        {"SELECT a FROM t WHERE d < date('now')", true},
        {"SELECT a FROM t WHERE BillDate >= ? AND BillDate < ?", false},
        {"SELECT a FROM t WHERE flag = TRUE", true},
        {"SELECT a FROM t WHERE b = \"x\"", true},
        {"SELECT count(*) FROM sqlite_master", true},
        {"INSERT OR REPLACE INTO t VALUES (?)", true},
        {"CREATE TEMP TABLE x (a float)", true},
        {"DROP TABLE IF EXISTS temp.x", true},
        {"IF OBJECT_ID('tempdb..#x') IS NOT NULL DROP TABLE #x", false},
        {"SELECT g.a FROM (SELECT a FROM t ORDER BY a) g", true},
        {"SELECT g.a FROM (SELECT a FROM t GROUP BY a) g ORDER BY g.a", false},
        {"SELECT a FROM t WHERE b IN (SELECT TOP 3 b FROM u ORDER BY b)", false},
        {"SELECT a FROM t GROUP BY 1", true},
        {"SELECT SUM(c) FROM (SELECT a AS c FROM t GROUP BY a)", true},
        {"SELECT SUM(c) FROM (SELECT a AS c FROM t GROUP BY a) x", false},
        {"SELECT x.a FROM t JOIN (SELECT a FROM u) ON x.a = t.a", true},
        {"SELECT datename('month', d) FROM t", true},
        {"SELECT datename(month, d) FROM t", false},
        {"SELECT SUM(CAST(ROUND((Amount) * 1000000, 0) AS BIGINT)) FROM sales", true},
        {"SELECT SUM(Taxable * 1000000000) FROM HsnGstReport", true},
        {"SELECT SUM(CAST(ROUND((Amount) * 1000000.0, 0) AS BIGINT)) FROM sales", false},
        {"SELECT Qty * 100 FROM sales", false},
    };
    expectFaultsFound(cases);
}

// ---- How each statement runs on the server ----------------------------------------

// Follows the connection's temporary objects (#name) along the statements it runs. A
// prepared statement runs inside one call of sp_prepexec on SQL Server's drivers, and a
// #table it creates is dropped when that call returns; one made by direct execution
// stays on the connection until it is dropped.
class TemporaryObjects
{
public:
    // What SQL Server would fail on in this run, given the runs before it.
    QStringList see(const QString &statement, db::Execution how)
    {
        static const auto ci = QRegularExpression::CaseInsensitiveOption;
        static const QRegularExpression named(QStringLiteral("#+\\w+"));
        static const QRegularExpression create(QStringLiteral("\\bCREATE\\s+(?:TABLE|PROC|PROCEDURE)\\s+(#+\\w+)"), ci);
        static const QRegularExpression into(QStringLiteral("\\b(\\w+)\\s+INTO\\s+(#+\\w+)"), ci);
        static const QRegularExpression guardedDrop(
            QStringLiteral("\\bIF\\s+OBJECT_ID\\s*\\(\\s*''\\s*\\)\\s+IS\\s+NOT\\s+NULL\\s+DROP\\s+TABLE\\s+(#+\\w+)"), ci);
        static const QRegularExpression drop(QStringLiteral("\\bDROP\\s+TABLE\\s+(#+\\w+)"), ci);
        const QString sql = withoutLiterals(statement);
        std::set<QString> made, guarded, dropped;
        for (auto it = create.globalMatch(sql); it.hasNext();)
            made.insert(it.next().captured(1).toLower());
        for (auto it = into.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1).compare(QLatin1String("INSERT"), Qt::CaseInsensitive) != 0)
                made.insert(m.captured(2).toLower());
        }
        for (auto it = guardedDrop.globalMatch(sql); it.hasNext();)
            guarded.insert(it.next().captured(1).toLower());
        for (auto it = drop.globalMatch(sql); it.hasNext();)
            dropped.insert(it.next().captured(1).toLower());

        QStringList faults;
        if (how == db::Execution::Prepared)
            for (const QString &name : made)
                faults << QStringLiteral("a prepared statement creates %1, gone when its call returns").arg(name);
        std::set<QString> read;
        for (auto it = named.globalMatch(sql); it.hasNext();)
            read.insert(it.next().captured(0).toLower());
        for (const QString &name : read)
            if (!made.count(name) && !guarded.count(name) && !m_live.count(name))
                faults << QStringLiteral("%1 is read after the call that created it ended").arg(name);
        if (how == db::Execution::Direct)
            m_live.insert(made.begin(), made.end());
        for (const auto *gone : {&guarded, &dropped})
            for (const QString &name : *gone)
                m_live.erase(name);
        return faults;
    }

private:
    std::set<QString> m_live;
};

TEST(SqlServerStatements, TheRecordFindsATemporaryTableThatOutlivesItsCall)
{
    constexpr auto P = db::Execution::Prepared, D = db::Execution::Direct;
    const struct
    {
        std::vector<std::pair<const char *, db::Execution>> runs;
        int faulty; // the first run SQL Server fails on, -1 for none
    } cases[] = {
        // Made and filled by prepared statements, as every statement of execute runs.
        {{{"CREATE TABLE #GstTable (Amount float)", P}, {"INSERT INTO #GstTable SELECT SUM(Amount) FROM sales", P}}, 0},
        {{{"SELECT SaleRate INTO #CostCompare FROM Sales", P}}, 0},
        {{{"CREATE TABLE ##Shared (a float)", P}}, 0},
        // Made by direct execution it stays on the connection, whoever reads it.
        {{{"CREATE TABLE #x (a float)", D}, {"INSERT INTO #x SELECT a FROM t", P}, {"SELECT a FROM #X", P},
          {"DROP TABLE #x", D}},
         -1},
        {{{"SELECT a INTO #x FROM t", D}, {"SELECT a FROM #x", P}}, -1},
        {{{"CREATE TABLE #x (a float); INSERT INTO #x VALUES (1); SELECT a FROM #x", D}}, -1},
        // Read once it is gone, or never made.
        {{{"CREATE TABLE #x (a float)", D}, {"DROP TABLE #x", D}, {"SELECT a FROM #x", P}}, 2},
        {{{"CREATE TABLE #x (a float)", D}, {"IF OBJECT_ID('tempdb..#x') IS NOT NULL DROP TABLE #x", D},
          {"INSERT INTO #x VALUES (1)", P}},
         2},
        {{{"INSERT INTO #x VALUES (1)", D}}, 0},
        // A guarded drop of an absent table, and a # in a text, are no reads.
        {{{"IF OBJECT_ID('tempdb..#x') IS NOT NULL DROP TABLE #x", P}, {"SELECT a FROM t WHERE b = '#x'", P}}, -1},
    };
    for (const auto &c : cases) {
        TemporaryObjects objects;
        int faulty = -1;
        for (int i = 0; i < int(c.runs.size()) && faulty < 0; ++i)
            if (!objects.see(QString::fromLatin1(c.runs[i].first), c.runs[i].second).isEmpty())
                faulty = i;
        EXPECT_EQ(faulty, c.faulty) << c.runs.front().first;
    }
}

// What the drivers would do otherwise than the program means in one run: a cursor other
// than forward-only (the ODBC driver then asks for a static one, and FreeTDS sends even
// a change through a server cursor), and an untyped NULL (bound as binary, which SQL
// Server refuses in a float or date column).
QStringList runFaults(const db::SentStatement &run)
{
    QStringList faults;
    if (!run.forwardOnly)
        faults << QStringLiteral("not forward-only");
    for (qsizetype i = 0; i < run.params.size(); ++i)
        if (!run.params[i].isValid())
            faults << QStringLiteral("an untyped NULL as value %1").arg(i + 1);
    return faults;
}

TEST(SqlServerStatements, TheRecordRefusesAnUntypedNullAndAMovableCursor)
{
    const QString sql = QStringLiteral("INSERT INTO t VALUES (?, ?)");
    const struct
    {
        bool forwardOnly;
        QVariantList params;
        bool fault;
    } cases[] = {
        {true, {}, false},
        {true, {1.5, QStringLiteral("a"), QDate(2024, 1, 2)}, false},
        {true, {QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<QString>())}, false},
        {true, {SqlDialect(Engine::SqlServer).date(QDate()), SqlDialect(Engine::Sqlite).dateTime(QDateTime())}, false},
        {true, {1, QVariant()}, true},
        {false, {}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!runFaults({sql, db::Execution::Prepared, c.forwardOnly, c.params}).isEmpty(), c.fault)
            << c.forwardOnly << ' ' << c.params.size();
}

// Records how each statement of a connection runs, and what of it SQL Server's drivers
// would fail on: each fault once, with its statement. A run whose results were not all
// read before the next was sent is one: SQL Server gives a trigger's or a procedure's
// row counts before the statement's own, and an error after them.
class RunRecord
{
public:
    explicit RunRecord(db::Connection &c)
    {
        c.watchStatements(
            [this](const db::SentStatement &run) {
                QStringList faults = runFaults(run);
                faults << m_objects.see(run.sql, run.how);
                for (const QString &f : faults)
                    m_faults.insert(f + QStringLiteral(": ") + run.sql);
                ++m_runs[run.how];
                noteUnread();
                m_reading = run.sql;
            },
            [this](const QString &sql) {
                if (m_reading == sql)
                    m_reading.reset();
            });
    }
    QStringList faults() const
    {
        std::set<QString> faults = m_faults;
        if (m_reading)
            faults.insert(unread(*m_reading));
        return QStringList(faults.begin(), faults.end());
    }
    int runs(db::Execution how) const { return m_runs.count(how) ? m_runs.at(how) : 0; }

private:
    static QString unread(const QString &sql) { return QStringLiteral("results left unread: ") + sql; }
    void noteUnread()
    {
        if (m_reading)
            m_faults.insert(unread(*m_reading));
    }

    TemporaryObjects m_objects;
    std::set<QString> m_faults;
    std::map<db::Execution, int> m_runs;
    std::optional<QString> m_reading; // the run sent last, until its results are all read
};

TEST(SqlServerStatements, TheRecordFindsARunWhoseResultsWereLeftUnread)
{
    const QString a = QStringLiteral("UPDATE t SET a = 1"), b = QStringLiteral("SELECT a FROM t");
    const struct
    {
        std::vector<std::pair<QString, bool>> runs; // each run, and whether its results were all read
        QStringList faults;
    } cases[] = {
        {{{a, true}, {b, true}}, {}},
        {{{a, false}, {b, true}}, {QStringLiteral("results left unread: ") + a}},
        {{{a, true}, {b, false}}, {QStringLiteral("results left unread: ") + b}},
    };
    for (const auto &c : cases) {
        db::Connection connection;
        const RunRecord record(connection);
        for (const auto &[sql, read] : c.runs) {
            connection.sent(sql, db::Execution::Prepared, true);
            if (read)
                connection.allRead(sql);
        }
        EXPECT_EQ(record.faults(), c.faults);
    }
}

TEST(SqlServerStatements, TheCheckFindsASubqueryThatCoalesceRunsTwice)
{
    const FaultCase cases[] = {
        {"SELECT COALESCE((SELECT SUM(a) FROM t WHERE t.k = u.k), 0) FROM u", true},
        {"UPDATE u SET n = coalesce ( ( select SUM(a) FROM t ) , 0)", true},
        {"SELECT COALESCE((SELECT SUM(a) FROM t) * 2, 0) FROM u", true},
        {"SELECT COALESCE(u.a, COALESCE((SELECT MAX(b) FROM t), 0), 1) FROM u", true},
        {"SELECT COALESCE(u.a, (SELECT MAX(b) FROM t)) FROM u", false}, // the last is run once
        {"SELECT (SELECT COALESCE(SUM(a), 0) FROM t) FROM u", false},
        {"SELECT ISNULL((SELECT SUM(a) FROM t), 0) FROM u", false},
        {"SELECT COALESCE(s.Qty, 0) FROM u LEFT JOIN (SELECT k, SUM(a) AS Qty FROM t GROUP BY k) s ON s.k = u.k", false},
        {"SELECT COALESCE(SUM(a), 0) FROM t WHERE k IN (SELECT k FROM u)", false},
        {"SELECT a FROM t WHERE b = 'COALESCE((SELECT 1), 0)'", false},
    };
    expectFaultsFound(cases);
}

// Runs what the program writes for SQL Server on SQLite, undoing the SQL Server forms
// that the dialect gives: the walk then reaches every road with data. Nothing else is
// changed, so a statement with any other SQL Server form fails as it would not on
// the server, and shows.
class Translator
{
public:
    QString operator()(const QString &sql)
    {
        statements << sql;
        QString s = sql;
        // The sentinel of the dialect's exact comparison of texts, joined as SQLite joins.
        s.replace(QStringLiteral(" + N'|'"), QStringLiteral(" || '|'"));
        static const QRegularExpression top(QStringLiteral("^SELECT TOP (\\d+) (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
        if (const auto m = top.match(s); m.hasMatch())
            s = QStringLiteral("SELECT %1 LIMIT %2").arg(m.captured(2), m.captured(1));
        static const QRegularExpression drop(
            QStringLiteral("^IF OBJECT_ID\\('tempdb\\.\\.#(\\w+)'\\) IS NOT NULL DROP TABLE #\\w+$"));
        s.replace(drop, QStringLiteral("DROP TABLE IF EXISTS temp.\\1"));
        static const QRegularExpression create(QStringLiteral("^CREATE TABLE #(\\w+)"));
        s.replace(create, QStringLiteral("CREATE TEMP TABLE \\1"));
        static const QRegularExpression temp(QStringLiteral("#(\\w+)"));
        s.replace(temp, QStringLiteral("temp.\\1"));
        // The day of a date, as SQLite takes it.
        static const QRegularExpression day(QStringLiteral("CAST\\(([\\w.]+) AS DATE\\)"));
        s.replace(day, QStringLiteral("date(\\1)"));
        static const QRegularExpression part(QStringLiteral("\\b(datename|datepart)\\((\\w+), "));
        s.replace(part, QStringLiteral("\\1('\\2', "));
        // The dialect's exact comparison of texts.
        s.replace(QStringLiteral("COLLATE Latin1_General_BIN2"), QStringLiteral("COLLATE BINARY"));
        // An index hint, as SQLite pins a table's index; an update that names its table
        // again in FROM to give it one.
        static const QRegularExpression hint(QStringLiteral(" WITH \\(INDEX\\((\\w+)\\)\\)"));
        s.replace(hint, QStringLiteral(" INDEXED BY \\1"));
        static const QRegularExpression updateBy(
            QStringLiteral("^UPDATE (\\w+) SET (.*?) FROM \\1 INDEXED BY (\\w+) WHERE (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        s.replace(updateBy, QStringLiteral("UPDATE \\1 INDEXED BY \\3 SET \\2 WHERE \\4"));
        // An update of a batch's lines at the most, as SQLite bounds one.
        static const QRegularExpression updateTop(
            QStringLiteral("^UPDATE TOP \\((\\d+)\\) (\\w+) SET (.*?) FROM \\2 INDEXED BY (\\w+) WHERE (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        s.replace(updateTop, QStringLiteral("UPDATE \\2 SET \\3 WHERE rowid IN (SELECT rowid FROM \\2 INDEXED BY \\4 "
                                            "WHERE \\5 LIMIT \\1)"));
        static const QRegularExpression update(
            QStringLiteral("^UPDATE (\\S+) SET \\S+\\.(\\w+) = (.*) FROM \\S+((?: INDEXED BY \\w+)?) JOIN (.*) ON (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        s.replace(update, QStringLiteral("UPDATE \\1\\4 SET \\2 = \\3 FROM \\5 WHERE \\6"));
        // The indexes of a table, as SQLite lists them.
        s.replace(QStringLiteral("FROM sys.indexes WHERE object_id = OBJECT_ID(?) AND name = ? AND is_disabled = 0"),
                  QStringLiteral("FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND name = ?"));
        // The stored procedure, as the server runs it: the select of its script, given
        // the two days as the program passes them (yyyymmdd).
        static const QRegularExpression exec(QStringLiteral("^INSERT INTO (\\w+) EXEC spGetProfitNew \\?, \\?$"));
        if (const auto m = exec.match(s); m.hasMatch()) {
            s = QStringLiteral("INSERT INTO %1 %2").arg(m.captured(1), storedProcedureStatements().value(2));
            s.replace(QStringLiteral("@FromDate"), QStringLiteral("procedure_date(?)"));
            s.replace(QStringLiteral("@DayAfterTo"), QStringLiteral("date(procedure_date(?), '+1 day')"));
        }
        return s;
    }
    QStringList statements;
};

void procedureDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const QByteArray iso = QDate::fromString(text, QStringLiteral("yyyyMMdd")).toString(Qt::ISODate).toUtf8();
    sqlite3_result_text(ctx, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

// What SQLite says of a statement it cannot run.
const QRegularExpression kEngineError(
    QStringLiteral("syntax error|no such (table|column|function|collation sequence)|unrecognized token|wrong number of arguments|misuse|not an error"),
    QRegularExpression::CaseInsensitiveOption);

// Buttons that send no statement or leave the walk: closing, saving a picture, and
// the workbook exports (the office is another test's).
bool pressed(const QPushButton *b)
{
    static const QRegularExpression skip(QStringLiteral("exit|close|cancel|excel|save"),
                                         QRegularExpression::CaseInsensitiveOption);
    return b->isEnabled() && b->isVisible() && !skip.match(b->objectName() + QLatin1Char(' ') + b->text()).hasMatch();
}

// Opens every window, views a month, and presses each of its buttons: the prints and
// the corrections (a question is answered with its first button, Yes or OK).
QStringList walk(QDate from, QDate to, const QRegularExpression &engineError)
{
    QStringList failures;
    Module2::ViewGrnNo = tour::firstGrn();
    Module2::ViewBillNo = tour::firstBill();
    for (const QString &name : shell::WindowRegistry::classNames()) {
        ScriptedBoxes boxes;
        QWidget *w = shell::OpenWindow(name);
        if (!w)
            continue;
        w->show();
        tour::fillInputs(w, from, to);
        if (QPushButton *view = tour::viewButton(w))
            view->click();
        // Refresh last: it opens the window afresh, and the buttons after it would be lost.
        QList<QPointer<QPushButton>> buttons, refresh;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            (b->objectName().contains(QLatin1String("Refresh"), Qt::CaseInsensitive) ? refresh : buttons) << b;
        buttons << refresh;
        for (const QPointer<QPushButton> &b : buttons) {
            if (!b || !shell::openInstance(name) || !pressed(b))
                continue;
            b->click();
            report::closeViewer();
            flushDeletions();
        }
        for (const auto &r : boxes.records())
            if (engineError.match(r.prompt).hasMatch())
                failures << name + QStringLiteral(": ") + r.prompt;
        shell::closeWindow(name);
        report::closeViewer();
        flushDeletions();
    }
    return failures;
}

// A month of trade up to today; the receipt printer writes to a file of `dir`, and
// the report templates lie in its template folder, so that each print's viewer reads
// its rows.
QString monthOfTrade(const QTemporaryDir &dir)
{
    Module2::ShopTitle = QStringLiteral("TEST SHOP");
    const QString file = dir.filePath(QStringLiteral("month.db"));
    makeMonthOfTrade(file);
    // Lines that the two corrections must change, so that their statements run: one
    // whose HSN code is not its item's, and one at the sales' top rate (the walk replaces
    // it by the items' top rate) whose halves are not half of it.
    sqlite3 *month = nullptr;
    EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &month), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(month,
                           "UPDATE sales SET iHSNcode = 'X' WHERE rowid = (SELECT min(s.rowid) FROM sales s "
                           "JOIN items i ON i.iCode = s.iCode AND i.iHSNcode <> 'X');"
                           "UPDATE sales SET iCGst = 0 WHERE rowid = (SELECT max(rowid) FROM sales "
                           "WHERE iIGst = (SELECT max(iIGst) FROM sales))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_total_changes(month), 2);
    sqlite3_close(month);
    // The reprint reads its port from the database: a relative one lies in the folder.
    Module2::InstallFolder = dir.path();
    Module2::AppFolder = dir.filePath(QStringLiteral("Report"));
    copyTemplates();
    return file;
}

TEST(SqlServerStatements, NoStatementOfAnyWindowHasAFormSqlServerRejects)
{
    QTemporaryDir dir;
    const QString file = monthOfTrade(dir);
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(Module2::DbConnection.openSqliteFile(file, false));
    sqlite3_create_function_v2(Module2::DbConnection.nativeHandle(), "procedure_date", 1, SQLITE_UTF8, nullptr,
                               procedureDate, nullptr, nullptr, nullptr);
    Translator translator;
    Module2::DbConnection.writeFor(SqlDialect(Engine::SqlServer),
                                   [&translator](const QString &sql) { return translator(sql); });
    const RunRecord record(Module2::DbConnection);

    QStringList failures = walk(today.addDays(-29), today, kEngineError);
    // The wholesale bills' recomputation, run on its own as well, so that it is checked
    // whichever of the window's buttons the walk reaches.
    try {
        maintenance::deleteCategoryLines(Module2::DbConnection, {}, today.addDays(-29), today);
    } catch (const db::DbError &e) {
        failures << QStringLiteral("frmCatWSaleDelete: ") + e.message();
    }
    Module2::DbConnection.close();

    EXPECT_EQ(failures, QStringList()) << "statements SQLite could not run once written for SQL Server";
    EXPECT_EQ(record.faults(), QStringList()) << "statements SQL Server's drivers would run otherwise";
    EXPECT_GT(record.runs(db::Execution::Prepared), 0);
    // The stored procedure's own statements go to SQL Server too, once, from its script.
    std::set<QString> distinct(translator.statements.begin(), translator.statements.end());
    // So do the corrections' updates of a batch's lines at the most, which only a bill of
    // thousands of lines sends.
    const SqlDialect server(Engine::SqlServer);
    const db::Query day = db::dayRanges("BillDate", {today});
    for (const QString &index : {QString(), QStringLiteral("ix_sales_BillDate_BillNo_iIGst_Cess")}) {
        distinct.insert(gst::gstRateChange(server, index, 12, 18, day, 2000).sql);
        distinct.insert(gst::hsnCodeCopy(server, index, db::dayRanges("sales.BillDate", {today}), 4000).sql);
    }
    const QStringList procedure = storedProcedureStatements();
    distinct.insert(procedure.begin(), procedure.end());
    QStringList faults;
    for (const QString &sql : distinct)
        if (const QStringList f = serverFaults(sql); !f.isEmpty())
            faults << f.join(QStringLiteral(", ")) + QStringLiteral(": ") + sql;
    EXPECT_EQ(faults, QStringList());
    // The walk reached the prints, the corrections and the dialect's own forms.
    const auto sent = [&](const char *pattern) {
        const QRegularExpression re(QString::fromLatin1(pattern));
        return std::any_of(distinct.begin(), distinct.end(), [&](const QString &s) { return re.match(s).hasMatch(); });
    };
    for (const char *pattern : {"^INSERT INTO \\w+ VALUES", "^DELETE FROM", "^UPDATE ", "^SELECT TOP ",
                                "EXEC spGetProfitNew", "datename\\(mm, ", "GROUP BY RTRIM\\(Catagory\\)",
                                "^UPDATE wsalestemp SET NetAmount", "^UPDATE sales SET sales\\.iHSNcode = ",
                                "^UPDATE sales SET iIGst = \\?", "GROUP BY CAST\\(BillDate AS DATE\\), iCGst",
                                // The corrections' batches read sales by the bill-date index.
                                "^UPDATE sales SET sales\\.iHSNcode = .* FROM sales WITH \\(INDEX\\(ix_sales_BillDate_BillNo_iIGst_Cess\\)\\) JOIN ",
                                "^UPDATE sales SET iIGst = .* FROM sales WITH \\(INDEX\\(ix_sales_BillDate_BillNo_iIGst_Cess\\)\\) WHERE ",
                                "FROM sys\\.indexes WHERE"})
        EXPECT_TRUE(sent(pattern)) << pattern;

    // For a T-SQL parser run outside this test.
    if (const QString out = qEnvironmentVariable("VEMO_TSQL_STATEMENTS"); !out.isEmpty()) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &sql : distinct)
            f.write(QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n');
    }
}

TEST(SqlServerStatements, TheDayWiseSummaryAddedPerDayInTheServerShowsWhatItsBillsGive)
{
    QTemporaryDir dir;
    const QString file = monthOfTrade(dir);
    ASSERT_TRUE(Module2::DbConnection.openSqliteFile(file, false));
    const QDate today = QDate::currentDate();
    // Every cell of both grids and the totals after a View of the month.
    const auto view = [&] {
        ScriptedBoxes boxes;
        QWidget *w = shell::OpenWindow(QStringLiteral("frmDateWise"));
        tour::fillInputs(w, today.addDays(-29), today);
        tour::viewButton(w)->click();
        QStringList shown = boxes.prompts();
        for (const char *name : {"MSHF", "MSHFlexGrid1"}) {
            const auto *grid = w->findChild<FlexGrid *>(QString::fromLatin1(name));
            for (int r = 0; r < grid->rows(); ++r)
                for (int c = 0; c < grid->cols(); ++c)
                    shown << grid->textMatrix(r, c);
        }
        for (const char *box : {"Text2", "Text3", "Text4", "Text5"})
            shown << w->findChild<QLineEdit *>(QString::fromLatin1(box))->text();
        shell::closeWindow(QStringLiteral("frmDateWise"));
        flushDeletions();
        return shown;
    };
    const QStringList perBill = view();
    Translator translator;
    Module2::DbConnection.writeFor(SqlDialect(Engine::SqlServer),
                                   [&translator](const QString &sql) { return translator(sql); });
    const QStringList perDay = view();
    Module2::DbConnection.close();
    EXPECT_EQ(perDay, perBill);
    EXPECT_GT(perBill.size(), 30 * 8) << "a month of days";
    EXPECT_TRUE(std::any_of(translator.statements.begin(), translator.statements.end(), [](const QString &s) {
        return s.contains(QLatin1String("MIN(BillNo), MAX(BillNo)"));
    }));
}

// On SQL Server a batch of the GST rate correction changes at most 2 000 lines: a line
// whose rates change takes two locks in each index keyed on them, and at 5 000 locks in
// one the server takes the whole table. One bill of 2 300 lines, which bill numbers split
// no further, and 2 500 one-line bills of a day.
TEST(SqlServerStatements, ABatchOfTheRateCorrectionStaysBelowTheLocksAtWhichTheServerTakesTheTable)
{
    TestDatabase db;
    db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4799) "
            "INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iCGst, iSGst) "
            "SELECT CASE WHEN i < 2300 THEN 1 ELSE i END, CASE WHEN i < 2300 THEN '2024-04-01' ELSE '2024-04-02' END, "
            "1, 1, 10, 12, 6, 6 FROM n");
    Translator translator;
    Module2::DbConnection.writeFor(SqlDialect(Engine::SqlServer),
                                   [&translator](const QString &sql) { return translator(sql); });
    const db::BatchPace saved = db::BatchPace::current();
    db::BatchPace::current() = {.targetMs = 100000, .gapMs = 0, .firstLines = 100000, .maxLines = 0};
    QList<qint64> batches;
    db::BatchProgress progress;
    progress.moved = [&](const db::BatchProgress &p) {
        if (p.done > 0)
            batches << p.done - std::accumulate(batches.begin(), batches.end(), qint64(0));
    };
    gst::changeGstRate(Module2::DbConnection, {{2024, 4, 1}, {2024, 4, 30}}, 12, 18, progress);
    db::BatchPace::current() = saved;
    EXPECT_EQ(progress.done, 4800);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sales WHERE iIGst = 18 AND iCGst = 9 AND iSGst = 9").toInt(), 4800);
    for (const qint64 b : std::as_const(batches))
        EXPECT_LE(b, 2000) << "a batch of " << b << " lines";
    EXPECT_TRUE(std::any_of(translator.statements.begin(), translator.statements.end(),
                            [](const QString &s) { return s.startsWith(QLatin1String("UPDATE TOP (2000) sales SET")); }));
    // A disabled index is no index to name.
    EXPECT_TRUE(SqlDialect(Engine::SqlServer).indexCount("sales", "ix").sql.endsWith(" AND is_disabled = 0"));
}

// ---- The ODBC road, run on SQLite through unixODBC and the SQLite ODBC driver ------

QString odbcDriver()
{
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                             "/usr/lib/odbc/libsqlite3odbc.so", "/usr/local/lib/libsqlite3odbc.so"})
        if (QFile::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    return {};
}

const QString kFunctionModule = QStringLiteral(VEMO_BINARY_DIR "/src/vemo_sqlfunctions.so");

QString odbcString(const QString &file, const QString &extra = QStringLiteral(";LoadExt=") + kFunctionModule)
{
    return QStringLiteral("Driver=%1;Database=%2;Timeout=300").arg(odbcDriver(), file) + extra;
}

class OdbcRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (odbcDriver().isEmpty())
            GTEST_FAIL() << "the SQLite ODBC driver is not installed (scripts/install-deps installs it)";
        file = monthOfTrade(dir);
    }
    void TearDown() override { Module2::DbConnection.close(); }
    bool openOdbc(db::Connection &c, const QString &connection)
    {
        return c.open(db::ConnectionTarget::parse(connection, dir.path()));
    }
    static qint64 count(db::Connection &c, const QString &table)
    {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT COUNT(*) FROM ") + table, c);
        return qint64(rs.number(0));
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(OdbcRoad, TheDialectFollowsTheEngineTheDriverNames)
{
    db::Connection c;
    ASSERT_TRUE(openOdbc(c, odbcString(file))) << c.lastError().toStdString();
    EXPECT_TRUE(c.odbcEngineName().startsWith(QLatin1String("SQLite"))) << c.odbcEngineName().toStdString();
    EXPECT_TRUE(c.dialect().isSqlite());
    EXPECT_EQ(c.nativeHandle(), nullptr) << "the Qt driver road, not SQLite's own interface";
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT datename('month', ?), str(?, 8, 2), len('ab  ')"), c, {QDate(2024, 3, 5), 2.345});
    EXPECT_EQ(rs.text(0), QStringLiteral("March"));
    EXPECT_EQ(rs.text(1), QStringLiteral("    2.35"));
    EXPECT_EQ(rs.number(2), 2);

    // Without the function module the reports could not run: the open says so.
    db::Connection bare;
    EXPECT_FALSE(openOdbc(bare, odbcString(file, {})));
    EXPECT_TRUE(bare.lastError().contains(QLatin1String("LoadExt="))) << bare.lastError().toStdString();
    EXPECT_FALSE(bare.isOpen());
}

TEST_F(OdbcRoad, BatchesRollBackAndALockedDatabaseIsBusy)
{
    db::Connection c;
    ASSERT_TRUE(openOdbc(c, odbcString(file))) << c.lastError().toStdString();
    const qint64 before = count(c, QStringLiteral("SalesPrint"));
    try {
        db::Transaction t(c);
        db::RowWriter w(c, QStringLiteral("SalesPrint"));
        w.insert(QVariantList(13, QVariant(1)));
        c.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        t.commit();
        ADD_FAILURE() << "the failing statement did not throw";
    } catch (const db::DbError &) {
    }
    EXPECT_EQ(count(c, QStringLiteral("SalesPrint")), before) << "nothing half-written";

    // The billing program holds the write lock: the statement fails as busy, in words.
    sqlite3 *till = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &till), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(till, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        c.execute(QStringLiteral("DELETE FROM SalesPrint"));
        ADD_FAILURE() << "a locked database took the write";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.busy()) << e.what();
        EXPECT_EQ(e.message(), db::DbError::busyMessage());
    }
    GridTable rows({CellType::number()});
    sqlite3_exec(till, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(till);
    EXPECT_EQ(db::readTable(c, {QStringLiteral("SELECT COUNT(*) FROM items")}, {}, rows), 1);
    EXPECT_EQ(rows.column(0).number(0), 300);
}

TEST_F(OdbcRoad, ALongStatementKeepsTheCallbackTurningAndCancelStopsIt)
{
    db::Connection c;
    ASSERT_TRUE(openOdbc(c, odbcString(file))) << c.lastError().toStdString();
    c.execute(QStringLiteral("CREATE TABLE counted (i INTEGER)"));
    // The driver runs the statement in one call: it is stopped from outside, by the
    // callback, which turns while the call runs and cancels at its fifth turn. Both are
    // bounded far past what any load delays a turn by, so that a fault fails in seconds
    // instead of running on: the callback cancels after 10 s whatever its turns (and the
    // test fails), and the statement, which reads the clock at every row, ends by itself
    // a little later (and is not cancelled).
    QElapsedTimer clock;
    clock.start();
    int turns = 0;
    bool cancelled = false;
    bool timedOut = false;
    const QString end = QDateTime::currentDateTime().addSecs(12).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    {
        db::ProgressWatch watch(c, [&] {
            if (!cancelled) {
                ++turns;
                timedOut = clock.elapsed() >= 10000;
                cancelled = turns >= 5 || timedOut;
            }
            return !cancelled;
        });
        db::Transaction batch(c);
        EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO counted WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                              "SELECT i + 1 FROM n WHERE getdate() < ?) SELECT i FROM n"),
                               {end}),
                     db::QueryCancelled);
    }
    EXPECT_FALSE(timedOut) << "cancelled by the time bound after " << turns << " turns, not by the callback";
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count(c, QStringLiteral("counted")), 0);
}

TEST_F(OdbcRoad, TheCorrectionsReachEveryLineWhateverTimeItsBillDateHolds)
{
    // Bill dates with a time of day, to the thousandths that SQL Server's DATETIME keeps
    // (1/300 s: .003, .007), and one without a date. Through the driver a column declared
    // TIMESTAMP is read back typed, as SQL Server's is; a value read back and bound again
    // need not find its line, a range of days does.
    struct Road
    {
        const char *name;
        const char *type;
        bool odbc;
    };
    const Road roads[] = {{"ODBC, TIMESTAMP", "TIMESTAMP", true}, {"SQLite, text", "TEXT", false}};
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const QString times = dir.filePath(QStringLiteral("times-%1.db").arg(QLatin1String(road.type)));
        QString error;
        ASSERT_TRUE(db::createDatabaseFile(times, &error)) << error.toStdString();
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(times.toUtf8().constData(), &raw), SQLITE_OK);
        const QByteArray setUp =
            QStringLiteral(
                "DROP TABLE sales; CREATE TABLE sales (BillNo INTEGER, BillDate %1, iCode INTEGER, Qty REAL, "
                "Amount REAL, iCGst REAL, iSGst REAL, iIGst REAL, iHSNcode TEXT, CessPercent REAL);"
                "CREATE INDEX ix_sales_BillDate_BillNo_iIGst_Cess ON sales (BillDate, BillNo, iIGst, CessPercent, Amount);"
                "INSERT INTO items (iCode, iName, iHSNcode, iIGst) VALUES (1, 'MILK', '0401', 12);"
                "INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iCGst, iSGst, iIGst, iHSNcode) VALUES "
                "(1, '2024-04-01', 1, 1, 10, 6, 6, 12, '9999'), (2, '2024-04-01 10:15:30.003', 1, 1, 10, 6, 6, 12, '9999'),"
                "(3, '2024-04-02 23:59:59.997', 1, 1, 10, 6, 6, 12, '9999'), (4, '2024-04-03 00:00:00.000', 1, 1, 10, 6, 6, 12, '9999'),"
                "(5, '2024-04-30 13:45:10.007', 1, 1, 10, 6, 6, 12, '9999'), (6, NULL, 1, 1, 10, 6, 6, 12, '9999')")
                .arg(QLatin1String(road.type))
                .toUtf8();
        ASSERT_EQ(sqlite3_exec(raw, setUp.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        const auto lines = [&](const char *where) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(raw, (std::string("SELECT count(*) FROM sales WHERE ") + where).c_str(), -1, &s, nullptr);
            sqlite3_step(s);
            const int n = sqlite3_column_int(s, 0);
            sqlite3_finalize(s);
            return n;
        };

        db::Connection c;
        ASSERT_TRUE(road.odbc ? openOdbc(c, odbcString(times)) : c.openSqliteFile(times, false))
            << c.lastError().toStdString();
        db::BatchProgress hsn;
        gst::updateSalesHsnCodes(c, hsn);
        EXPECT_EQ(lines("iHSNcode = '0401'"), 6);
        EXPECT_EQ(hsn.done, 6);
        EXPECT_EQ(hsn.left, 0);
        db::BatchProgress rate;
        gst::changeGstRate(c, {QDate(2024, 4, 1), QDate(2024, 4, 30)}, 12, 18, rate);
        EXPECT_EQ(lines("iIGst = 18 AND iCGst = 9 AND iSGst = 9"), 5);
        EXPECT_EQ(rate.done, 5);
        EXPECT_EQ(rate.left, 0);
        c.close();
        sqlite3_close(raw);
    }
}

TEST_F(OdbcRoad, EveryWindowViewsPrintsAndCorrectsThroughOdbc)
{
    ASSERT_TRUE(openOdbc(Module2::DbConnection, odbcString(file))) << Module2::DbConnection.lastError().toStdString();
    ASSERT_EQ(count(Module2::DbConnection, QStringLiteral("SalesPrint")), 0);
    const QRegularExpression failure(QStringLiteral("ODBC|SQLite|syntax|no such|error|failed|not connected"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QDate today = QDate::currentDate();
    const RunRecord record(Module2::DbConnection);
    EXPECT_EQ(walk(today.addDays(-29), today, failure), QStringList());
    EXPECT_EQ(record.faults(), QStringList()) << "statements the ODBC driver would run otherwise";
    // The prints filled their tables, row by row through the Qt driver.
    for (const char *table : {"SalesPrint", "fDailyCashS", "StockRepPrint", "BillProfitPrint"})
        EXPECT_GT(count(Module2::DbConnection, QString::fromLatin1(table)), 0) << table;
}

} // namespace
