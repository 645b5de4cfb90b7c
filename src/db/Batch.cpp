#include "db/Batch.h"

#include <algorithm>
#include <limits>

#include <QElapsedTimer>
#include <QStringDecoder>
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

// The lines to change of one day; on SQLite of the bill dates whose first bytes, as many
// as a day's text takes in the file, are no day, or of one shorter stored text or value of
// another type; or of the lines without a date. `key`: the bytes of a text (`text`) or of
// a blob, or a number.
struct DayLines
{
    enum Kind { Undated, Stored, Begun, Day } kind;
    QDate day;
    QVariant key;
    qint64 lines;
    bool text = false;
};

// The lines to change of one bill number (NULL: the lines without one), or of one rowid.
struct KeyLines
{
    QVariant key;
    qint64 lines;
};

// The most days a batch reads: a batch reads every line of its days, not only those it
// changes, so the days have a budget of their own.
constexpr qint64 kMostDays = 1000;

// How a SQLite file keeps its texts: the bytes of a character of a day's text, and what
// reads them (a day's text is ASCII, so Latin-1 reads UTF-8 as far as a day goes).
struct TextForm
{
    qsizetype unit = 1;
    QStringConverter::Encoding encoding = QStringConverter::Latin1;
};

TextForm textForm(Connection &c)
{
    if (!c.dialect().isSqlite())
        return {};
    Recordset rs;
    rs.open({QStringLiteral("PRAGMA encoding")}, c);
    const QString name = rs.text(0);
    if (name.compare(QLatin1String("UTF-16le"), Qt::CaseInsensitive) == 0)
        return {2, QStringConverter::Utf16LE};
    if (name.compare(QLatin1String("UTF-16be"), Qt::CaseInsensitive) == 0)
        return {2, QStringConverter::Utf16BE};
    return {};
}

// A text of the very bytes bound, in the file's encoding: SQLite joins a blob's bytes to a
// text as they stand, where a CAST reads a bound blob as UTF-8 (into other bytes in a
// UTF-16 file).
const QString kBytesAsText = QStringLiteral("(x'' || ?)");

// The day that an ISO text of one names, else none.
QDate isoDay(const QString &text)
{
    const QDate day = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    return day.isValid() && day.toString(Qt::ISODate) == text ? day : QDate();
}

// The lines of a bill date's key, as SqlDialect::dayKeyOf gives it: a date, a date and
// time, or the ISO text of a day (SQL Server); 'T' or 'B' and hex digits (SQLite's texts,
// kept as `form` says, and blobs); or a number.
DayLines entryOf(const QVariant &key, qint64 lines, const TextForm &form)
{
    if (key.isNull())
        return {DayLines::Undated, {}, {}, lines};
    if (key.metaType().id() == QMetaType::QDate || key.metaType().id() == QMetaType::QDateTime)
        return {DayLines::Day, key.toDate(), {}, lines};
    if (key.metaType().id() != QMetaType::QString)
        return {DayLines::Stored, {}, key, lines};
    const QString text = key.toString();
    if (const QDate day = isoDay(text); day.isValid())
        return {DayLines::Day, day, {}, lines};
    const QByteArray bytes = QByteArray::fromHex(text.mid(1).toLatin1());
    if (text.startsWith(QLatin1Char('B')))
        return {DayLines::Stored, {}, bytes, lines};
    if (bytes.size() < 10 * form.unit)
        return {DayLines::Stored, {}, bytes, lines, true};
    if (const QDate day = isoDay(QStringDecoder(form.encoding).decode(bytes)); day.isValid())
        return {DayLines::Day, day, {}, lines};
    return {DayLines::Begun, {}, bytes, lines, true};
}

// The lines to change: those without a date first, as one entry, then those of each
// bill date that names no day, then each day's, ascending.
QList<DayLines> linesPerDay(Connection &c, const Query &q, const TextForm &form)
{
    QList<DayLines> days;
    QList<DayLines> odd;
    qint64 undated = 0;
    Recordset rs;
    rs.open(q, c);
    for (; !rs.atEOF(); rs.moveNext()) {
        const DayLines d = entryOf(rs.field(0), qint64(rs.number(1)), form);
        if (d.kind == DayLines::Undated)
            undated += d.lines;
        else if (d.kind == DayLines::Day)
            days.append(d);
        else
            odd.append(d);
    }
    std::stable_sort(odd.begin(), odd.end(), [](const DayLines &a, const DayLines &b) { return a.kind < b.kind; });
    if (undated > 0)
        odd.prepend({DayLines::Undated, {}, {}, undated});
    return odd + days;
}

