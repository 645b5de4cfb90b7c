#include "ProfitTestSupport.h"

#include "db/SqlDialect.h"
#include "profit/ProfitQueries.h"

namespace {

struct LineCase
{
    const char *what;
    double sale, pur, qty;
    double linePercent; // LineProfitPercent
    double unitPercent; // UnitProfitPercent (profit view)
};

// Both percent rules on one stored line each, as the database computes them.
TEST(ProfitRules, LineAndUnitPercentOfEachKindOfLine)
{
    TestDatabase db;
    const LineCase cases[] = {
        {"sold at a markup", 110, 100, 2, 10, 10},
        {"returned at a markup", 110, 100, -1, -10, -10},
        {"sold without a cost", 110, 0, 3, 100, 100},
        {"returned without a cost", 110, 0, -1, -100, 100},
        {"sold below cost", 90, 100, 1, -10, -10},
        {"negative cost", 110, -100, 1, -210, 210},
        {"quantity 0", 110, 100, 0, 0, 100},
        {"quantity 0 without a cost", 110, 0, 0, 0, 100},
        {"a third of a unit", 4, 3, 0.333, 100.0 / 3, 100.0 / 3},
    };
    int bill = 1;
    for (const LineCase &c : cases)
        addLine(db, {.bill = bill++, .sale = c.sale, .pur = c.pur, .qty = c.qty});
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT %1, %2 FROM sales ORDER BY BillNo")
                .arg(profit::LineProfitPercent(), profit::UnitProfitPercent()),
            Module2::DbConnection);
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(rs.atEOF());
        EXPECT_FALSE(rs.isNull(0));
        EXPECT_NEAR(rs.number(0), c.linePercent, 1e-9);
        EXPECT_NEAR(rs.number(1), c.unitPercent, 1e-9);
        rs.MoveNext();
    }
}

TEST(ProfitRules, TheProcedureIsCalledOnSqlServerAndQueriedOnSqlite)
{
    const QDate from(2020, 1, 5), to(2020, 2, 4);
    const db::Query server = profit::FillProfitPercent(db::SqlDialect(db::Engine::SqlServer), from, to);
    EXPECT_EQ(server.sql, QStringLiteral("INSERT INTO ProfitPercent EXEC spGetProfitNew ?, ?"));
    EXPECT_EQ(server.params, QVariantList({QStringLiteral("05/Jan/2020"), QStringLiteral("04/Feb/2020")}));

    TestDatabase db;
    addLine(db, {.date = QStringLiteral("2020-02-04"), .qty = 2});
    addLine(db, {.date = QStringLiteral("2020-02-05"), .qty = 5}); // after the period
    const db::Query local = profit::FillProfitPercent(Module2::DbConnection.dialect(), from, to);
    Module2::DbConnection.execute(local.sql, local.params);
    EXPECT_EQ(tableRows(QStringLiteral("ProfitPercent")),
              QList<QStringList>({{"1", "SOAP", "120", "110", "100", "2", "220", "200", "20", "10"}}));
}

TEST(ProfitRules, PresentStockValueSumsTheItemMasterAndShowsZeroWithoutItems)
{
    TestDatabase db;
    EXPECT_EQ(profit::PresentStockValue(Module2::DbConnection), QStringLiteral("0.00"));
    addItem(db, 1, QStringLiteral("A"), 10, 2.5);
    addItem(db, 2, QStringLiteral("A"), 4000000, 1000); // beyond the nine digits of a 12-character text
    EXPECT_EQ(profit::PresentStockValue(Module2::DbConnection), QStringLiteral("4000000025.00"));
}

} // namespace
