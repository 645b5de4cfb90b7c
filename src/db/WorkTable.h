#pragma once

#include <functional>

#include <QList>
#include <QStringList>

#include "db/Batch.h"
#include "db/Query.h"

namespace db {

class Connection;

// Empties the work tables and fills them again in one transaction, so a failing fill
// leaves the rows of the last one and nothing half-written.
void refillTables(Connection &c, const QStringList &tables, const QList<Query> &fills);
// The same with a fill of the caller's own; a fill that returns false (cancelled)
// rolls back, and so does refillTables, which returns what the fill returned.
bool refillTables(Connection &c, const QStringList &tables, const std::function<bool()> &fill);

} // namespace db
