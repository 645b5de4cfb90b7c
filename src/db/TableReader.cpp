/*
 * Reads a query's result rows into a GridTable, taking SQLite's own statement interface when the
 * connection exposes a native handle and a QSqlQuery otherwise. Both paths pass each row through
 * appendRow, which maps grid columns to result fields by the TableLayout and hands each field to a
 * reader that converts it by the column's kind: Number, Moment or Text. A value that does not fit
 * its column falls back through appendVariant to appendTextValue, so it is kept as text. Rows are
 * appended after those the grid already holds, and on failure or cancellation the grid is cut back
 * to that earlier count.
 */
#include "db/TableReader.h"

#include <optional>

#include <sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/NativeStatement.h"
#include "platform/GridTable.h"

namespace db {

// Builds a half-open range on one column; its two placeholders take the two values of
// periodParams, in that order.
QString periodFilter(const QString &column)
{
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

QVariantList periodParams(const QDate &from, const QDate &to)
{
    // The upper bound is the day after `to`, so a date-time on the last day of the window is still
    // below it and the whole last day is included.
    return {QVariant(from), QVariant(to.addDays(1))};
}

namespace {

// ---- Dates and times as SQLite keeps them -------------------------------------

bool digits(const unsigned char *p, int n, int &value)
{
    // Only callers with n of 2 or 4 exist here, so the value stays at most 9999 and cannot
    // overflow.
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS", the forms the billing tables
// hold; false for anything else (read then the slow way).
bool quickMoment(const unsigned char *p, int n, QDate &date, QTime &time)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    auto readTime = [&](const unsigned char *t) {
        // A time text has colons at offsets 2 and 5, with two digits before, between and after
        // them.
        return t[2] == ':' && t[5] == ':' && digits(t, 2, h) && digits(t + 3, 2, mi) && digits(t + 6, 2, s);
    };
    // An 8-byte text is a time alone; `date` is left as the caller passed it.
    if (n == 8 && readTime(p)) {
        time = QTime(h, mi, s);
        return time.isValid();
    }
    // The length test comes first, so p[4] and p[7] are only read when the text has 10 or 19
    // bytes.
    if ((n != 10 && n != 19) || p[4] != '-' || p[7] != '-' || !digits(p, 4, y) || !digits(p + 5, 2, mo)
        || !digits(p + 8, 2, d))
        return false;
    date = QDate(y, mo, d);
    // Digits that form no real date, such as month 13, send the value to the slow way instead of
    // storing a bad date.
    if (!date.isValid())
        return false;
    if (n == 19) {
        // Either a space or an ISO 'T' may separate the date from the time.
        if ((p[10] != ' ' && p[10] != 'T') || !readTime(p + 11))
            return false;
        time = QTime(h, mi, s);
        // Midnight of a date-time column is the date alone, as it shows.
        if (time == QTime(0, 0))
            time = QTime();
        // Checks the parsed fields rather than `time`, which may have just been cleared for
        // midnight; an hour of 25 returns false.
        return QTime(h, mi, s).isValid();
    }
    return true;
}

// ---- Writing one value into its column ----------------------------------------

void appendTextValue(GridTable &rows, int row, int col, const QString &text)
{
    // A text column stores the text itself; any other column gets an empty cell, which setText
    // then overrides with the text so the value still shows.
    GridColumn &column = rows.column(col);
    if (column.kind() == CellKind::Text) {
        column.appendText(text);
        return;
    }
    column.appendNull();
    if (!text.isEmpty())
        rows.setText(row, col, text);
}

void appendVariant(GridTable &rows, int row, int col, const QVariant &v)
{
    GridColumn &column = rows.column(col);
    // Both an invalid QVariant and a null one, as a SQL NULL arrives, become a missing cell.
    if (!v.isValid() || v.isNull()) {
        column.appendMissing();
        return;
    }
    switch (v.typeId()) {
    // Bool counts as a number here, so true is stored as 1 in a number column.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        if (column.kind() == CellKind::Number) {
            column.appendNumber(v.toDouble());
            return;
        }
        // A number bound for a non-number column is formatted with an empty mask and written as
        // text.
        appendTextValue(rows, row, col, Format(v, QString()));
        return;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        if (column.kind() == CellKind::Moment) {
            const QDate date = asDate(v);
            // A QDate carries no time; a valid date at exactly midnight also drops its time,
            // matching how quickMoment reads date-time texts.
            const QTime time = v.typeId() == QMetaType::QDate ? QTime() : asTime(v);
            column.appendMoment(date, date.isValid() && time == QTime(0, 0) ? QTime() : time);
            return;
        }
        appendTextValue(rows, row, col, Format(v, QString()));
        return;
    default:
        break;
    }
    // Every other type, strings included, is judged by its text.
    const QString text = v.toString();
    if (column.kind() == CellKind::Number && readsAsNumber(text)) {
        column.appendNumber(Val(text));
        return;
    }
    if (column.kind() == CellKind::Moment) {
        // A text column, or a text that reads as no date or time, ends in appendTextValue below.
        const QDate date = asDate(text);
        const QTime time = asTime(text);
        if (date.isValid() || time.isValid()) {
            column.appendMoment(date, date.isValid() && time == QTime(0, 0) ? QTime() : time);
            // Kept as written where the mask would not give the same text back.
            if (column.text(row) != text && !column.type().mask.isDate())
                rows.setText(row, col, text);
            return;
        }
    }
    appendTextValue(rows, row, col, text);
}

// One result row into the grid's columns: each column takes its field (read by
// `read(field, column)`), the row's serial number, or nothing.
template <typename Read>
void appendRow(GridTable &rows, const TableLayout &layout, int fields, int serial, Read read)
{
    for (int c = 0; c < rows.cols(); ++c) {
        // Columns past the end of fieldOf take the field of the same index, so an empty layout
        // maps column c to field c.
        const int field = c < int(layout.fieldOf.size()) ? layout.fieldOf[std::size_t(c)] : c;
        if (field == TableLayout::Serial)
            rows.column(c).appendNumber(serial);
        else if (field < 0 || field >= fields)
            rows.column(c).appendNull();
        else
            read(field, c);
    }
    // Called only after every column has received one value for this row.
    rows.appendedRow();
}

// ---- SQLite through its own interface ------------------------------------------

void readSqliteField(sqlite3_stmt *stmt, int field, GridTable &rows, int row, int col)
{
    GridColumn &column = rows.column(col);
    const int type = sqlite3_column_type(stmt, field);
    if (type == SQLITE_NULL) {
        column.appendMissing();
        return;
    }
    // Each kind has a fast path for the storage class it expects; a mismatch, such as a TEXT value
    // in a Number column, breaks out to the general conversion below.
    switch (column.kind()) {
    case CellKind::Number:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            column.appendNumber(sqlite3_column_double(stmt, field));
            return;
        }
        break;
    case CellKind::Moment:
        if (type == SQLITE_TEXT) {
            const unsigned char *p = sqlite3_column_text(stmt, field);
            const int n = sqlite3_column_bytes(stmt, field);
            QDate date;
            QTime time;
            // Only the three plain forms quickMoment knows are stored directly; any other text
            // goes through appendVariant.
            if (quickMoment(p, n, date, time)) {
                column.appendMoment(date, time);
                return;
            }
        }
        break;
    case CellKind::Text:
        if (type == SQLITE_INTEGER) {
            // Integers are turned to text from their 64-bit value, so large codes are not rounded
            // through a double.
            column.appendText(QString::number(sqlite3_column_int64(stmt, field)));
            return;
        }
        if (type == SQLITE_FLOAT) {
            // The shortest digits that read back as the same double, so a float does not show
            // trailing noise.
            column.appendText(QString::number(sqlite3_column_double(stmt, field), 'g',
                                              QLocale::FloatingPointShortest));
            return;
        }
        column.appendText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, field)),
                                            sqlite3_column_bytes(stmt, field)));
        return;
    }
    // The uncommon mixes take the general road.
    QVariant v;
    switch (type) {
    case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(stmt, field)); break;
    case SQLITE_FLOAT: v = sqlite3_column_double(stmt, field); break;
    default:
        v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, field)),
                              sqlite3_column_bytes(stmt, field));
        break;
    }
    appendVariant(rows, row, col, v);
}

