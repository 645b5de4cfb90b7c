#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Connection;

// Creates every table, index and seed row of the embedded database (":/db/schema.sql")
// on an SQLite connection. Safe to run again on a database that already has them.
// Throws DbError on failure.
void createSchema(Connection &connection);

// The schema script itself, as embedded in the program.
QString schemaScript();

// The tables the program reads and fills, in the order the schema creates them
// (billing tables first, then configuration, print and work tables).
QStringList schemaTables();

// Creates (or completes) the SQLite file with the schema. Returns false and sets
// *error (when given) on failure.
bool createDatabaseFile(const QString &file, QString *error);

} // namespace db
