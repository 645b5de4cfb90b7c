// The B2B, purchase, HSN-of-B2B and rate-of-GST windows: their grids and totals on one
// fixture with every rate, NULLs, names differing in case and trailing blanks, and
// their sheets in a real workbook; and on lines of their own, sums on a half paisa and
// empty rates.
#include "../sales/SalesTestSupport.h"

#include <span>

#include <QGroupBox>
#include <QMap>

#include <QComboBox>
#include <QDateEdit>

#include "TestOffice.h"
#include "gst/GstWindow.h"

namespace {

void b2bFixture(TestDatabase &db)
{
    // Invoice 1045: two rates; 1046 without GSTIN; 1047 outside the period; 1048 IGST.
    const QVariantList headers[] = {{1045, "2024-04-02", 1180.0, "32ABCDE1234F1Z5", " KAYES TRADERS "},
                                    {1046, "2024-04-03", 105.0, "", "CASH PARTY"},
                                    {1047, "2024-05-01", 50.0, "32ZZZZZ1234F1Z5", "LATE"},
                                    {1048, "2024-04-30", 112.0, "29AAAAA1234F1Z5", "KARNATAKA CO"}};
    for (const auto &h : headers)
        db.exec("INSERT INTO SalesTemp1 (BillNo, BillDate, NetAmount, GstNo, Cname) VALUES (?,?,?,?,?)", h);
    const QVariantList lines[] = {
        {1045, "2024-04-02", "0401", 2.0, 500.0, 18.0, 45.0, 45.0, 0.0, "SGST"},
        {1045, "2024-04-02", "1006 ", 1.0, 400.0, 5.0, 10.0, 10.0, 0.0, "SGST"},
        {1045, "2024-04-02", "1006", 3.0, 100.0, 5.0, 2.5, 2.5, 0.0, "sgst"},
        {1046, "2024-04-03", "0401", 1.0, 100.0, 0.0, 0.0, 0.0, 0.0, "SGST"},
        {1046, "2024-04-03", "", 1.0, 5.0, 0.0, 0.0, 0.0, 0.0, "TOT"},
        {1047, "2024-05-01", "0401", 1.0, 50.0, 0.0, 0.0, 0.0, 0.0, "SGST"},
        {1048, "2024-04-30", "2201", 1.0, 100.0, 12.0, 0.0, 0.0, 12.0, "IGST"}};
    for (const auto &l : lines)
        db.exec("INSERT INTO Sales1 (BillNo, BillDate, iHSNcode, Qty, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, "
                "TaxType) VALUES (?,?,?,?,?,?,?,?,?,?)",
                l);
}

void purchaseFixture(TestDatabase &db)
{
    const QVariantList headers[] = {
        // GrnNo, BillNo, BillDate, NetAmount, TotalValue, AfterDiscount, CGST, SGST, IGST, Cess, Sname, GstNo, TaxType
        {1, "A12", "2024-04-05", 1157.0, 1000.0, 1000.0, 78.5, 78.5, 0.0, 5.0, "FRESH FARMS", "32FFFFF1234F1Z5", "SGST"},
        {2, "B7", "2024-04-06", 224.0, 200.0, 200.0, 0.0, 0.0, 24.0, 0.0, "DELHI FOODS", "07DDDDD1234F1Z5", "IGST"},
        {3, "T1", "2024-04-07", 300.0, 300.0, 300.0, 0.0, 0.0, 0.0, 7.0, "TOT SUPPLIER", "32TTTTT1234F1Z5", "TOT"},
        {4, "C3", "2024-04-08", 110.0, 100.0, 100.0, 5.0, 5.0, 0.0, 0.0, "NO GSTIN", "", "SGST"},
        {5, "N1", "2024-04-09", 10.0, 10.0, 10.0, 0.0, 0.0, 0.0, 0.0, QVariant(), QVariant(), QVariant()}};
    for (const auto &h : headers)
        db.exec("INSERT INTO PurchaseTemp (GrnNo, BillNo, BillDate, NetAmount, TotalValue, AfterDiscount, TotalCGST, "
                "TotalSGST, TotalIGST, CessAmount, Sname, GstNo, TaxType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                h);
    const QVariantList lines[] = {
        // GrnNo, BillNo, BillDate, Amount, rate, CGST, SGST, IGST, TaxType
        {1, "A12", "2024-04-05", 600.0, 5.0, 15.0, 15.0, 0.0, "SGST"},
        {1, "a12 ", "2024-04-05", 400.0, 12.0, 24.0, 24.0, 0.0, "SGST"}, // same bill, other case and a blank
        {1, "A12", "2024-04-05", 0.0, 12.0, QVariant(), 1.0, 0.0, "SGST"}, // a NULL tax counts 0
        {2, "B7", "2024-04-06", 200.0, 12.0, 0.0, 0.0, 24.0, "IGST"},
        {3, "T1", "2024-04-07", 300.0, 0.0, 0.0, 0.0, 0.0, "TOT"},
        {4, "C3", "2024-04-08", 100.0, 10.0, 5.0, 5.0, 0.0, "SGST"},
        {5, "N1", "2024-04-09", 10.0, 0.0, 0.0, 0.0, 0.0, QVariant()},
        {6, "X9", "2024-04-10", 50.0, 18.0, 4.5, 4.5, 0.0, "SGST"}}; // no header at all
    for (const auto &l : lines)
        db.exec("INSERT INTO Purchase (GrnNo, BillNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, TaxType) "
                "VALUES (?,?,?,?,?,?,?,?,?)",
                l);
}

using Texts = QMap<QString, QString>;

struct WindowCase
{
    const char *window;
    QList<QStringList> rows; // grid rows from 1
    Texts boxes;
};

// The windows on a database of the test's own lines.
struct ShownCase;

class GstWindows : public ::testing::Test
{
protected:
    void viewEach(std::span<const ShownCase> cases);
    void SetUp() override
    {
        Module2::ShopTitle = QStringLiteral("VEMO TEST SHOP");
        Module2::ShopPlaceOfSupply = QStringLiteral("32-Kerala");
        Module2::InstallFolder = db.folder();
    }
    void TearDown() override { closeEverything(); }

    gst::GstWindow *view(const char *name, const QString &from = "2024-04-01", const QString &to = "2024-04-30")
    {
        auto *w = qobject_cast<gst::GstWindow *>(shell::OpenWindow(QString::fromLatin1(name)));
        if (!w)
            return nullptr;
        w->DTP1->setDate(QDate::fromString(from, Qt::ISODate));
        w->DTP2->setDate(QDate::fromString(to, Qt::ISODate));
        w->cmdView_Click();
        return w;
    }

    TestDatabase db;
    ScriptedMessages messages;
};

// The windows on the fixture above.
class GstRegisters : public GstWindows
{
protected:
    void SetUp() override
    {
        GstWindows::SetUp();
        b2bFixture(db);
        purchaseFixture(db);
    }
};

QList<QStringList> dataRows(const FlexGrid *grid)
{
    QList<QStringList> rows;
    for (int r = 1; r < grid->rows(); ++r)
        rows << gridRow(grid, r);
    return rows;
}

} // namespace

TEST_F(GstRegisters, EachWindowListsItsRowsAndTotals)
{
    const WindowCase cases[] = {
        {"frmBtoB",
         {{"1", "32ABCDE1234F1Z5", "1045", "02/04/2024", "1180.00", "5", "500.00", "25.00", "KAYES TRADERS"},
          {"2", "32ABCDE1234F1Z5", "1045", "02/04/2024", "1180.00", "18", "500.00", "90.00", "KAYES TRADERS"},
          {"3", "", "1046", "03/04/2024", "105.00", "0", "105.00", "0.00", "CASH PARTY"},
          {"4", "29AAAAA1234F1Z5", "1048", "30/04/2024", "112.00", "12", "100.00", "12.00", "KARNATAKA CO"}},
         {{"tIgst", "1205.00"}, {"tCgst", "127.00"}}},
        // Lines of one bill differing in case and a trailing blank are one row; a NULL
        // tax counts 0 beside the line's other taxes; TOT and NULL tax types are not
        // listed; a line without a header is listed with empty header cells.
        {"frmPurchaseReport",
         {{"1", "32FFFFF1234F1Z5", "A12", "05/04/2024", "1000.00", "5", "600.00", "30.00", "FRESH FARMS"},
          {"2", "32FFFFF1234F1Z5", "A12", "05/04/2024", "1000.00", "12", "400.00", "49.00", "FRESH FARMS"},
          {"3", "07DDDDD1234F1Z5", "B7", "06/04/2024", "200.00", "12", "200.00", "24.00", "DELHI FOODS"},
          {"4", "", "C3", "08/04/2024", "100.00", "10", "100.00", "10.00", "NO GSTIN"},
          {"5", "", "X9", "10/04/2024", "", "18", "50.00", "9.00", ""}},
         {{"tIgst", "1350.00"}, {"tCgst", "122.00"}}},
        {"frmSgstPurchase",
         {{"1", "32FFFFF1234F1Z5", "A12", "05/04/2024", "1157.00", "1000.00", "78.50", "78.50", "FRESH FARMS"},
          {"2", "", "C3", "08/04/2024", "110.00", "100.00", "5.00", "5.00", "NO GSTIN"}},
         {{"tTotal", "1267.00"}, {"tBasicAmount", "1100.00"}, {"tCgst", "83.50"}, {"tSgst", "83.50"}}},
        {"frmIgstPurchase",
         {{"1", "07DDDDD1234F1Z5", "B7", "06/04/2024", "224.00", "200.00", "24.00", "DELHI FOODS"}},
         {{"tTotal", "224.00"}, {"tBasicAmount", "200.00"}, {"tCgst", "24.00"}}},
        // Rate 0 first with TAXABLE 0.00; "1006 " and "1006" are one code; the TOT line
        // with an empty code is its own row.
        {"frmHsnB2B",
         {{"1", "", "1.00", "5.00", "0.00", "0.00", "0.00", "0.00"},
          {"2", "0401", "1.00", "100.00", "0.00", "0.00", "0.00", "0.00"},
          {"3", "1006", "4.00", "500.00", "500.00", "0.00", "12.50", "12.50"},
          {"4", "2201", "1.00", "100.00", "100.00", "12.00", "0.00", "0.00"},
          {"5", "0401", "2.00", "500.00", "500.00", "0.00", "45.00", "45.00"}},
         {{"tBasicAmount", "1100.00"}, {"tIgst", "12.00"}, {"tCgst", "57.50"}, {"tSgst", "57.50"}}},
        {"frmRateOfGstI", {{"1", "200.00", "12.00", "24.00"}, {"", "", "", ""}},
         {{"tTotalPurchase", "200.00"}, {"tTotalPurGst", "24.00"}}},
        {"frmRateOfGstB2B", {{"1", "100.00", "0.00", "0.00"}, {"2", "500.00", "5.00", "25.00"}, {"3", "500.00", "18.00", "90.00"}},
         {{"tTotalSales", "1100.00"}, {"tTotalSalesGst", "115.00"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        auto *w = view(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dataRows(w->MSHF()), c.rows);
        EXPECT_EQ(w->MSHF()->gridModel()->backColour(2, 1), FlexGridModel::NoColour); // not striped
        for (auto it = c.boxes.begin(); it != c.boxes.end(); ++it)
            EXPECT_EQ(boxText(w, qPrintable(it.key())), it.value()) << it.key().toStdString();
        w->cmdClose_Click();
    }
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

// Everything a window shows and exports: its grids cell by cell, its named boxes and
// the rows its workbook export would write.
QStringList shownFigures(QWidget *w)
{
    QStringList shown;
    for (const FlexGrid *grid : w->findChildren<FlexGrid *>()) {
        for (int r = 0; r < grid->rows(); ++r)
            shown << grid->objectName() + ": " + gridRow(grid, r).join('|');
    }
    for (const QLineEdit *box : w->findChildren<QLineEdit *>()) {
        if (!box->objectName().isEmpty() && !box->objectName().startsWith("qt_"))
            shown << box->objectName() + " = " + box->text();
    }
    if (auto *export_ = qobject_cast<gst::GstWindow *>(w)) {
        for (const QVariantList &row : shell::sheetContent(export_->workbookLayout()).rows) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString();
            shown << "sheet: " + cells.join('|');
        }
    }
    return shown;
}

TEST_F(GstRegisters, EmptyTaxAmountsCountAsZeroInEveryWindow)
{
    // The billing program leaves the taxes a line does not bear empty: IGST on an SGST
    // line, CGST and SGST on an IGST line. Every window shows and exports the same tax
    // as with zeros there.
    struct Case
    {
        const char *window;
        const char *taxBox; // or a grid cell "row,column" of MSHF
        const char *tax;
    };
    const Case cases[] = {
        {"frmBtoB", "tCgst", "127.00"},
        {"frmPurchaseReport", "tCgst", "122.00"},
        {"frmSgstPurchase", "tCgst", "83.50"},
        {"frmIgstPurchase", "tCgst", "24.00"},
        {"frmHsnB2B", "tCgst", "57.50"},
        {"frmRateOfGstI", "tTotalPurGst", "24.00"},
        {"frmRateOfGstB2B", "tTotalSalesGst", "115.00"},
        {"frmRateOfTax", "tTotalPurGst", "98.00"},
        {"frmItemPurchaseReport", "1,11", "122.00"}, // every line is one item without a code
    };
    auto shownBy = [](const Case &c) {
        QWidget *w = shell::OpenWindow(QString::fromLatin1(c.window));
        auto *report = qobject_cast<shell::ReportWindow *>(w);
        if (!report) {
            ADD_FAILURE() << c.window;
            return std::pair<QString, QStringList>();
        }
        w->findChild<QDateEdit *>("DTP1")->setDate({2024, 4, 1});
        w->findChild<QDateEdit *>("DTP2")->setDate({2024, 4, 30});
        if (auto *suppliers = w->findChild<QComboBox *>("Combo1"))
            suppliers->setEditText("ALL SUPPLIERS");
        report->cmdView_Click();
        const QStringList cell = QString::fromLatin1(c.taxBox).split(',');
        const QString tax = cell.size() == 2 ? report->MSHF()->textMatrix(cell[0].toInt(), cell[1].toInt())
                                             : boxText(w, c.taxBox);
        const QStringList shown = shownFigures(w);
        shell::closeWindow(QString::fromLatin1(c.window));
        closeEverything();
        return std::pair{tax, shown};
    };

    for (const char *table : {"Sales1", "Purchase"})
        db.exec(QStringLiteral("UPDATE %1 SET iCGstAmt = COALESCE(iCGstAmt, 0), iSGstAmt = COALESCE(iSGstAmt, 0), "
                               "iIGstAmt = COALESCE(iIGstAmt, 0)")
                    .arg(table));
    QList<std::pair<QString, QStringList>> withZeros;
    for (const Case &c : cases)
        withZeros << shownBy(c);

    for (const char *table : {"Sales1", "Purchase"}) {
        db.exec(QStringLiteral("UPDATE %1 SET iIGstAmt = NULL WHERE UPPER(TaxType) = 'SGST'").arg(table));
        db.exec(QStringLiteral("UPDATE %1 SET iCGstAmt = NULL, iSGstAmt = NULL WHERE TaxType = 'IGST'").arg(table));
    }
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM Purchase WHERE iCGstAmt IS NULL").toInt(), 1);
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM Sales1 WHERE iIGstAmt IS NULL").toInt(), 5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].window);
        const auto [tax, shown] = shownBy(cases[i]);
        EXPECT_EQ(tax, QString::fromLatin1(cases[i].tax));
        EXPECT_EQ(withZeros[i].first, QString::fromLatin1(cases[i].tax));
        EXPECT_EQ(shown, withZeros[i].second);
    }
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstRegisters, EmptyPeriodLeavesHeadingsAndZeroBoxes)
{
    auto *b2b = view("frmBtoB", "2024-06-01", "2024-06-30");
    EXPECT_EQ(b2b->MSHF()->rows(), 1);
    EXPECT_EQ(boxText(b2b, "tIgst"), "0");
    auto *rate = view("frmRateOfGstI", "2024-06-01", "2024-06-30");
    EXPECT_EQ(rate->MSHF()->rows(), 2);
    EXPECT_EQ(rate->MSHF()->textMatrix(1, 1), "");
    EXPECT_EQ(boxText(rate, "tTotalPurchase"), "0.00"); // the empty foot row's 0 through the mask
}

TEST_F(GstRegisters, RateWindowsFrameEachGridAndHeadItFromTheFirstView)
{
    const struct
    {
        const char *window;
        QStringList grids;    // the grids, by name, in their frames' order
        QStringList captions; // the frames' captions, blanks as designed
    } cases[] = {
        {"frmRateOfTax", {"MSHF", "MSHF1"}, {"         SALES REPORT", "        PURCHASE REPORT"}},
        {"frmRateOfGstI", {"MSHF1"}, {"        PURCHASE REPORT"}},
        {"frmRateOfGstB2B", {"MSHF"}, {"         SALES REPORT"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        shell::closeWindow(QString::fromLatin1(c.window)); // a window left open by another test
        closeEverything();
        auto *w = qobject_cast<gst::GstWindow *>(shell::OpenWindow(QString::fromLatin1(c.window)));
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < c.grids.size(); ++i) {
            auto *grid = w->findChild<FlexGrid *>(c.grids[i]);
            ASSERT_NE(grid, nullptr) << c.grids[i].toStdString();
            auto *frame = qobject_cast<QGroupBox *>(grid->parentWidget());
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->title(), c.captions[i]);
            EXPECT_EQ(gridRow(grid, 0).join(QString()), QString()) << "no headings before the first View";
        }
        w->DTP1->setDate({2024, 4, 1});
        w->DTP2->setDate({2024, 4, 30});
        w->cmdView_Click();
        for (const QString &name : c.grids)
            EXPECT_EQ(w->findChild<FlexGrid *>(name)->textMatrix(0, 0), "S.No.");
        w->cmdClose_Click();
    }
}

TEST_F(GstRegisters, B2BExportRefusesWithoutPlaceOfSupply)
{
    Module2::ShopPlaceOfSupply.clear();
    auto *w = view("frmBtoB");
    w->cmdprint_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.prompts().at(0).contains("ShopPlaceOfSupply"));
}

// An invoice charged IGST is an inter-state supply: its place of supply is its customer's
// state (the first two digits of the GSTIN), whatever rates its lines carry; an invoice
// charged CGST and SGST is the shop's own, even to a customer of another state, an IGST
// left empty (NULL or an empty text) being none. An IGST invoice whose GSTIN opens with
// no state code refuses the whole export.
TEST_F(GstRegisters, B2BPlaceOfSupplyIsTheCustomersStateOnIgstInvoices)
{
    const QVariantList headers[] = {{2001, "2024-06-03", 118.0, "29KKKKK1234F1Z5", "BANGALORE STORES"},
                                    {2002, "2024-06-04", 112.0, "", "WALK IN"},
                                    {2003, "2024-06-05", 105.0, "27MMMMM1234F1Z5", "PUNE TRAVELLER"},
                                    {2004, "2024-06-06", 105.0, "32KKKKK1234F1Z5", "KOCHI HOTEL"},
                                    {2005, "2024-06-07", 168.0, "33TTTTT1234F1Z5", "CHENNAI MESS"},
                                    {2011, "2024-06-08", 105.0, "27PPPPP1234F1Z5", "PUNE CATERER"},
                                    {2012, "2024-06-09", 105.0, "99ABCDE1234F1Z5", "ODD GSTIN AT THE COUNTER"},
                                    {2006, "2024-07-01", 118.0, "99ABCDE1234F1Z5", "ODD GSTIN"},
                                    {2007, "2024-07-02", 105.0, "32KKKKK1234F1Z5", "KOCHI HOTEL"},
                                    {2008, "2024-08-01", 130.0, "00ABCDE1234F1Z5", "ZERO CODE"},
                                    {2009, "2024-08-02", 112.0, "ABCDE", "NO CODE"},
                                    {2010, "2024-08-03", 105.0, "99ABCDE1234F1Z5", "NOT CHARGED IGST"}};
    for (const auto &h : headers)
        db.exec("INSERT INTO SalesTemp1 (BillNo, BillDate, NetAmount, GstNo, Cname) VALUES (?,?,?,?,?)", h);
    const QVariantList lines[] = {
        // BillNo, BillDate, Amount, rate, CGST, SGST, IGST
        {2001, "2024-06-03", 100.0, 18.0, 0.0, 0.0, 18.0},
        {2002, "2024-06-04", 100.0, 12.0, 0.0, 0.0, 12.0},            // no GSTIN: not exported
        {2003, "2024-06-05", 100.0, 5.0, 2.5, 2.5, 0.0},              // over the counter
        {2004, "2024-06-06", 100.0, 5.0, 2.5, 2.5, QVariant()},
        {2005, "2024-06-07", 100.0, 12.0, 0.0, 0.0, 12.0},            // two IGST rates and
        {2005, "2024-06-07", 20.0, 18.0, 0.0, 0.0, 3.6},              // an exempt line
        {2005, "2024-06-07", 40.0, 0.0, 0.0, 0.0, 0.0},
        {2011, "2024-06-08", 100.0, 5.0, 2.5, 2.5, QString("")}, // IGST left an empty text:
        {2012, "2024-06-09", 100.0, 5.0, 2.5, 2.5, QString("")}, // not charged IGST
        {2006, "2024-07-01", 100.0, 18.0, 0.0, 0.0, 18.0},
        {2007, "2024-07-02", 100.0, 5.0, 2.5, 2.5, 0.0},
        {2008, "2024-08-01", 100.0, 18.0, 0.0, 0.0, 18.0},
        {2008, "2024-08-01", 10.0, 12.0, 0.0, 0.0, 1.2},
        {2009, "2024-08-02", 100.0, 12.0, 0.0, 0.0, 12.0},
        {2010, "2024-08-03", 100.0, 5.0, 2.5, 2.5, 0.0}};
    for (const auto &l : lines)
        db.exec("INSERT INTO Sales1 (BillNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt) "
                "VALUES (?,?,?,?,?,?,?)",
                l);
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM Sales1 WHERE iIGstAmt = ''").toInt(), 2);
    TestOffice office;
    ASSERT_TRUE(office.ready());
    const QString path = db.folder() + "/Gst.xls";
    platform::OfficeWorkbook::createEmpty(path, office.options());

    view("frmBtoB", "2024-06-01", "2024-06-30")->cmdprint_Click();
    ASSERT_EQ(messages.prompts(), QStringList{"Exported to Excell Sucessfully"});
    auto book = platform::OfficeWorkbook::bind(path, office.options());
    const int sheets = book->sheetCount();
    QList<QStringList> exported; // GSTIN, invoice, place of supply
    for (const QVariantList &row : sheetCells(*book, sheets - 1, 9, 12).mid(1))
        exported << QStringList{row.at(0).toString(), row.at(2).toString(), row.at(5).toString()};
    EXPECT_EQ(exported, (QList<QStringList>{{"29KKKKK1234F1Z5", "2001A", "29-Karnataka"},
                                            {"27MMMMM1234F1Z5", "2003A", "32-Kerala"},
                                            {"32KKKKK1234F1Z5", "2004A", "32-Kerala"},
                                            {"33TTTTT1234F1Z5", "2005A", "33-Tamil Nadu"},
                                            {"33TTTTT1234F1Z5", "2005A", "33-Tamil Nadu"},
                                            {"33TTTTT1234F1Z5", "2005A", "33-Tamil Nadu"},
                                            {"27PPPPP1234F1Z5", "2011A", "32-Kerala"},
                                            {"99ABCDE1234F1Z5", "2012A", "32-Kerala"}}));

    view("frmBtoB", "2024-07-01", "2024-07-31")->cmdprint_Click();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.prompts().at(1),
              "Invoice 2006 is charged IGST, so its place of supply is the state of its customer's GSTIN, but "
              "the GSTIN 99ABCDE1234F1Z5 does not begin with a GST state code (01 to 38, or 97 for Other "
              "Territory). Correct the invoice's GSTIN and export again: nothing was exported.");
    EXPECT_EQ(messages.icon(1), vbCritical);
    // Each invoice named once, however many rates it has; one not charged IGST is no fault.
    view("frmBtoB", "2024-08-01", "2024-08-31")->cmdprint_Click();
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.prompts().at(2),
              "Invoice 2008 is charged IGST, so its place of supply is the state of its customer's GSTIN, but "
              "the GSTIN 00ABCDE1234F1Z5 does not begin with a GST state code (01 to 38, or 97 for Other "
              "Territory). Nor do the GSTINs of these other IGST invoices: 2009. Correct those GSTINs and export "
              "again: nothing was exported.");
    EXPECT_EQ(book->sheetCount(), sheets); // no sheet added, the last export's rows as they were
    EXPECT_EQ(book->cell(sheets - 1, 1, 2).toString(), "2001A");
    book->close();
}

