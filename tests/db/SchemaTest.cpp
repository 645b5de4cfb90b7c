#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QStringList>
#include <QTemporaryDir>

#include "analysis/AnalysisQueries.h"
#include "db/Batch.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"
#include "graphs/ChartQueries.h"
#include "gst/GstQueries.h"
#include "profit/ProfitQueries.h"
#include "stock/StockQueries.h"
#include "TestSupport.h"

namespace {

const QStringList kBillingTables = {
    "sales", "salestemp", "items", "supplier", "Purchase", "PurchaseTemp", "SupplierCashPay",
    "Journal", "Cust_Trans", "Sales1", "SalesTemp1", "StockAdjust", "ProductEdit", "BillRateChanged",
    "OptimumStock", "wsales", "wsalestemp", "salesreturn", "salesreturntemp", "stockledger", "bill_no",
};
const QStringList kConfigurationTables = {"tword", "PrinterSet", "PointsSet", "GiftPoints"};

// Tables filled by position (no column list): the number of columns is the contract.
const std::vector<std::pair<QString, int>> kPositionalTables = {
    // print tables
    {"SalesPrint", 13}, {"BilltoBillRep", 12}, {"fDailyCashS", 10}, {"MonthCashSales", 11},
    {"ItemsSales", 9}, {"fSaleReturn", 12}, {"SalesCatagory", 9}, {"GstDateWisePrint", 8},
    {"HSNSalesPrint", 8}, {"SupPurRep", 11}, {"fItemPurRep", 15}, {"frmIWPurRep", 9},
    {"GrnPrint", 23}, {"MonthlyProfit", 12}, {"BillProfitPrint", 12}, {"SaleProfit", 10}, {"StockRepPrint", 10},
    {"StockAdjRep", 9},
    // permanent work tables
    {"DailyGstTable", 6}, {"DailyGstTable1", 6}, {"SalesGst", 7}, {"HsnGstReport", 6},
    {"TempPurchase", 13}, {"ProfitPercent", 10}, {"BillWiseProfit", 7}, {"StkAsOnDate", 10},
    {"OptimumStockTemp", 3}, {"BarChartYear", 4},
    // billing and configuration tables written without a column list
    {"OptimumStock", 3}, {"GiftPoints", 3},
};
constexpr int kPrintTables = 18;
constexpr int kWorkTables = 10;

class SchemaTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    db::Connection c;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(c.openSqliteFile(dir.filePath("shop.db"), true)) << c.lastError().toStdString();
        db::createSchema(c);
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        db::Recordset rs;
        rs.open(sql, c, params);
        return rs.recordCount() ? rs.field(0) : QVariant();
    }

    // Column name|type pairs in declared order.
    QStringList columns(const QString &table)
    {
        db::Recordset rs;
        rs.open("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", c, {table});
        QStringList out;
        for (; !rs.atEOF(); rs.moveNext())
            out << rs.text(0) + "|" + rs.text(1);
        return out;
    }

    sqlite3 *handle()
    {
        QVariant v = c.database().driver()->handle();
        return *static_cast<sqlite3 **>(v.data());
    }
};

TEST_F(SchemaTest, CreatesEveryTableAndNoOther)
{
    QStringList expected = kBillingTables + kConfigurationTables;
    int positional = 0;
    for (const auto &[table, count] : kPositionalTables)
        if (!expected.contains(table)) {
            expected << table;
            ++positional;
        }
    ASSERT_EQ(positional, kPrintTables + kWorkTables);
    ASSERT_EQ(expected.size(), 21 + 4 + kPrintTables + kWorkTables);

    for (const QString &table : expected)
        EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).toInt(), 1)
            << table.toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'").toInt(),
              expected.size());
}

TEST_F(SchemaTest, RunningAgainKeepsDataAndSeedsOnce)
{
    c.execute("INSERT INTO sales (BillNo, BillDate, Amount) VALUES (?, ?, ?)", {7, "2026-01-05", 12.5});
    c.execute("UPDATE PrinterSet SET PortNo = ?", {"/dev/usb/lp0"});
    db::createSchema(c);
    db::createSchema(c);

    EXPECT_EQ(scalar("SELECT count(*) FROM sales").toInt(), 1);
    for (const char *table : {"tword", "PrinterSet", "PointsSet", "bill_no"})
        EXPECT_EQ(scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt(), 1) << table;
    EXPECT_EQ(scalar("SELECT PortNo FROM PrinterSet").toString(), "/dev/usb/lp0");
    EXPECT_EQ(scalar("SELECT count(*) FROM GiftPoints").toInt(), 0);
}

