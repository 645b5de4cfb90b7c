#include "db/Connection.h"
#include "db/Batch.h"

#include <algorithm>
#include <climits>

#include <atomic>
#include <condition_variable>
#include <dlfcn.h>
#include <exception>
#include <mutex>
#include <thread>
#include <sqlite3.h>
#ifdef _WIN32
#include <windows.h> // the ODBC headers need its types there
#endif
#include <sql.h>
#include <sqlext.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>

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

bool isBusyCode(int sqliteCode)
{
    const int primary = sqliteCode & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failure of the SQLite C API on a handle.
DbError sqliteError(sqlite3 *h, int rc, const char *message = nullptr)
{
    if (isBusyCode(rc))
        return DbError(DbError::busyMessage(), true);
    return DbError(QString::fromUtf8(message ? message : sqlite3_errmsg(h)));
}

void execOn(sqlite3 *h, const char *sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const DbError e = sqliteError(h, rc, err);
        sqlite3_free(err);
        throw e;
    }
}

// How many steps of SQLite's engine pass between two calls of the progress callback:
// a fraction of a millisecond of work.
constexpr int kProgressSteps = 4000;

// SQLSetStmtAttr of the ODBC driver manager that the Qt driver has loaded, found at
// run time so that the program needs no ODBC headers to build.
using SetStmtAttr = short (*)(void *statement, int attribute, void *value, int length);
SetStmtAttr odbcSetStmtAttr()
{
    static SetStmtAttr found = nullptr;
    if (!found) {
        if (void *library = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_NOLOAD))
            found = reinterpret_cast<SetStmtAttr>(dlsym(library, "SQLSetStmtAttr"));
    }
    return found;
}
constexpr int kSqlAttrQueryTimeout = 0; // SQL_ATTR_QUERY_TIMEOUT
constexpr int kSqlIsUInteger = -5;      // SQL_IS_UINTEGER

// How often the thread that waits for a step running aside calls the progress callback.
constexpr int kAsideTurnMs = 10;
// A statement whose step ran aside in less than this runs on the calling thread when it
// comes again at once: the hand-over would cost a loop of short statements more than
// their own work.
constexpr qint64 kQuickStepNs = 3'000'000;

// The ODBC statement under a query of the Qt driver, or nullptr.
SQLHSTMT odbcStatement(QSqlQuery &query)
{
    if (!query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    // Typed "SQLHANDLE" or "void*" by the Qt version at hand.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<void *const *>(handle.constData());
}

sqlite3 *sqliteHandle(QSqlDatabase &db)
{
    QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 **>(v.data());
    return nullptr;
}
} // namespace

// The thread that runs the steps of the connection's statements aside, one at a time;
// it owns nothing of its own.
class Connection::Worker
{
public:
    Worker()
        : m_thread([this] { loop(); })
    {
    }
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    void start(const std::function<void()> *step)
    {
        {
            std::lock_guard lock(m_mutex);
            m_step = step;
            m_done = false;
            m_error = nullptr;
        }
        m_wake.notify_all();
    }
    // Waits up to `ms` for the step; true once it has ended.
    bool wait(int ms)
    {
        std::unique_lock lock(m_mutex);
        return m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; });
    }
    std::exception_ptr error() const { return m_error; }
    // How long the last step took, without the hand-over.
    qint64 stepNs() const { return m_stepNs; }

private:
    void loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || m_step; });
            if (m_quit)
                return;
            const std::function<void()> *step = std::exchange(m_step, nullptr);
            lock.unlock();
            std::exception_ptr error;
            QElapsedTimer took;
            took.start();
            try {
                (*step)();
            } catch (...) {
                error = std::current_exception();
            }
            const qint64 ns = took.nsecsElapsed();
            lock.lock();
            m_error = error;
            m_stepNs = ns;
            m_done = true;
            m_ended.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ended;
    const std::function<void()> *m_step = nullptr;
    bool m_done = true;
    bool m_quit = false;
    std::exception_ptr m_error;
    qint64 m_stepNs = 0;
    std::thread m_thread;
};

DbError errorOf(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    const QString text = errorText(error);
    if ((numeric && isBusyCode(code)) || text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("database table is locked"), Qt::CaseInsensitive))
        return DbError(DbError::busyMessage(), true);
    return DbError(text);
}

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
        t.inInstallFolder = QFileInfo(file).isRelative();
        if (t.inInstallFolder)
            file = QDir(installFolder).filePath(file);
        t.engine = Engine::Sqlite;
        t.sqliteFile = QDir::cleanPath(file);
    } else {
        t.engine = Engine::SqlServer;
        t.odbcString = s;
    }
    return t;
}