QList<KeyLines> linesPerKey(Connection &c, const Query &q)
{
    QList<KeyLines> bills;
    Recordset rs;
    rs.open(q, c);
    for (; !rs.atEOF(); rs.moveNext())
        bills.append({rs.field(0), qint64(rs.number(1))});
    return bills;
}

// `where` within the scope of the correction.
Query scoped(const Query &scope, const Query &where)
{
    if (scope.sql.isEmpty())
        return where;
    return {scope.sql + QStringLiteral(" AND ") + where.sql, scope.params + where.params};
}

// The lines of the entries [first, last), all of one kind. A range of a day, or of the
// texts that begin alike, lies within the scope already: a line within it begins so, and
// so does every text between its ends; a range that held the scope's too would let the
// planner read the whole scope for each batch.
Query named(const DayBatches &work, const TextForm &form, const QList<DayLines> &entries, qsizetype first,
            qsizetype last)
{
    const QString &column = work.dateColumn;
    switch (entries[first].kind) {
    case DayLines::Undated:
        return scoped(work.scope, {column + QStringLiteral(" IS NULL")});
    case DayLines::Stored: {
        // A text goes as its bytes, made the text again byte for byte.
        QStringList marks;
        QVariantList values;
        for (qsizetype k = first; k < last; ++k) {
            marks << (entries[k].text ? kBytesAsText : QStringLiteral("?"));
            values << entries[k].key;
        }
        return scoped(work.scope, {QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", "))), values});
    }
    case DayLines::Begun: {
        // The texts that begin with those bytes: from them up to the shortest whole
        // characters that follow every text so begun (SQLite compares texts byte by byte,
        // and keeps a UTF-16 text in whole units of two bytes): the characters of bytes FF
        // alone dropped at the end, the last one then one higher, as its bytes compare.
        const QByteArray highest(form.unit, '\xFF');
        QStringList ranges;
        QVariantList params;
        for (qsizetype k = first; k < last; ++k) {
            QByteArray end = entries[k].key.toByteArray();
            while (end.endsWith(highest))
                end.chop(form.unit);
            params << entries[k].key;
            if (end.isEmpty()) {
                // Every blob sorts after every text, the empty one first.
                ranges << QStringLiteral("(%1 >= %2 AND %1 < x'')").arg(column, kBytesAsText);
                continue;
            }
            qsizetype b = end.size() - 1;
            for (; quint8(end[b]) == 0xFF; --b)
                end[b] = '\0';
            ++end[b];
            ranges << QStringLiteral("(%1 >= %2 AND %1 < %2)").arg(column, kBytesAsText);
            params << end;
        }
        return {QStringLiteral("(%1)").arg(ranges.join(QStringLiteral(" OR "))), params};
    }
    case DayLines::Day:
        break;
    }
    QList<QDate> days;
    for (qsizetype k = first; k < last; ++k)
        days << entries[k].day;
    return dayRanges(column, days);
}