TEST_F(SchemaTest, SeedRowsHoldUsableSettings)
{
    db::Recordset rs;
    rs.open("SELECT PrintNo, PrinterType, PortNo, PrinterName, PrintTop, PrintEnd FROM PrinterSet", c);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toInt(), 1);
    EXPECT_EQ(rs.text(1), "THERMAL");
    EXPECT_EQ(rs.text(2), "receipt.txt");
    EXPECT_EQ(rs.text(3), "RECEIPT");
    EXPECT_EQ(rs.field(4).toInt(), 2);
    EXPECT_EQ(rs.field(5).toInt(), 4);

    EXPECT_EQ(scalar("SELECT tword1 FROM tword").toString(), "THANK YOU VISIT AGAIN");
    EXPECT_DOUBLE_EQ(scalar("SELECT PointAmt FROM PointsSet").toDouble(), 1.0);
    EXPECT_EQ(scalar("SELECT BillNo FROM bill_no").toInt(), 0);
}

TEST_F(SchemaTest, GrnPrintIsAnExactCopyOfPurchase)
{
    EXPECT_EQ(columns("GrnPrint"), columns("Purchase"));
    EXPECT_EQ(columns("Purchase").size(), 23);

    // Collations do not show in table_info: compare the declarations themselves.
    auto body = [this](const QString &table) {
        const QString sql = scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table}).toString();
        return sql.mid(sql.indexOf('(')).simplified();
    };
    EXPECT_EQ(body("GrnPrint"), body("Purchase"));

    // The purchase bill viewer's copy of whole rows.
    c.execute("INSERT INTO Purchase (GrnNo, Sname, iCode, Qty) VALUES (5, 'ABC', 1001, 2)");
    c.execute("INSERT INTO GrnPrint SELECT * FROM Purchase WHERE GrnNo = ?", {5});
    EXPECT_EQ(scalar("SELECT iCode FROM GrnPrint WHERE Sname = 'abc'").toInt(), 1001);
}