namespace {

// One value of a key in a connection string, or in a text that repeats one.
struct KeyValue
{
    QString key;      // the word before '=' ("Password" of "Database Password")
    qsizetype from;   // where the value stands, its braces or quotes included
    qsizetype to;
    QString value;    // as a driver that reads braces and quotes takes it
};

// A key whose whole value is a secret: PWD, any key that names a password (Password,
// Database Password), and KeyStoreSecret (the key vault's password or client secret that
// the Microsoft SQL Server drivers take for encrypted columns).
bool isSecretKey(const QString &key)
{
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
        || key.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || key.compare(QLatin1String("KeyStoreSecret"), Qt::CaseInsensitive) == 0;
}

// A key whose value names a file and may end with its password: the Microsoft drivers'
// ClientCertificate=file:PATH,password:SECRET and ClientKey likewise (a ',' of the
// password written twice). Only the password is a secret; the file is shown.
bool isKeyFileKey(const QString &key)
{
    return key.compare(QLatin1String("ClientCertificate"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("ClientKey"), Qt::CaseInsensitive) == 0;
}

bool isWordLetter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Every key=value of `s`, in order. A value in braces ends at its '}' ("}}" is a brace of
// the value, as ODBC reads it); one in double or single quotes at its quote (doubled, a
// quote of the value, as ADO connection strings write it); a plain one at ';' or the
// line's end, without the blanks around it.
QList<KeyValue> keyValues(const QString &s)
{
    QList<KeyValue> found;
    qsizetype i = 0;
    while (true) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        qsizetype keyEnd = eq;
        while (keyEnd > i && s.at(keyEnd - 1).isSpace())
            --keyEnd;
        qsizetype keyStart = keyEnd;
        while (keyStart > i && isWordLetter(s.at(keyStart - 1)))
            --keyStart;
        KeyValue kv{s.mid(keyStart, keyEnd - keyStart), eq + 1, eq + 1, {}};
        while (kv.from < s.size() && s.at(kv.from).isSpace() && s.at(kv.from) != QLatin1Char('\n'))
            ++kv.from;
        const QChar open = kv.from < s.size() ? s.at(kv.from) : QChar();
        if (open == QLatin1Char('{') || open == QLatin1Char('"') || open == QLatin1Char('\'')) {
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            qsizetype at = kv.from + 1;
            for (; at < s.size(); ++at) {
                if (s.at(at) != close) {
                    kv.value += s.at(at);
                } else if (at + 1 < s.size() && s.at(at + 1) == close) {
                    kv.value += close;
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            kv.to = at;
        } else {
            qsizetype end = kv.from;
            while (end < s.size() && s.at(end) != QLatin1Char(';') && s.at(end) != QLatin1Char('\n'))
                ++end;
            kv.to = end;
            while (kv.to > kv.from && s.at(kv.to - 1).isSpace())
                --kv.to;
            kv.value = s.mid(kv.from, kv.to - kv.from);
        }
        found << kv;
        i = std::max(kv.to, eq + 1);
    }
    return found;
}

// Whether the character at `i` continues the word beside it (on the side `step` leads
// away from it): a letter or digit, or a point or comma with one after it, as in
// 10.1.1.5 or shop.local.
bool continuesWord(const QString &s, qsizetype i, int step)
{
    if (i < 0 || i >= s.size())
        return false;
    const QChar c = s.at(i);
    if (isWordLetter(c))
        return true;
    const qsizetype next = i + step;
    return (c == QLatin1Char('.') || c == QLatin1Char(',')) && next >= 0 && next < s.size()
        && s.at(next).isLetterOrNumber();
}

const QString kMask = QStringLiteral("****");

// The secret of `kv`, a key of `s`: where it stands in `s` and its value as the driver
// reads it. Empty where the key holds none.
struct Secret
{
    qsizetype from = 0;
    qsizetype to = 0;
    QString value;
};

Secret secretOf(const QString &s, const KeyValue &kv)
{
    if (isSecretKey(kv.key))
        return {kv.from, kv.to, kv.value};
    static const QString passwordPart = QStringLiteral(",password:");
    if (!isKeyFileKey(kv.key))
        return {};
    const qsizetype part = kv.value.indexOf(passwordPart, 0, Qt::CaseInsensitive);
    const qsizetype at = s.indexOf(passwordPart, kv.from, Qt::CaseInsensitive);
    if (part < 0 || at < 0 || at >= kv.to)
        return {};
    // A value in braces or quotes keeps its closing one.
    const QChar open = s.at(kv.from);
    const bool closed = (open == QLatin1Char('{') || open == QLatin1Char('"') || open == QLatin1Char('\''))
        && kv.to - kv.from >= 2 && s.at(kv.to - 1) == (open == QLatin1Char('{') ? QLatin1Char('}') : open);
    QString value = kv.value.mid(part + passwordPart.size());
    value.replace(QLatin1String(",,"), QLatin1String(","));
    return {at + passwordPart.size(), kv.to - (closed ? 1 : 0), value};
}

// `secret` as a driver may repeat it: as it is, and escaped as inside braces or quotes.
QStringList writtenForms(const QString &secret)
{
    QStringList forms{secret};
    for (const QChar close : {QLatin1Char('}'), QLatin1Char('\''), QLatin1Char('"')}) {
        if (secret.contains(close))
            forms << QString(secret).replace(close, QString(2, close));
    }
    return forms;
}

} // namespace

QString withoutSecrets(const QString &text, const QString &connectionString, const QString &password)
{
    // An SQLite target is a file's path: it has no keys, and neither has the reason, which
    // names that path (a folder "password=1" is no password).
    const bool keyed = ConnectionTarget::parse(connectionString, {}).engine != Engine::Sqlite;
    QStringList secrets;
    if (!password.isEmpty())
        secrets << writtenForms(password);
    const QList<KeyValue> keys = keyed ? keyValues(connectionString) : QList<KeyValue>();
    for (const KeyValue &kv : keys) {
        const Secret secret = secretOf(connectionString, kv);
        secrets << writtenForms(secret.value);
        if (isKeyFileKey(kv.key))
            secrets << QString(secret.value).replace(QLatin1Char(','), QLatin1String(",,"));
        // A driver that knows no quotes reads a quoted value only up to its first ';'
        // and may repeat either piece.
        const QChar open = kv.from < kv.to ? connectionString.at(kv.from) : QChar();
        if (isSecretKey(kv.key) && (open == QLatin1Char('"') || open == QLatin1Char('\''))
            && secret.value.contains(QLatin1Char(';')))
            secrets << connectionString.mid(kv.from, kv.to - kv.from).split(QLatin1Char(';'));
    }
    secrets.removeAll(QString());
    secrets.removeDuplicates();
    // The longest first, so that no part of a longer one is left beside a shorter one.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });

    // The known secrets first: a value that the words repeat without its escapes
    // (PWD={a}b} for the PWD={a}}b} written) ends early when read as a key's value, and
    // would leave its tail.
    QString masked = text;
    for (const QString &secret : secrets) {
        qsizetype at = 0;
        while ((at = masked.indexOf(secret, at)) >= 0) {
            const qsizetype end = at + secret.size();
            if (continuesWord(masked, at - 1, -1) || continuesWord(masked, end, 1)) {
                ++at;
                continue;
            }
            masked.replace(at, secret.size(), kMask);
            at += kMask.size();
        }
    }
    if (!keyed)
        return masked;

    QString shown;
    qsizetype copied = 0;
    for (const KeyValue &kv : keyValues(masked)) {
        const Secret secret = secretOf(masked, kv);
        if (secret.from == secret.to)
            continue;
        shown += QStringView(masked).mid(copied, secret.from - copied);
        shown += kMask;
        copied = secret.to;
    }
    shown += QStringView(masked).mid(copied);
    return shown;
}

Connection::Connection()
    : m_name(QStringLiteral("vemo_connection_%1").arg(connectionCounter++))
{
}

Connection::~Connection()
{
    close();
}

void Connection::runAside(const QString &sql, const std::function<void()> &step, QSqlQuery *query)
{
    if (!m_progress || m_aside || (!m_quickSql.isNull() && m_quickSql == sql)) {
        step();
        return;
    }
    m_quickSql = QString();
    if (!m_worker)
        m_worker = std::make_unique<Worker>();
    m_stop = false;
    m_aside = true;
    m_worker->start(&step);
    while (!m_worker->wait(kAsideTurnMs)) {
        // The callback keeps turning the window's event loop, after a cancel too.
        if (!m_progress() && !m_stop) {
            m_cancelled = true;
            m_stop = true;
            interrupt(query);
        }
    }
    m_aside = false;
    if (m_worker->stepNs() < kQuickStepNs && !m_stop)
        m_quickSql = sql;
    if (const std::exception_ptr error = m_worker->error())
        std::rethrow_exception(error);
}

void Connection::interrupt(QSqlQuery *query)
{
    if (sqlite3 *h = nativeHandle())
        sqlite3_interrupt(h);
    else if (SQLHSTMT statement = query ? odbcStatement(*query) : nullptr)
        SQLCancel(statement);
}

bool Connection::open(const ConnectionTarget &target, const QString &user, const QString &password)
{
    if (target.engine == Engine::Sqlite)
        return openSqliteFile(target.sqliteFile, false);

    close();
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
    if (!useOdbcEngine()) {
        close();
        return false;
    }
    return true;
}

bool Connection::useOdbcEngine()
{
    // The driver names the engine it reached; the statements are written for it.
    m_odbcEngine.clear();
    const QVariant handle = m_db.driver()->handle();
    if (handle.isValid() && handle.data()) {
        const SQLHDBC dbc = *static_cast<const SQLHDBC *>(handle.constData());
        SQLCHAR name[256] = {};
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length)))
            m_odbcEngine = QString::fromLatin1(reinterpret_cast<const char *>(name)).trimmed();
    }
    const bool sqlite = m_odbcEngine.startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive);
    m_dialect = m_engineDialect = SqlDialect(sqlite ? Engine::Sqlite : Engine::SqlServer);
    if (!sqlite)
        return true;
    // SQLite behind ODBC has the SQL Server functions the reports call only when the
    // connection string loads them (LoadExt=, the program's function module): the
    // driver keeps its SQLite handle to itself.
    QSqlQuery probe(m_db);
    if (probe.exec(QStringLiteral("SELECT datename('month', '2024-01-31')")) && probe.next()
        && probe.value(0).toString() == QLatin1String("January"))
        return true;
    m_lastError = QStringLiteral("The database behind this ODBC connection is SQLite, and the report functions are "
                                 "not loaded into it. Add LoadExt=<the program's vemo_sqlfunctions module> to the "
                                 "connection string.");
    return false;
}

