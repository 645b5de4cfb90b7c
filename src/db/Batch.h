#pragma once

#include <functional>

#include <QList>
#include <QVariant>
#include <QtGlobal>

#include "db/Query.h"

namespace db {

class Connection;

// Runs the statements in order, in one transaction: all of them, or none when one
// fails (it throws, the transaction rolls back). Returns the rows they changed.
int executeAll(Connection &c, const QList<Query> &statements);

// How far a correction that runs in batches got: the lines it found to change (-1
// until they are counted; a count again after the batches adds what the tills wrote
// meanwhile) and the lines its committed batches changed. A batch is whole or not at
// all, so `done` is what the database holds. `finished` once every batch ran; `left`
// the lines the last count still found to change, written by a till after their day's
// batch. `moved`, when set, is called once the lines are counted and after each batch.
struct BatchProgress
{
    qint64 toDo = -1;
    qint64 done = 0;
    bool finished = false;
    qint64 left = 0;
    std::function<void(const BatchProgress &)> moved = {};
};

// The pace of the batches: each aims at `targetMs` of work under the write lock, and
// the lock is let go for `gapMs` after each, longer than two of the longest sleeps of a
// till's busy wait (SQLite's sleeps 100 ms at most), so a till that waits gets in even
// when it wakes while another till commits; one that still misses a gap waits two
// batches and the gap, well under a second. The first batch takes at most `firstLines`
// lines and `firstKeys` keys, the next ones as many as the time of the last allows.
// Tests lower `firstLines` and `maxLines` to see several batches on a few lines.
struct BatchPace
{
    int targetMs = 150;
    int gapMs = 220;
    qint64 firstLines = 2000;
    qint64 firstKeys = 4;
    qint64 maxLines = 0; // 0: no bound but the time
    static BatchPace &current();
};

// Runs a correction of many lines in batches of a key (a date), so that no till waits
// long for the write lock. `linesPerKey` gives, per key in ascending order (NULL
// first), the lines to change; `update` writes the lines of a few of those keys, given
// as a condition on `keyColumn` with its values that reaches those keys alone (the only
// condition on that column the update needs), and returns the rows it changed. Each
// batch is one transaction. The correction must be idempotent: lines already right are
// neither counted nor written, so running it again after a failure or a Cancel (which
// throw, with `progress` telling how far it got) finishes it. A till may write a line
// into a day already done, or one not counted: after the batches the lines are counted
// again with `linesPerKey`, what the tills wrote meanwhile is corrected in one more
// round of batches, and what a third count still finds is left in `progress.left`.
void runInBatches(Connection &c, const Query &linesPerKey, const QString &keyColumn,
                  const std::function<Query(const Query &keys)> &update, BatchProgress &progress);

} // namespace db
