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

// The most keys a batch names: SQL Server takes at most 2100 parameters a statement.
constexpr qint64 kMostKeys = 1000;

// The keys [first, last) as a condition, each by name: a batch reaches only the lines
// of the keys that hold lines to change, however far apart they lie (a range from one
// to the next would read every key between them under the write lock). The NULL key is
// a batch of its own.
Query keyCondition(const QString &column, const QList<KeyLines> &keys, qsizetype first, qsizetype last)
{
    if (keys[first].key.isNull())
        return {column + QStringLiteral(" IS NULL")};
    QVariantList params;
    for (qsizetype k = first; k < last; ++k)
        params << keys[k].key;
    const QString marks = QStringList(params.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    return {QStringLiteral("%1 IN (%2)").arg(column, marks), params};
}

// The lines to change per key, in ascending order of the keys (NULL first).
QList<KeyLines> linesToChange(Connection &c, const Query &linesPerKey)
{
    QList<KeyLines> keys;
    Recordset rs;
    rs.open(linesPerKey, c);
    for (; !rs.atEOF(); rs.moveNext())
        keys.append({rs.field(0), qint64(rs.number(1))});
    return keys;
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
                  const std::function<Query(const Query &keys)> &update, BatchProgress &progress)
{
    const BatchPace pace = BatchPace::current();
    const auto moved = [&] {
        if (progress.moved)
            progress.moved(progress);
    };
    qint64 budget = pace.maxLines > 0 ? std::min(pace.firstLines, pace.maxLines) : pace.firstLines;
    // A batch costs the lines of its keys read as well as the lines it changes: a line
    // a day over a year is a year of lines read. So the keys have a budget too.
    qint64 keyBudget = std::clamp<qint64>(pace.firstKeys, 1, kMostKeys);
    bool wrote = false;
    // The lines to change, and twice more once the batches are through: the first
    // count again takes what the tills wrote into days already done or not yet counted,
    // the last only tells.
    for (int round = 0; round < 3; ++round) {
        const QList<KeyLines> keys = linesToChange(c, linesPerKey);
        qint64 found = 0;
        for (const KeyLines &k : keys)
            found += k.lines;
        if (round == 2 || found == 0) {
            progress.left = found;
            progress.toDo = std::max<qint64>(progress.toDo, progress.done);
            break;
        }
        progress.toDo = progress.done + found;
        moved();
        for (qsizetype first = 0; first < keys.size();) {
            // Whole keys up to the budgets, at least one; the NULL key goes alone.
            qsizetype last = first + 1;
            qint64 lines = keys[first].lines;
            while (!keys[first].key.isNull() && last < keys.size() && last - first < keyBudget
                   && lines + keys[last].lines <= budget) {
                lines += keys[last].lines;
                ++last;
            }
            if (wrote)
                pause(c, pace.gapMs);
            QElapsedTimer t;
            t.start();
            const qint64 changed = executeAll(c, {update(keyCondition(keyColumn, keys, first, last))});
            wrote = true;
            progress.done += changed;
            // Lines a till added meanwhile may be among them.
            progress.toDo = std::max(progress.toDo, progress.done);
            moved();
            // The next budgets from this batch's pace, by no more than twice or half.
            const qint64 ms = std::max<qint64>(t.elapsed(), 1);
            budget = std::clamp<qint64>(lines * pace.targetMs / ms, std::max<qint64>(budget / 2, 1), budget * 2);
            keyBudget = std::clamp<qint64>((last - first) * pace.targetMs / ms, std::max<qint64>(keyBudget / 2, 1),
                                           std::min(keyBudget * 2, kMostKeys));
            if (pace.maxLines > 0)
                budget = std::min(budget, pace.maxLines);
            first = last;
        }
    }
    progress.finished = true;
}

} // namespace db