bool Connection::openSqliteFile(const QString &file, bool create)
{
    close();
    m_dialect = m_engineDialect = SqlDialect(Engine::Sqlite);
    const QFileInfo info(file);
    if (!create && (!info.exists() || !info.isFile() || !info.isReadable())) {
        m_lastError = QStringLiteral("The database file %1 does not exist or cannot be read.").arg(file);
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_oneResultEach = true;
    m_db.setDatabaseName(file);
    // The engine's reason alone ("file is not a database") does not say which file.
    const auto cannotOpen = [&file](const QSqlError &e) {
        return QStringLiteral("The database file %1 cannot be opened: %2").arg(file, errorText(e));
    };
    if (!m_db.open()) {
        m_lastError = cannotOpen(m_db.lastError());
        close();
        return false;
    }
    watchHandle();
    // SQLite opens lazily: a file that is not a database fails only at the first read.
    bool empty = false;
    {
        QSqlQuery probe(m_db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            m_lastError = cannotOpen(probe.lastError());
            close();
            return false;
        }
        empty = probe.next() && probe.value(0).toInt() == 0;
    }
    // An existing file without a single table is not the shop's database: it is left
    // as it is (the sign-in names the table it lacks). A new file is made for WAL.
    if (create || !empty)
        useWriteAheadLog(file);
    // The platform's SQLite overwrites every freed page with zeros. The work tables of
    // the reports are emptied and refilled at each View, so that would write a year's
    // work table a second time for nothing; freed b-tree content is still cleared where
    // it costs no extra write.
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA secure_delete = FAST"));
    registerFunctions();
    return true;
}

void Connection::useWriteAheadLog(const QString &file)
{
    // With write-ahead logging readers and the one writer do not wait for each other.
    // The mode stays with the file; a file that cannot use it (a network share, a
    // read-only file or folder, a file locked by another program just now) keeps its
    // mode, and the caller tells the user once.
    // The switch needs the file to itself for a moment: beside a till that commits every
    // few milliseconds it is tried again until the wait for a lock is over.
    QSqlQuery q(m_db);
    QString mode;
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 0;; ++attempt) {
        if (q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next())
            mode = q.value(0).toString().toLower();
        q.finish();
        if (mode == QLatin1String("wal") || waited.elapsed() >= lockWaitMs())
            break;
        QThread::msleep(attempt < 20 ? 2 : 10);
    }
    if (mode == QLatin1String("wal")) {
        m_journalMode = mode;
        m_walNote.clear();
        return;
    }
    if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next())
        mode = q.value(0).toString().toLower();
    q.finish();
    m_journalMode = mode;
    m_walNote = QStringLiteral("The database %1 cannot use write-ahead logging, so it keeps its journal mode (%2). "
                               "Reports and the billing program may then have to wait for each other: print "
                               "long reports when the counters are quiet, and keep the database on this "
                               "computer's own disk rather than on a network share.")
                    .arg(QDir::toNativeSeparators(file), mode.isEmpty() ? QStringLiteral("unknown") : mode);
}

