#pragma once

#include <cstdint>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace report {

// The rows of a report, read in one short read. The billing program writes the same
// database all day, so the statement is stepped to its end and finished before a
// single page is laid out: no read stays open while pages are drawn or shown.
//
// Only the fields the template's columns print are kept, one compact cell each
// (a number, or an index into the texts, which repeat: dates, counters); the first
// row is kept whole for the header fields.
class ReportRows
{
public:
    // Runs `sql`, which must be a single query that only reads, and reads every row.
    // `fields` are the columns to keep, matched to the result's column names without
    // regard to case. Throws ReportError (reason only: the caller names the report)
    // when the query fails or is refused. A field the result does not have leaves
    // missingField() >= 0 and reads no rows.
    void read(db::Connection &connection, const QString &sql, const QStringList &fields);

    // Index into `fields` of the first one the result does not have, or -1.
    int missingField() const { return m_missing; }
    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    // The value of kept field `column` in `row`, as the database driver types it
    // (qlonglong, double, QString, QByteArray; invalid for NULL).
    QVariant value(int row, int column) const;
    // The same value as a number, as Val reads a text; 0 for NULL.
    double number(int row, int column) const;
    // Every field of the first row, by lower-case name; empty without rows.
    const QHash<QString, QVariant> &firstRow() const { return m_firstRow; }

    // Bytes held for the rows (cells and texts), for the benchmark.
    qsizetype bytes() const;

private:
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    struct Cell
    {
        union {
            double real;
            qint64 integer;
            quint32 text;
        };
        Kind kind;
    };
    // A column grows by blocks that never move: a long report's rows are read without
    // copying what was read already into ever larger arrays. It keeps 8 bytes a cell,
    // and a kind for each cell only once its cells stop being all of one kind (a column
    // of amounts, of dates or of bill numbers never does): the rows of a year's print are
    // held in half the memory a kind beside every cell would take, and fresh memory is
    // what a long read pays for most.
    class Column
    {
    public:
        void push_back(const Cell &c)
        {
            if (m_size % BlockCells == 0) {
                m_blocks.emplace_back();
                m_blocks.back().reserve(BlockCells);
            }
            m_blocks.back().push_back(c.integer);
            if (m_size == 0)
                m_kind = c.kind;
            if (!m_kinds.empty() || c.kind != m_kind) {
                if (m_kinds.empty())
                    m_kinds.assign(m_size, m_kind);
                m_kinds.push_back(c.kind);
            }
            ++m_size;
        }
        Cell operator[](size_t row) const
        {
            Cell c;
            c.integer = m_blocks[row / BlockCells][row % BlockCells];
            c.kind = m_kinds.empty() ? m_kind : m_kinds[row];
            return c;
        }
        size_t bytes() const { return m_blocks.size() * BlockCells * sizeof(qint64) + m_kinds.capacity(); }

    private:
        static constexpr size_t BlockCells = 8192;
        std::vector<std::vector<qint64>> m_blocks;
        std::vector<Kind> m_kinds; // empty while every cell is of m_kind
        Kind m_kind = Null;
        size_t m_size = 0;
    };

    Cell textCell(const QString &text, Kind kind);
    QVariant variantOf(const Cell &c) const;
    void clear();
    void readSqlite(void *handle, const QString &sql, const QStringList &fields);
    void readDriver(db::Connection &connection, const QString &sql, const QStringList &fields);

    std::vector<Column> m_columns;
    QStringList m_texts;
    QHash<QString, quint32> m_textIndex;
    QHash<QString, QVariant> m_firstRow;
    int m_rows = 0;
    int m_missing = -1;
};

} // namespace report
