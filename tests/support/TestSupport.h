#pragma once

#include <memory>
#include <ostream>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// A fresh SQLite database with the full schema in a temporary folder, opened as the
// program's one connection (Module2::DbConnection). Each test makes its own. `encoding`,
// when given, is the one SQLite keeps the file's texts in ("UTF-16le", "UTF-16be").
class TestDatabase
{
public:
    explicit TestDatabase(const QString &encoding = {});
    ~TestDatabase();

    QString folder() const { return m_dir.path(); }
    QString file() const { return m_file; }
    // Runs a statement of the fixture; fails the test on error.
    void exec(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    int count(const QString &table);

private:
    QTemporaryDir m_dir;
    QString m_file;
};

namespace db {
class Connection;
}

// Gives the planner of `c` the statistics that ANALYZE wrote on the demo year (a year
// of a busy shop: 1.2 million bill lines, 145 000 bills, 3 000 items, 105 HSN codes),
// so that a plan seen on a small fixture is the plan of a real year.
void useYearStatistics(db::Connection &c);

// Writes to `file` a month of trade (30 days of 20 bills over 300 items) that ends today,
// the shop that the walks over every window use.
void makeMonthOfTrade(const QString &file);

// The statements of the body of the stored procedure spGetProfitNew, as the script
// db/spGetProfitNew.sql creates it (SET, DECLARE and the SELECT of its rows), and the
// whole script's text in `script` when given.
QStringList storedProcedureStatements(QString *script = nullptr);

// Texts in test failures as texts, not as arrays of code units.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