TEST_F(GstRegisters, ExportsReadBackFromTheWorkbooks)
{
    TestOffice office;
    ASSERT_TRUE(office.ready());
    for (const char *file : {"Gst.xls", "SGST.xls", "GSTR3.xls"})
        platform::OfficeWorkbook::createEmpty(db.folder() + "/" + file, office.options());

    view("frmBtoB")->cmdprint_Click();
    view("frmSgstPurchase")->cmdprint_Click();
    auto *rate = qobject_cast<gst::GstWindow *>(shell::OpenWindow("frmRateOfGstB2B"));
    rate->cmdprint_Click(); // before any View: both blocks' headers alone
    view("frmRateOfGstB2B")->cmdprint_Click();
    EXPECT_EQ(messages.prompts(), QStringList(4, "Exported to Excell Sucessfully"));

    auto gst = platform::OfficeWorkbook::bind(db.folder() + "/Gst.xls", office.options());
    const int b2b = gst->sheetCount() - 1;
    EXPECT_EQ(sheetCells(*gst, b2b, 1, 12).at(0).at(11).toString(), "Tax Amount");
    const auto rows = sheetCells(*gst, b2b, 5, 12);
    EXPECT_EQ(rows[1], (QVariantList{"32ABCDE1234F1Z5", "KAYES TRADERS", "1045A", "02/Apr/2024", 1180.0, "32-Kerala", "N",
                                     "Regular", {}, 5.0, 500.0, 25.0}));
    EXPECT_EQ(rows[3].at(0).toString(), "29AAAAA1234F1Z5"); // the invoice without GSTIN left out
    EXPECT_EQ(rows[4], QVariantList(12));

    auto sgst = platform::OfficeWorkbook::bind(db.folder() + "/SGST.xls", office.options());
    const auto srows = sheetCells(*sgst, sgst->sheetCount() - 1, 3, 9);
    EXPECT_EQ(srows[0].at(0).toString(), "S.No.");
    EXPECT_EQ(srows[1], (QVariantList{"1", "32FFFFF1234F1Z5", "A12", "05/Apr/2024", 1157.0, 1000.0, 78.5, 78.5,
                                      "FRESH FARMS"}));
    EXPECT_EQ(srows[2], QVariantList(9)); // "C3" has no GSTIN

    auto gstr3 = platform::OfficeWorkbook::bind(db.folder() + "/GSTR3.xls", office.options());
    const int last = gstr3->sheetCount() - 1;
    auto column1 = [&](int sheet, int rowsWanted) {
        QVariantList out;
        for (const auto &r : sheetCells(*gstr3, sheet, rowsWanted, 1))
            out << r.at(0);
        return out;
    };
    EXPECT_EQ(column1(last - 1, 6), (QVariantList{"SALES", "S.No.", {}, "PURCHAE", "S.No.", {}}));
    EXPECT_EQ(column1(last, 9), (QVariantList{"SALES", "S.No.", "1", "2", "3", {}, "PURCHAE", "S.No.", {}}));
    EXPECT_EQ(gstr3->cell(last, 4, 2).toDouble(), 18.0);
    EXPECT_EQ(gstr3->numberFormat(last, 4, 2), "0.00");
    gst->close();
    sgst->close();
    gstr3->close();
}