TEST_F(SchemaTest, PositionalTablesTakeTheirNumberOfValues)
{
    for (const auto &[table, count] : kPositionalTables) {
        EXPECT_EQ(columns(table).size(), count) << table.toStdString();
        QStringList marks;
        QVariantList values;
        for (int i = 0; i < count; ++i) {
            marks << "?";
            values << i;
        }
        EXPECT_NO_THROW(c.execute(QString("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')), values))
            << table.toStdString();
    }
}

TEST_F(SchemaTest, ReportTextColumnsCompareLikeSqlServer)
{
    // Columns that reports compare, group or join on.
    const std::vector<std::pair<const char *, const char *>> nocase = {
        {"sales", "iName"}, {"sales", "iHSNcode"}, {"salestemp", "BillType"}, {"salestemp", "Staff"},
        {"salestemp", "MobilePayType"}, {"items", "Catagory"}, {"items", "Supplier"}, {"items", "iHSNcode"},
        {"supplier", "Sname"}, {"supplier", "TaxType"}, {"Purchase", "Sname"}, {"Purchase", "TaxType"},
        {"PurchaseTemp", "Sname"}, {"Sales1", "TaxType"}, {"SalesTemp1", "Cname"}, {"GrnPrint", "Sname"},
        {"HsnGstReport", "iHSNcode"},
    };
    for (const auto &[table, column] : nocase) {
        const char *type = nullptr, *collation = nullptr;
        ASSERT_EQ(sqlite3_table_column_metadata(handle(), nullptr, table, column, &type, &collation, nullptr, nullptr,
                                                nullptr),
                  SQLITE_OK)
            << table << "." << column;
        EXPECT_STRCASEEQ(collation, "NOCASE") << table << "." << column;
        EXPECT_STREQ(type, "TEXT") << table << "." << column;
    }
}

TEST_F(SchemaTest, KeysRefuseASecondRowWithTheSameCode)
{
    const std::vector<std::pair<const char *, const char *>> keys = {
        {"PurchaseTemp", "GrnNo"}, {"supplier", "Scode"}, {"GiftPoints", "GiftCode"}, {"items", "iCode"},
    };
    for (const auto &[table, column] : keys) {
        const QString insert = QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, column);
        c.execute(insert, {42});
        EXPECT_THROW(c.execute(insert, {42}), db::DbError) << table;
    }
    // Bill numbers are not keys: numbering restarts after all bills are deleted.
    c.execute("INSERT INTO salestemp (BillNo) VALUES (1)");
    EXPECT_NO_THROW(c.execute("INSERT INTO salestemp (BillNo) VALUES (1)"));
}

TEST_F(SchemaTest, ReportFiltersUseAnIndex)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"SELECT sum(Amount) FROM sales WHERE BillDate >= '2026-01-01' AND BillDate < '2026-02-01'", "ix_sales_BillDate"},
        {"SELECT iName, Qty FROM sales WHERE BillNo = 12", "ix_sales_BillNo"},
        {"SELECT sum(Qty) FROM sales WHERE iCode = 1001 AND BillDate < '2026-01-01'", "ix_sales_iCode_Rates"},
        {"SELECT iIGst FROM sales GROUP BY iIGst", "ix_sales_iIGst_CessPercent"},
        {"SELECT BillNo FROM salestemp WHERE BillDate >= '2026-01-01' AND BillDate < '2026-01-02' ORDER BY BillDate, BillNo",
         "ix_salestemp_BillDate_BillNo"},
        {"SELECT Staff FROM salestemp GROUP BY Staff", "ix_salestemp_Staff_BillDate"},
        {"SELECT iCode FROM items WHERE Catagory = 'rice'", "ix_items_Catagory"},
        {"SELECT CreditDays FROM supplier WHERE Sname = 'abc traders'", "ix_supplier_Sname"},
        {"SELECT * FROM Purchase WHERE GrnNo = 3", "ix_Purchase_GrnNo"},
        {"SELECT * FROM PurchaseTemp WHERE GrnNo = 3", "ux_PurchaseTemp_GrnNo"},
        {"SELECT sum(AdjustQty) FROM StockAdjust WHERE iCode = 1001 AND AdjustDate < '2026-01-01'",
         "ix_StockAdjust_iCode_AdjustDate"},
        {"SELECT * FROM GiftPoints WHERE GiftCode = 4", "ux_GiftPoints_GiftCode"},
    };
    for (const auto &[sql, index] : cases) {
        db::Recordset rs;
        rs.open("EXPLAIN QUERY PLAN " + sql, c);
        QString plan;
        for (; !rs.atEOF(); rs.moveNext())
            plan += rs.text(3) + "\n";
        EXPECT_TRUE(plan.contains(index)) << sql.toStdString() << "\n" << plan.toStdString();
    }
}