QString Connection::firstMissingTable(const QStringList &tables)
{
    if (!isOpen())
        return tables.value(0);
    QSet<QString> present;
    for (const QString &t : m_db.tables(QSql::AllTables))
        present.insert(t.toLower());
    for (const QString &t : tables) {
        if (!present.contains(t.toLower()))
            return t;
    }
    return QString();
}

void Connection::close()
{
    m_worker.reset();
    m_quickSql = QString();
    m_statement.reset();
    m_statementSql.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_inTransaction = false;
    m_journalMode.clear();
    m_walNote.clear();
    m_odbcEngine.clear();
    m_rewrite = nullptr;
    m_watch = nullptr;
    m_readWatch = nullptr;
    m_oneResultEach = false;
    m_dialect = m_engineDialect;
}

void Connection::writeFor(const SqlDialect &dialect, Rewrite rewrite)
{
    m_dialect = dialect;
    m_rewrite = std::move(rewrite);
    m_statement.reset();
    m_statementSql.clear();
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

sqlite3 *Connection::nativeHandle()
{
    return isOpen() ? sqliteHandle(m_db) : nullptr;
}

void Connection::watchHandle()
{
    // The wait for a lock is the program's own, so that it follows the statement
    // time-out and keeps the progress box answering.
    if (sqlite3 *h = sqliteHandle(m_db)) {
        sqlite3_busy_handler(h, &Connection::onBusy, this);
        if (m_progress)
            sqlite3_progress_handler(h, kProgressSteps, &Connection::onProgress, this);
    }
}

int Connection::onBusy(void *self, int count)
{
    auto *c = static_cast<Connection *>(self);
    if (count == 0)
        c->m_busySince.start();
    if (c->m_aside) {
        if (c->m_stop)
            return 0;
    } else if (c->m_progress && !c->m_progress()) {
        c->m_cancelled = true;
        return 0;
    }
    if (c->m_busySince.elapsed() >= c->lockWaitMs())
        return 0;
    // Short naps first: a till holds its lock for a millisecond or two.
    sqlite3_sleep(count < 20 ? 2 : 10);
    return 1;
}

int Connection::onProgress(void *self)
{
    auto *c = static_cast<Connection *>(self);
    if (c->m_aside)
        return c->m_stop ? 1 : 0;
    if (c->m_progress && !c->m_progress()) {
        c->m_cancelled = true;
        return 1;
    }
    return 0;
}

std::function<bool()> Connection::setProgress(std::function<bool()> progress)
{
    std::swap(m_progress, progress);
    m_cancelled = false;
    m_quickSql = QString();
    if (sqlite3 *h = nativeHandle()) {
        if (m_progress)
            sqlite3_progress_handler(h, kProgressSteps, &Connection::onProgress, this);
        else
            sqlite3_progress_handler(h, 0, nullptr, nullptr);
    }
    return progress;
}

void Connection::fail(const DbError &error)
{
    if (m_cancelled)
        throw QueryCancelled();
    throw error;
}

int Connection::lockWaitMs() const
{
    return m_timeoutSeconds > 0 ? std::min(m_timeoutSeconds, INT_MAX / 1000) * 1000 : kBusyWaitMs;
}

int Connection::statementTimeoutSeconds() const
{
    return m_timeoutSeconds > 0 ? m_timeoutSeconds : kOdbcTimeoutS;
}

void Connection::applyTimeout(QSqlQuery &query) const
{
    if (m_dialect.engine() == Engine::Sqlite)
        return;
    const SetStmtAttr set = odbcSetStmtAttr();
    if (void *statement = odbcStatement(query); set && statement)
        set(statement, kSqlAttrQueryTimeout, reinterpret_cast<void *>(quintptr(statementTimeoutSeconds())),
            kSqlIsUInteger);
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
        return m_engineDialect.date(value.toDate());
    case QMetaType::QDateTime:
        return m_engineDialect.dateTime(value.toDateTime());
    default:
        return value;
    }
}