namespace {

// What a window shows and exports after a View: its grid rows from 1, its footer boxes,
// and the rows of its sheet from `firstSheetRow` (the first data row).
struct ShownCase
{
    const char *window;
    QList<QStringList> rows;
    Texts boxes;
    int firstSheetRow;
    QList<QVariantList> sheetRows; // each compared from sheetColumn on
    int sheetColumn = 0;
    int sheetSize = -1; // the sheet's rows, headers and titles included; -1: not checked
};

void expectShown(gst::GstWindow *w, const ShownCase &c)
{
    EXPECT_EQ(dataRows(w->MSHF()), c.rows);
    for (auto it = c.boxes.begin(); it != c.boxes.end(); ++it)
        EXPECT_EQ(boxText(w, qPrintable(it.key())), it.value()) << it.key().toStdString();
    const shell::SheetContent sheet = shell::sheetContent(w->workbookLayout());
    if (c.sheetSize >= 0) {
        EXPECT_EQ(sheet.rows.size(), c.sheetSize);
    }
    ASSERT_GE(sheet.rows.size(), c.firstSheetRow + c.sheetRows.size());
    for (int i = 0; i < c.sheetRows.size(); ++i)
        EXPECT_EQ(sheet.rows[c.firstSheetRow + i].mid(c.sheetColumn, c.sheetRows[i].size()), c.sheetRows[i])
            << "sheet row " << c.firstSheetRow + i;
}

} // namespace

