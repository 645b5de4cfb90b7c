#pragma once

#include <functional>
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace db {

// What the demo data generator makes: a supermarket's days of trade ending on lastDay.
struct DemoOptions
{
    int days = 30;
    int billsPerDay = 50;                  // average; weekends and festive months sell more
    quint32 seed = 1;                      // the same seed gives the same data
    QDate lastDay = QDate::currentDate();
    int items = 3000;
    bool force = false;                    // replace the bills a file already holds
    std::function<void(int percent)> progress;
    // Told the name of the file the shop is built in (beside the target) when it is
    // made, and an empty name once it is gone or in place: a tool that is interrupted
    // removes it.
    std::function<void(const QString &buildFile)> building;
};

struct DemoSummary
{
    qint64 bills = 0;        // retail bill headers
    qint64 billLines = 0;    // retail bill lines
    qint64 b2bBills = 0;
    qint64 purchaseBills = 0;
    qint64 purchaseLines = 0;
};

// Fills an SQLite file (created, with the schema, when missing) with a consistent,
// realistic shop: items, suppliers, retail, B2B and wholesale bills, purchases,
// payments, journal entries, stock adjustments and the change logs. The tables it
// fills are emptied first, the others keep what the file held; a file that already
// holds bills is refused unless options.force is set, a file that is not a database
// always. The shop is built in a new file beside the target and renamed into its
// place only when complete: failed, killed or interrupted, the run leaves the target
// as it was. Throws DbError on failure.
DemoSummary generateDemoData(const QString &sqliteFile, const DemoOptions &options);

// True when the file exists and SQLite reads it as a database (an empty file is one).
bool isSqliteDatabase(const QString &sqliteFile);

// True when the file is a database whose bill headers table holds rows.
bool databaseHoldsBills(const QString &sqliteFile);

} // namespace db
