/*
 * Stores a grid's cells column by column. Each column is typed by its mask as Number, Moment (a
 * date, a time or both) or Text. Number and Moment columns keep their nulls in a bitset that is
 * created only when a null first appears. GridTable holds one GridColumn per column, plus a map of
 * texts written into cells that the column's own formatting would not write back. Every reader
 * checks that map before the column. Row and column changes move or drop map entries so they stay
 * with their cells, and number reads round a value to what its mask shows.
 */
#include "platform/GridTable.h"

#include <algorithm>
#include <cmath>

// The kind follows from the mask text. A number mask gives a Number column, the only kind that
// keeps nullAsZero. A date or time mask gives a Moment column. Any other mask, the empty one among
// them, gives a Text column that stores what it is given.
CellType CellType::forMask(const QString &text, bool nullAsZero)
{
    const Mask mask(text);
    if (mask.isNumber())
        return {CellKind::Number, mask, nullAsZero};
    if (mask.isDate())
        return {CellKind::Moment, mask, false};
    return {CellKind::Text, mask, false};
}

// ---------------------------------------------------------------------------
// GridColumn

void GridColumn::resize(int rows)
{
    rows = std::max(rows, 0);
    const int old = m_size;
    m_size = rows;
    // Only the vector of the column's kind is resized. New Number and Moment rows are null and
    // need the bitset; new Text rows are null QStrings and need none.
    switch (m_type.kind) {
    case CellKind::Text: m_texts.resize(std::size_t(rows)); break;
    case CellKind::Number: m_numbers.resize(std::size_t(rows), 0.0); break;
    case CellKind::Moment: m_moments.resize(std::size_t(rows)); break;
    }
    const bool newNull = m_type.kind != CellKind::Text;
    // With no bitset every row counts as not null, so the bitset is made only when null rows are
    // added. A Text column therefore never gets one here.
    if (m_nulls.empty() && !(newNull && rows > old))
        return;
    // Bits past the last row stay 0, so growing only has to mark the new rows.
    m_nulls.resize((std::size_t(rows) + 63) / 64, 0);
    // Shrinking can leave set bits past the new end in the last word, and clearing them keeps that
    // rule. For example, 70 rows keep only the low 6 bits of the second word.
    if (rows % 64 && !m_nulls.empty())
        m_nulls.back() &= (std::uint64_t(1) << (rows % 64)) - 1;
    for (int r = old; r < rows; ++r)
        markNull(r, newNull);
}

// Reserves only the vector of the column's kind; the bitset is sized as rows are marked.
void GridColumn::reserve(int rows)
{
    switch (m_type.kind) {
    case CellKind::Text: m_texts.reserve(std::size_t(rows)); break;
    case CellKind::Number: m_numbers.reserve(std::size_t(rows)); break;
    case CellKind::Moment: m_moments.reserve(std::size_t(rows)); break;
    }
}

void GridColumn::shrinkToFit()
{
    // Only worth a copy when much was reserved for nothing.
    auto shrink = [](auto &v) {
        // For example, 800 rows are shrunk only when more than 964 are reserved.
        if (v.capacity() > v.size() + v.size() / 8 + 64)
            v.shrink_to_fit();
    };
    shrink(m_texts);
    shrink(m_numbers);
    shrink(m_moments);
    shrink(m_nulls);
}

// at must lie from 0 to the row count; it is not checked here. The bitset is rebuilt from per-row
// flags read before the values move, and the new rows are spliced in as null for Number and
// Moment, or not null for Text.
void GridColumn::insert(int at, int count)
{
    if (count <= 0)
        return;
    std::vector<bool> nulls = nullFlags();
    switch (m_type.kind) {
    case CellKind::Text: m_texts.insert(m_texts.begin() + at, std::size_t(count), QString()); break;
    case CellKind::Number: m_numbers.insert(m_numbers.begin() + at, std::size_t(count), 0.0); break;
    case CellKind::Moment: m_moments.insert(m_moments.begin() + at, std::size_t(count), MomentValue{}); break;
    }
    m_size += count;
    const bool newNull = m_type.kind != CellKind::Text;
    if (!m_nulls.empty() || newNull) {
        // No bitset meant no old row was null, so those flags are made explicitly before the
        // splice.
        if (nulls.empty())
            nulls.assign(std::size_t(m_size - count), false);
        nulls.insert(nulls.begin() + at, std::size_t(count), newNull);
        setNulls(nulls);
    }
}

