/*
 * Clears each listed work table and runs the fill inside one Transaction, committing only when the
 * fill reports success; the query-list overload wraps its queries in such a fill.
 */
#include "db/WorkTable.h"

#include "db/Connection.h"

namespace db {

bool refillTables(Connection &c, const QStringList &tables, const std::function<bool()> &fill)
{
    // Nothing is committed before commit(), so the deletes and the fill stand or fall together.
    Transaction t(c);
    for (const QString &table : tables)
        c.execute(QStringLiteral("DELETE FROM ") + table);
    if (!fill())
        return false;
    t.commit();
    return true;
}

void refillTables(Connection &c, const QStringList &tables, const QList<Query> &fills)
{
    refillTables(c, tables, [&] {
        for (const Query &q : fills)
            c.execute(q.sql, q.params);
        return true;
    });
}

} // namespace db