// With the statistics of a year of a busy shop, each report that groups a
// year of lines reads them from the index that holds them in its groups, skipping over
// the leading columns to the period's dates: no sort of the year, and one year of a
// five-year file costs what a one-year file does.
TEST_F(SchemaTest, YearReportsReadTheirGroupsFromAnIndex)
{
    useYearStatistics(c);

    const QDate from(2025, 12, 14), to(2026, 12, 13);
    const gst::Period year{from, to};
    const struct
    {
        const char *what;
        db::Query query;
        const char *index;
        bool grouped; // the index gives the groups: no sort of the lines for GROUP BY
        const char *never = nullptr; // a worse road the plan must not take
    } cases[] = {
        {"day-wise GST summary", gst::dailyGstFill(c.dialect(), year), "COVERING INDEX ix_sales_BillDate_BillNo_iCGst_Cess",
         true},
        {"day-wise GST summary's days", gst::dailyGstGroups(c.dialect(), year), "COVERING INDEX ix_sales_BillDate_BillNo_iCGst_Cess",
         true},
        {"day-wise GST slabs", gst::salesGstFill(c.dialect(), year), "COVERING INDEX ix_sales_BillDate_BillNo_iIGst_Cess",
         true},
        {"day-wise GST slabs' days", gst::slabGroups(year), "COVERING INDEX ix_sales_iIGst_CessPercent (ANY(iIGst)", true},
        {"HSN summary", gst::hsnGroups(year), "COVERING INDEX ix_sales_iHSNcode_Cess (ANY(iHSNcode)", true},
        {"rate of tax and sales per rate", gst::ratePairs(year), "COVERING INDEX ix_sales_iIGst_CessPercent (ANY(iIGst)",
         true},
        {"item profit", profit::itemProfitRows({.from = from, .to = to}), "COVERING INDEX ix_sales_iCode_Rates (ANY(iCode)",
         true},
        {"profit band", profit::fillProfitPercent(c.dialect(), from, to), "COVERING INDEX ix_sales_iCode_Rates (ANY(iCode)",
         true},
        {"optimum stock", stock::optimumStockQuery({.from = from, .to = to, .levelPercent = 50}),
         "COVERING INDEX ix_sales_iCode_Rates (ANY(iCode)", true},
        {"item-wise sales", analysis::itemSalesQuery({.from = from, .to = to}),
         "COVERING INDEX ix_sales_iCode_Rates (ANY(iCode)", true},
        {"category chart", graphs::categoryChartQuery(c.dialect(), from, to),
         "COVERING INDEX ix_sales_iCode_Rates (ANY(iCode)", false},
        {"bill-wise profit", profit::fillBillWiseProfit(from, to), "ix_sales_BillDate_BillNo_", false},
        {"period profit summary", profit::saleAndCostOfLines(from, to), "COVERING INDEX ix_sales_iCode_Rates (ANY(iCode)",
         true},
        // One pass over the item index, not a search per item that cannot seek to dates.
        {"stock as on a date", stock::stockAsOnDateStatements({.from = from, .to = to})[1],
         "COVERING INDEX ix_sales_iCode_Rates", true, "ix_sales_iCode_Rates (iCode=?)"},
        {"stock as on a date, purchases", stock::stockAsOnDateStatements({.from = from, .to = to})[1],
         "COVERING INDEX ix_Purchase_iCode_BillDate", true, "ix_Purchase_iCode_BillDate (iCode=?"},
        {"stock as on a date, adjustments", stock::stockAsOnDateStatements({.from = from, .to = to})[1],
         "COVERING INDEX ix_StockAdjust_iCode_AdjustDate", true, "ix_StockAdjust_iCode_AdjustDate (iCode=?"},
    };
    for (const auto &k : cases) {
        db::Recordset rs;
        rs.open("EXPLAIN QUERY PLAN " + k.query.sql, c, k.query.params);
        QStringList plan;
        for (; !rs.atEOF(); rs.moveNext())
            plan << rs.text(3);
        const QString text = plan.join('\n');
        EXPECT_TRUE(text.contains(k.index)) << k.what << "\n" << text.toStdString();
        if (k.grouped) {
            // What follows the scan of a subquery's groups (the HSN summary regroups its
            // codes' sums on the trimmed code) sorts those few rows, not the lines.
            const QString lines = text.left(text.indexOf("\nSCAN "));
            EXPECT_FALSE(lines.contains("TEMP B-TREE FOR GROUP BY")) << k.what << "\n" << text.toStdString();
        }
        if (k.never) {
            EXPECT_FALSE(text.contains(k.never)) << k.what << "\n" << text.toStdString();
        }
    }
}

