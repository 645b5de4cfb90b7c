/*
 * Reads a report's rows into ReportRows in one pass. read() refuses any text that does not begin
 * with SELECT, then either steps a SQLite statement itself, when the driver hands out a sqlite3
 * handle, or falls back to a forward-only QSqlQuery. Both paths match the wanted fields to result
 * columns without regard to case, and stop with m_missing set at the first field that is absent.
 * They record every column of the first row by lower-case name and push one Cell per kept field
 * per row. Texts are interned through textCell, so equal strings share one index into m_texts, and
 * blobs are kept as base64 texts; value(), number() and variantOf() turn cells back into values.
 */
#include "report/ReportRows.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "db/Connection.h"
#include "platform/Format.h"
#include "report/ReportTemplate.h"

namespace report {

namespace {

// Gives the raw pointer only when the driver's handle variant is typed "sqlite3*"; no driver, or
// any other driver, yields nullptr, which sends read() down the QSqlQuery path.
sqlite3 *sqliteHandle(QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

// Finishes the statement on every path, failures included.
struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    // Finalizing a null statement does nothing in SQLite, so this also covers a prepare that
    // failed before a statement existed.
    ~Statement() { sqlite3_finalize(stmt); }
};

// Linear search in which the first case-insensitive match wins, so of two result columns differing
// only in case the earlier one is used; -1 when none matches.
int indexOf(const QStringList &names, const QString &field)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// Back to the empty state, with -1 meaning no field is missing; read() calls it first and the
// failure paths call it before throwing, so a failed read leaves no partial rows.
void ReportRows::clear()
{
    m_columns.clear();
    m_texts.clear();
    m_textIndex.clear();
    m_firstRow.clear();
    m_rows = 0;
    m_missing = -1;
}

void ReportRows::read(db::Connection &connection, const QString &sql, const QStringList &fields)
{
    clear();
    // The viewer only ever reads: anything but a query is refused before it runs.
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    // The pattern wants SELECT and then whitespace at the very start, ignoring case: "  select *"
    // and "SELECT\n*" pass, while "WITH ..." or "SELECT*" are refused.
    if (!select.match(sql).hasMatch())
        throw ReportError(QStringLiteral("\"%1\" is not a query.").arg(sql));
    if (!connection.isOpen())
        throw ReportError(QStringLiteral("the database is not connected."));
    if (sqlite3 *h = sqliteHandle(connection.database())) {
        // The statement actually prepared is connection.toRun(sql), while the connection is told
        // of the original sql before running and again once every row is read.
        connection.sent(sql, db::Execution::Prepared, true);
        readSqlite(h, connection.toRun(sql), fields);
        connection.allRead(sql);
    } else {
        readDriver(connection, sql, fields);
    }
}

// Interns a text: "A", "B", "A" give the indexes 0, 1 and 0 with two strings stored. Zeroing the
// whole union first keeps the upper bytes defined, because a widened Column stores all 8 bytes of
// integer.
ReportRows::Cell ReportRows::textCell(const QString &text, Kind kind)
{
    Cell c;
    c.integer = 0;
    c.kind = kind;
    auto it = m_textIndex.constFind(text);
    if (it == m_textIndex.constEnd()) {
        it = m_textIndex.insert(text, quint32(m_texts.size()));
        m_texts.append(text);
    }
    c.text = *it;
    return c;
}

void ReportRows::readSqlite(void *handle, const QString &sql, const QStringList &fields)
{
    auto *h = static_cast<sqlite3 *>(handle);
    const QByteArray utf8 = sql.toUtf8();
    Statement st;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st.stmt, &tail) != SQLITE_OK || !st.stmt)
        throw ReportError(QString::fromUtf8(sqlite3_errmsg(h)));
    // Refuses statements that SQLite does not report as read-only, and anything left after the
    // first statement, such as the second half of "SELECT 1; DELETE ...".
    if (!sqlite3_stmt_readonly(st.stmt) || !QByteArray(tail).trimmed().isEmpty())
        throw ReportError(QStringLiteral("\"%1\" is not a single query.").arg(sql));