void Connection::checkProgress()
{
    if (m_aside)
        throw DbError(DbError::busyMessage(), true);
    if (m_progress && !m_progress()) {
        m_cancelled = true;
        throw QueryCancelled();
    }
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected."));
    checkProgress();
    if (!m_statement || m_statementSql != sql) {
        m_statement.reset();
        auto q = std::make_unique<QSqlQuery>(m_db);
        // A default query asks the ODBC driver for a static cursor, and FreeTDS then
        // sends even a data-changing statement through a server cursor, whose row count
        // is not the statement's.
        q->setForwardOnly(true);
        if (!q->prepare(toRun(sql)))
            fail(errorOf(q->lastError()));
        m_statement = std::move(q);
        m_statementSql = sql;
    }
    QSqlQuery &q = *m_statement;
    applyTimeout(q);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params[i]));
    sent(sql, Execution::Prepared, q.isForwardOnly(), params);
    bool ok = false;
    int affected = 0;
    runAside(sql, [&] {
        ok = q.exec();
        affected = ok ? q.numRowsAffected() : 0;
    }, &q);
    try {
        if (!ok)
            fail(errorOf(q.lastError()));
        if (const int own = readLaterResults(sql, q); own >= 0)
            affected = own;
    } catch (...) {
        // A statement that failed is prepared afresh next time (the schema may have
        // changed), and results left unread go with it.
        m_statement.reset();
        throw;
    }
    q.finish();
    return affected;
}

