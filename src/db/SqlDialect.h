#pragma once

#include <QString>
#include <QVariant>
#include <QDate>
#include <QVariantList>

#include "db/Query.h"

namespace db {

enum class Engine { Sqlite, SqlServer };

// What differs between the embedded SQLite database and SQL Server. Everything else
// is written once: the SQL Server functions the reports use are registered on SQLite.
//
// SQL Server 2012 and later: no statement needs a newer server (no TRIM, STRING_AGG,
// CONCAT_WS or DROP ... IF EXISTS, which came with 2016 and 2017). Blanks come off
// both ends of a text with LTRIM(RTRIM(x)), which both engines know.
class SqlDialect
{
public:
    explicit SqlDialect(Engine engine = Engine::Sqlite) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    bool isSqlite() const { return m_engine == Engine::Sqlite; }

    // A date as the engine stores it: ISO text on SQLite, a date on SQL Server; an
    // invalid date is a NULL of that type.
    QVariant date(const QDate &d) const;
    // A date with a time of day, for columns that keep both.
    QVariant dateTime(const QDateTime &dt) const;

    // A text compared and grouped without regard to case. SQL Server's default
    // collation already ignores case, and knows no NOCASE: there the text stays as it is.
    QString caseless(const QString &expr) const;

    // "SELECT TOP n cols ..." on SQL Server, "SELECT cols ... LIMIT n" on SQLite.
    // selectBody is everything after SELECT.
    QString selectTop(int n, const QString &selectBody) const;

    // DATENAME(part, expr) and DATEPART(part, expr): SQL Server takes the part as a
    // keyword, the SQLite stand-ins take it as text.
    QString datename(const QString &part, const QString &expr) const;
    QString datepart(const QString &part, const QString &expr) const;
    // The day of a date that may hold a time of day: a date on SQL Server, the ISO day
    // text on SQLite.
    QString dayOf(const QString &expr) const;
    // What a correction's batches count a bill date by: its day on SQL Server; on SQLite
    // the first bytes of a text, as many as a day's ten characters take in the file (ten in
    // UTF-8, twenty in UTF-16: a day, whatever time or zone follows, as a period's text
    // comparison takes it; or as many that begin no day) or of a shorter text, as 'T' and
    // their hex digits; a blob as 'B' and its hex digits; a number as it stands;
    // NULL for NULL. A text is read back as UTF-16, which holds neither bytes that are no
    // UTF-8 nor what follows a NUL: its hex digits give back the very bytes, for a batch to
    // name.
    QString dayKeyOf(const QString &expr) const;
    // LEFT and RIGHT are join keywords in SQLite, so they cannot be called by name there.
    QString left(const QString &expr, int n) const;
    QString right(const QString &expr, int n) const;

    // INSERT ... EXECUTE: the rows of a stored procedure, called with `arguments`, into
    // `table` (positionally). SQLite has no procedures: there the same rows come from
    // the program's own query `sqliteSelect`.
    Query insertFromProcedure(const QString &table, const QString &procedure, const QVariantList &arguments,
                              const Query &sqliteSelect) const;
    // Sets `column` of the rows of `target` that join a row of `source` on `on` to
    // `value` (an expression over both): UPDATE ... FROM ... JOIN on SQL Server,
    // UPDATE ... FROM ... WHERE on SQLite. `index`, when given, is the index that `target`
    // is read by (readBy); `most`, when not 0, the most rows it changes.
    Query updateJoin(const QString &target, const QString &column, const QString &value, const QString &source,
                     const Query &on, const QString &index = {}, qint64 most = 0) const;
    // Sets `assignments` on the rows of `table` that meet `where`, the table read by
    // `index` (readBy) whatever the planner's statistics; `most`, when not 0, the most
    // rows it changes.
    Query updateBy(const QString &table, const QString &index, const Query &assignments, const Query &where,
                   qint64 most = 0) const;
    // `table` as a FROM names it, read by `index` alone: INDEXED BY on SQLite, an index
    // hint on SQL Server. An empty `index` leaves the choice to the planner; byRowid(), on
    // SQLite, reads it by its rowids (NOT INDEXED, which still searches a range of them).
    QString readBy(const QString &table, const QString &index) const;
    static QString byRowid() { return QStringLiteral("rowid"); }
    // The number of indexes named `index` on `table` (0 or 1), a disabled one not
    // counted: a hint that names an index the database lacks, or has disabled, fails the
    // statement on both engines.
    Query indexCount(const QString &table, const QString &index) const;
    // A condition true where two values differ, NULL against a value included (SQLite's
    // IS NOT, which SQL Server lacks): for a correction that writes only the rows it
    // changes. Texts differ by every character, letter case and trailing blanks too,
    // whatever the columns' collation.
    QString differs(const QString &a, const QString &b) const;
    QString textDiffers(const QString &a, const QString &b) const;

private:
    // "TOP (most) " where an UPDATE changes `most` rows at the most (SQL Server).
    static QString top(qint64 most);

    Engine m_engine;
};

} // namespace db