// at + count must not pass the row count. The flags are read before the values go, and the bitset
// is rebuilt only when one existed, since removing rows adds no null.
void GridColumn::erase(int at, int count)
{
    if (count <= 0)
        return;
    std::vector<bool> nulls = nullFlags();
    if (!nulls.empty())
        nulls.erase(nulls.begin() + at, nulls.begin() + at + count);
    switch (m_type.kind) {
    case CellKind::Text: m_texts.erase(m_texts.begin() + at, m_texts.begin() + at + count); break;
    case CellKind::Number: m_numbers.erase(m_numbers.begin() + at, m_numbers.begin() + at + count); break;
    case CellKind::Moment: m_moments.erase(m_moments.begin() + at, m_moments.begin() + at + count); break;
    }
    m_size -= count;
    if (!m_nulls.empty())
        setNulls(nulls);
}

// An empty result means the column has no bitset; callers take that as "no row is null" rather
// than reading it per row.
std::vector<bool> GridColumn::nullFlags() const
{
    std::vector<bool> flags;
    if (!m_nulls.empty()) {
        for (int r = 0; r < m_size; ++r)
            flags.push_back(isNull(r));
    }
    return flags;
}

// flags must hold one entry per row. Rebuilding from zeroed words keeps every bit past the last
// row clear.
void GridColumn::setNulls(const std::vector<bool> &flags)
{
    m_nulls.assign((std::size_t(m_size) + 63) / 64, 0);
    for (int r = 0; r < m_size; ++r)
        markNull(r, flags[std::size_t(r)]);
}

// The values go but the row count stays. Because the size is set to 0 first, resize treats every
// row as new: Number and Moment rows come back null, and Text rows come back as null strings.
void GridColumn::clearValues()
{
    const int rows = m_size;
    m_texts.clear();
    m_numbers.clear();
    m_moments.clear();
    m_nulls.clear();
    m_size = 0;
    resize(rows);
}

// Clearing a bit when there is no bitset does nothing, since no bitset already means not null. The
// first null creates the bitset covering every row, and a row past its end widens it.
void GridColumn::markNull(int row, bool null)
{
    if (m_nulls.empty()) {
        if (!null)
            return;
        m_nulls.assign((std::size_t(std::max(m_size, row + 1)) + 63) / 64, 0);
    }
    const std::size_t word = std::size_t(row) / 64;
    if (word >= m_nulls.size())
        m_nulls.resize(word + 1, 0);
    const std::uint64_t bit = std::uint64_t(1) << (row % 64);
    if (null)
        m_nulls[word] |= bit;
    else
        m_nulls[word] &= ~bit;
}

// A Text cell is null when its QString is null; the bitset is not consulted for it. row must be
// within the column.
bool GridColumn::isNull(int row) const
{
    if (m_type.kind == CellKind::Text)
        return m_texts[std::size_t(row)].isNull();
    if (m_nulls.empty())
        return false;
    return (m_nulls[std::size_t(row) / 64] >> (row % 64)) & 1;
}

// The value is zeroed too, so no old number or moment stays behind the null mark.
void GridColumn::setNull(int row)
{
    switch (m_type.kind) {
    case CellKind::Text: m_texts[std::size_t(row)] = QString(); return;
    case CellKind::Number: m_numbers[std::size_t(row)] = 0.0; break;
    case CellKind::Moment: m_moments[std::size_t(row)] = MomentValue{}; break;
    }
    markNull(row, true);
}

void GridColumn::appendNull()
{
    // The size is raised first so that markNull, which may create the bitset, covers the new row.
    ++m_size;
    switch (m_type.kind) {
    case CellKind::Text: m_texts.emplace_back(); return;
    case CellKind::Number: m_numbers.push_back(0.0); break;
    case CellKind::Moment: m_moments.push_back(MomentValue{}); break;
    }
    markNull(m_size - 1, true);
}

void GridColumn::appendMissing()
{
    // Used for a value that is absent: a Number column with nullAsZero holds 0 instead of null, so
    // the cell shows what its mask writes for 0.
    if (m_type.nullAsZero && m_type.kind == CellKind::Number)
        appendNumber(0.0);
    else
        appendNull();
}

