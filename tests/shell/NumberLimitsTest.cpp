// Numbers that would go into every line of a period, every item's minimum stock or a
// setting: each window refuses what no box of its kind may hold, naming the box, and
// the database stays as it was.
#include "../maintenance/MaintenanceTestSupport.h"

#include <functional>

#include "gst/frmGstModifySales.h"
#include "maintenance/SettingsWindows.h"
#include "purchase/frmTotPurchaseReport.h"
#include "stock/frmOptimumStock.h"

namespace {

const QStringList kTables{"sales", "items", "OptimumStock", "OptimumStockTemp", "PointsSet", "GiftPoints"};

void fillShop(TestDatabase &db)
{
    db.exec("INSERT INTO items (iCode, iName, Mrp, SaleRate, MiniStock, Supplier, iIGst) "
            "VALUES (1, 'RICE', 12, 10, 5, 'ABC TRADERS', 12)");
    db.exec("INSERT INTO sales (BillNo, BillDate, iCode, iName, Mrp, SaleRate, Qty, Amount, Counter, iCGst, iSGst, "
            "iIGst) VALUES (1, '2024-04-10', 1, 'RICE', 12, 10, 1e6, 1e7, 1, 6, 6, 12)");
    db.exec("INSERT INTO GiftPoints VALUES (1, 'MUG', 50)");
    db.exec("UPDATE PointsSet SET PointAmt = 2.5, CashPoint = 1, CreditPoint = 1, HomePoint = 1");
}

// Types `text` into the window's box and presses the button that would store it.
using Entry = std::function<void(const QString &text)>;

void gstRates(const QString &from, const QString &to)
{
    auto *w = qobject_cast<gst::frmGstModifySales *>(shell::OpenWindow("frmGstModifySales"));
    ASSERT_TRUE(w);
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->Combo1->setEditText(from);
    w->Combo2->setEditText(to);
    w->Command1_Click();
    shell::closeWindow("frmGstModifySales");
}

void gstRate(const QString &text)
{
    gstRates("12", text);
}

void stockLevel(const QString &text)
{
    auto *w = qobject_cast<stock::frmOptimumStock *>(shell::OpenWindow("frmOptimumStock"));
    ASSERT_TRUE(w);
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->Text1->setText(text);
    w->Combo1->setEditText("ALL SUPPLIER");
    w->cmdView_Click();
    w->cmdUpdate_Click();
    shell::closeWindow("frmOptimumStock");
}

void pointValue(const QString &text)
{
    maintenance::frmPoints w;
    w.Form_Load();
    w.Text1->setText(text);
    w.cmdModify_Click();
}

void giftPoints(const QString &text)
{
    maintenance::frmGiftAndPoints w;
    w.Form_Load();
    w.cmdadd_Click();
    w.Text2->setText("PEN");
    w.Text3->setText(text);
    w.cmdSave_Click();
}

// The rate to replace: it only selects lines, and is read as the new rate is.
void oldGstRate(const QString &text)
{
    gstRates(text, "18");
}

// The code of the gift to edit, and of the gift to delete.
void giftEdit(const QString &text)
{
    maintenance::frmGiftAndPoints w;
    w.Form_Load();
    w.cmdedit_Click();
    w.Text1->setText(text);
    w.Text3->setText("60");
    w.cmdSave_Click();
}

void giftDelete(const QString &text)
{
    maintenance::frmGiftAndPoints w;
    w.Form_Load();
    w.Text1->setText(text);
    w.Command1_Click();
}

TEST(RefusedNumbers, NoWindowStoresANumberItsBoxCannotHold)
{
    const QString rate = "TO TAX % must be a number from 0 to 100 with at most 2 decimals.";
    const QString level = "Level % must be a number from 0 to 10000.";
    const QString value = "Points Value must be a number from 0 to 99999999.99 with at most 2 decimals.";
    const QString points = "Points must be a number from 1 to 99999999.99 with at most 2 decimals.";
    // A paste longer than a box holds, which the box cuts to its first 32 767
    // characters: "000...018" would read as its zeros.
    const auto tooLong = [](const QString &number) { return QString(40000 - number.size(), u'0') + number; };
    const auto cut = [](const QString &caption) {
        return "The text in " + caption + " fills the box (32767 characters) and may have been cut: nothing was changed.";
    };
    // Texts a double would read as 0, or as the whole number they start with.
    const QString tiny = "0." + QString(500, u'0') + "1";
    const auto justOver = [](const QString &whole) { return whole + "." + QString(40, u'0') + "1"; };
    struct Case
    {
        const char *box;
        Entry enter;
        QString text, message;
    };
    const Case cases[] = {
        {"TO TAX %", gstRate, tooLong("18"), cut("TO TAX %")},
        {"GST TAX %", oldGstRate, tooLong("12"), cut("GST TAX %")},
        {"Level %", stockLevel, tooLong("50"), cut("Level %")},
        {"Points Value", pointValue, tooLong("7.5"), cut("Points Value")},
        {"Points", giftPoints, tooLong("75"), cut("Points")},
        {"TO TAX %", gstRate, "-5", rate},
        {"TO TAX %", gstRate, "1e999", rate},
        {"TO TAX %", gstRate, "-1e999", rate},
        {"TO TAX %", gstRate, "99999", rate},
        {"TO TAX %", gstRate, "100.01", rate},
        {"TO TAX %", gstRate, "1e-320", rate},
        {"TO TAX %", gstRate, "12.345", rate},
        {"GST TAX %", oldGstRate, "1e999", "GST TAX % must be a number."},
        {"Level %", stockLevel, "1e999", level},
        {"Level %", stockLevel, "1e300", level},
        {"Level %", stockLevel, "10000.5", level},
        {"Level %", stockLevel, "-1", "Plese Enter The Level"},
        {"Points Value", pointValue, "-1", value},
        {"Points Value", pointValue, "1e999", value},
        {"Points Value", pointValue, "1e300", value},
        {"Points Value", pointValue, "100000000", value},
        {"Points Value", pointValue, "0.125", value},
        {"Points Value", pointValue, "inf", "Please Enter The Correct Values"},
        {"Points Value", pointValue, "nan", "Please Enter The Correct Values"},
        {"Points", giftPoints, "1e999", points},
        {"Points", giftPoints, "1e300", points},
        {"Points", giftPoints, "1.005", points},
        {"Points", giftPoints, "-1", "Please Enter The Correct Points"},
        // Only digits and one point, as many places as the box has, read as written.
        {"TO TAX %", gstRate, "1e-400", rate},
        {"TO TAX %", gstRate, "18e-9999", rate},
        {"TO TAX %", gstRate, tiny, rate},
        {"TO TAX %", gstRate, justOver("18"), rate},
        {"TO TAX %", gstRate, "1e1", rate},
        {"GST TAX %", oldGstRate, "1e-400", "GST TAX % must be a number."},
        {"GST TAX %", oldGstRate, "18e-9999", "GST TAX % must be a number."},
        {"GST TAX %", oldGstRate, tiny, "GST TAX % must be a number."},
        {"GST TAX %", oldGstRate, justOver("12"), "GST TAX % must be a number."},
        {"GST TAX %", oldGstRate, "1.2e1", "GST TAX % must be a number."},
        {"Level %", stockLevel, "1e-400", level},
        {"Level %", stockLevel, "18e-9999", level},
        {"Level %", stockLevel, tiny, level},
        {"Level %", stockLevel, justOver("18"), level},
        {"Points Value", pointValue, "1e-400", value},
        {"Points Value", pointValue, "18e-9999", value},
        {"Points Value", pointValue, tiny, value},
        {"Points Value", pointValue, justOver("18"), value},
        {"Points", giftPoints, "1e-400", points},
        {"Points", giftPoints, "18e-9999", points},
        {"Points", giftPoints, tiny, points},
        {"Points", giftPoints, justOver("18"), points},
        {"Gift Code (delete)", giftDelete, "1e0", "Please Enter The Correct Gift Code"},
        {"Gift Code (delete)", giftDelete, justOver("1"), "Please Enter The Correct Gift Code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.box) + " " + c.text.right(20) + " (" + QString::number(c.text.size())
                      + " characters)")
                         .toStdString());
        TestDatabase db;
        Module2::ShopTitle = "VEMO TEST SHOP";
        fillShop(db);
        // A line at 0 %, which an old rate read as 0 would select.
        db.exec("INSERT INTO sales (BillNo, BillDate, iCode, iName, Mrp, SaleRate, Qty, Amount, Counter, iCGst, "
                "iSGst, iIGst) VALUES (2, '2024-04-11', 1, 'RICE', 12, 10, 1, 10, 1, 0, 0, 0)");
        const auto before = snapshot(kTables);
        ScriptedMessages boxes;
        c.enter(c.text);
        closeEverything();
        // (Update after the refused View of the optimum stock lists nothing and says so.)
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.prompts().first(), c.message);
        EXPECT_EQ(boxes.icon(0), vbCritical);
        EXPECT_EQ(snapshot(kTables), before);
    }
}

