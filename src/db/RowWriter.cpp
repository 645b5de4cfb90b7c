#include "db/RowWriter.h"

#include <QStringList>

#include "db/Connection.h"
#include "db/NativeStatement.h"

namespace db {

RowWriter::RowWriter(Connection &connection, QString table)
    : m_connection(connection)
    , m_table(std::move(table))
{
}

RowWriter::~RowWriter() = default;

void RowWriter::insert(const QVariantList &values)
{
    // The progress callback reads the clock: a few rows at a time is often enough, and
    // SQLite's own progress handler answers inside a long insert.
    if (m_inserted++ % ProgressRows == 0)
        m_connection.checkProgress();
    if (values.size() != m_width) {
        m_width = values.size();
        QStringList marks;
        for (qsizetype i = 0; i < m_width; ++i)
            marks << QStringLiteral("?");
        m_sql = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(m_table, marks.join(QLatin1Char(',')));
        m_native.reset();
        if (sqlite3 *db = m_connection.nativeHandle()) {
            m_native = std::make_unique<NativeStatement>(db);
            m_native->prepare(m_connection.toRun(m_sql));
        }
    }
    if (!m_native) {
        m_connection.execute(m_sql, values);
        return;
    }
    m_connection.sent(m_sql, Execution::Prepared, true, values);
    try {
        m_native->run(values, [this](const QVariant &v) { return m_connection.bindable(v); });
    } catch (const DbError &e) {
        m_connection.fail(e);
    }
    m_connection.allRead(m_sql);
}

} // namespace db
