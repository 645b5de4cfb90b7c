#include "db/SqlDialect.h"

#include <QDateTime>
#include <QStringList>

namespace db {

QVariant SqlDialect::date(const QDate &d) const
{
    // A NULL keeps its type: an untyped one is bound as binary by the ODBC driver.
    if (!d.isValid())
        return isSqlite() ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QDate>());
    if (isSqlite())
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QVariant SqlDialect::dateTime(const QDateTime &dt) const
{
    if (!dt.isValid())
        return isSqlite() ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QDateTime>());
    if (isSqlite())
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt;
}

QString SqlDialect::caseless(const QString &expr) const
{
    return isSqlite() ? expr + QStringLiteral(" COLLATE NOCASE") : expr;
}

QString SqlDialect::selectTop(int n, const QString &selectBody) const
{
    if (isSqlite())
        return QStringLiteral("SELECT %1 LIMIT %2").arg(selectBody).arg(n);
    return QStringLiteral("SELECT TOP %1 %2").arg(n).arg(selectBody);
}

QString SqlDialect::datename(const QString &part, const QString &expr) const
{
    return isSqlite() ? QStringLiteral("datename('%1', %2)").arg(part, expr)
                      : QStringLiteral("datename(%1, %2)").arg(part, expr);
}

QString SqlDialect::datepart(const QString &part, const QString &expr) const
{
    return isSqlite() ? QStringLiteral("datepart('%1', %2)").arg(part, expr)
                      : QStringLiteral("datepart(%1, %2)").arg(part, expr);
}

Query SqlDialect::updateJoin(const QString &target, const QString &column, const QString &value,
                            const QString &source, const Query &on, const QString &index, qint64 most) const
{
    if (isSqlite()) {
        if (most > 0)
            // SQLite bounds an UPDATE by the rows it names: the first `most` of those it
            // would change, read by the index; each then found by its rowid.
            return {QStringLiteral("UPDATE %1 NOT INDEXED SET %2 = %3 FROM %4 WHERE %5 AND %1.rowid IN "
                                   "(SELECT %1.rowid FROM %6 JOIN %4 ON %5 LIMIT %7)")
                        .arg(target, column, value, source, on.sql, readBy(target, index))
                        .arg(most),
                    on.params + on.params};
        return {QStringLiteral("UPDATE %1 SET %2 = %3 FROM %4 WHERE %5")
                    .arg(readBy(target, index), column, value, source, on.sql),
                on.params};
    }
    return {QStringLiteral("UPDATE %1%2 SET %3.%4 = %5 FROM %6 JOIN %7 ON %8")
                .arg(top(most), target, target, column, value, readBy(target, index), source, on.sql),
            on.params};
}

Query SqlDialect::updateBy(const QString &table, const QString &index, const Query &assignments, const Query &where,
                           qint64 most) const
{
    const QVariantList params = assignments.params + where.params;
    if (isSqlite()) {
        if (most > 0)
            return {QStringLiteral("UPDATE %1 SET %2 WHERE rowid IN (SELECT rowid FROM %3 WHERE %4 LIMIT %5)")
                        .arg(table, assignments.sql, readBy(table, index), where.sql)
                        .arg(most),
                    params};
        return {QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(readBy(table, index), assignments.sql, where.sql),
                params};
    }
    if (index.isEmpty())
        return {QStringLiteral("UPDATE %1%2 SET %3 WHERE %4").arg(top(most), table, assignments.sql, where.sql), params};
    // SQL Server takes an index hint in the FROM clause only; naming the table updated
    // alone, it is the same table.
    return {QStringLiteral("UPDATE %1%2 SET %3 FROM %4 WHERE %5")
                .arg(top(most), table, assignments.sql, readBy(table, index), where.sql),
            params};
}

QString SqlDialect::top(qint64 most)
{
    return most > 0 ? QStringLiteral("TOP (%1) ").arg(most) : QString();
}

QString SqlDialect::readBy(const QString &table, const QString &index) const
{
    if (index.isEmpty())
        return table;
    if (index == byRowid())
        return isSqlite() ? table + QStringLiteral(" NOT INDEXED") : table;
    return isSqlite() ? QStringLiteral("%1 INDEXED BY %2").arg(table, index)
                      : QStringLiteral("%1 WITH (INDEX(%2))").arg(table, index);
}

Query SqlDialect::indexCount(const QString &table, const QString &index) const
{
    if (isSqlite())
        return {QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                               "AND name = ? COLLATE NOCASE"),
                {table, index}};
    return {QStringLiteral("SELECT COUNT(*) FROM sys.indexes WHERE object_id = OBJECT_ID(?) AND name = ? AND is_disabled = 0"),
            {table, index}};
}

QString SqlDialect::differs(const QString &a, const QString &b) const
{
    if (isSqlite())
        return QStringLiteral("%1 IS NOT %2").arg(a, b);
    return QStringLiteral("(%1 <> %2 OR (%1 IS NULL AND %2 IS NOT NULL) OR (%1 IS NOT NULL AND %2 IS NULL))").arg(a, b);
}

QString SqlDialect::textDiffers(const QString &a, const QString &b) const
{
    if (isSqlite())
        return QStringLiteral("%1 IS NOT %2 COLLATE BINARY").arg(a, b);
    // A binary collation sees letter case; the sentinel after the text keeps the
    // trailing blanks that every comparison of SQL Server ignores. The Unicode sentinel
    // makes both sides Unicode text whatever their types (a varchar beside an nvarchar
    // is converted), so neither the column types nor their collations change the answer.
    return QStringLiteral("(%1 COLLATE Latin1_General_BIN2 + N'|' <> %2 COLLATE Latin1_General_BIN2 + N'|' "
                          "OR (%1 IS NULL AND %2 IS NOT NULL) OR (%1 IS NOT NULL AND %2 IS NULL))")
        .arg(a, b);
}

QString SqlDialect::dayOf(const QString &expr) const
{
    return isSqlite() ? QStringLiteral("date(%1)").arg(expr) : QStringLiteral("CAST(%1 AS DATE)").arg(expr);
}

QString SqlDialect::dayKeyOf(const QString &expr) const
{
    if (!isSqlite())
        return dayOf(expr);
    // As many bytes as a day's ten characters take in the file: ten in UTF-8, twenty in UTF-16.
    return QStringLiteral("CASE typeof(%1) WHEN 'text' THEN 'T' || hex(substr(CAST(%1 AS BLOB), 1, "
                          "length(CAST('0000-00-00' AS BLOB)))) WHEN 'blob' THEN 'B' || hex(%1) ELSE %1 END")
        .arg(expr);
}

QString SqlDialect::left(const QString &expr, int n) const
{
    return isSqlite() ? QStringLiteral("substr(%1, 1, %2)").arg(expr).arg(n)
                      : QStringLiteral("left(%1, %2)").arg(expr).arg(n);
}

QString SqlDialect::right(const QString &expr, int n) const
{
    return isSqlite() ? QStringLiteral("substr(%1, -%2)").arg(expr).arg(n)
                      : QStringLiteral("right(%1, %2)").arg(expr).arg(n);
}

Query SqlDialect::insertFromProcedure(const QString &table, const QString &procedure, const QVariantList &arguments,
                                     const Query &sqliteSelect) const
{
    if (isSqlite())
        return {QStringLiteral("INSERT INTO %1 %2").arg(table, sqliteSelect.sql), sqliteSelect.params};
    QStringList marks;
    for (qsizetype i = 0; i < arguments.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral("INSERT INTO %1 EXEC %2 %3").arg(table, procedure, marks.join(QStringLiteral(", "))),
            arguments};
}

} // namespace db