// The boxes that name the record to change or delete: the gift to edit (its name and
// points typed by hand), the gift to delete, the purchase bill to delete.
void giftEditTyped(const QString &text)
{
    maintenance::frmGiftAndPoints w;
    w.Form_Load();
    w.cmdedit_Click();
    w.Text1->setText(text);
    w.Text2->setText("BIG MUG");
    w.Text3->setText("60");
    w.cmdSave_Click();
}

// A name typed by hand where the look-up showed none.
void giftDeleteTyped(const QString &text)
{
    maintenance::frmGiftAndPoints w;
    w.Form_Load();
    w.Text1->setText(text);
    if (w.Text2->text().isEmpty())
        w.Text2->setText("MUG");
    w.Command1_Click();
}

void purchaseDelete(const QString &text)
{
    auto *w = qobject_cast<purchase::frmTotPurchaseReport *>(shell::OpenWindow("frmTotPurchaseReport"));
    ASSERT_TRUE(w);
    w->tGrnNo->setText(text);
    w->cmdDelete_Click();
    shell::closeWindow("frmTotPurchaseReport");
}

// A paste that the box cuts to a text reading as 1, a NUL inside the number, a number
// no record has, one of 0 or below: nothing is changed, and the message says why;
// record 1 itself is still changed.
TEST(RefusedNumbers, ARecordToChangeOrDeleteIsTheOneTyped)
{
    const QStringList tables = kTables + QStringList{"Purchase", "PurchaseTemp", "Journal", "SupplierCashPay"};
    // 32 766 zeros and 1234: the box keeps 32 767 characters, the zeros and a 1.
    const QString paste = QString(32766, u'0') + "1234";
    const QString nul = QStringLiteral("1") + QChar(0) + "3";
    const auto cut = [](const QString &caption) {
        return "The text in " + caption + " fills the box (32767 characters) and may have been cut: nothing was changed.";
    };
    const QString noGrn = "NO PURCHASE BILL IN THIS GRN NUMBER";
    const QString wholeCode = "Gift Code must be a whole number from 1 to 2147483647.";
    struct Case
    {
        const char *box;
        Entry enter;
        QString text, message;
        bool changed = false;
    };
    const Case cases[] = {
        {"Gift Code (edit)", giftEditTyped, paste, cut("Gift Code")},
        {"Gift Code (edit)", giftEditTyped, nul, "Please Enter The Gift Code"},
        {"Gift Code (edit)", giftEditTyped, "7", "No gift has the code 7."},
        {"Gift Code (edit)", giftEditTyped, "1", "Records Modified", true},
        {"Gift Code (delete)", giftDeleteTyped, paste, cut("Gift Code")},
        {"Gift Code (delete)", giftDeleteTyped, nul, "Please Enter The Gift Code"},
        {"Gift Code (delete)", giftDeleteTyped, "7", "No gift has the code 7."},
        {"Gift Code (delete)", giftDeleteTyped, "1", "Gift Details Deleted", true},
        // Codes of 0 or below, or reading as 0, refused as any other the box cannot hold.
        {"Gift Code (delete)", giftDeleteTyped, "0", wholeCode},
        {"Gift Code (delete)", giftDeleteTyped, "-2", wholeCode},
        {"Gift Code (delete)", giftDeleteTyped, "1e-400", wholeCode},
        {"Gift Code (delete)", giftDeleteTyped, QString(40000, u'0'), cut("Gift Code")},
        {"GRN No.", purchaseDelete, paste, cut("GRN No.")},
        {"GRN No.", purchaseDelete, nul, "GRN No. must be a whole number from 1 to 2147483647."},
        {"GRN No.", purchaseDelete, "7", noGrn},
        {"GRN No.", purchaseDelete, "1", "Purchase Record Deleted", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.box) + " " + c.text.right(8) + " (" + QString::number(c.text.size())
                      + " characters)")
                         .toStdString());
        TestDatabase db;
        Module2::ShopTitle = "VEMO TEST SHOP";
        fillShop(db);
        db.exec("INSERT INTO PurchaseTemp (InternalNo, GrnNo, BillNo, BillDate, Sname, TaxType) "
                "VALUES (501, 1, 'B1', '2024-06-05', 'ABC TRADERS', 'TOT')");
        db.exec("INSERT INTO Purchase (GrnNo, BillNo, BillDate, iCode, iName, Qty) "
                "VALUES (1, 'B1', '2024-06-05', 1, 'RICE', 10)");
        db.exec("INSERT INTO SupplierCashPay (GrnNo, InternalNo) VALUES (1, 601)");
        db.exec("INSERT INTO Journal (InternalNo, TransDate, TransAmount, LedgerType) VALUES "
                "(501, '2024-06-05', 1000, 1), (601, '2024-06-06', 400, 2)");
        const auto before = snapshot(tables);
        ScriptedMessages boxes;
        c.enter(c.text);
        closeEverything();
        ASSERT_GE(boxes.count(), 1);
        const int last = boxes.count() - 1;
        EXPECT_EQ(boxes.prompts().last(), c.message);
        EXPECT_EQ(boxes.icon(last), c.changed ? vbInformation : vbCritical);
        if (c.changed)
            EXPECT_NE(snapshot(tables), before);
        else
            EXPECT_EQ(snapshot(tables), before);
    }
}

