#pragma once

#include <functional>

#include <QDate>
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
// batch. `recounting` while the lines are counted again after a round of batches: every
// line found before is corrected then. `moved`, when set, is called once the lines are
// counted and after each batch.
struct BatchProgress
{
    qint64 toDo = -1;
    qint64 done = 0;
    bool finished = false;
    qint64 left = 0;
    bool recounting = false;
    std::function<void(const BatchProgress &)> moved = {};
};

// The pace of the batches: each aims at `targetMs` of work under the write lock, and
// the lock is let go for `gapMs` after each, longer than two of the longest sleeps of a
// till's busy wait (SQLite's sleeps 100 ms at most), so a till that waits gets in even
// when it wakes while another till commits; one that still misses a gap waits two
// batches and the gap, well under a second. The first batch takes at most `firstLines`
// lines and `firstDays` days, the next ones as many as the time of the last allows.
// Tests lower `firstLines` and `maxLines` to see several batches on a few lines.
struct BatchPace
{
    int targetMs = 150;
    int gapMs = 220;
    qint64 firstLines = 2000;
    qint64 firstDays = 4;
    qint64 maxLines = 0; // 0: no bound but the time
    static BatchPace &current();
};

// The most ranges of days, or stored dates, a batch names: each is a term of one OR or
// IN, and both engines have a bound on an expression's depth (SQLite 1000) and on its
// parameters (SQL Server 2100).
constexpr qsizetype kMostDayRanges = 250;
// The most locks a batch takes in any one index on SQL Server: below the 5 000 at which the
// server takes the whole table, which would hold every till until the batch ends.
constexpr qint64 kMostServerLocks = 4000;

// The days as a condition on `column`: consecutive days one range, `column >= ? AND
// column < ?` with the first day and the day after the last bound as dates, the ranges
// OR-ed. A day given is reached whole, whatever time of day its lines hold; a range that
// ends with the last day a date holds is left open above.
Query dayRanges(const QString &column, const QList<QDate> &days);

// A correction of bill lines that runs in batches of whole days, so that no till waits
// long for the write lock. Each batch names its days by ranges of dates, never by a
// value read back (a date and time read back from SQL Server does not equal itself). On
// SQLite a bill date that begins with no day is named by the range of texts that begin
// with the same bytes, or, when shorter, by its stored bytes or value: every line is
// reached.
struct DayBatches
{
    // The bill date, the bill number and, on SQLite, the line's rowid, as the statements
    // name them.
    QString dateColumn;
    QString billColumn;
    QString rowColumn;
    // The lines the correction may reach, as a condition (a period of bill dates); empty:
    // every line. The counts hold it themselves; every batch holds it too.
    Query scope;
    // The lines to change within the scope per day of the bill date, as SqlDialect::dayKeyOf
    // gives it (a day, ten characters that begin no day, or a value as stored), and their
    // number.
    Query linesPerDay;
    // The lines to change among those meeting `where` (a condition on the bill date), per
    // `key` (the bill or the row column) and their number, ascending, NULL first: a day
    // with more lines than a batch takes, or the lines without a date, are split by ranges
    // of bill numbers, and on SQLite one bill's lines by ranges of rowids.
    std::function<Query(const QString &key, const Query &where)> linesPer;
    // Writes the lines to change that meet `where`, the only condition on the bill date
    // and number the statement needs, `most` of them at the most (0: all); returns the
    // rows it changed. `byRows`: `where` ends with a range of rowids, which the statement
    // reads the table by (SqlDialect::byRowid): read by the bill date, each batch would
    // read the whole group again.
    std::function<Query(const Query &where, qint64 most, bool byRows)> update;
    // Whether the update changes a column that indexes of the table are keyed on (the
    // reports' indexes are keyed on the rates): on SQL Server such a line takes two locks
    // in each of them, so a batch takes half the lines.
    bool changesIndexKeys = false;
};

// Runs `work` in batches, each one transaction of whole days (or of a range of bill
// numbers within one day; for one bill's lines, or those with neither a date nor a bill,
// a range of rowids on SQLite, as many as a batch takes on SQL Server), as many as the pace
// allows. The correction must be
// idempotent: lines already right are neither counted nor written, so running it again
// after a failure or a Cancel (which throw, with `progress` telling how far it got)
// finishes it. A till may write a line into a day already done, or one not counted:
// after the batches the lines are counted again, what the tills wrote meanwhile is
// corrected in one more round of batches, and what a third count still finds is left in
// `progress.left`.
void runInBatches(Connection &c, const DayBatches &work, BatchProgress &progress);

} // namespace db
