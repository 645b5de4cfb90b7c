/*
 * Tests the demo-data generator by building small SQLite shop databases with db::generateDemoData
 * and then querying them. ShopFile wraps one db::Connection and runs scalar queries or hashes
 * whole tables. The DemoDataTest fixture generates a single database once per suite, and every
 * test opens its own ShopFile on that shared file. Most checks count the rows that break a rule
 * and expect zero, or count the rows showing a feature and expect more than zero. DemoDataSeed
 * tests make their own files to compare table hashes, and DemoDataTool tests run the built
 * command-line tool as a child process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <memory>

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"

namespace {

// Every table the generator fills, with the configuration it sets.
const QStringList kFilled = {
    "sales", "salestemp", "items", "supplier", "Purchase", "PurchaseTemp", "SupplierCashPay", "Journal",
    "Cust_Trans", "Sales1", "SalesTemp1", "StockAdjust", "ProductEdit", "BillRateChanged", "OptimumStock",
    "wsales", "wsalestemp", "GiftPoints", "PointsSet", "bill_no", "tword", "PrinterSet",
};

// Builds the options for a small run: three days of about twenty bills each, 400 items and a fixed
// last day. The date-range and bill-count checks below rely on these exact numbers.
db::DemoOptions smallShop(quint32 seed = 1)
{
    db::DemoOptions o;
    o.days = 3;
    o.billsPerDay = 20;
    o.items = 400;
    o.seed = seed;
    o.lastDay = QDate(2026, 3, 31);
    return o;
}

// Opens a shop database in a new connection. An open failure is recorded with ADD_FAILURE and does
// not throw, so the test goes on and its queries fail on their own.
class ShopFile
{
public:
    explicit ShopFile(const QString &file) { open(file); }
    void open(const QString &file)
    {
        c = std::make_unique<db::Connection>();
        if (!c->openSqliteFile(file, false))
            ADD_FAILURE() << c->lastError().toStdString();
    }

    // Returns the first field of the first row, or an invalid QVariant when the query yields no
    // rows. count() turns that result into an int, so an empty result reads as 0.
    QVariant scalar(const QString &sql)
    {
        db::Recordset rs;
        rs.open(sql, *c);
        return rs.recordCount() ? rs.field(0) : QVariant();
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }

    // Hashes every value of the table in rowid order, so the same rows stored in a different order
    // give a different hash. Each value adds its type id (-1 for NULL), its text and a separator
    // byte. A NULL and an empty string therefore differ, as do integer 1 and text "1", and text
    // shifted from one field into the next.
    QByteArray tableHash(const QString &table)
    {
        db::Recordset rs;
        rs.open("SELECT * FROM " + table + " ORDER BY rowid", *c);
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int f = 0; f < rs.fieldCount(); ++f) {
                const QVariant &v = rs.value(r, f);
                h.addData(QByteArray::number(v.isNull() ? -1 : v.typeId()) + ':' + v.toString().toUtf8() + '\x1f');
            }
        return h.result();
    }
    // Hashes every table in kFilled, so comparing two maps compares all filled tables at once and
    // names each mismatch by key.
    QMap<QString, QByteArray> hashes()
    {
        QMap<QString, QByteArray> out;
        for (const QString &t : kFilled)
            out[t] = tableHash(t);
        return out;
    }

    // Kept public so tests can open their own Recordset with bound parameters on the same
    // connection.
    std::unique_ptr<db::Connection> c;
};

// Generation runs once per suite and its results sit in static members shared by every test, so
// the tests must only read the file.
class DemoDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        file = dir->filePath("demo.db");
        // The summary's bill and line counts are compared with the file's rows in
        // BillNumbersRiseWithDateAndTime and TheFileCarriesStatisticsOfItsBillLines.
        summary = db::generateDemoData(file, smallShop());
    }
    static void TearDownTestSuite()
    {
        // Destroying the QTemporaryDir removes the directory and the generated database along with
        // it.
        delete dir;
        dir = nullptr;
    }
    // Each test gets a fresh connection, so no open recordset or cursor carries over from one test
    // to the next.
    void SetUp() override { shop = std::make_unique<ShopFile>(file); }

    static QTemporaryDir *dir;
    static QString file;
    static db::DemoSummary summary;
    std::unique_ptr<ShopFile> shop;
};

// Static data members need these out-of-class definitions; dir stays null until SetUpTestSuite
// runs.
QTemporaryDir *DemoDataTest::dir = nullptr;
QString DemoDataTest::file;
db::DemoSummary DemoDataTest::summary;

// Each query counts child rows with no matching parent, and the label names the broken link in the
// failure message. Retail lines must match their header on BillNo, BillDate and Counter together,
// and purchase lines on five columns. The reverse checks only match on the bill or GRN number.
TEST_F(DemoDataTest, EveryLineBelongsToABill)
{
    const std::vector<std::pair<const char *, QString>> orphans = {
        {"sales without their header (number, day, counter)",
         "SELECT count(*) FROM sales s WHERE NOT EXISTS (SELECT 1 FROM salestemp t WHERE t.BillNo = s.BillNo"
         " AND t.BillDate = s.BillDate AND t.Counter = s.Counter)"},
        {"headers without lines", "SELECT count(*) FROM salestemp t WHERE NOT EXISTS (SELECT 1 FROM sales s WHERE s.BillNo = t.BillNo)"},
        {"B2B lines without header",
         "SELECT count(*) FROM Sales1 s WHERE NOT EXISTS (SELECT 1 FROM SalesTemp1 t WHERE t.BillNo = s.BillNo AND t.BillDate = s.BillDate)"},
        {"purchase lines without header",
         "SELECT count(*) FROM Purchase p WHERE NOT EXISTS (SELECT 1 FROM PurchaseTemp t WHERE t.GrnNo = p.GrnNo"
         " AND t.BillNo = p.BillNo AND t.BillDate = p.BillDate AND t.Sname = p.Sname AND t.TaxType = p.TaxType)"},
        {"purchase headers without lines",
         "SELECT count(*) FROM PurchaseTemp t WHERE NOT EXISTS (SELECT 1 FROM Purchase p WHERE p.GrnNo = t.GrnNo)"},
        {"purchase header of an unknown supplier",
         "SELECT count(*) FROM PurchaseTemp t WHERE NOT EXISTS (SELECT 1 FROM supplier s WHERE s.Scode = t.Scode AND s.Sname = t.Sname)"},
        {"wholesale lines without header",
         "SELECT count(*) FROM wsales w WHERE NOT EXISTS (SELECT 1 FROM wsalestemp t WHERE t.BillNo = w.BillNo)"},
        {"payments of an unknown GRN",
         "SELECT count(*) FROM SupplierCashPay p WHERE NOT EXISTS (SELECT 1 FROM PurchaseTemp t WHERE t.GrnNo = p.GrnNo)"},
        {"payments without journal entries",
         "SELECT count(*) FROM SupplierCashPay p WHERE NOT EXISTS (SELECT 1 FROM Journal j WHERE j.InternalNo = p.InternalNo)"},
        {"GRNs without journal entries",
         "SELECT count(*) FROM PurchaseTemp t WHERE NOT EXISTS (SELECT 1 FROM Journal j WHERE j.InternalNo = t.InternalNo)"},
        {"rate changes of an unknown bill line",
         "SELECT count(*) FROM BillRateChanged r WHERE NOT EXISTS (SELECT 1 FROM sales s WHERE s.BillNo = r.BillNo"
         " AND s.iCode = r.iCode AND s.SaleRate = r.SaleRate AND s.Counter = r.Counter)"},
        {"lines of an unknown item", "SELECT count(*) FROM sales s WHERE NOT EXISTS (SELECT 1 FROM items i WHERE i.iCode = s.iCode)"},
    };
    // `what` is streamed into the failure, so one failing rule does not hide the others.
    for (const auto &[what, sql] : orphans)
        EXPECT_EQ(shop->count(sql), 0) << what;
}

// A tolerance of 0.005 is half of the smallest two-decimal unit, so totals that were rounded to
// two places still pass. Purchase line Total is checked only one way: it may exceed the amount
// plus taxes but may not fall short. The last rule allows at most two supplier payments per GRN.
TEST_F(DemoDataTest, HeaderTotalsEqualTheirLines)
{
    const std::vector<std::pair<const char *, QString>> mismatches = {
        {"retail NetAmount",
         "SELECT count(*) FROM salestemp t WHERE abs(t.NetAmount - (SELECT sum(Amount) FROM sales s WHERE s.BillNo = t.BillNo)) > 0.005"},
        {"retail Total", "SELECT count(*) FROM salestemp WHERE abs(Total - (NetAmount - DiscAmount)) > 0.005"},
        {"retail line amount", "SELECT count(*) FROM sales WHERE abs(Amount - Qty * SaleRate) > 0.0051"},
        {"B2B NetAmount",
         "SELECT count(*) FROM SalesTemp1 t WHERE abs(t.NetAmount - (SELECT sum(Amount + iCGstAmt + iSGstAmt + iIGstAmt)"
         " FROM Sales1 s WHERE s.BillNo = t.BillNo)) > 0.005"},
        {"purchase AfterDiscount",
         "SELECT count(*) FROM PurchaseTemp t WHERE abs(t.AfterDiscount - (SELECT sum(Amount) FROM Purchase p WHERE p.GrnNo = t.GrnNo)) > 0.005"},
        {"purchase taxes",
         "SELECT count(*) FROM PurchaseTemp t WHERE abs(t.TotalCGST + t.TotalSGST + t.TotalIGST - (SELECT"
         " sum(ifnull(iCGstAmt, 0) + ifnull(iSGstAmt, 0) + ifnull(iIGstAmt, 0)) FROM Purchase p WHERE p.GrnNo = t.GrnNo)) > 0.005"},
        {"purchase GrossAmount",
         "SELECT count(*) FROM PurchaseTemp t WHERE abs(t.GrossAmount - (SELECT sum(Total) FROM Purchase p WHERE p.GrnNo = t.GrnNo)) > 0.005"},
        {"purchase NetAmount", "SELECT count(*) FROM PurchaseTemp WHERE abs(NetAmount - (GrossAmount - SplDiscAmt)) > 0.005"},
        {"purchase line Total",
         "SELECT count(*) FROM Purchase WHERE Total < Amount + ifnull(iCGstAmt, 0) + ifnull(iSGstAmt, 0) + ifnull(iIGstAmt, 0) - 0.005"},
        {"wholesale NetAmount",
         "SELECT count(*) FROM wsalestemp t WHERE abs(t.NetAmount - (SELECT sum(Amount) FROM wsales w WHERE w.BillNo = t.BillNo)) > 0.005"},
        {"wholesale NetAmount repeated on lines",
         "SELECT count(*) FROM wsales w JOIN wsalestemp t ON t.BillNo = w.BillNo WHERE abs(w.NetAmount - t.NetAmount) > 0.005"},
        {"wholesale CashRet", "SELECT count(*) FROM wsalestemp WHERE abs(CashRet - (CashPaid + CardPaid + MealsPaid - NetAmount)) > 0.005"},
        {"wholesale UhSaved",
         "SELECT count(*) FROM wsalestemp t WHERE abs(t.UhSaved - (SELECT sum(Mrp * Qty) - sum(SaleRate * Qty) FROM wsales w"
         " WHERE w.BillNo = t.BillNo)) > 0.005"},
        {"supplier payments beyond the bill",
         "SELECT count(*) FROM PurchaseTemp t WHERE (SELECT count(*) FROM SupplierCashPay p WHERE p.GrnNo = t.GrnNo) > 2"},
    };
    for (const auto &[what, sql] : mismatches)
        EXPECT_EQ(shop->count(sql), 0) << what;
}

// Sums every tender: cash, card, meals, mobile and points. A non-credit bill must equal its Total
// plus the change given back.
TEST_F(DemoDataTest, PaymentsAddUpToTheBill)
{
    // Paid in full (change returned in cash), except credit bills which leave a balance.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE ifnull(BillType, '') <> 'CREDIT BILL' AND"
                          " abs(CashPaid + CardPaid + MealsPaid + MobilePay + PointsUsed - Total - CashRet) > 0.005"),
              0);
    // Credit bills may be underpaid but never overpaid, and they never return change.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE BillType = 'CREDIT BILL' AND"
                          " (CashPaid + CardPaid + MealsPaid + MobilePay + PointsUsed > Total + 0.005 OR CashRet <> 0)"),
              0);
    // The cash figure the registers compute for cash and points sales is never negative.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE BillType IN ('CASH/CREDIT', 'POINTS SALES') AND"
                          " Total - (CardPaid + MealsPaid + MobilePay + PointsUsed) < -0.005"),
              0);
    // Every bill has a positive Total and change that is zero or more.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE CashRet < 0 OR Total <= 0"), 0);
    // A mobile payment must always record which kind of mobile payment it was.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE MobilePay > 0 AND MobilePayType IS NULL"), 0);
    // Loyalty points carry from the opening figure.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE abs(ClPoints - (OpPoints + BillPoints - PointsUsed)) > 0.005"), 0);
    // Points can be spent only by a registered customer (CustCode > 0) and never beyond the
    // opening balance. For example, OpPoints 40 allows PointsUsed of at most 40.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE PointsUsed > 0 AND (CustCode <= 0 OR PointsUsed > OpPoints)"), 0);
}

// Every query must give more than zero. Queries written as a comparison, such as count(DISTINCT
// iIGst) = 5, return 1 or 0, so EXPECT_GT asserts that the comparison holds. The CGST/SGST rule
// wants each to be half of the IGST rate, for example 18 split as 9 and 9.
TEST_F(DemoDataTest, EveryKindOfBusinessAppears)
{
    const std::vector<std::pair<const char *, QString>> present = {
        {"cash", "SELECT count(*) FROM salestemp WHERE CashPaid > 0"},
        {"card", "SELECT count(*) FROM salestemp WHERE CardPaid > 0"},
        {"meals pass", "SELECT count(*) FROM salestemp WHERE MealsPaid > 0"},
        {"mobile pay", "SELECT count(*) FROM salestemp WHERE MobilePay > 0"},
        {"points", "SELECT count(*) FROM salestemp WHERE PointsUsed > 0"},
        {"change returned", "SELECT count(*) FROM salestemp WHERE CashRet > 0"},
        {"discount", "SELECT count(*) FROM salestemp WHERE DiscAmount > 0"},
        {"CASH/CREDIT", "SELECT count(*) FROM salestemp WHERE BillType = 'CASH/CREDIT'"},
        {"CREDIT BILL", "SELECT count(*) FROM salestemp WHERE BillType = 'CREDIT BILL'"},
        {"HOME DELIVERY", "SELECT count(*) FROM salestemp WHERE BillType = 'HOME DELIVERY'"},
        {"POINTS SALES", "SELECT count(*) FROM salestemp WHERE BillType = 'POINTS SALES'"},
        {"NULL BillType", "SELECT count(*) FROM salestemp WHERE BillType IS NULL"},
        {"NULL Staff", "SELECT count(*) FROM salestemp WHERE Staff IS NULL"},
        {"customers", "SELECT count(*) FROM salestemp WHERE CustCode > 0 AND CustName <> ''"},
        {"returns", "SELECT count(*) FROM sales WHERE Qty < 0 AND Amount < 0"},
        {"weighed goods", "SELECT count(*) FROM sales WHERE Qty <> round(Qty)"},
        {"rate changed at the till", "SELECT count(*) FROM BillRateChanged WHERE SaleRate < SaleRateA"},
        {"items with cess", "SELECT count(*) FROM items i WHERE EXISTS (SELECT 1 FROM sales s WHERE s.iCode = i.iCode AND s.CessPercent > 0)"},
        {"five GST rates", "SELECT count(DISTINCT iIGst) = 5 FROM items WHERE iIGst IN (0, 5, 12, 18, 28)"},
        {"halves of the rate", "SELECT count(*) = 0 FROM sales WHERE iCGst <> iIGst / 2.0 OR iSGst <> iIGst / 2.0"},
        {"HSN codes", "SELECT count(*) = 0 FROM items WHERE length(iHSNcode) NOT IN (4, 6, 8)"},
        {"categories", "SELECT count(DISTINCT Catagory) > 10 FROM items"},
        {"suppliers SGST, IGST and TOT", "SELECT count(DISTINCT TaxType) = 3 FROM supplier"},
        {"GSTINs", "SELECT count(*) = 0 FROM supplier WHERE GstNo NOT GLOB '[0-9][0-9][A-Z][A-Z][A-Z][A-Z][A-Z][0-9][0-9][0-9][0-9][A-Z][0-9A-Z]Z[0-9A-Z]'"},
        {"purchases of every tax type", "SELECT count(DISTINCT TaxType) = 3 FROM Purchase"},
        {"inter-state purchase tax", "SELECT count(*) FROM Purchase WHERE TaxType = 'IGST' AND iIGstAmt > 0"},
        {"intra-state purchase tax", "SELECT count(*) FROM Purchase WHERE TaxType = 'SGST' AND iCGstAmt > 0 AND iSGstAmt = iCGstAmt"},
        {"B2B SGST", "SELECT count(*) FROM Sales1 WHERE TaxType = 'SGST' AND iCGstAmt > 0 AND iIGstAmt = 0"},
        {"B2B IGST", "SELECT count(*) FROM Sales1 WHERE TaxType = 'IGST' AND iIGstAmt > 0 AND iCGstAmt = 0"},
        {"B2B GSTINs", "SELECT count(*) = 0 FROM SalesTemp1 WHERE length(GstNo) <> 15"},
        // The demo shop is in Kerala (place of supply "32-Kerala"): SGST within
        // it, IGST with a party of another state.
        {"supplier tax type by state",
         "SELECT count(*) = 0 FROM supplier WHERE (TaxType = 'IGST') = (substr(GstNo, 1, 2) = '32')"},
        {"B2B tax type by state",
         "SELECT count(*) = 0 FROM Sales1 s JOIN SalesTemp1 t ON t.BillNo = s.BillNo"
         " WHERE (s.TaxType = 'IGST') = (substr(t.GstNo, 1, 2) = '32')"},
        {"supplier payment", "SELECT count(*) FROM SupplierCashPay"},
        {"expenses", "SELECT count(*) FROM Journal WHERE LedgerType = 10 AND TransAmount > 0"},
        {"credit payments", "SELECT count(*) FROM Cust_Trans WHERE TransType = 2 AND Amount < 0"},
        {"stock adjustments", "SELECT count(*) FROM StockAdjust"},
        {"product edits", "SELECT count(*) FROM ProductEdit WHERE OldRate <> SaleRate"},
        {"wholesale bills", "SELECT count(*) FROM wsalestemp"},
        {"optimum stock record", "SELECT count(*) FROM OptimumStock"},
        {"gifts", "SELECT count(*) FROM GiftPoints"},
        {"points setting", "SELECT count(*) = 1 FROM PointsSet WHERE PointAmt = 1.0"},
    };
    for (const auto &[what, sql] : present)
        EXPECT_GT(shop->count(sql), 0) << what;

    // All six counters must have bills, and no bill may name a counter outside 1 to 6.
    for (int counter = 1; counter <= 6; ++counter)
        EXPECT_GT(shop->count(QString("SELECT count(*) FROM salestemp WHERE Counter = %1").arg(counter)), 0) << counter;
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE Counter NOT BETWEEN 1 AND 6"), 0);
}

// Checks that bill numbers are unique and continuous. With 60 bills numbered from 1001, the
// distinct count must be 60 and max − min + 1 = 1060 − 1001 + 1 = 60, so there are no gaps.
TEST_F(DemoDataTest, BillNumbersRiseWithDateAndTime)
{
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp"), summary.bills);
    EXPECT_EQ(shop->count("SELECT count(*) FROM sales"), summary.billLines);
    EXPECT_EQ(shop->count("SELECT count(DISTINCT BillNo) FROM salestemp"), summary.bills);
    EXPECT_EQ(shop->count("SELECT max(BillNo) - min(BillNo) + 1 FROM salestemp"), summary.bills);
    // Pairs each bill with the next number and finds any that is dated earlier. Plain string
    // comparison works because ISO dates and zero-padded HH:MM:SS times sort in text order.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp a JOIN salestemp b ON b.BillNo = a.BillNo + 1"
                          " WHERE b.BillDate || ' ' || b.BillTime < a.BillDate || ' ' || a.BillTime"),
              0);
    // The stored next-number counter must equal the highest bill number issued.
    EXPECT_EQ(shop->count("SELECT BillNo FROM bill_no"), shop->count("SELECT max(BillNo) FROM salestemp"));
    // Three days ending on the chosen last day, about the asked number of bills a day.
    EXPECT_EQ(shop->scalar("SELECT min(BillDate) FROM salestemp").toString(), "2026-03-29");
    EXPECT_EQ(shop->scalar("SELECT max(BillDate) FROM salestemp").toString(), "2026-03-31");
    // With 3 days × 20 bills = 60 expected, the count must fall within ±30%, that is between 42
    // and 78.
    EXPECT_GE(summary.bills, 3 * 20 * 0.7);
    EXPECT_LE(summary.bills, 3 * 20 * 1.3);
}

// The file is analysed once made, so that the planner takes the wide indexes of the
// year reports for long periods.
TEST_F(DemoDataTest, TheFileCarriesStatisticsOfItsBillLines)
{
    // sqlite_stat1 is filled by ANALYZE; a row for this index shows the statistics were gathered
    // after the sales lines were written.
    EXPECT_EQ(shop->count("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'sales' AND idx = 'ix_sales_iCode_Rates'"), 1);
    // The stat text begins with the index's row count. CAST reads only that leading integer, which
    // must equal the number of sales lines.
    EXPECT_EQ(shop->scalar("SELECT CAST(stat AS INTEGER) FROM sqlite_stat1 WHERE idx = 'ix_sales_BillNo'").toInt(),
              summary.billLines);
}

// Stock must equal the opening stock minus the quantity sold, plus the quantity bought (paid and
// free), plus adjustments. Returns carry a negative Qty and so add back to stock.
TEST_F(DemoDataTest, StockFiguresFollowTheMovements)
{
    EXPECT_EQ(shop->count("SELECT count(*) FROM items i WHERE abs(i.Stock - (i.OpStock"
                          " - ifnull((SELECT sum(Qty) FROM sales s WHERE s.iCode = i.iCode), 0)"
                          " + ifnull((SELECT sum(Qty + FQty) FROM Purchase p WHERE p.iCode = i.iCode), 0)"
                          " + ifnull((SELECT sum(AdjustQty) FROM StockAdjust a WHERE a.iCode = i.iCode), 0))) > 0.0005"),
              0);
    // Each adjustment's closing stock must equal its opening stock plus the adjusted quantity.
    EXPECT_EQ(shop->count("SELECT count(*) FROM StockAdjust WHERE abs(ClStock - (OpStock + AdjustQty)) > 0.0005"), 0);
    // Prices keep the order Mrp ≥ SaleRate > PurRate > 0 for every item.
    EXPECT_EQ(shop->count("SELECT count(*) FROM items WHERE NOT (Mrp >= SaleRate AND SaleRate > PurRate AND PurRate > 0)"), 0);
}

TEST_F(DemoDataTest, TextIsStoredTrimmedAndDatesAsIso)
{
    for (const QString &table : kFilled) {
        db::Recordset cols;
        cols.open("SELECT name, type FROM pragma_table_info(?)", *shop->c, {table});
        for (; !cols.atEOF(); cols.moveNext()) {
            if (cols.text(1) != "TEXT")
                continue;
            const QString col = cols.text(0);
            // Identifiers cannot be bound, so table and column names are spliced in with arg().
            EXPECT_EQ(shop->count(QString("SELECT count(*) FROM %1 WHERE %2 <> trim(%2)").arg(table, col)), 0)
                << table.toStdString() << "." << col.toStdString();
        }
    }
    const std::vector<std::pair<const char *, const char *>> dates = {
        {"sales", "BillDate"}, {"salestemp", "BillDate"}, {"Purchase", "BillDate"}, {"PurchaseTemp", "BillDate"},
        {"Journal", "TransDate"}, {"Cust_Trans", "TransDate"}, {"Sales1", "BillDate"}, {"SalesTemp1", "BillDate"},
        {"StockAdjust", "AdjustDate"}, {"ProductEdit", "ModifiedDate"}, {"BillRateChanged", "BillDate"},
        {"wsales", "BillDate"},
    };
    // date(x) IS NOT x flags any value that date() rewrites or rejects, which leaves only
    // YYYY-MM-DD text. IS NOT keeps a NULL result from slipping through. The bounds are the three
    // days set by smallShop.
    for (const auto &[table, col] : dates)
        EXPECT_EQ(shop->count(QString("SELECT count(*) FROM %1 WHERE %2 IS NULL OR date(%2) IS NOT %2 OR %2 < '2026-03-29'"
                                      " OR %2 > '2026-03-31'").arg(table, col)),
                  0)
            << table << "." << col;
    // CreatedDate may be empty, but when set it must be an ISO date.
    EXPECT_EQ(shop->count("SELECT count(*) FROM items WHERE CreatedDate <> '' AND date(CreatedDate) IS NOT CreatedDate"), 0);
    // The glob checks only the HH:MM:SS shape of the time, not whether its value is a real time of
    // day.
    EXPECT_EQ(shop->count("SELECT count(*) FROM salestemp WHERE BillTime NOT GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'"), 0);
    EXPECT_EQ(shop->count("SELECT count(*) FROM ProductEdit WHERE ModifiedTime NOT GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'"), 0);
}

// Two runs with seed 5 must match on every filled table, while seed 6 must change the main bill,
// item and purchase tables. Tables holding only settings are not required to differ.
TEST(DemoDataSeed, SameSeedSameDataOtherSeedOtherData)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.db"), b = dir.filePath("b.db"), c = dir.filePath("c.db");
    db::generateDemoData(a, smallShop(5));
    db::generateDemoData(b, smallShop(5));
    db::generateDemoData(c, smallShop(6));

    const auto ha = ShopFile(a).hashes();
    EXPECT_EQ(ha, ShopFile(b).hashes());
    const auto hc = ShopFile(c).hashes();
    for (const char *table : {"sales", "salestemp", "items", "Purchase", "Sales1"})
        EXPECT_NE(ha[table], hc[table]) << table;
}

// The progress callback must end at 100 and never go down; is_sorted allows repeated values.
TEST(DemoDataSeed, ABillFileIsReplacedOnlyWhenForced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shop.db"), fresh = dir.filePath("fresh.db");
    db::DemoOptions o = smallShop(3);
    std::vector<int> progress;
    o.progress = [&progress](int p) { progress.push_back(p); };
    db::generateDemoData(file, o);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A generated file holds bills, and a path that does not exist does not.
    EXPECT_TRUE(db::databaseHoldsBills(file));
    EXPECT_FALSE(db::databaseHoldsBills(fresh));

    const auto before = ShopFile(file).hashes();
    db::DemoOptions other = smallShop(9);
    // Without force, generating over a file that holds bills throws DbError and leaves every
    // table's hash unchanged.
    EXPECT_THROW(db::generateDemoData(file, other), db::DbError);
    EXPECT_EQ(ShopFile(file).hashes(), before);

    // Forced: the old data is replaced, not added to.
    other.force = true;
    db::generateDemoData(file, other);
    db::generateDemoData(fresh, smallShop(9));
    // A forced run over the seed-3 file must equal a fresh seed-9 file, which proves the old rows
    // were removed and not kept alongside the new ones.
    EXPECT_EQ(ShopFile(file).hashes(), ShopFile(fresh).hashes());
}

// Zero days is rejected by throwing, and this happens before any file is created at the target
// path.
TEST(DemoDataSeed, RefusesMeaninglessOptions)
{
    QTemporaryDir dir;
    db::DemoOptions o = smallShop();
    o.days = 0;
    EXPECT_THROW(db::generateDemoData(dir.filePath("x.db"), o), db::DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.db")));
}

// The tool as a shop owner runs it.
class DemoDataTool : public ::testing::Test
{
protected:
    // The tool's path is fixed at compile time by joining the build-directory macro with the tool
    // name.
    static QString tool() { return QStringLiteral(VEMO_BINARY_DIR "/tools/vemo-demo-data"); }

    // Starts the tool and returns once it reports `percent` done.
    void startAndWaitFor(QProcess &p, const QStringList &arguments, int percent)
    {
        // Progress is read from stderr. The output is gathered across reads because the marker
        // text can arrive split between two chunks, and each wait gives the tool up to a minute to
        // print more.
        p.setReadChannel(QProcess::StandardError);
        p.start(tool(), arguments);
        ASSERT_TRUE(p.waitForStarted());
        QByteArray err;
        const QByteArray mark = "Generating demo data: " + QByteArray::number(percent) + "%";
        while (!err.contains(mark)) {
            ASSERT_TRUE(p.waitForReadyRead(60000)) << err.toStdString();
            err += p.readAllStandardError();
        }
    }

    // Lists files in the temporary directory whose names contain ".part".
    QStringList leftovers() const { return QDir(dir.path()).entryList({"*.part*"}, QDir::Files); }

    QTemporaryDir dir;
};

// The large run (400 days × 300 bills, forced) is still working at 30%, which is when it gets
// stopped. QProcess::kill sends SIGKILL and terminate sends SIGTERM on Unix.
TEST_F(DemoDataTool, AKilledOrInterruptedRunLeavesTheTargetAsItWas)
{
    const QString file = dir.filePath("shop.db");
    db::generateDemoData(file, smallShop(3));
    const auto before = ShopFile(file).hashes();
    // --db is last so each case can append its own target path.
    const QStringList big = {"--days", "400", "--bills-per-day", "300", "--seed", "8", "--force", "--db"};

    struct Case
    {
        const char *name;
        QString target;
        bool kill;   // SIGKILL; otherwise SIGTERM, which the tool catches
    };
    for (const Case &c : {Case{"killed, forced over a shop", file, true}, Case{"interrupted, forced", file, false},
                          Case{"killed on a new file", dir.filePath("new.db"), true}}) {
        SCOPED_TRACE(c.name);
        QProcess p;
        startAndWaitFor(p, big + QStringList{c.target}, 30);
        if (c.kill)
            p.kill();
        else
            p.terminate();
        // The wait's return value is not used; the following assertion checks that the process has
        // really stopped.
        p.waitForFinished(30000);
        ASSERT_EQ(p.state(), QProcess::NotRunning);
        // An existing shop file must keep its old data and pass integrity_check. A new target must
        // not exist at all.
        if (c.target == file) {
            EXPECT_EQ(ShopFile(file).hashes(), before);
            EXPECT_EQ(ShopFile(file).scalar("PRAGMA integrity_check").toString(), "ok");
        } else {
            EXPECT_FALSE(QFile::exists(c.target)) << "no half-made file where the database is expected";
        }
        // Only a caught SIGTERM must clean up the partial files. After SIGKILL they may remain and
        // are removed just below, so the next case starts with an empty directory.
        if (!c.kill) {
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
        }
        for (const QString &f : leftovers())
            QFile::remove(dir.filePath(f));
    }
}

// The target holds 8192 'x' bytes, which is no SQLite file. The tool must exit with code 1 and a
// one-line message both with and without --force, and leave the file byte for byte as it was.
TEST_F(DemoDataTool, ATargetThatIsNoDatabaseIsToldInOneLine)
{
    const QString file = dir.filePath("notes.db");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    for (const QStringList &extra : {QStringList{}, QStringList{"--force"}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        QProcess p;
        p.start(tool(), QStringList{"--days", "1", "--bills-per-day", "1", "--db", file} + extra);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        EXPECT_EQ(err, file + " exists and is not an SQLite database; it is left as it is.");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(8192, 'x'));
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

// When no last day is given, the tool's bills end on the current date, and a default DemoOptions
// holds the current date as its lastDay.
TEST_F(DemoDataTool, TheShopTradesUpToTodayUnlessToldOtherwise)
{
    const QString file = dir.filePath("today.db");
    QProcess p;
    p.start(tool(), {"--days", "2", "--bills-per-day", "40", "--items", "100", "--db", file});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(ShopFile(file).scalar("SELECT max(BillDate) FROM salestemp").toString(),
              QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(db::DemoOptions().lastDay == QDate::currentDate());
}

// The demo database holds a shop's sales: made new, it is its owner's alone; made
// again over a file, it keeps the permissions the owner gave that file.
TEST_F(DemoDataTool, ANewDatabaseIsTheOwnersAloneAndAReplacedOneKeepsItsMode)
{
    const QString file = dir.filePath("shop.db");
    const QStringList small = {"--days", "1", "--bills-per-day", "5", "--items", "50", "--db", file};
    // Each run must finish within a minute with exit code 0, and stderr is shown if it fails.
    const auto runTool = [](const QStringList &arguments) {
        QProcess p;
        p.start(tool(), arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    runTool(small);
    // A newly made file allows only its owner to read and write; the User flags are compared too
    // because Qt reports them for the current user.
    EXPECT_EQ(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, shared));
    // Group read is added before a forced run, and the replaced file must keep exactly that mode.
    runTool(small + QStringList{"--force"});
    EXPECT_EQ(QFile::permissions(file), shared);
}

} // namespace
