#pragma once

#include <bit>
#include <cmath>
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
    // copying what was read already into ever larger arrays. Fresh memory is what a long
    // read pays for most, so a column keeps its cells in 4 bytes while nothing is lost
    // that way (whole numbers that fit, texts' indexes, amounts of whole cents that read
    // back as the very same double), else in 8; and a kind for each cell only once its
    // cells stop being all of one kind (a column of amounts, of dates or of bill numbers
    // never does).
    class Column
    {
    public:
        void push_back(const Cell &c)
        {
            if (m_size == 0)
                m_kind = c.kind;
            if (!m_kinds.empty() || c.kind != m_kind) {
                if (m_kinds.empty())
                    m_kinds.assign(m_size, m_kind);
                m_kinds.push_back(c.kind);
            }
            qint32 narrowed = 0;
            if (m_wide.empty() && !narrow(c, narrowed))
                widen();
            if (m_wide.empty())
                append(m_narrow, narrowed);
            else
                append(m_wide, c.integer);
            ++m_size;
        }
        Cell operator[](size_t row) const
        {
            Cell c;
            c.kind = m_kinds.empty() ? m_kind : m_kinds[row];
            if (!m_wide.empty()) {
                c.integer = m_wide[row / BlockCells][row % BlockCells];
                return c;
            }
            const qint32 v = m_narrow[row / BlockCells][row % BlockCells];
            if (c.kind == Real) {
                c.real = double(v) / 100.0;
            } else if (c.kind == Text || c.kind == Blob) {
                c.integer = 0;
                c.text = quint32(v);
            } else {
                c.integer = v;
            }
            return c;
        }
        size_t bytes() const
        {
            return m_narrow.size() * BlockCells * sizeof(qint32) + m_wide.size() * BlockCells * sizeof(qint64)
                   + m_kinds.capacity();
        }

    private:
        static constexpr size_t BlockCells = 8192;

        template <class T>
        static void append(std::vector<std::vector<T>> &blocks, T value)
        {
            if (blocks.empty() || blocks.back().size() == BlockCells) {
                blocks.emplace_back();
                blocks.back().reserve(BlockCells);
            }
            blocks.back().push_back(value);
        }
        // The cell in 4 bytes, when it reads back the same.
        static bool narrow(const Cell &c, qint32 &out)
        {
            switch (c.kind) {
            case Null:
                out = 0;
                return true;
            case Text:
            case Blob:
                out = qint32(c.text);
                return true;
            case Integer:
                if (c.integer < INT32_MIN || c.integer > INT32_MAX)
                    return false;
                out = qint32(c.integer);
                return true;
            case Real: {
                const double cents = c.real * 100.0;
                if (!(std::fabs(cents) < 2e9))
                    return false;
                out = qint32(std::llround(cents));
                return std::bit_cast<quint64>(double(out) / 100.0) == std::bit_cast<quint64>(c.real);
            }
            }
            return false;
        }
        // From now on 8 bytes a cell, the cells so far included.
        void widen()
        {
            std::vector<std::vector<qint64>> wide;
            for (size_t row = 0; row < m_size; ++row)
                append(wide, (*this)[row].integer);
            append(wide, qint64(0)); // keeps the column wide even before its first cell
            wide.back().pop_back();
            m_wide = std::move(wide);
            m_narrow.clear();
        }

        std::vector<std::vector<qint32>> m_narrow; // while every cell fits in 4 bytes
        std::vector<std::vector<qint64>> m_wide;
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