// SQL Server cannot skip along an index's leading columns to the period's dates: each
// GST report's year read on SQL Server must find, among the indexes of the SQL Server
// script, one that it seeks to the period in and that holds every column it reads.
// SQLite without statistics does not skip either, so its plan shows the same.
TEST_F(SchemaTest, SqlServerIndexesLetEachGstYearReadSeekToItsPeriod)
{
    QFile script(QStringLiteral(VEMO_SOURCE_DIR "/db/SalesReportIndexes.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    db::Recordset rs;
    rs.open("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'sales' AND sql IS NOT NULL", c);
    QStringList schemaIndexes;
    for (; !rs.atEOF(); rs.moveNext())
        schemaIndexes << rs.text(0);
    for (const QString &name : schemaIndexes)
        c.execute("DROP INDEX " + name);
    // The script's indexes, their included columns as SQLite holds them: after the keys.
    static const QRegularExpression create(
        QStringLiteral("CREATE INDEX (\\w+) ON dbo\\.sales \\(([^)]*)\\)(?: INCLUDE \\(([^)]*)\\))?;"));
    int indexes = 0;
    for (auto it = create.globalMatch(QString::fromUtf8(script.readAll())); it.hasNext(); ++indexes) {
        const auto m = it.next();
        const QString columns = m.captured(2) + (m.captured(3).isEmpty() ? QString() : ", " + m.captured(3));
        c.execute(QStringLiteral("CREATE INDEX %1 ON sales (%2)").arg(m.captured(1), columns));
    }
    ASSERT_GT(indexes, 0);

    const gst::Period year{{2025, 12, 14}, {2026, 12, 13}};
    const db::SqlDialect server(db::Engine::SqlServer);
    const struct
    {
        const char *what;
        db::Query query;
    } cases[] = {
        {"HSN summary", gst::hsnGroups(year)},
        {"rate of tax and sales per rate", gst::ratePairs(year)},
        {"day-wise GST slabs' days", gst::slabGroups(year)},
        {"day-wise GST slabs", gst::salesGstFill(server, year)},
        {"day-wise GST summary's days", gst::dailyGstGroups(server, year)},
        {"day-wise GST summary", gst::dailyGstFill(server, year)},
    };
    for (const auto &k : cases) {
        // SQLite's own date(), where SQL Server takes the day by CAST: the plan is the same.
        const QString sql = QString(k.query.sql).replace("CAST(BillDate AS DATE)", "date(BillDate)")
                                .replace("CAST(billdate AS DATE)", "date(billdate)");
        rs.open("EXPLAIN QUERY PLAN " + sql, c, k.query.params);
        QStringList plan;
        for (; !rs.atEOF(); rs.moveNext())
            plan << rs.text(3);
        const QString text = plan.join('\n');
        static const QRegularExpression seek(
            QStringLiteral("SEARCH sales USING COVERING INDEX \\w+ \\([Bb]ill[Dd]ate>\\? AND [Bb]ill[Dd]ate<\\?\\)"));
        EXPECT_TRUE(seek.match(text).hasMatch()) << k.what << "\n" << text.toStdString();
    }
}

// The corrections' batches read sales by the bill date alone, whatever the planner's
// statistics: with the demo year's, SQLite read a batch of a few months' days by
// scanning the items and searching each one's lines by the item index; without any, it
// read a batch of two days by every line at the old rate. Each statement at the largest
// batch the pace allows, at one day split by bill numbers, at the lines without a date, at
// bill dates named as stored within a period or by the bytes they begin with, and bounded
// to a batch's lines.
TEST_F(SchemaTest, TheCorrectionsBatchesReadSalesByTheBillDateWhateverTheStatistics)
{
    const QString index = gst::salesBillDateIndex(c);
    ASSERT_EQ(index, "ix_sales_BillDate_BillNo_iIGst_Cess");
    QList<QDate> apart; // days that no range joins: the most ranges a batch names
    for (int d = 0; d < db::kMostDayRanges; ++d)
        apart << QDate(2025, 12, 14).addDays(2 * d);
    // What a batch names: the most ranges of days, a range of bills within a day, or a
    // range of bills among the lines without a date; and what a day or the lines without
    // a date are split by.
    const auto wheres = [&](const QString &date, const QString &bill) {
        const db::Query day = db::dayRanges(date, {QDate(2026, 3, 1)});
        return QList<db::Query>{
            db::dayRanges(date, apart),
            {day.sql + QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(bill), day.params + QVariantList{10, 20}},
            {date + QStringLiteral(" IS NULL AND (%1 < ? OR %1 IS NULL)").arg(bill), {20}},
            {QStringLiteral("%1 >= ? AND %1 < ? AND %1 IN ((x'' || ?), (x'' || ?))").arg(date),
             {QDate(2026, 3, 1), QDate(2026, 4, 1), QByteArray("2026-03-3"), QByteArray("2026-03\xFF")}},
            {QStringLiteral("((%1 >= (x'' || ?) AND %1 < (x'' || ?)))").arg(date),
             {QByteArray("2026-03-32"), QByteArray("2026-03-33")}},
        };
    };
    const auto splits = [&](const QString &date) {
        return QList<db::Query>{db::dayRanges(date, {QDate(2026, 3, 1)}), {date + QStringLiteral(" IS NULL")}};
    };
    const db::SqlDialect &sql = c.dialect();
    QList<std::pair<QString, db::Query>> statements;
    for (const db::Query &w : wheres("BillDate", "BillNo")) {
        statements.append({"GST rate correction", gst::gstRateChange(sql, index, 12, 18, w)});
        statements.append({"GST rate correction, a batch's lines", gst::gstRateChange(sql, index, 12, 18, w, 500)});
    }
    for (const db::Query &w : splits("BillDate"))
        for (const char *key : {"BillNo", "rowid"})
            statements.append({QStringLiteral("GST rate correction's lines per ") + key,
                               gst::gstRateLinesPer(sql, index, 12, 18, key, w)});
    for (const db::Query &w : wheres("sales.BillDate", "sales.BillNo")) {
        statements.append({"HSN correction", gst::hsnCodeCopy(sql, index, w)});
        statements.append({"HSN correction, a batch's lines", gst::hsnCodeCopy(sql, index, w, 500)});
    }
    for (const db::Query &w : splits("sales.BillDate"))
        for (const char *key : {"sales.BillNo", "sales.rowid"})
            statements.append({QStringLiteral("HSN correction's lines per ") + key, gst::hsnCodeLinesPer(sql, index, key, w)});
    // The demo year's statistics, or none (a file no ANALYZE ran on).
    const auto withStatistics = [&](bool statistics) {
        if (statistics) {
            useYearStatistics(c);
        } else {
            c.execute("DELETE FROM sqlite_stat1");
            c.execute("ANALYZE sqlite_schema");
        }
    };
    static const QRegularExpression byDate(
        "^SEARCH sales USING (COVERING )?INDEX ix_sales_BillDate_BillNo_iIGst_Cess \\(BillDate(>\\? AND BillDate<\\?|=\\?)( AND .*)?\\)$");
    for (const bool statistics : {true, false}) {
        withStatistics(statistics);
        for (const auto &[what, q] : statements) {
            SCOPED_TRACE(std::string(what.toStdString()) + (statistics ? ", the demo year's statistics" : ", none")
                         + ": " + q.sql.right(120).toStdString());
            db::Recordset rs;
            rs.open("EXPLAIN QUERY PLAN " + q.sql, c, q.params);
            QStringList plan;
            int searches = 0;
            for (; !rs.atEOF(); rs.moveNext()) {
                const QString step = rs.text(3);
                plan << step;
                searches += byDate.match(step).hasMatch();
                EXPECT_FALSE(step.startsWith("SCAN")) << step.toStdString();
                // A batch's lines are found by the index, then each by its rowid.
                if (step.contains(" sales ") && step != "SEARCH sales USING INTEGER PRIMARY KEY (rowid=?)") {
                    EXPECT_TRUE(byDate.match(step).hasMatch()) << step.toStdString();
                }
            }
            EXPECT_GT(searches, 0) << plan.join('\n').toStdString();
        }
    }

    // A group that bill numbers split no further (lines with neither a date nor a bill,
    // one bill's lines of a day) goes by ranges of rowids, each batch read by its own
    // rowids: searched by the bill date, a batch would read the whole group again. The
    // first and the last batch too are bounded at both ends: open at one, each would read
    // from the start of the table, or to its end.
    c.execute("INSERT INTO items (iCode, iName, iHSNcode) VALUES (1, 'MILK', '0401')");
    const db::BatchPace saved = db::BatchPace::current();
    db::BatchPace::current() = {.targetMs = 250, .gapMs = 0, .firstLines = 2, .maxLines = 2};
    for (const bool statistics : {true, false}) {
        c.execute("DELETE FROM sales");
        c.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11) "
                  "INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iCGst, iSGst, iHSNcode) "
                  "SELECT CASE WHEN i < 6 THEN NULL ELSE 7 END, CASE WHEN i < 6 THEN NULL ELSE '2026-03-01' END, "
                  "1, 1, 10, 12, 6, 6, '9999' FROM n");
        withStatistics(statistics);
        QList<db::Query> sent;
        c.watchStatements([&](const db::SentStatement &s) {
            if (s.sql.startsWith("UPDATE sales"))
                sent.append({s.sql, s.params});
        });
        db::BatchProgress hsn, rate;
        gst::updateSalesHsnCodes(c, hsn);
        gst::changeGstRate(c, {QDate(2026, 3, 1), QDate(2026, 3, 31)}, 12, 18, rate);
        c.watchStatements({});
        EXPECT_EQ(hsn.done, 12);
        EXPECT_EQ(rate.done, 6);
        EXPECT_GE(sent.size(), 9); // three batches a group
        for (const db::Query &q : std::as_const(sent)) {
            SCOPED_TRACE(std::string(statistics ? "the demo year's statistics: " : "none: ") + q.sql.toStdString());
            db::Recordset rs;
            rs.open("EXPLAIN QUERY PLAN " + q.sql, c, q.params);
            QStringList plan;
            for (; !rs.atEOF(); rs.moveNext())
                plan << rs.text(3);
            for (const QString &step : std::as_const(plan)) {
                if (step.contains(" sales ")) {
                    EXPECT_EQ(step, QString("SEARCH sales USING INTEGER PRIMARY KEY (rowid>? AND rowid<?)"));
                }
            }
        }
    }
    db::BatchPace::current() = saved;

    // The HSN correction counts every line per day in the order of the bill dates, not
    // by a search of each item's lines.
    for (const bool statistics : {true, false}) {
        withStatistics(statistics);
        db::Recordset rs;
        rs.open("EXPLAIN QUERY PLAN " + gst::hsnCodeLinesPerDay(sql, index).sql, c);
        QStringList plan;
        for (; !rs.atEOF(); rs.moveNext())
            plan << rs.text(3);
        EXPECT_EQ(plan.first(), "SCAN sales USING INDEX ix_sales_BillDate_BillNo_iIGst_Cess") << plan.join('\n').toStdString();
        EXPECT_FALSE(plan.join('\n').contains("SCAN items")) << plan.join('\n').toStdString();
    }

    // On SQL Server the batches name the same index, which the script creates leading
    // with the bill date and the bill number.
    const db::SqlDialect server(db::Engine::SqlServer);
    const db::Query day = db::dayRanges("BillDate", {QDate(2026, 3, 1)});
    EXPECT_TRUE(gst::gstRateChange(server, index, 12, 18, day)
                    .sql.contains("FROM sales WITH (INDEX(ix_sales_BillDate_BillNo_iIGst_Cess)) WHERE "));
    EXPECT_TRUE(gst::hsnCodeCopy(server, index, day)
                    .sql.contains("FROM sales WITH (INDEX(ix_sales_BillDate_BillNo_iIGst_Cess)) JOIN items ON "));
    QFile script(QStringLiteral(VEMO_SOURCE_DIR "/db/SalesReportIndexes.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(script.readAll())
                    .contains("CREATE INDEX ix_sales_BillDate_BillNo_iIGst_Cess ON dbo.sales (BillDate, BillNo,"));
}

TEST(CreateDatabaseFile, CreatesTheSchemaOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("new.db");
    QString error;
    ASSERT_TRUE(db::createDatabaseFile(file, &error)) << error.toStdString();
    {
        db::Connection c;
        ASSERT_TRUE(c.openSqliteFile(file, false));
        db::Recordset rs;
        rs.open("SELECT count(*) FROM PrinterSet", c);
        EXPECT_EQ(rs.field(0).toInt(), 1);
    }
    // Again on the same file: nothing to add, no failure.
    EXPECT_TRUE(db::createDatabaseFile(file, &error));

    QDir(dir.path()).mkdir("folder");
    error.clear();
    EXPECT_FALSE(db::createDatabaseFile(dir.filePath("folder"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