int readSqlite(Connection &connection, sqlite3 *db, const Query &query, const TableLayout &layout,
               GridTable &rows)
{
    NativeStatement stmt(db);
    stmt.prepare(connection.toRun(query.sql));
    // SQLite parameters are numbered from 1, so parameter i binds to position i + 1.
    for (int i = 0; i < query.params.size(); ++i)
        stmt.bind(i + 1, connection.bindable(query.params[i]));
    connection.sent(query.sql, Execution::Prepared, true, query.params);

    sqlite3_stmt *s = stmt.get();
    const int fields = sqlite3_column_count(s);
    // Rows are appended after any the grid already holds; `first` marks where this read began, for
    // cutting back on failure and for serial numbers that start at 1.
    int row = rows.rows();
    const int first = row;
    for (;;) {
        int rc = SQLITE_ROW;
        // The first step does the sorting of a grouped or ordered query at once.
        if (row == first)
            connection.runAside(query.sql, [&] { rc = sqlite3_step(s); });
        else
            rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        // Any result other than a row or done is a failure: the grid is cut back to its earlier
        // rows before the error is raised.
        if (rc != SQLITE_ROW) {
            rows.setRows(first);
            try {
                stmt.fail();
            } catch (const DbError &e) {
                connection.fail(e);
            }
        }
        appendRow(rows, layout, fields, row - first + 1,
                  [&](int field, int c) { readSqliteField(s, field, rows, row, c); });
        ++row;
    }
    connection.allRead(query.sql);
    // The count covers only the rows this call appended.
    return row - first;
}

