#pragma once

#include <vector>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "db/Query.h"

namespace db {

class Connection;

// A fully read, read-only snapshot of a query's result: the record count is known at
// once and fields are read by their position in the query's column list.
class Recordset
{
public:
    Recordset() = default;

    // Runs the query and reads every row. Throws DbError on failure.
    void open(const QString &sql, Connection &connection, const QVariantList &params = {});
    void open(const Query &query, Connection &connection) { open(query.sql, connection, query.params); }
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return m_rows; }
    int fieldCount() const { return m_cols; }
    // End-of-records flag: set at once for an empty result, and after the last moveNext.
    bool atEOF() const { return m_pos >= m_rows; }
    void moveNext() { if (m_pos < m_rows) ++m_pos; }
    int position() const { return m_pos; }

    // Field of the current record by position (0, 1, 2 ...).
    const QVariant &field(int column) const;
    // Any record, for callers that walk the snapshot themselves.
    const QVariant &value(int row, int column) const;
    // Field as text; NULL reads as "".
    QString text(int column) const { return field(column).toString(); }
    double number(int column) const { return field(column).toDouble(); }
    bool isNull(int column) const { return field(column).isNull(); }

private:
    std::vector<QVariant> m_values;
    int m_rows = 0;
    int m_cols = 0;
    int m_pos = 0;
    bool m_open = false;
};

} // namespace db