    const int count = sqlite3_column_count(st.stmt);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(sqlite3_column_name(st.stmt, i));
    std::vector<int> source;
    // On the first absent field the function returns with m_missing set and no rows read;
    // Statement still finalizes the prepared statement.
    for (int f = 0; f < fields.size(); ++f) {
        source.push_back(indexOf(names, fields[f]));
        if (source.back() < 0) {
            m_missing = f;
            return;
        }
    }
    // Columns are kept in the order of `fields`, so kept column k comes from result column
    // source[k].
    m_columns.resize(source.size());
    // Without rows the header fields exist and print empty.
    for (const QString &name : std::as_const(names))
        m_firstRow.insert(name.toLower(), QVariant());

    // A column's text is most often the one of the row before (a bill date, a counter):
    // its stored bytes are compared, and that text is taken again without a new string.
    struct LastText
    {
        QByteArray utf8;
        quint32 index = 0;
        bool set = false;
    };
    std::vector<LastText> lastText(source.size());
    // Builds a cell from the current row's column i according to the type SQLite stores there;
    // `last` is the repeat cache of a kept column, or null for the first-row pass.
    auto cellAt = [&](int i, LastText *last) -> Cell {
        Cell c;
        switch (sqlite3_column_type(st.stmt, i)) {
        case SQLITE_INTEGER:
            c.kind = Integer;
            c.integer = sqlite3_column_int64(st.stmt, i);
            return c;
        case SQLITE_FLOAT:
            c.kind = Real;
            c.real = sqlite3_column_double(st.stmt, i);
            return c;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st.stmt, i));
            const QByteArrayView utf8(text, sqlite3_column_bytes(st.stmt, i));
            // Same bytes as this column's previous text: the index is reused with no QString built
            // and no hash lookup, so "X", "X", "Y" call textCell only for the first and the third.
            if (last && last->set && last->utf8 == utf8) {
                c.integer = 0;
                c.text = last->index;
                c.kind = Text;
                return c;
            }
            c = textCell(QString::fromUtf8(utf8), Text);
            if (last) {
                last->utf8 = utf8.toByteArray();
                last->index = c.text;
                last->set = true;
            }
            return c;
        }
        case SQLITE_BLOB: {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(st.stmt, i));
            // A blob becomes base64 text marked Blob, which variantOf decodes back to bytes.
            return textCell(QString::fromLatin1(QByteArray(data, sqlite3_column_bytes(st.stmt, i)).toBase64()), Blob);
        }
        // SQLITE_NULL, stored as a Null cell with zeroed bits.
        default:
            c.kind = Null;
            c.integer = 0;
            return c;
        }
    };

    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        // Only on the first row every result column, kept or not, replaces its empty placeholder
        // in m_firstRow; passing a null cache leaves the per-column repeat state untouched.
        if (m_rows == 0)
            for (int i = 0; i < count; ++i)
                m_firstRow.insert(names[i].toLower(), variantOf(cellAt(i, nullptr)));
        for (size_t k = 0; k < source.size(); ++k)
            m_columns[k].push_back(cellAt(source[k], &lastText[k]));
        ++m_rows;
    }
    // Any end other than SQLITE_DONE is a failure: the error text is taken from the handle and the
    // rows read so far are dropped.
    if (rc != SQLITE_DONE) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(h));
        clear();
        throw ReportError(reason);
    }
}

