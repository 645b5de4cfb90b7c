#include "db/Batch.h"

#include <algorithm>
#include <limits>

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

// The lines to change of one day (an invalid day: the lines without a date).
struct DayLines
{
    QDate day;
    qint64 lines;
};

// The lines to change of one bill number (NULL: the lines without one).
struct BillLines
{
    QVariant bill;
    qint64 lines;
};

// The most days a batch reads: a batch reads every line of its days, not only those it
// changes, so the days have a budget of their own.
constexpr qint64 kMostDays = 1000;

// A day as the engine gives it back: a date, a date and time, or ISO text.
QDate dayOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The lines to change per day, ascending, the lines without a date (or with one that is
// no date) first, as one entry.
QList<DayLines> linesPerDay(Connection &c, const Query &q)
{
    QList<DayLines> days;
    qint64 undated = 0;
    Recordset rs;
    rs.open(q, c);
    for (; !rs.atEOF(); rs.moveNext()) {
        const QDate day = dayOf(rs.field(0));
        const qint64 lines = qint64(rs.number(1));
        if (day.isValid())
            days.append({day, lines});
        else
            undated += lines;
    }
    if (undated > 0)
        days.prepend({QDate(), undated});
    return days;
}

QList<BillLines> linesPerBill(Connection &c, const Query &q)
{
    QList<BillLines> bills;
    Recordset rs;
    rs.open(q, c);
    for (; !rs.atEOF(); rs.moveNext())
        bills.append({rs.field(0), qint64(rs.number(1))});
    return bills;
}

// The bills [first, last) of one day's (`where`): the first range open below and
// holding the lines without a number, the last open above, so that no line of the day
// falls between them, nor one a till adds meanwhile.
Query billRange(const Query &where, const QString &column, const QList<BillLines> &bills, qsizetype first,
                qsizetype last)
{
    if (first == 0 && last == bills.size())
        return where;
    QStringList bounds;
    QVariantList params = where.params;
    if (first > 0) {
        bounds << column + QStringLiteral(" >= ?");
        params << bills[first].bill;
    }
    if (last < bills.size()) {
        bounds << column + QStringLiteral(" < ?");
        params << bills[last].bill;
    }
    QString range = bounds.join(QStringLiteral(" AND "));
    if (first == 0)
        range = QStringLiteral("(%1 OR %2 IS NULL)").arg(range, column);
    return {where.sql + QStringLiteral(" AND ") + range, params};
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

Query dayRanges(const QString &column, const QList<QDate> &days)
{
    QStringList ranges;
    QVariantList params;
    for (qsizetype k = 0; k < days.size();) {
        qsizetype j = k + 1;
        while (j < days.size() && days[j] == days[j - 1].addDays(1))
            ++j;
        ranges << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
        params << days[k] << days[j - 1].addDays(1);
        k = j;
    }
    return {QStringLiteral("(%1)").arg(ranges.join(QStringLiteral(" OR "))), params};
}

void runInBatches(Connection &c, const DayBatches &work, BatchProgress &progress)
{
    const BatchPace pace = BatchPace::current();
    const auto moved = [&] {
        if (progress.moved)
            progress.moved(progress);
    };
    // On SQL Server a batch stays below the locks at which the server locks the table.
    qint64 mostLines = pace.maxLines > 0 ? pace.maxLines : std::numeric_limits<qint64>::max();
    if (!c.dialect().isSqlite())
        mostLines = std::min(mostLines, kMostServerLines);
    qint64 budget = std::min(pace.firstLines, mostLines);
    qint64 dayBudget = std::clamp<qint64>(pace.firstDays, 1, kMostDays);
    bool wrote = false;

    // One batch: the lines of `where`, `lines` of them to change over `days` whole days
    // (0: part of a day); the next budgets from its pace, by no more than twice or half.
    const auto batch = [&](const Query &where, qint64 lines, qint64 days) {
        if (wrote)
            pause(c, pace.gapMs);
        QElapsedTimer t;
        t.start();
        const qint64 changed = executeAll(c, {work.update(where)});
        wrote = true;
        progress.done += changed;
        // Lines a till added meanwhile may be among them.
        progress.toDo = std::max(progress.toDo, progress.done);
        moved();
        const qint64 ms = std::max<qint64>(t.elapsed(), 1);
        budget = std::clamp<qint64>(std::max<qint64>(lines, 1) * pace.targetMs / ms, std::max<qint64>(budget / 2, 1),
                                    budget * 2);
        budget = std::min(budget, mostLines);
        if (days > 0)
            dayBudget = std::clamp<qint64>(days * pace.targetMs / ms, std::max<qint64>(dayBudget / 2, 1),
                                           std::min(dayBudget * 2, kMostDays));
    };

    // The lines to change, and twice more once the batches are through: the first
    // count again takes what the tills wrote into days already done or not yet counted,
    // the last only tells.
    for (int round = 0; round < 3; ++round) {
        const QList<DayLines> days = linesPerDay(c, work.linesPerDay);
        qint64 found = 0;
        for (const DayLines &d : days)
            found += d.lines;
        if (round == 2 || found == 0) {
            progress.left = found;
            progress.toDo = std::max<qint64>(progress.toDo, progress.done);
            break;
        }
        progress.toDo = progress.done + found;
        moved();
        for (qsizetype first = 0; first < days.size();) {
            const DayLines &d = days[first];
            if (!d.day.isValid() || d.lines > budget) {
                // The lines without a date, or a day with more lines than a batch takes:
                // alone, and split by their bill numbers when they are too many.
                const Query where = d.day.isValid() ? dayRanges(work.dateColumn, {d.day})
                                                    : Query{work.dateColumn + QStringLiteral(" IS NULL")};
                if (d.lines <= budget) {
                    batch(where, d.lines, 1);
                } else {
                    const QList<BillLines> bills = linesPerBill(c, work.linesPerBill(where));
                    for (qsizetype b = 0; b < bills.size();) {
                        qsizetype e = b + 1;
                        qint64 lines = bills[b].lines;
                        while (e < bills.size() && lines + bills[e].lines <= budget)
                            lines += bills[e++].lines;
                        batch(billRange(where, work.billColumn, bills, b, e), lines, 0);
                        b = e;
                    }
                }
                ++first;
                continue;
            }
            // Whole days up to the budgets, at least one.
            qsizetype last = first + 1;
            qint64 lines = d.lines;
            qsizetype ranges = 1;
            while (last < days.size() && last - first < dayBudget && lines + days[last].lines <= budget) {
                if (days[last].day != days[last - 1].day.addDays(1)) {
                    if (ranges == kMostDayRanges)
                        break;
                    ++ranges;
                }
                lines += days[last].lines;
                ++last;
            }
            QList<QDate> named;
            for (qsizetype k = first; k < last; ++k)
                named << days[k].day;
            batch(dayRanges(work.dateColumn, named), lines, last - first);
            first = last;
        }
    }
    progress.finished = true;
}

} // namespace db