void GridColumn::appendNumber(double value)
{
    ++m_size;
    switch (m_type.kind) {
    case CellKind::Number:
        m_numbers.push_back(value);
        // Clearing the bit also widens an existing bitset to take in the new row.
        if (!m_nulls.empty())
            markNull(m_size - 1, false);
        return;
    // A Text column keeps the number's shortest exact text.
    case CellKind::Text: m_texts.push_back(numberText(value)); return;
    case CellKind::Moment:
        // A Moment column cannot hold a number, so the count is taken back and appendNull adds the
        // row as null.
        --m_size;
        appendNull();
        return;
    }
}

// The date is stored as a Julian day and the time as milliseconds since midnight. An invalid part
// keeps the value of a default MomentValue, which the readers compare against NoDay and NoTime.
GridColumn::MomentValue GridColumn::momentOf(const QDate &date, const QTime &time)
{
    MomentValue m;
    if (date.isValid())
        m.day = qint32(date.toJulianDay());
    if (time.isValid())
        m.msecs = time.msecsSinceStartOfDay();
    return m;
}

void GridColumn::appendMoment(const QDate &date, const QTime &time)
{
    // A moment with neither part valid is stored as null, so a Moment cell that is not null has a
    // date, a time or both; value() relies on that.
    if (m_type.kind != CellKind::Moment || (!date.isValid() && !time.isValid())) {
        appendNull();
        return;
    }
    ++m_size;
    m_moments.push_back(momentOf(date, time));
    if (!m_nulls.empty())
        markNull(m_size - 1, false);
}

void GridColumn::appendText(const QString &text)
{
    // No parsing happens here: text given to a Number or Moment column gives a null row.
    // GridTable::setText does the reading.
    if (m_type.kind != CellKind::Text) {
        appendNull();
        return;
    }
    ++m_size;
    m_texts.push_back(text);
}

void GridColumn::setNumber(int row, double value)
{
    // A Moment column ignores the call and keeps its value.
    if (m_type.kind == CellKind::Number) {
        m_numbers[std::size_t(row)] = value;
        markNull(row, false);
    } else if (m_type.kind == CellKind::Text) {
        m_texts[std::size_t(row)] = numberText(value);
    }
}

void GridColumn::setMoment(int row, const QDate &date, const QTime &time)
{
    // Only Moment columns take the call; other kinds keep their value.
    if (m_type.kind != CellKind::Moment)
        return;
    if (!date.isValid() && !time.isValid()) {
        setNull(row);
        return;
    }
    m_moments[std::size_t(row)] = momentOf(date, time);
    markNull(row, false);
}

void GridColumn::setText(int row, const QString &text)
{
    // Other kinds ignore the call; GridTable::setText converts text for them.
    if (m_type.kind == CellKind::Text)
        m_texts[std::size_t(row)] = text;
}

double GridColumn::number(int row) const
{
    switch (m_type.kind) {
    case CellKind::Number: return m_numbers[std::size_t(row)];
    // A Text cell counts by Val, so "12abc" gives 12. Moment cells give 0 here, while
    // GridTable::number reads their shown text instead.
    case CellKind::Text: return Val(m_texts[std::size_t(row)]);
    case CellKind::Moment: return 0.0;
    }
    return 0.0;
}

QDate GridColumn::date(int row) const
{
    if (m_type.kind == CellKind::Moment) {
        const MomentValue &m = m_moments[std::size_t(row)];
        return m.day == NoDay ? QDate() : QDate::fromJulianDay(m.day);
    }
    if (m_type.kind == CellKind::Text)
        return asDate(m_texts[std::size_t(row)]);
    return {};
}

QTime GridColumn::time(int row) const
{
    if (m_type.kind == CellKind::Moment) {
        const MomentValue &m = m_moments[std::size_t(row)];
        if (m.msecs != NoTime)
            return QTime::fromMSecsSinceStartOfDay(m.msecs);
        // A date with no time reads as midnight, matching Format's rule that a date alone has the
        // time 00:00:00.
        return m.day == NoDay ? QTime() : QTime(0, 0);
    }
    if (m_type.kind == CellKind::Text)
        return asTime(m_texts[std::size_t(row)]);
    return {};
}