// The bills (or rowids) [first, last) of one day's (`where`). Of bills, the first range
// open below and holding the lines without a number, the last open above, so that no line
// of the day falls between them, nor one a till adds meanwhile. Of rowids, which a batch
// reads the table by, every range from its first to its last: open at one end, the first
// would read from the start of the table, the last to its end. A line a till adds
// meanwhile gets a rowid past them; the count after the batches finds it.
Query keyRange(const Query &where, const QString &column, bool rows, const QList<KeyLines> &keys, qsizetype first,
               qsizetype last)
{
    QVariantList params = where.params;
    if (rows) {
        params << keys[first].key << keys[last - 1].key;
        return {QStringLiteral("%1 AND %2 >= ? AND %2 <= ?").arg(where.sql, column), params};
    }
    if (first == 0 && last == keys.size())
        return where;
    QStringList bounds;
    if (first > 0) {
        bounds << column + QStringLiteral(" >= ?");
        params << keys[first].key;
    }
    if (last < keys.size()) {
        bounds << column + QStringLiteral(" < ?");
        params << keys[last].key;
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
    // The server holds no date past 9999-12-31, and as text 10000-01-01 sorts before it.
    const QDate lastDay(9999, 12, 31);
    QStringList ranges;
    QVariantList params;
    for (qsizetype k = 0; k < days.size();) {
        qsizetype j = k + 1;
        while (j < days.size() && days[j] == days[j - 1].addDays(1))
            ++j;
        if (days[j - 1] >= lastDay) {
            ranges << QStringLiteral("(%1 >= ?)").arg(column);
            params << days[k];
        } else {
            ranges << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
            params << days[k] << days[j - 1].addDays(1);
        }
        k = j;
    }
    return {QStringLiteral("(%1)").arg(ranges.join(QStringLiteral(" OR "))), params};
}

namespace {
// The most lines a batch of `work` changes on the engine: on SQL Server below the locks at
// which it takes the table; no bound on SQLite but the pace's.
qint64 mostLinesPerBatch(const DayBatches &work, bool sqlite, const BatchPace &pace)
{
    qint64 most = pace.maxLines > 0 ? pace.maxLines : std::numeric_limits<qint64>::max();
    if (!sqlite)
        most = std::min(most, kMostServerLocks / (work.changesIndexKeys ? 2 : 1));
    return most;
}
} // namespace

void runInBatches(Connection &c, const DayBatches &work, BatchProgress &progress)
{
    const BatchPace pace = BatchPace::current();
    const auto moved = [&] {
        if (progress.moved)
            progress.moved(progress);
    };
    const qint64 mostLines = mostLinesPerBatch(work, c.dialect().isSqlite(), pace);
    const TextForm form = textForm(c);
    qint64 budget = std::min(pace.firstLines, mostLines);
    qint64 dayBudget = std::clamp<qint64>(pace.firstDays, 1, kMostDays);
    bool wrote = false;

    // One batch: the lines of `where`, `lines` of them to change over `days` whole days
    // (0: part of a day), `most` of them at the most (0: all), `byRows` when `where` ends
    // with a range of rowids; the next budgets from its pace, by no more than twice or
    // half. Returns the lines it changed.
    const auto batch = [&](const Query &where, qint64 lines, qint64 days, qint64 most, bool byRows = false) {
        if (wrote)
            pause(c, pace.gapMs);
        QElapsedTimer t;
        t.start();
        const qint64 changed = executeAll(c, {work.update(where, most, byRows)});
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
        return changed;
    };

    // Lines that nothing splits further (on SQL Server one bill's, or those with neither a
    // date nor a bill): a batch's worth at a time, until a batch finds fewer or the lines
    // counted are through; what a till adds meanwhile waits for the next count. Each
    // statement reads again the lines already done, so their time is no measure of the
    // pace: the batches keep the size they start with.
    const auto bounded = [&](const Query &where, qint64 lines) {
        const qint64 most = budget;
        for (qint64 left = lines; left > 0;) {
            const qint64 changed = batch(where, std::min(left, most), 0, most);
            if (changed < most)
                break;
            left -= changed;
        }
        budget = most;
    };

    // A group of more lines than a batch takes, split by ranges of `key`: its bill numbers,
    // and one bill's lines on SQLite by their rowids.
    const bool byRows = c.dialect().isSqlite() && !work.rowColumn.isEmpty();
    const auto split = [&](const Query &where, const QString &key, const auto &self) -> void {
        const bool rows = byRows && key == work.rowColumn;
        const QList<KeyLines> keys = linesPerKey(c, work.linesPer(key, where));
        for (qsizetype b = 0; b < keys.size();) {
            if (keys[b].lines > budget) {
                const Query one = keyRange(where, key, rows, keys, b, b + 1);
                if (byRows && key == work.billColumn)
                    self(one, work.rowColumn, self);
                else
                    bounded(one, keys[b].lines);
                ++b;
                continue;
            }
            qsizetype e = b + 1;
            qint64 lines = keys[b].lines;
            while (e < keys.size() && lines + keys[e].lines <= budget)
                lines += keys[e++].lines;
            batch(keyRange(where, key, rows, keys, b, e), lines, 0, 0, rows);
            b = e;
        }
    };

    // The lines to change, and twice more once the batches are through: the first
    // count again takes what the tills wrote into days already done or not yet counted,
    // the last only tells.
    for (int round = 0; round < 3; ++round) {
        progress.recounting = round > 0;
        const QList<DayLines> days = linesPerDay(c, work.linesPerDay, form);
        progress.recounting = false;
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
            if (d.lines > budget) {
                // A day, or a bill date that names none, of more lines than a batch takes,
                // or the lines without a date: alone, split by their bill numbers.
                split(named(work, form, days, first, first + 1), work.billColumn, split);
                ++first;
                continue;
            }
            // Whole entries of one kind up to the budgets, at least one: the lines
            // without a date are one entry alone.
            qsizetype last = first + 1;
            qint64 lines = d.lines;
            qsizetype ranges = 1;
            while (d.kind != DayLines::Undated && last < days.size() && days[last].kind == d.kind
                   && last - first < dayBudget && lines + days[last].lines <= budget) {
                if (d.kind != DayLines::Day || days[last].day != days[last - 1].day.addDays(1)) {
                    if (ranges == kMostDayRanges)
                        break;
                    ++ranges;
                }
                lines += days[last].lines;
                ++last;
            }
            batch(named(work, form, days, first, last), lines, last - first, 0);
            first = last;
        }
    }
    progress.finished = true;
}

} // namespace db
