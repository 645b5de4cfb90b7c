#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "db/DbError.h"

namespace db {

// One statement straight on SQLite's own interface, for the reads and writes of many
// rows where the Qt driver's per-value work would cost more than the engine's.
// Values must already be in the form the engine stores (Connection::bindable).
class NativeStatement
{
public:
    explicit NativeStatement(sqlite3 *db) : m_db(db) {}
    ~NativeStatement() { sqlite3_finalize(m_stmt); }
    NativeStatement(const NativeStatement &) = delete;
    NativeStatement &operator=(const NativeStatement &) = delete;

    void prepare(const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail();
    }
    void bind(int index, const QVariant &v)
    {
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }
    // Runs the statement once with `values` bound, each as `convert` turns it; throws
    // DbError on failure.
    template <class Convert>
    void run(const QVariantList &values, Convert convert)
    {
        sqlite3_reset(m_stmt);
        for (int i = 0; i < values.size(); ++i)
            bind(i + 1, convert(values[i]));
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail();
    }
    sqlite3_stmt *get() const { return m_stmt; }
    [[noreturn]] void fail() const
    {
        const int code = sqlite3_errcode(m_db) & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw DbError(DbError::busyMessage(), true);
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace db