QString GridColumn::text(int row) const
{
    switch (m_type.kind) {
    case CellKind::Text: return m_texts[std::size_t(row)];
    case CellKind::Number:
        // Null Number and Moment cells write "". Any other cell goes through the column's Mask,
        // which was parsed once for the whole column.
        if (isNull(row))
            return {};
        return m_type.mask.format(m_numbers[std::size_t(row)]);
    case CellKind::Moment: {
        if (isNull(row))
            return {};
        const MomentValue &m = m_moments[std::size_t(row)];
        return m_type.mask.format(m.day == NoDay ? QDate() : QDate::fromJulianDay(m.day),
                                  m.msecs == NoTime ? QTime() : QTime::fromMSecsSinceStartOfDay(m.msecs));
    }
    }
    return {};
}

QVariant GridColumn::value(int row) const
{
    if (isNull(row))
        return {};
    switch (m_type.kind) {
    case CellKind::Text: return m_texts[std::size_t(row)];
    case CellKind::Number: return m_numbers[std::size_t(row)];
    case CellKind::Moment: {
        const MomentValue &m = m_moments[std::size_t(row)];
        // A moment with no day holds a time (see appendMoment), so it gives a QTime. A date alone
        // gives a QDate, and both parts give a QDateTime.
        if (m.day == NoDay)
            return QTime::fromMSecsSinceStartOfDay(m.msecs);
        const QDate date = QDate::fromJulianDay(m.day);
        if (m.msecs == NoTime)
            return date;
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(m.msecs));
    }
    }
    return {};
}

std::size_t GridColumn::bytes() const
{
    // An estimate: the capacities of all four vectors, plus two bytes per UTF-16 unit and a flat
    // 16 bytes for each non-empty text.
    std::size_t n = m_numbers.capacity() * sizeof(double) + m_moments.capacity() * sizeof(MomentValue)
                    + m_nulls.capacity() * sizeof(std::uint64_t) + m_texts.capacity() * sizeof(QString);
    for (const QString &t : m_texts) {
        if (!t.isEmpty())
            n += std::size_t(t.capacity()) * 2 + 16;
    }
    return n;
}

// ---------------------------------------------------------------------------
// GridTable

GridTable::GridTable(const std::vector<CellType> &types)
{
    // One column per type, in the same order.
    m_columns.reserve(types.size());
    for (const CellType &t : types)
        m_columns.emplace_back(t);
}

void GridTable::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    for (GridColumn &c : m_columns)
        c.resize(rows);
    if (rows < m_rows) {
        // As decoded here, a key holds the row above bit 16 and the column in the low 16 bits.
        // Written texts of rows that are cut off are dropped, so they cannot come back when rows
        // grow again.
        std::erase_if(m_written, [rows](const auto &entry) { return int(entry.first >> 16) >= rows; });
    }
    m_rows = rows;
}

void GridTable::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == this->cols())
        return;
    if (cols < this->cols()) {
        m_columns.erase(m_columns.begin() + cols, m_columns.end());
        // Removed columns take their written texts with them.
        std::erase_if(m_written, [cols](const auto &entry) { return int(entry.first & 0xFFFF) >= cols; });
    } else {
        while (this->cols() < cols) {
            // Added columns take a default CellType and get the current row count.
            m_columns.emplace_back();
            m_columns.back().resize(m_rows);
        }
    }
}

void GridTable::setType(int col, const CellType &type)
{
    if (col < 0 || col >= cols())
        return;
    // The cells keep what they show.
    GridColumn &old = m_columns[std::size_t(col)];
    std::vector<QString> texts;
    bool anyText = false;
    // Texts are read through GridTable::text, so written overrides count too, and they are
    // captured before the column is replaced.
    for (int r = 0; r < m_rows; ++r) {
        texts.push_back(text(r, col));
        anyText = anyText || !texts.back().isEmpty();
    }
    old = GridColumn(type);
    old.resize(m_rows);
    // The old overrides go. setText makes a new one wherever the new column cannot write the text
    // back: "2.50" put into a "#0" Number column stores 2.5 but writes "3", so "2.50" is kept as
    // written.
    std::erase_if(m_written, [col](const auto &entry) { return int(entry.first & 0xFFFF) == col; });
    // When every cell showed "", the fresh column, which is empty or null throughout, already
    // matches.
    if (anyText) {
        for (int r = 0; r < m_rows; ++r)
            setText(r, col, texts[std::size_t(r)]);
    }
}