// The edges of each box are stored as typed.
TEST(RefusedNumbers, TheEdgesOfEachBoxAreStored)
{
    struct Case
    {
        Entry enter;
        QString text, table, column;
        double stored;
    };
    const Case cases[] = {
        {gstRate, "100", "sales", "iIGst", 100},  {gstRate, "0", "sales", "iSGst", 0},
        {gstRate, "0.25", "sales", "iCGst", 0.125}, {stockLevel, "10000", "items", "MiniStock", 1e8},
        {pointValue, "0", "PointsSet", "PointAmt", 0}, {pointValue, "99999999.99", "PointsSet", "PointAmt", 99999999.99},
        {giftPoints, "99999999.99", "GiftPoints", "max(NoOfPoints)", 99999999.99},
        {gstRate, "18", "sales", "iIGst", 18},      {gstRate, "18.5", "sales", "iIGst", 18.5},
        {gstRate, "+18.50", "sales", "iCGst", 9.25}, {oldGstRate, "12.000", "sales", "iIGst", 18},
        {stockLevel, "12.5", "items", "MiniStock", 125000}, {pointValue, "5.25", "PointsSet", "PointAmt", 5.25},
        {pointValue, ".5", "PointsSet", "PointAmt", 0.5},  {giftPoints, "75.5", "GiftPoints", "max(NoOfPoints)", 75.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.column + " " + c.text).toStdString());
        TestDatabase db;
        fillShop(db);
        ScriptedMessages boxes;
        c.enter(c.text);
        closeEverything();
        EXPECT_EQ(db.scalar("SELECT " + c.column + " FROM " + c.table).toDouble(), c.stored);
    }
}