// ---- Any other engine, through the Qt driver -------------------------------------

int readQt(Connection &connection, const Query &query, const TableLayout &layout, GridTable &rows,
           const std::function<bool()> &progress)
{
    QSqlQuery q(connection.database());
    // Forward-only lets the driver stream rows without keeping earlier ones for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(connection.toRun(query.sql)))
        connection.fail(errorOf(q.lastError()));
    connection.applyTimeout(q);
    for (const QVariant &p : query.params)
        q.addBindValue(connection.bindable(p));
    connection.sent(query.sql, Execution::Prepared, q.isForwardOnly(), query.params);
    bool ok = false;
    connection.runAside(query.sql, [&] { ok = q.exec(); }, &q);
    if (!ok)
        connection.fail(errorOf(q.lastError()));
    const int fields = q.record().count();
    int row = rows.rows();
    const int first = row;
    while (q.next()) {
        appendRow(rows, layout, fields, row - first + 1,
                  [&](int field, int c) { appendVariant(rows, row, c, q.value(field)); });
        ++row;
        // Progress is asked every 1024 rows, after rows 1024, 2048 and so on; a false answer
        // discards every row this read appended and throws QueryCancelled.
        if (progress && (row - first) % 1024 == 0 && !progress()) {
            rows.setRows(first);
            throw QueryCancelled();
        }
    }
    // next() also returns false when fetching fails, so an error here means the loop ended early,
    // not at the end of the result.
    if (q.lastError().isValid()) {
        rows.setRows(first);
        connection.fail(errorOf(q.lastError()));
    }
    // Any exception from reading the later results also discards this read's rows before it
    // propagates.
    try {
        connection.readLaterResults(query.sql, q);
    } catch (...) {
        rows.setRows(first);
        throw;
    }
    return row - first;
}

} // namespace

void appendValues(GridTable &rows, const TableLayout &layout, const QVariantList &fields, int serial)
{
    // The row index is taken before appending, since appendRow adds the row only at its end.
    const int row = rows.rows();
    appendRow(rows, layout, int(fields.size()), serial, [&](int field, int c) { appendVariant(rows, row, c, fields[field]); });
}

int readTable(Connection &connection, const Query &query, const TableLayout &layout, GridTable &rows,
              const std::function<bool()> &progress)
{
    // Checked before anything else, so a closed connection throws before any progress watch is set
    // up.
    if (!connection.isOpen())
        throw DbError(QStringLiteral("The database is not connected."));
    std::optional<ProgressWatch> watch;
    // The watch exists only when a progress callback is given and lives until this function
    // returns; the SQLite path receives progress only through it.
    if (progress)
        watch.emplace(connection, progress);
    connection.checkProgress();
    // A native SQLite handle selects the direct path; any other connection reads through the Qt
    // driver.
    if (sqlite3 *db = connection.nativeHandle())
        return readSqlite(connection, db, query, layout, rows);
    return readQt(connection, query, layout, rows, progress);
}

} // namespace db