void GridTable::insertRows(int at, int count)
{
    // at may equal the row count, which appends at the end.
    if (count <= 0 || at < 0 || at > m_rows)
        return;
    for (GridColumn &c : m_columns)
        c.insert(at, count);
    m_rows += count;
    if (!m_written.empty()) {
        std::unordered_map<std::uint64_t, QString> moved;
        // The map is rebuilt rather than edited in place, because a moved key could land on an
        // entry that has not been moved yet.
        for (auto &[k, text] : m_written) {
            const int row = int(k >> 16);
            moved.emplace(row >= at ? key(row + count, int(k & 0xFFFF)) : k, std::move(text));
        }
        m_written = std::move(moved);
    }
}

void GridTable::removeRow(int at)
{
    if (at < 0 || at >= m_rows)
        return;
    for (GridColumn &c : m_columns)
        c.erase(at, 1);
    --m_rows;
    if (!m_written.empty()) {
        std::unordered_map<std::uint64_t, QString> moved;
        // Texts of the removed row are dropped, and later rows move up one.
        for (auto &[k, text] : m_written) {
            const int row = int(k >> 16);
            if (row != at)
                moved.emplace(row > at ? key(row - 1, int(k & 0xFFFF)) : k, std::move(text));
        }
        m_written = std::move(moved);
    }
}

void GridTable::clearValues()
{
    for (GridColumn &c : m_columns)
        c.clearValues();
    m_written.clear();
}

void GridTable::shrinkToFit()
{
    for (GridColumn &c : m_columns)
        c.shrinkToFit();
}

const QString *GridTable::writtenText(int row, int col) const
{
    // Skipping the lookup on an empty map spares a hash for the usual case. The pointer stays
    // valid only until the map next changes.
    if (m_written.empty())
        return nullptr;
    auto it = m_written.find(key(row, col));
    return it == m_written.end() ? nullptr : &it->second;
}

QString GridTable::text(int row, int col) const
{
    if (const QString *written = writtenText(row, col))
        return *written;
    return m_columns[std::size_t(col)].text(row);
}

bool GridTable::isEmpty(int row, int col) const
{
    if (const QString *written = writtenText(row, col))
        return written->isEmpty();
    const GridColumn &c = m_columns[std::size_t(col)];
    if (c.kind() == CellKind::Text)
        return c.text(row).isEmpty();
    if (c.isNull(row))
        return true;
    // A number mask of '#' places alone writes nothing for 0.
    return c.type().mask.isNumber() && c.text(row).isEmpty();
}

void GridTable::setText(int row, int col, const QString &text)
{
    GridColumn &c = m_columns[std::size_t(col)];
    // An override left from before would hide the new value, so it goes first.
    m_written.erase(key(row, col));
    if (c.kind() == CellKind::Text) {
        c.setText(row, text);
        return;
    }
    // Empty text makes a Number or Moment cell null.
    if (text.isEmpty()) {
        c.setNull(row);
        return;
    }
    // "2.5" in a "0.00" column stores 2.5 but writes "2.50", so "2.5" is kept as written and
    // shown, and number() then reads 2.5.
    if (c.kind() == CellKind::Number && readsAsNumber(text)) {
        c.setNumber(row, Val(text));
    } else if (c.kind() == CellKind::Moment) {
        // asTime gives 00:00:00 for a date text without a time, which the next line keeps as the
        // date alone.
        const QDate date = asDate(text);
        const QTime time = asTime(text);
        // A date at midnight is kept as the date alone.
        c.setMoment(row, date, date.isValid() && time == QTime(0, 0) ? QTime() : time);
    } else {
        // A Number column given text that is not a number ends null. The text is still kept as
        // written below, so "abc" still shows in the cell.
        c.setNull(row);
    }
    // What the column writes for the value must be the text itself; otherwise the
    // cell keeps the text as written.
    if (c.text(row) != text)
        m_written.emplace(key(row, col), text);
}

bool GridTable::isNumber(int row, int col) const
{
    if (const QString *written = writtenText(row, col))
        return readsAsNumber(*written);
    const GridColumn &c = m_columns[std::size_t(col)];
    switch (c.kind()) {
    // A Number cell that is not null is a number whatever its mask writes; a Moment cell never is.
    case CellKind::Number: return !c.isNull(row);
    case CellKind::Text: return readsAsNumber(c.text(row));
    case CellKind::Moment: return false;
    }
    return false;
}