// A stored rate with every place a double has is listed in full, and the list's text
// selects its lines.
TEST(RefusedNumbers, AnOldRateIsReadAsItsListShowsIt)
{
    TestDatabase db;
    fillShop(db);
    db.exec("UPDATE sales SET iIGst = 0.1 + 0.2");
    auto *w = qobject_cast<gst::frmGstModifySales *>(shell::OpenWindow("frmGstModifySales"));
    ASSERT_TRUE(w);
    const QString listed = w->Combo1->itemText(0);
    shell::closeWindow("frmGstModifySales");
    EXPECT_EQ(listed, "0.30000000000000004");
    ScriptedMessages boxes;
    gstRates(listed, "18");
    closeEverything();
    EXPECT_EQ(db.scalar("SELECT iIGst FROM sales").toDouble(), 18);
}

// A number pasted between blanks of any kind, as a spreadsheet or a web page gives it,
// stores what the plain number stores; a blank inside it makes no number, and nothing
// is stored. The old rate's line at 0 % and its line at 12 % show a rate read as 0.
TEST(RefusedNumbers, BlanksAroundANumberStoreTheNumberAndBlanksInsideStoreNothing)
{
    struct Box
    {
        const char *caption;
        Entry enter;
        QString number;
    };
    const Box boxes[] = {
        {"TO TAX %", gstRate, "18"},       {"GST TAX %", oldGstRate, "12"},   {"Level %", stockLevel, "50"},
        {"Points Value", pointValue, "7.5"}, {"Points", giftPoints, "75"},      {"Gift Code (edit)", giftEdit, "12"},
        {"Gift Code (delete)", giftDelete, "12"},
    };
    // Space, no-break space, figure space, ideographic space, vertical tab.
    const QChar blanks[] = {u' ', QChar(0x00A0), QChar(0x2007), QChar(0x3000), QChar(0x000B)};

    using Snapshot = decltype(snapshot(kTables));
    // What the text stores, and whether a critical message refused it.
    auto enter = [](const Entry &entry, const QString &text, Snapshot &before) {
        TestDatabase db;
        Module2::ShopTitle = "VEMO TEST SHOP";
        fillShop(db);
        db.exec("INSERT INTO sales (BillNo, BillDate, iCode, iName, Mrp, SaleRate, Qty, Amount, Counter, iCGst, "
                "iSGst, iIGst) VALUES (2, '2024-04-11', 1, 'RICE', 12, 10, 1, 10, 1, 0, 0, 0)");
        db.exec("INSERT INTO GiftPoints VALUES (12, 'PEN', 40)");
        before = snapshot(kTables);
        ScriptedMessages messages;
        entry(text);
        closeEverything();
        bool refused = false;
        for (int i = 0; i < messages.count(); ++i)
            refused = refused || messages.icon(i) == vbCritical;
        return std::pair(snapshot(kTables), refused);
    };

    auto trace = [](const char *caption, QChar blank, const QString &text) {
        return QStringLiteral("%1 U+%2 at %3")
            .arg(QString::fromLatin1(caption), QString::number(blank.unicode(), 16),
                 QString::number(text.indexOf(blank)))
            .toStdString();
    };
    for (const Box &box : boxes) {
        Snapshot before;
        const auto [stored, refused] = enter(box.enter, box.number, before);
        ASSERT_FALSE(refused) << box.caption;
        ASSERT_NE(stored, before) << box.caption;
        for (const QChar blank : blanks) {
            const QString around[] = {blank + box.number, box.number + blank};
            for (const QString &text : around) {
                SCOPED_TRACE(trace(box.caption, blank, text));
                const auto [after, refusedAround] = enter(box.enter, text, before);
                EXPECT_FALSE(refusedAround);
                EXPECT_EQ(after, stored);
            }
            const QString inside = box.number.left(1) + blank + box.number.mid(1);
            SCOPED_TRACE(trace(box.caption, blank, inside));
            const auto [after, refusedInside] = enter(box.enter, inside, before);
            EXPECT_TRUE(refusedInside);
            EXPECT_EQ(after, before);
        }
    }
}

} // namespace
