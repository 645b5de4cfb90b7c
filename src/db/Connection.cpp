#include "db/Connection.h"

#include <atomic>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {
std::atomic<int> connectionCounter{0};

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    return t.isEmpty() ? e.text() : t;
}

sqlite3 *sqliteHandle(QSqlDatabase &db)
{
    QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 **>(v.data());
    return nullptr;
}
} // namespace

ConnectionTarget ConnectionTarget::parse(const QString &connectionString, const QString &installFolder)
{
    ConnectionTarget t;
    const QString s = connectionString.trimmed();
    static const QString prefix = QStringLiteral("SQLite:");
    if (s.isEmpty() || s.startsWith(prefix, Qt::CaseInsensitive)) {
        QString file = s.mid(prefix.size()).trimmed();
        if (file.isEmpty())
            file = QStringLiteral("VemoData.db");
        if (file.startsWith(QStringLiteral("~/")))
            file = QDir::homePath() + file.mid(1);
        if (QFileInfo(file).isRelative())
            file = QDir(installFolder).filePath(file);
        t.engine = Engine::Sqlite;
        t.sqliteFile = QDir::cleanPath(file);
    } else {
        t.engine = Engine::SqlServer;
        t.odbcString = s;
    }
    return t;
}

Connection::Connection()
    : m_name(QStringLiteral("vemo_connection_%1").arg(connectionCounter++))
{
}

Connection::~Connection()
{
    close();
}

bool Connection::open(const ConnectionTarget &target, const QString &user, const QString &password)
{
    if (target.engine == Engine::Sqlite)
        return openSqliteFile(target.sqliteFile, false);

    close();
    m_dialect = SqlDialect(Engine::SqlServer);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        m_lastError = QStringLiteral("The ODBC database driver is not installed.");
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    m_db.setDatabaseName(target.odbcString);
    if (!user.isEmpty())
        m_db.setUserName(user);
    if (!password.isEmpty())
        m_db.setPassword(password);
    if (!m_db.open()) {
        m_lastError = errorText(m_db.lastError());
        close();
        return false;
    }
    return true;
}

bool Connection::openSqliteFile(const QString &file, bool create)
{
    close();
    m_dialect = SqlDialect(Engine::Sqlite);
    const QFileInfo info(file);
    if (!create && (!info.exists() || !info.isFile() || !info.isReadable())) {
        m_lastError = QStringLiteral("The database file %1 does not exist or cannot be read.").arg(file);
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(file);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!m_db.open()) {
        m_lastError = errorText(m_db.lastError());
        close();
        return false;
    }
    // SQLite opens lazily: a file that is not a database fails only at the first read.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        m_lastError = errorText(probe.lastError());
        close();
        return false;
    }
    registerFunctions();
    return true;
}

void Connection::close()
{
    m_statement.reset();
    m_statementSql.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_inTransaction = false;
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

sqlite3 *Connection::nativeHandle()
{
    return isOpen() ? sqliteHandle(m_db) : nullptr;
}

void Connection::registerFunctions()
{
    if (sqlite3 *h = sqliteHandle(m_db))
        registerSqlServerFunctions(h);
}

QVariant Connection::bindable(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return m_dialect.date(value.toDate());
    case QMetaType::QDateTime:
        return m_dialect.dateTime(value.toDateTime());
    default:
        return value;
    }
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected."));
    if (!m_statement || m_statementSql != sql) {
        m_statement.reset();
        auto q = std::make_unique<QSqlQuery>(m_db);
        if (!q->prepare(sql))
            throw DbError(errorText(q->lastError()));
        m_statement = std::move(q);
        m_statementSql = sql;
    }
    QSqlQuery &q = *m_statement;
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params[i]));
    const bool ok = q.exec();
    const int affected = ok ? q.numRowsAffected() : 0;
    const QString error = ok ? QString() : errorText(q.lastError());
    q.finish();
    if (!ok) {
        // A statement that failed is prepared afresh next time (the schema may have changed).
        m_statement.reset();
        throw DbError(error);
    }
    return affected;
}

void Connection::executeScript(const QString &script)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected."));
    if (sqlite3 *h = sqliteHandle(m_db)) {
        char *err = nullptr;
        const QByteArray utf8 = script.toUtf8();
        if (sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString message = QString::fromUtf8(err ? err : "script failed");
            sqlite3_free(err);
            throw DbError(message);
        }
        return;
    }
    QSqlQuery q(m_db);
    if (!q.exec(script))
        throw DbError(errorText(q.lastError()));
}

void Connection::beginTrans()
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected."));
    if (!m_db.transaction())
        throw DbError(errorText(m_db.lastError()));
    m_inTransaction = true;
}

void Connection::commitTrans()
{
    if (!m_db.commit()) {
        const QString message = errorText(m_db.lastError());
        rollbackTrans();
        throw DbError(message);
    }
    m_inTransaction = false;
}

void Connection::rollbackTrans()
{
    if (m_inTransaction)
        m_db.rollback();
    m_inTransaction = false;
}

void Connection::raiseTimeout(int seconds)
{
    // On ODBC statements have no query time-out unless one is set (the driver's default
    // is none), so only SQLite's wait for a locked file has something to raise.
    if (sqlite3 *h = sqliteHandle(m_db))
        sqlite3_busy_timeout(h, seconds * 1000);
}

} // namespace db