namespace {

// Of a Moment cell that is not empty: the value its text reads as (Val). A print reads
// a register's date column row after row, and neighbouring rows mostly show the same
// moment: the last one read is not written and read again.
double momentNumber(const GridColumn &c, int row)
{
    // The cache is kept per thread, so threads do not share it. It is keyed on mask text, date and
    // time, which together decide the text, so a cell of another column with the same mask and
    // moment may reuse the value.
    thread_local struct
    {
        QString mask;
        QDate date;
        QTime time;
        double value = 0;
        // set keeps the initial empty entry from matching a first read.
        bool set = false;
    } last;
    const QDate date = c.date(row);
    const QTime time = c.time(row);
    if (last.set && last.date == date && last.time == time && last.mask == c.type().mask.text())
        return last.value;
    last.value = Val(c.text(row));
    last.mask = c.type().mask.text();
    last.date = date;
    last.time = time;
    last.set = true;
    return last.value;
}

} // namespace

double GridTable::number(int row, int col) const
{
    if (const QString *written = writtenText(row, col))
        return Val(*written);
    const GridColumn &c = m_columns[std::size_t(col)];
    if (c.kind() == CellKind::Moment)
        return c.isNull(row) ? 0.0 : momentNumber(c, row); // "10/03/2024" reads as 10, as a text would
    // Text cells count by Val of their text. Null Number cells, and columns of any other kind,
    // give 0.
    if (c.kind() != CellKind::Number || c.isNull(row))
        return c.kind() == CellKind::Text ? c.number(row) : 0.0;
    const double v = c.number(row);
    const Mask &mask = c.type().mask;
    if (!mask.isNumber())
        return v;
    // For example, 2.675 under "0.00" scales to 268 and returns 2.68, the value shown. A value
    // that is not finite, or too large to scale, is returned as stored.
    qint64 units = 0;
    if (!scaledValue(v, mask.decimals(), units))
        return v;
    // The nearest double to the decimal shown, as reading its text would give.
    return double(units) / double(powerOfTen(mask.decimals()));
}

// Gives the shown value in units of 10^-places. It is false when the cell holds no number or the
// result does not fit in a qint64.
bool GridTable::scaled(int row, int col, int places, qint64 &units) const
{
    const GridColumn &c = m_columns[std::size_t(col)];
    // A written text or a non-Number column goes through isNumber and number, so the shown value
    // is what gets scaled.
    if (writtenText(row, col) || c.kind() != CellKind::Number) {
        units = 0;
        return isNumber(row, col) && scaledValue(number(row, col), places, units);
    }
    if (c.isNull(row)) {
        units = 0;
        return false;
    }
    const Mask &mask = c.type().mask;
    if (!mask.isNumber())
        return scaledValue(c.number(row), places, units);
    qint64 shown = 0;
    if (!scaledValue(c.number(row), mask.decimals(), shown))
        return false;
    if (mask.decimals() == places) {
        units = shown;
        return true;
    }
    // For example, 268 shown at 2 decimals gives 26800 at 4 places. A product beyond qint64 gives
    // false.
    if (mask.decimals() < places) {
        const qint64 factor = powerOfTen(places - mask.decimals());
        if (std::abs(shown) > INT64_MAX / factor)
            return false;
        units = shown * factor;
        return true;
    }
    // When the mask has more decimals than places, the shown value is rounded again. For example,
    // 2.6749 under "0.000" shows as 2675 and gives 268 at two places, where the stored value would
    // give 267.
    return scaledValue(double(shown) / double(powerOfTen(mask.decimals())), places, units);
}

QDate GridTable::date(int row, int col) const
{
    if (const QString *written = writtenText(row, col))
        return asDate(*written);
    return m_columns[std::size_t(col)].date(row);
}

QTime GridTable::time(int row, int col) const
{
    if (const QString *written = writtenText(row, col))
        return asTime(*written);
    return m_columns[std::size_t(col)].time(row);
}

QVariant GridTable::value(int row, int col) const
{
    // An override comes back as its text, not as a number or a date.
    if (const QString *written = writtenText(row, col))
        return *written;
    return m_columns[std::size_t(col)].value(row);
}

std::size_t GridTable::bytes() const
{
    std::size_t n = 0;
    for (const GridColumn &c : m_columns)
        n += c.bytes();
    // An estimate: 48 bytes per map entry plus two per character of its text.
    for (const auto &entry : m_written)
        n += 48 + std::size_t(entry.second.size()) * 2;
    return n;
}
