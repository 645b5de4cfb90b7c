#pragma once

#include <functional>
#include <vector>

#include "db/DbError.h"
#include "db/Query.h"

#include <QVariantList>

class GridTable;

namespace db {

class Connection;

// Where the fields of a query's rows go: grid column c takes field fieldOf[c]
// (Serial: the row's number from 1; NoField: nothing).
struct TableLayout
{
    static constexpr int Serial = -2;
    static constexpr int NoField = -1;
    std::vector<int> fieldOf;
};

// Runs the query and appends every row of its result to `rows`, whose column types
// say how each field is read: numbers as numbers, dates and times as moments, texts
// as texts, never through a formatted text. A value that does not fit its column
// (a text that spells no number in an amount column, say) is kept as the text it
// shows. Returns the number of rows read.
//
// The statement is read to its end and finished before this returns, so no read
// stays open while the caller lays the rows out. `progress` is called now and then
// while the query runs; when it returns false the query stops and QueryCancelled is
// thrown. Throws DbError when the statement fails.
int readTable(Connection &connection, const Query &query, const TableLayout &layout, GridTable &rows,
              const std::function<bool()> &progress = {});

// Appends one row of values worked out by the program (figures summed in C++) as
// readTable appends a result row: each column takes its field, typed the same way.
void appendValues(GridTable &rows, const TableLayout &layout, const QVariantList &fields, int serial);

} // namespace db