int Connection::readLaterResults(const QString &sql, QSqlQuery &q)
{
    int count = -1;
    if (!m_oneResultEach) {
        // The server may still be running the statement meanwhile, as during exec().
        runAside(sql, [&] {
            while (q.nextResult()) {
                const int n = q.isSelect() ? -1 : q.numRowsAffected();
                if (n >= 0)
                    count = n;
            }
        }, &q);
        if (q.lastError().isValid())
            fail(errorOf(q.lastError()));
    }
    allRead(sql);
    return count;
}

void Connection::executeScript(const QString &script)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected."));
    checkProgress();
    if (sqlite3 *h = sqliteHandle(m_db)) {
        sent(script, Execution::Direct, true);
        const QByteArray utf8 = toRun(script).toUtf8();
        try {
            runAside(script, [&] { execOn(h, utf8.constData()); });
        } catch (const DbError &e) {
            fail(e);
        }
        allRead(script);
        return;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(toRun(script)))
        fail(errorOf(q.lastError()));
    applyTimeout(q);
    sent(script, Execution::Prepared, q.isForwardOnly());
    bool ok = false;
    runAside(script, [&] { ok = q.exec(); }, &q);
    if (!ok)
        fail(errorOf(q.lastError()));
    // Each statement of the script gives its own result.
    readLaterResults(script, q);
}

int executeAll(Connection &c, const QList<Query> &statements)
{
    Transaction t(c);
    int changed = 0;
    for (const Query &q : statements)
        changed += c.execute(q.sql, q.params);
    t.commit();
    return changed;
}

void Connection::beginTrans()
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected."));
    checkProgress();
    if (sqlite3 *h = sqliteHandle(m_db)) {
        // The write lock is taken at the start, inside the wait for a lock: a batch that
        // read first and wrote later would fail at once if a till had committed in between.
        try {
            execOn(h, "BEGIN IMMEDIATE");
        } catch (const DbError &e) {
            fail(e);
        }
    } else if (!m_db.transaction()) {
        fail(errorOf(m_db.lastError()));
    }
    m_inTransaction = true;
}

void Connection::commitTrans()
{
    try {
        checkProgress();
    } catch (const QueryCancelled &) {
        rollbackTrans();
        throw;
    }
    static const QString commit = QStringLiteral("COMMIT");
    if (sqlite3 *h = sqliteHandle(m_db)) {
        try {
            runAside(commit, [h] { execOn(h, "COMMIT"); });
        } catch (const DbError &e) {
            rollbackTrans();
            fail(e);
        }
    } else {
        bool ok = false;
        runAside(commit, [&] { ok = m_db.commit(); });
        if (!ok) {
            const DbError error = errorOf(m_db.lastError());
            rollbackTrans();
            fail(error);
        }
    }
    m_inTransaction = false;
}

void Connection::rollbackTrans()
{
    if (m_inTransaction) {
        if (sqlite3 *h = sqliteHandle(m_db))
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        else
            m_db.rollback();
    }
    m_inTransaction = false;
}

} // namespace db
