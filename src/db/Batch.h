#pragma once

#include <QList>

#include "db/Query.h"

namespace db {

class Connection;

// Runs the statements in order, in one transaction: all of them, or none when one
// fails (it throws, the transaction rolls back). Returns the rows they changed.
int executeAll(Connection &c, const QList<Query> &statements);

} // namespace db