// Views each case's window on the month, checks what it shows and exports, and closes it;
// none of them raises a message.
void GstWindows::viewEach(std::span<const ShownCase> cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        auto *w = view(c.window);
        ASSERT_NE(w, nullptr);
        expectShown(w, c);
        w->cmdClose_Click();
    }
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstWindows, EveryMoneySumIsAddedExactlyAndRoundedOnce)
{
    // 29 lines of three places adding up to exactly 157 776.985 (28 x 5400.017 +
    // 6576.509), where adding them in binary gives 157 776.98499999987. Each tax of a
    // B2B line is its amount, so that each tax column falls on the half paisa too, and
    // a line's three taxes add up to 473 330.955.
    db.exec("BEGIN");
    db.exec("INSERT INTO SalesTemp1 (BillNo, BillDate, NetAmount, GstNo, Cname) "
            "VALUES (1045, '2024-04-02', 200000, '32ABCDE1234F1Z5', 'KAYES TRADERS')");
    db.exec("INSERT INTO PurchaseTemp (GrnNo, BillNo, BillDate, AfterDiscount, GstNo, Sname, TaxType) "
            "VALUES (7, 'B7', '2024-04-06', 200000, '07DDDDD1234F1Z5', 'DELHI FOODS', 'IGST')");
    for (int line = 1; line <= 29; ++line) {
        const double amount = line == 29 ? 6576.509 : 5400.017;
        db.exec("INSERT INTO Sales1 (BillNo, BillDate, iHSNcode, Qty, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, "
                "TaxType) VALUES (1045, '2024-04-02', '0401', 1, ?, 5, ?, ?, ?, 'SGST')",
                {amount, amount, amount, amount});
        db.exec("INSERT INTO Purchase (GrnNo, BillNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, TaxType) "
                "VALUES (7, 'B7', '2024-04-06', ?, 12, NULL, NULL, ?, 'IGST')",
                {amount, amount});
    }
    db.exec("COMMIT");
    const QString half = QStringLiteral("157776.99"), thrice = QStringLiteral("473330.96");
    const double h = 157776.99, t = 473330.96;
    const ShownCase cases[] = {
        {"frmBtoB",
         {{"1", "32ABCDE1234F1Z5", "1045", "02/04/2024", "200000.00", "5", half, thrice, "KAYES TRADERS"}},
         {{"tIgst", half}, {"tCgst", thrice}},
         1, {{5.0, h, t}}, 9},
        {"frmPurchaseReport",
         {{"1", "07DDDDD1234F1Z5", "B7", "06/04/2024", "200000.00", "12", half, half, "DELHI FOODS"}},
         {{"tIgst", half}, {"tCgst", half}},
         1, {{12.0, h, h, "DELHI FOODS"}}, 8},
        {"frmHsnB2B",
         {{"1", "0401", "29.00", half, half, half, half, half}},
         {{"tBasicAmount", half}, {"tIgst", half}, {"tCgst", half}, {"tSgst", half}},
         1, {{29.0, h, h, h, h, h}}, 3},
        {"frmRateOfGstI", {{"1", half, "12.00", half}, {"", "", "", ""}},
         {{"tTotalPurchase", half}, {"tTotalPurGst", half}}, 1, {{"1", h, 12.0, h}}},
        {"frmRateOfGstB2B", {{"1", half, "5.00", thrice}}, {{"tTotalSales", half}, {"tTotalSalesGst", thrice}},
         2, {{"1", h, 5.0, t}}},
    };
    viewEach(cases);
}

