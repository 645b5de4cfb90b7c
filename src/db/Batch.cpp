#include "db/Batch.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QThread>

#include "db/Connection.h"
#include "db/Recordset.h"

namespace db {

BatchPace &BatchPace::current()
{
    static BatchPace pace;
    return pace;
}

namespace {

struct KeyLines
{
    QVariant key;
    qint64 lines;
};

// The keys [first, last) as a condition. The ranges meet end to end and the first and
// the last reach the bounds, so the batches together cover every line with a key,
// whatever the engine's type of it; the NULL key is a batch of its own.
Query keyRange(const QString &column, const QList<KeyLines> &keys, qsizetype first, qsizetype last,
               const KeyBounds &bounds)
{
    if (keys[first].key.isNull())
        return {column + QStringLiteral(" IS NULL")};
    const bool fromStart = first == 0 || keys[first - 1].key.isNull();
    const QVariant low = fromStart ? bounds.from : keys[first].key;
    const QVariant high = last == keys.size() ? bounds.beyond : keys[last].key;
    QStringList terms;
    QVariantList params;
    if (!low.isNull()) {
        terms << column + QStringLiteral(" >= ?");
        params << low;
    }
    if (!high.isNull()) {
        terms << column + QStringLiteral(" < ?");
        params << high;
    }
    if (terms.isEmpty())
        terms << column + QStringLiteral(" IS NOT NULL");
    return {terms.join(QStringLiteral(" AND ")), params};
}

// Lets the write lock go for a while, answering the progress callback meanwhile.
void pause(Connection &c, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        c.checkProgress();
        QThread::msleep(std::clamp<qint64>(ms - t.elapsed(), 1, 20));
    }
}

} // namespace

void runInBatches(Connection &c, const Query &linesPerKey, const QString &keyColumn,
                  const std::function<Query(const Query &keyRange)> &update, BatchProgress &progress,
                  const KeyBounds &bounds)
{
    const BatchPace pace = BatchPace::current();
    QList<KeyLines> keys;
    {
        Recordset rs;
        rs.open(linesPerKey, c);
        for (; !rs.atEOF(); rs.moveNext())
            keys.append({rs.field(0), qint64(rs.number(1))});
    }
    progress.toDo = 0;
    for (const KeyLines &k : keys)
        progress.toDo += k.lines;
    qint64 budget = pace.maxLines > 0 ? std::min(pace.firstLines, pace.maxLines) : pace.firstLines;
    for (qsizetype first = 0; first < keys.size();) {
        // Whole keys up to the budget, at least one; the NULL key goes alone.
        qsizetype last = first + 1;
        qint64 lines = keys[first].lines;
        while (!keys[first].key.isNull() && last < keys.size() && lines + keys[last].lines <= budget) {
            lines += keys[last].lines;
            ++last;
        }
        if (first > 0)
            pause(c, pace.gapMs);
        QElapsedTimer t;
        t.start();
        const qint64 changed = executeAll(c, {update(keyRange(keyColumn, keys, first, last, bounds))});
        progress.done += changed;
        // Lines a till added meanwhile may be among them.
        progress.toDo = std::max(progress.toDo, progress.done);
        // The next budget from this batch's pace, by no more than twice or half.
        const qint64 ms = std::max<qint64>(t.elapsed(), 1);
        budget = std::clamp<qint64>(lines * pace.targetMs / ms, std::max<qint64>(budget / 2, 1), budget * 2);
        if (pace.maxLines > 0)
            budget = std::min(budget, pace.maxLines);
        first = last;
    }
    progress.finished = true;
}

} // namespace db
