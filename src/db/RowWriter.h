#pragma once

#include <memory>

#include <QString>
#include <QVariantList>

namespace db {

class Connection;
class NativeStatement;

// Inserts rows into a table without a column list ("INSERT INTO t VALUES (?, ...)"),
// preparing the statement once for rows of the same width. On SQLite the rows go
// through the engine's own interface, so a print table of ten thousand rows costs
// little more than the engine's own work. Throws DbError when an insert fails.
class RowWriter
{
public:
    RowWriter(Connection &connection, QString table);
    ~RowWriter();
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    void insert(const QVariantList &values);

private:
    Connection &m_connection;
    QString m_table;
    QString m_sql;
    qsizetype m_width = -1;
    static constexpr qint64 ProgressRows = 64;
    qint64 m_inserted = 0;
    std::unique_ptr<NativeStatement> m_native;
};

} // namespace db