TEST_F(GstWindows, AnEmptyRateIsZeroPercentInOneRow)
{
    // Lines at 0 %, at an empty rate (NULL) and at an empty text: one row for 0 %, not
    // taxable, beside a row at another rate, in the grid and in the sheet.
    db.exec("INSERT INTO SalesTemp1 (BillNo, BillDate, NetAmount, GstNo, Cname) "
            "VALUES (1045, '2024-04-02', 385, '32ABCDE1234F1Z5', 'KAYES TRADERS')");
    db.exec("INSERT INTO PurchaseTemp (GrnNo, BillNo, BillDate, AfterDiscount, GstNo, Sname, TaxType) "
            "VALUES (7, 'B7', '2024-04-06', 399, '07DDDDD1234F1Z5', 'DELHI FOODS', 'IGST')");
    // A B2B line (its CGST and SGST `half` each) and a purchase line (its IGST `igst`).
    auto addLines = [&](double amount, const QVariant &salesRate, const QVariant &purchaseRate, double half,
                        double igst) {
        db.exec("INSERT INTO Sales1 (BillNo, BillDate, iHSNcode, Qty, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, "
                "TaxType) VALUES (1045, '2024-04-02', '0401', 1, ?, ?, ?, ?, NULL, 'SGST')",
                {amount, salesRate, half, half});
        db.exec("INSERT INTO Purchase (GrnNo, BillNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, TaxType) "
                "VALUES (7, 'B7', '2024-04-06', ?, ?, NULL, NULL, ?, 'IGST')",
                {amount, purchaseRate, igst});
    };
    const QVariant null(QMetaType::fromType<double>()), emptyText(QString(""));
    addLines(100.0, 0.0, 0.0, 0, 0);
    addLines(50.0, null, null, 0, 0);
    addLines(25.0, emptyText, emptyText, 0, 0);
    addLines(200.0, 5.0, 12.0, 5, 24);
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM Sales1 WHERE iIGst = ''").toInt(), 1);
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM Purchase WHERE iIGst IS NULL").toInt(), 1);
    const ShownCase cases[] = {
        {"frmBtoB",
         {{"1", "32ABCDE1234F1Z5", "1045", "02/04/2024", "385.00", "0", "175.00", "0.00", "KAYES TRADERS"},
          {"2", "32ABCDE1234F1Z5", "1045", "02/04/2024", "385.00", "5", "200.00", "10.00", "KAYES TRADERS"}},
         {{"tIgst", "375.00"}, {"tCgst", "10.00"}},
         1, {{0.0, 175.0, 0.0}, {5.0, 200.0, 10.0}}, 9, 3},
        {"frmPurchaseReport",
         {{"1", "07DDDDD1234F1Z5", "B7", "06/04/2024", "399.00", "0", "175.00", "0.00", "DELHI FOODS"},
          {"2", "07DDDDD1234F1Z5", "B7", "06/04/2024", "399.00", "12", "200.00", "24.00", "DELHI FOODS"}},
         {{"tIgst", "375.00"}, {"tCgst", "24.00"}},
         1, {{0.0, 175.0, 0.0}, {12.0, 200.0, 24.0}}, 8, 3},
        {"frmHsnB2B",
         {{"1", "0401", "3.00", "175.00", "0.00", "0.00", "0.00", "0.00"},
          {"2", "0401", "1.00", "200.00", "200.00", "0.00", "5.00", "5.00"}},
         {{"tBasicAmount", "200.00"}, {"tCgst", "5.00"}},
         1, {{175.0, 0.0}, {200.0, 200.0}}, 4, 3},
        {"frmRateOfGstI", {{"1", "175.00", "0.00", "0.00"}, {"2", "200.00", "12.00", "24.00"}, {"", "", "", ""}},
         {{"tTotalPurchase", "375.00"}, {"tTotalPurGst", "24.00"}},
         1, {{"1", 175.0, 0.0, 0.0}, {"2", 200.0, 12.0, 24.0}}, 0, 3},
        {"frmRateOfGstB2B", {{"1", "175.00", "0.00", "0.00"}, {"2", "200.00", "5.00", "10.00"}},
         {{"tTotalSales", "375.00"}, {"tTotalSalesGst", "10.00"}},
         2, {{"1", 175.0, 0.0, 0.0}, {"2", 200.0, 5.0, 10.0}}, 0, 7},
    };
    viewEach(cases);
}