void ReportRows::readDriver(db::Connection &connection, const QString &sql, const QStringList &fields)
{
    QSqlQuery q(connection.database());
    // Forward-only: rows are read once in order, so the query need not keep earlier rows to move
    // back to them.
    q.setForwardOnly(true);
    if (!q.prepare(connection.toRun(sql)))
        throw ReportError(q.lastError().text());
    connection.applyTimeout(q);
    connection.sent(sql, db::Execution::Prepared, q.isForwardOnly());
    if (!q.exec())
        throw ReportError(q.lastError().text());
    // Turns a db::DbError from the connection's later results into a ReportError, dropping any
    // rows read; it is run both on the missing-field return and after the last row.
    const auto readLaterResults = [&] {
        try {
            connection.readLaterResults(sql, q);
        } catch (const db::DbError &e) {
            clear();
            throw ReportError(e.message());
        }
    };
    const QSqlRecord record = q.record();
    std::vector<int> source;
    for (int f = 0; f < fields.size(); ++f) {
        // QSqlRecord::indexOf matches field names without regard to case, as the SQLite path does.
        source.push_back(record.indexOf(fields[f]));
        if (source.back() < 0) {
            readLaterResults();
            m_missing = f;
            return;
        }
    }
    m_columns.resize(source.size());
    for (int i = 0; i < record.count(); ++i)
        m_firstRow.insert(record.fieldName(i).toLower(), QVariant());
    // Null is tested before the type, so a null of any type becomes a Null cell; types not listed
    // here, dates for instance, become text through toString().
    auto cellOf = [&](const QVariant &v) -> Cell {
        Cell c;
        if (v.isNull()) {
            c.kind = Null;
            c.integer = 0;
            return c;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool:
            c.kind = Integer;
            c.integer = v.toLongLong();
            return c;
        case QMetaType::Double:
        case QMetaType::Float:
            c.kind = Real;
            c.real = v.toDouble();
            return c;
        case QMetaType::QByteArray:
            return textCell(QString::fromLatin1(v.toByteArray().toBase64()), Blob);
        default:
            return textCell(v.toString(), Text);
        }
    };
    while (q.next()) {
        if (m_rows == 0)
            for (int i = 0; i < record.count(); ++i)
                m_firstRow.insert(record.fieldName(i).toLower(), q.value(i));
        for (size_t k = 0; k < source.size(); ++k)
            m_columns[k].push_back(cellOf(q.value(source[k])));
        ++m_rows;
    }
    // The loop ends both at the last row and on an error, so lastError() tells the two apart.
    const QSqlError error = q.lastError();
    if (error.isValid()) {
        clear();
        throw ReportError(error.text());
    }
    readLaterResults();
    q.finish();
}

// No bounds checks: row must be below rowCount() and column below columnCount().
QVariant ReportRows::value(int row, int column) const
{
    return variantOf(m_columns[size_t(column)][size_t(row)]);
}

// Texts are read as numbers through Val, while Blob and Null give 0.
double ReportRows::number(int row, int column) const
{
    const Cell c = m_columns[size_t(column)][size_t(row)];
    switch (c.kind) {
    case Integer:
        return double(c.integer);
    case Real:
        return c.real;
    case Text:
        return Val(m_texts[c.text]);
    case Blob:
    case Null:
        break;
    }
    return 0;
}

// Blob texts are decoded from base64 back to bytes; Null yields an invalid QVariant.
QVariant ReportRows::variantOf(const Cell &c) const
{
    switch (c.kind) {
    case Integer:
        return QVariant(qlonglong(c.integer));
    case Real:
        return QVariant(c.real);
    case Text:
        return QVariant(m_texts[c.text]);
    case Blob:
        return QVariant(QByteArray::fromBase64(m_texts[c.text].toLatin1()));
    case Null:
        break;
    }
    return {};
}

// An estimate: cell blocks plus each text's capacity at two bytes per character and a flat 32 per
// text; the index hash and m_firstRow are not counted.
qsizetype ReportRows::bytes() const
{
    qsizetype n = 0;
    for (const Column &c : m_columns)
        n += qsizetype(c.bytes());
    for (const QString &t : m_texts)
        n += t.capacity() * 2 + 32;
    return n;
}

} // namespace report
