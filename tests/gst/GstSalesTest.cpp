// The day-wise GST slabs on sales at every rate, and the GST rate correction of sales
// with its rollback.
#include "../sales/SalesTestSupport.h"

#include <atomic>
#include <functional>
#include <vector>

#include <sqlite3.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "TestOffice.h"
#include "db/Batch.h"
#include "db/Recordset.h"
#include "gst/GstFigures.h"
#include "gst/frmDateWiseGst.h"
#include "gst/frmGstModifySales.h"
#include "platform/LongWork.h"
#include "shell/QueryFailure.h"

namespace {

struct Line
{
    int bill;
    const char *date;
    double amount;
    double rate;
    double cess = 0;
    int code = 1;
};

void addLines(TestDatabase &db, const std::vector<Line> &lines)
{
    db.exec("BEGIN");
    for (const Line &l : lines)
        db.exec("INSERT INTO sales (BillNo, BillDate, iCode, iName, Mrp, SaleRate, Qty, Amount, Counter, iCGst, iSGst, "
                "iIGst, iHSNcode, CessPercent) VALUES (?,?,?,?,?,?,1,?,1,?,?,?,'0401',?)",
                {l.bill, l.date, l.code, QStringLiteral(" ITEM %1 ").arg(l.code), l.amount, l.amount, l.amount,
                 l.rate / 2, l.rate / 2, l.rate, l.cess});
    db.exec("COMMIT");
}

class GstSales : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module2::ShopTitle = QStringLiteral("VEMO TEST SHOP");
        Module2::InstallFolder = db.folder();
    }
    void TearDown() override { closeEverything(); }

    template <typename W>
    W *open(const char *name)
    {
        return qobject_cast<W *>(shell::OpenWindow(QString::fromLatin1(name)));
    }

    TestDatabase db;
    ScriptedMessages messages;
};

} // namespace

TEST_F(GstSales, DayWiseSlabsTakeEachRateAndTellOtherRates)
{
    addLines(db, {{10, "2024-04-01", 105.0, 5}, {10, "2024-04-01", 118.0, 18, 1}, {10, "2024-04-01", 100.0, 0},
                  {11, "2024-04-01", 112.0, 12}, {11, "2024-04-01", 128.0, 28}, {11, "2024-04-01", 103.0, 3},
                  {12, "2024-04-02", 40.0, 40}, {13, "2024-04-02", 52.5, 5}, {13, "2024-04-02", 52.5, 5},
                  {14, "2024-04-03", 1.0, 5}});
    auto *w = open<gst::frmDateWiseGst>("frmDateWiseGst");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 2});
    w->cmdView_Click();
    const FlexGrid *g = w->MSHF();
    ASSERT_EQ(g->rows(), 4);
    // The 18 % line's cess of 1 % is no part of its taxable value: 118 x 100 / 119.
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "10", "11", "01/04/2024", "100.00", "100.00", "5.00", "100.00", "12.00",
                                          "99.16", "17.85", "100.00", "28.00"}));
    // A day whose only line is at an unlisted rate keeps its row with zeros.
    EXPECT_EQ(gridRow(g, 2), (QStringList{"2", "12", "13", "02/04/2024", "0.00", "100.00", "5.00", "0.00", "0.00",
                                          "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(gridRow(g, 3), QStringList(13));
    EXPECT_EQ(labelText(w, "lOtherRates"), "Note: 2 LINES AT OTHER GST RATES, VALUE 143.00, ARE IN NO COLUMN.");
    EXPECT_EQ(db.count("SalesGst"), 8);

    // A period with only listed rates says nothing of other rates.
    w->DTP1->setDate({2024, 4, 3});
    w->DTP2->setDate({2024, 4, 3});
    w->cmdView_Click();
    EXPECT_EQ(labelText(w, "lOtherRates"), "");
    EXPECT_EQ(g->textMatrix(1, 5), "0.95");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(GstSales, DayWiseSlabsExportSkipsTheFootRow)
{
    addLines(db, {{10, "2024-04-01", 105.0, 5}});
    auto *w = open<gst::frmDateWiseGst>("frmDateWiseGst");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 1});
    w->cmdView_Click();
    const shell::SheetContent sheet = shell::sheetContent(w->workbookLayout());
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.rows[0].first().toString(), "S.No");
    EXPECT_EQ(sheet.rows[1].mid(0, 7), (QVariantList{"1", "10", "10", "01/Apr/2024", 0.0, 100.0, 5.0}));
}

TEST_F(GstSales, RateCorrectionChangesThePeriodsLinesAtTheOldRate)
{
    // Lines 5 to 7 are at 0 %: an empty rate (NULL, an empty text) and 0, which the
    // windows show in one 0 % row; a correction of 0 % lists and changes all three.
    struct Case
    {
        double from, to;
        QList<QVariantList> after; // BillNo, iIGst, iCGst, iSGst, Amount by rowid
        int previewBefore;         // data rows of the preview before the update (with its empty foot row)
        int previewRows;           // and after it
    };
    const QList<QVariantList> untouched{{5, 0.0, 0.0, 0.0, 50.0}, {6, 0.0, 0.0, 0.0, 50.0}, {7, 0.0, 0.0, 0.0, 50.0}};
    const QList<QVariantList> at12To18{{1, 18.0, 9.0, 9.0, 112.0}, {2, 18.0, 9.0, 9.0, 224.0}, {3, 5.0, 2.5, 2.5, 105.0},
                                       {4, 12.0, 6.0, 6.0, 112.0}};
    const QList<QVariantList> as12{{1, 12.0, 6.0, 6.0, 112.0}, {2, 12.0, 6.0, 6.0, 224.0}, {3, 5.0, 2.5, 2.5, 105.0},
                                   {4, 12.0, 6.0, 6.0, 112.0}};
    const QList<QVariantList> at12To5{{1, 5.0, 2.5, 2.5, 112.0}, {2, 5.0, 2.5, 2.5, 224.0}, {3, 5.0, 2.5, 2.5, 105.0},
                                      {4, 12.0, 6.0, 6.0, 112.0}};
    const Case cases[] = {
        {12, 18, at12To18 + untouched, 3, 1},
        {5, 5, as12 + untouched, 2, 2},
        {12, 5, at12To5 + untouched, 3, 1},
        {0, 5, as12 + QList<QVariantList>{{5, 5.0, 2.5, 2.5, 50.0}, {6, 5.0, 2.5, 2.5, 50.0}, {7, 5.0, 2.5, 2.5, 50.0}}, 4, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        db.exec("DELETE FROM sales");
        addLines(db, {{1, "2024-04-01", 112.0, 12}, {2, "2024-04-30", 224.0, 12, 0, 2}, {3, "2024-04-15", 105.0, 5, 0, 3},
                      {4, "2024-05-01", 112.0, 12}, {5, "2024-04-10", 50.0, 0, 0, 4}, {6, "2024-04-10", 50.0, 0, 0, 5},
                      {7, "2024-04-10", 50.0, 0, 0, 6}});
        db.exec("UPDATE sales SET iIGst = NULL, iCGst = NULL, iSGst = NULL WHERE BillNo = 5");
        db.exec("UPDATE sales SET iIGst = '', iCGst = '', iSGst = '' WHERE BillNo = 6");
        auto *w = open<gst::frmGstModifySales>("frmGstModifySales");
        w->DTP1->setDate({2024, 4, 1});
        w->DTP2->setDate({2024, 4, 30});
        // The old rate as a spreadsheet pastes it: the preview reads it as the update does.
        w->Combo1->setEditText(QChar(0x00A0) + QString::number(c.from));
        w->Combo2->setEditText(QString::number(c.to));
        w->cmdView_Click();
        EXPECT_EQ(w->MSHF()->rows() - 1, c.previewBefore);
        w->Command1_Click();
        QList<QVariantList> after;
        db::Recordset rs;
        rs.open("SELECT BillNo, iIGst, iCGst, iSGst, Amount FROM sales ORDER BY rowid", Module2::DbConnection);
        for (; !rs.atEOF(); rs.moveNext())
            after << QVariantList{rs.field(0).toInt(), rs.field(1).toDouble(), rs.field(2).toDouble(),
                                  rs.field(3).toDouble(), rs.field(4).toDouble()};
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(w->MSHF()->rows() - 1, c.previewRows);
        EXPECT_EQ(messages.prompts().last(), "IGST Tax in Sales - Records Updated");
        w->cmdClose_Click();
        closeEverything();
    }
}

TEST_F(GstSales, RateCorrectionRefusesEmptyRatesAndRollsBackAFailure)
{
    addLines(db, {{1, "2024-04-01", 112.0, 12}, {99, "2024-04-02", 112.0, 12}});
    auto *w = open<gst::frmGstModifySales>("frmGstModifySales");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->Combo1->setEditText("x"); // not a number: emptied
    EXPECT_EQ(w->Combo1->currentText(), "");
    w->Command1_Click();
    w->Combo1->setEditText("12");
    w->Command1_Click();
    EXPECT_EQ(messages.prompts(), (QStringList{"Please Enter The Tax %", "Please Emter the To Tax %"}));

    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON sales WHEN NEW.BillNo = 99 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    w->Combo2->setEditText("18");
    w->Command1_Click();
    EXPECT_EQ(messages.count(), 3);
    EXPECT_NE(messages.prompts().last(), "IGST Tax in Sales - Records Updated");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sales WHERE iIGst = 12").toInt(), 2);
}

TEST_F(GstSales, TypingALetterIntoARateListEmptiesItsTextAtOnce)
{
    addLines(db, {{1, "2024-04-01", 100.0, 0}, {2, "2024-04-01", 105.0, 5}, {3, "2024-04-01", 112.0, 12}});
    db.exec("INSERT INTO items (iCode, iIGst) VALUES (1, 0), (2, 18)");
    shell::closeWindow("frmGstModifySales"); // a window left open by another test
    closeEverything();
    auto *w = open<gst::frmGstModifySales>("frmGstModifySales");
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    for (QComboBox *list : {w->Combo1, w->Combo2}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->currentText(), "") << "no rate chosen at load";
        list->setFocus();
        // A letter into the empty list, then after a digit that the list completes.
        QTest::keyClicks(list, "a");
        EXPECT_EQ(list->currentText(), "");
        QTest::keyClicks(list, "1");
        EXPECT_TRUE(list->currentText().startsWith("1"));
        QTest::keyClicks(list, "x");
        EXPECT_EQ(list->currentText(), "");
    }
    // So an Update cannot replace a rate by 0 %: it asks for the rate instead.
    w->Combo1->setEditText("12");
    w->Combo2->setFocus();
    QTest::keyClicks(w->Combo2, "q");
    w->Command1_Click();
    EXPECT_EQ(messages.prompts(), QStringList({"Please Emter the To Tax %"}));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sales WHERE iIGst = 12").toInt(), 1);
}

#include "gst/frmHsnSalesReport.h"

TEST_F(GstSales, HsnSummaryAddsEachRatePairAndPrintsPositiveQuantities)
{
    // Code 0401 at 5 % and 12 % (with 1 % cess, left out: 112 x 100 / 113); 1006 returned
    // to a zero quantity.
    db.exec("INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iCGst, iSGst, iIGst, iHSNcode, CessPercent) VALUES "
            "(1,'2024-04-01',1,2,210,2.5,2.5,5,'0401',0),(2,'2024-04-01',2,1,112,6,6,12,'0401',1),"
            "(3,'2024-04-02',3,1,118,9,9,18,'1006',0),(4,'2024-04-02',3,-1,-118,9,9,18,'1006',0),"
            "(5,'2024-05-01',1,9,999,2.5,2.5,5,'0401',0)");
    auto *w = open<gst::frmHsnSalesReport>("frmHsnSalesReport");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->cmdView_Click();
    EXPECT_EQ(gridRow(w->MSHF(), 1), (QStringList{"1", "0401", "3.00", "322.00", "299.12", "0.00", "10.95", "10.95"}));
    EXPECT_EQ(gridRow(w->MSHF(), 2), (QStringList{"2", "1006", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(boxText(w, "tBasicAmount"), "299.12");
    EXPECT_EQ(boxText(w, "tCgst"), "10.95");
    w->cmdprint_Click();
    EXPECT_EQ(tableRows("HSNSalesPrint"),
              (QList<QStringList>{{"1", "0401", "3", "322", "299.12", "0", "10.95", "10.95"}}));
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstSales, HsnCorrectionCopiesItemCodesAndRollsBackAFailedBatch)
{
    db.exec("INSERT INTO items (iCode, iName, iHSNcode) VALUES (1, 'MILK', '0401'), (2, 'RICE', '1006')");
    db.exec("INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iHSNcode) VALUES "
            "(1,'2020-01-01',1,1,10,0,'9999'),(2,'2024-04-01',2,1,10,5,NULL),(3,'2024-04-01',7,1,10,5,'7777')");
    auto *w = open<gst::frmHsnSalesReport>("frmHsnSalesReport");
    auto codes = [&] {
        QStringList out;
        for (const auto &r : tableRows("sales"))
            out << r.at(13);
        return out;
    };
    MsgBoxScript::answer(vbCancel);
    w->cmdUpdate_Click();
    EXPECT_EQ(codes(), (QStringList{"9999", "NULL", "7777"}));

    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON sales WHEN NEW.BillNo = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    MsgBoxScript::answer(vbOK);
    w->cmdUpdate_Click();
    EXPECT_EQ(codes(), (QStringList{"9999", "NULL", "7777"})); // a few lines make one batch: rolled back whole
    db.exec("DROP TRIGGER refuse");
    MsgBoxScript::answer(vbOK);
    w->cmdUpdate_Click();
    EXPECT_EQ(codes(), (QStringList{"0401", "1006", "7777"})); // every date; unknown items keep theirs
    EXPECT_EQ(messages.prompts().last(), "Records In Sales HSN Code Updated");
    EXPECT_EQ(messages.count(), 5);
}

TEST_F(GstSales, CorrectionsWriteOnlyTheLinesTheyChange)
{
    db.exec("CREATE TABLE Writes (BillNo INTEGER)");
    db.exec("CREATE TRIGGER counted AFTER UPDATE ON sales BEGIN INSERT INTO Writes VALUES (NEW.BillNo); END");
    const auto writes = [&] {
        QStringList bills;
        for (const auto &r : tableRows("Writes"))
            bills << r.at(0);
        db.exec("DELETE FROM Writes");
        return bills;
    };

    // HSN codes: letter case and trailing blanks count, as a full rewrite would set them.
    db.exec("INSERT INTO items (iCode, iName, iHSNcode) VALUES (1, 'MILK', '0401A'), (2, 'RICE', NULL)");
    db.exec("INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iCGst, iSGst, iHSNcode) VALUES "
            "(1,'2024-04-01',1,1,10,12,6,6,'0401A'),(2,'2024-04-01',1,1,10,12,6,6,'0401a'),"
            "(3,'2024-04-01',1,1,10,12,6,6,'0401A '),(4,'2024-04-01',1,1,10,12,NULL,6,NULL),"
            "(5,'2024-04-01',2,1,10,12,6,NULL,'1006'),(6,'2024-04-01',2,1,10,12,6,6,NULL),"
            "(7,'2024-04-01',7,1,10,12,6,6,'7777')");
    auto *hsn = open<gst::frmHsnSalesReport>("frmHsnSalesReport");
    MsgBoxScript::answer(vbOK);
    hsn->cmdUpdate_Click();
    EXPECT_EQ(writes(), (QStringList{"2", "3", "4", "5"}));
    QStringList codes;
    for (const auto &r : tableRows("sales"))
        codes << r.at(13);
    EXPECT_EQ(codes, (QStringList{"0401A", "0401A", "0401A", "0401A", "NULL", "NULL", "7777"}));
    EXPECT_EQ(messages.prompts().last(), "Records In Sales HSN Code Updated");

    // GST rates: a correction to the rate the lines have writes only lines whose halves
    // are not yet the rate's.
    auto *rates = open<gst::frmGstModifySales>("frmGstModifySales");
    rates->DTP1->setDate({2024, 4, 1});
    rates->DTP2->setDate({2024, 4, 30});
    rates->Combo1->setEditText("12");
    rates->Combo2->setEditText("12");
    rates->Command1_Click();
    EXPECT_EQ(writes(), (QStringList{"4", "5"}));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sales WHERE iIGst = 12 AND iCGst = 6 AND iSGst = 6").toInt(), 7);
    rates->Combo2->setEditText("18");
    rates->Command1_Click();
    EXPECT_EQ(writes().size(), 7);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sales WHERE iIGst = 18 AND iCGst = 9 AND iSGst = 9").toInt(), 7);
}

namespace {

// Sets the pace of the corrections' batches for one test: here one day a batch.
struct PaceForTest
{
    explicit PaceForTest(int gapMs) : saved(db::BatchPace::current())
    {
        db::BatchPace::current() = {.targetMs = 250, .gapMs = gapMs, .firstLines = 1, .maxLines = 1};
    }
    ~PaceForTest() { db::BatchPace::current() = saved; }
    db::BatchPace saved;
};

// Set by a trigger on the bill lines; the user presses Cancel on seeing it.
std::atomic<bool> cancelAsked{false};
void askCancel(sqlite3_context *ctx, int, sqlite3_value **)
{
    cancelAsked = true;
    sqlite3_result_null(ctx);
}

// The two corrections of the stored sales lines, each through its window, on the lines
// of linesToCorrect: the HSN codes from the item master, and April's lines from 12 % to 18 %.
struct Correction
{
    const char *name;
    std::function<void()> run;
    const char *label;   // its progress box's
    const char *done;    // a line it corrected
    const char *left;    // a line of its lines still to correct
    const char *success; // its message once every line is corrected
    int lines;           // lines it has to correct: the HSN one, the undated line too
};

std::vector<Correction> openCorrections(TestDatabase &db)
{
    db.exec("INSERT INTO items (iCode, iName, iHSNcode, iIGst) VALUES (1, 'MILK', '0401', 12)");
    auto *hsn = qobject_cast<gst::frmHsnSalesReport *>(shell::OpenWindow(QStringLiteral("frmHsnSalesReport")));
    auto *rates = qobject_cast<gst::frmGstModifySales *>(shell::OpenWindow(QStringLiteral("frmGstModifySales")));
    rates->DTP1->setDate({2024, 4, 1});
    rates->DTP2->setDate({2024, 4, 30});
    return {
        {"HSN", [=] { MsgBoxScript::answer(vbOK); hsn->cmdUpdate_Click(); }, "Updating the HSN codes of the sales...",
         "iHSNcode = '0401'", "iHSNcode = '9999'", "Records In Sales HSN Code Updated", 5},
        {"GST", [=] { rates->Combo1->setEditText("12"); rates->Combo2->setEditText("18"); rates->Command1_Click(); },
         "Updating the GST of the sales...", "iIGst = 18 AND iCGst = 9", "iIGst = 12 AND BillDate IS NOT NULL",
         "IGST Tax in Sales - Records Updated", 4},
    };
}

// One line a day to correct, and one without a date; PaceForTest makes a batch a day.
void linesToCorrect(TestDatabase &db)
{
    db.exec("DELETE FROM sales");
    db.exec("INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iCGst, iSGst, iHSNcode) VALUES "
            "(1,'2024-04-01',1,1,10,12,6,6,'9999'),(2,'2024-04-02',1,1,10,12,6,6,'9999'),"
            "(3,'2024-04-03',1,1,10,12,6,6,'9999'),(4,'2024-04-04',1,1,10,12,6,6,'9999'),"
            "(5,NULL,1,1,10,12,6,6,'9999')");
}

} // namespace

TEST_F(GstSales, CorrectionsStoppedBetweenBatchesSayHowFarTheyGotAndARunAgainFinishes)
{
    const std::vector<Correction> corrections = openCorrections(db);
    sqlite3_create_function_v2(Module2::DbConnection.nativeHandle(), "ask_cancel", 0, SQLITE_UTF8, nullptr, askCancel,
                               nullptr, nullptr, nullptr);
    for (const Correction &c : corrections) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cancel ? " cancelled" : " failing"));
            linesToCorrect(db);
            const QString corrected = QStringLiteral("SELECT count(*) FROM sales WHERE ") + QLatin1String(c.done);
            MsgBoxScript::start();
            if (cancel) {
                // Cancel while the second day's batch runs: that batch is rolled back or
                // committed, as the Cancel meets it; no later one starts.
                db.exec("CREATE TRIGGER stop AFTER UPDATE ON sales WHEN NEW.BillNo = 2 BEGIN SELECT ask_cancel(); END");
                cancelAsked = false;
                const int savedDelay = LongWork::showAfter();
                LongWork::showAfter() = 0;
                QTimer press;
                QObject::connect(&press, &QTimer::timeout, [&] {
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (auto *box = qobject_cast<QProgressDialog *>(w); box && box->isVisible() && cancelAsked)
                            box->cancel();
                });
                press.start(1);
                PaceForTest pace(200);
                c.run();
                LongWork::showAfter() = savedDelay;
            } else {
                db.exec("CREATE TRIGGER stop BEFORE UPDATE ON sales WHEN NEW.BillNo = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
                PaceForTest pace(0);
                c.run();
            }
            db.exec("DROP TRIGGER stop");
            // The message tells what the database holds, and the line of bill 4 is
            // as it was.
            const int done = db.scalar(corrected).toInt();
            ASSERT_FALSE(messages.prompts().isEmpty());
            const QString told = messages.prompts().last();
            EXPECT_TRUE(told.endsWith(QStringLiteral("Stopped part-way: %1 of %2 lines corrected, the others as they "
                                                     "were. Run the correction again to finish it.")
                                          .arg(done)
                                          .arg(c.lines)))
                << told.toStdString();
            EXPECT_EQ(told.startsWith("refused"), !cancel) << told.toStdString();
            EXPECT_FALSE(messages.prompts().contains(c.success));
            EXPECT_EQ(db.scalar(corrected + " AND BillNo = 4").toInt(), 0);
            if (!cancel)
                EXPECT_EQ(done, c.lines == 5 ? 3 : 2); // the undated line goes first
            else
                EXPECT_GE(done, c.lines == 5 ? 2 : 1);

            c.run();
            EXPECT_EQ(messages.prompts().last(), c.success);
            EXPECT_EQ(db.scalar(corrected).toInt(), c.lines);
        }
    }
}

TEST_F(GstSales, ACorrectionStoppedWhileItCountsAgainSaysEveryLineItFoundIsCorrected)
{
    // Stopped once its batches are through, as it counts again for the lines the tills
    // wrote meanwhile: every line it found is corrected, none is "as it was".
    const std::vector<Correction> corrections = openCorrections(db);
    const struct
    {
        const char *name;
        std::function<void(db::BatchProgress &)> run;
        int lines;
    } runs[] = {
        {"HSN", [](db::BatchProgress &p) { gst::updateSalesHsnCodes(Module2::DbConnection, p); }, corrections[0].lines},
        {"GST",
         [](db::BatchProgress &p) {
             gst::changeGstRate(Module2::DbConnection, {{2024, 4, 1}, {2024, 4, 30}}, 12, 18, p);
         },
         corrections[1].lines},
    };
    PaceForTest pace(0);
    for (const auto &r : runs) {
        SCOPED_TRACE(r.name);
        linesToCorrect(db);
        bool stop = false;
        db::BatchProgress progress;
        progress.moved = [&](const db::BatchProgress &p) { stop = p.done > 0 && p.done == p.toDo; };
        {
            db::ProgressWatch watch(Module2::DbConnection, [&] { return !stop; });
            EXPECT_THROW(r.run(progress), db::QueryCancelled);
        }
        EXPECT_FALSE(progress.finished);
        EXPECT_EQ(progress.done, r.lines);
        EXPECT_EQ(shell::batchesLeft(progress),
                  QStringLiteral("Stopped once the %1 lines found were corrected, while counting again for lines that "
                                 "the tills wrote meanwhile. Run the correction again to correct any of them.")
                      .arg(r.lines));
    }
}

TEST_F(GstSales, CorrectionsSplitADayOfMoreLinesThanABatchTakesByItsBillNumbers)
{
    // A batch takes two lines here. One day holds nine lines to correct, some at a time
    // of day, one without a bill number, four of one bill; seven lines have no date (the
    // HSN correction's alone: the GST one corrects a period), three of them no bill number
    // either. Every batch changes two lines at most, one bill's lines too, and every line
    // is corrected.
    db.exec("INSERT INTO items (iCode, iName, iHSNcode, iIGst) VALUES (1, 'MILK', '0401', 12)");
    db.exec("INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iCGst, iSGst, iHSNcode) VALUES "
            "(1,'2024-04-05',1,1,10,12,6,6,'9999'),(1,'2024-04-05 09:00:00',1,1,10,12,6,6,'9999'),"
            "(1,'2024-04-05 09:00:01',1,1,10,12,6,6,'9999'),(1,'2024-04-05 09:00:02',1,1,10,12,6,6,'9999'),"
            "(2,'2024-04-05 10:00:00.003',1,1,10,12,6,6,'9999'),(2,'2024-04-05',1,1,10,12,6,6,'9999'),"
            "(3,'2024-04-05 23:59:59.997',1,1,10,12,6,6,'9999'),(4,'2024-04-05',1,1,10,12,6,6,'9999'),"
            "(NULL,'2024-04-05 12:00:00',1,1,10,12,6,6,'9999'),"
            "(7,NULL,1,1,10,12,6,6,'9999'),(7,NULL,1,1,10,12,6,6,'9999'),(8,NULL,1,1,10,12,6,6,'9999'),"
            "(9,NULL,1,1,10,12,6,6,'9999'),(NULL,NULL,1,1,10,12,6,6,'9999'),(NULL,NULL,1,1,10,12,6,6,'9999'),"
            "(NULL,NULL,1,1,10,12,6,6,'9999')");
    const db::BatchPace saved = db::BatchPace::current();
    db::BatchPace::current() = {.targetMs = 250, .gapMs = 0, .firstLines = 2, .maxLines = 2};
    const struct
    {
        const char *name;
        std::function<void(db::BatchProgress &)> run;
        const char *corrected;
        int lines;
    } corrections[] = {
        {"HSN", [](db::BatchProgress &p) { gst::updateSalesHsnCodes(Module2::DbConnection, p); }, "iHSNcode = '0401'", 16},
        {"GST",
         [](db::BatchProgress &p) {
             gst::changeGstRate(Module2::DbConnection, {{2024, 4, 1}, {2024, 4, 30}}, 12, 18, p);
         },
         "iIGst = 18 AND iCGst = 9 AND iSGst = 9", 9},
    };
    for (const auto &k : corrections) {
        SCOPED_TRACE(k.name);
        QList<qint64> batches;
        qint64 before = 0;
        db::BatchProgress progress;
        progress.moved = [&](const db::BatchProgress &p) {
            if (p.done > before)
                batches << p.done - before;
            before = p.done;
        };
        k.run(progress);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sales WHERE ") + QLatin1String(k.corrected)).toInt(),
                  k.lines);
        EXPECT_EQ(progress.done, k.lines);
        EXPECT_EQ(progress.left, 0);
        EXPECT_GE(batches.size(), (k.lines + 1) / 2);
        for (const qint64 b : std::as_const(batches))
            EXPECT_LE(b, 2) << "a batch of " << b << " lines";
    }
    db::BatchPace::current() = saved;
}

TEST_F(GstSales, CorrectionsReachTheLinesTheirReportsReadWhateverTheBillDateHolds)
{
    // Two lines of one bill at 12 % with a wrong HSN code on each bill date as a till, or
    // a hand, may have written it, a blob and texts that are no UTF-8 or hold a NUL among
    // them (read back, such a text is not the one stored). The GST rate correction of May gives 18 % to the lines
    // that May's reports read (the text compared with the period's days, whatever day
    // date() makes of it, or none) and to no other; the HSN correction reaches every line
    // of the file. A batch takes one line, so each bill's pair is split. The same in a file
    // that keeps its texts in UTF-16, either byte order: there a day's text takes twenty
    // bytes, and the bytes as a text are read as UTF-8 into the file's encoding.
    struct Case
    {
        QVariant date;
        bool inMay;
        bool bytesAsText = false; // the bytes stored as a text, UTF-8 or not, NULs included
    };
    const auto bytes = [](const auto &b) { return QVariant(QByteArray(b, sizeof(b) - 1)); };
    const Case cases[] = {
        {QVariant(QMetaType(QMetaType::QString)), false},
        {"", false},
        {"2024-05-01", true},
        {"2024-05-15 10:00:00", true},
        {"2024-05-01 03:00:00+05:30", true}, // date(): 30 April
        {"2024-05-31 22:00:00-05:00", true}, // date(): 1 June
        {"2024-05-10 10:00:00 AM", true},    // date(): none
        {"2024-05-10 10:00:00 +0530", true},
        {"2024-05-10 10:00:00 IST", true},
        {"2024-05-10Z", true},
        {"2024-05-32", true}, // no day, yet among May's texts
        {"2024-05-3", true},
        {"2024-05", false},
        {"2024-04-30", false},
        {"2024-04-30 23:59:59", false},
        {"2024-06-01", false},
        {"2024-06-01 00:30:00+05:30", false},
        {"2024-04-31", false},
        {"01/05/2024", false},
        {"2024-5-1", false},
        {" 2024-05-01", false},
        {"0000-00-00 00:00:00", false},
        {"2460401.5", false},
        {"9999-12-31 23:59:59", false},
        {QString::fromUtf8("2024-05-1\u00E9 10:00"), true},
        {QString::fromUtf8("2024-05-1\uFF21 10:00"), true}, // a full-width A: bytes 21 FF in UTF-16le
        {QByteArray("2024-05-01"), false}, // a blob: no text of May
        {bytes("\0" "2024-05-01"), false, true},
        {bytes("\xFF\xFE" "2024-05-01"), false, true},
        {bytes("\xEF\xBB\xBF" "2024-05-01"), false, true}, // begun by a byte-order mark
        {bytes("14-ao\xFBt-24"), false, true}, // Latin-1
        {bytes("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF 10:00"), false, true},
        {bytes("2024-05-1\xFF"), true, true},
        {bytes("2024-05-\xFF" "1 10:00:00"), true, true},
        {bytes("2024-05-2\0 10:00:00"), true, true},
        {bytes("2024-05\xFF"), true, true},
        {bytes("2024-05-0\0"), false, true},
    };
    for (const char *encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        TestDatabase file(QString::fromLatin1(encoding));
        ASSERT_EQ(file.scalar("PRAGMA encoding").toString(), encoding);
        file.exec("INSERT INTO items (iCode, iName, iHSNcode, iIGst) VALUES (1, 'MILK', '0401', 12)");
        int inMay = 0;
        for (int k = 0; k < int(std::size(cases)); ++k) {
            for (int twice = 0; twice < 2; ++twice)
                file.exec(QStringLiteral("INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iCGst, iSGst, "
                                         "iHSNcode) VALUES (?, %1, 1, 1, 10, 12, 6, 6, '9999')")
                              .arg(cases[k].bytesAsText ? "CAST(? AS TEXT)" : "?"),
                          {100 + k, cases[k].date});
            inMay += cases[k].inMay ? 2 : 0;
        }
        // The table says what the reports read.
        db::Recordset rs;
        rs.open({"SELECT count(*) FROM sales WHERE " + db::periodFilter("BillDate"),
                 db::periodParams({2024, 5, 1}, {2024, 5, 31})},
                Module2::DbConnection);
        ASSERT_EQ(rs.number(0), inMay);

        const db::BatchPace saved = db::BatchPace::current();
        db::BatchPace::current() = {.targetMs = 250, .gapMs = 0, .firstLines = 1, .maxLines = 1};
        db::BatchProgress gst;
        gst::changeGstRate(Module2::DbConnection, {{2024, 5, 1}, {2024, 5, 31}}, 12, 18, gst);
        EXPECT_EQ(gst.done, inMay);
        EXPECT_EQ(gst.left, 0);
        for (int k = 0; k < int(std::size(cases)); ++k) {
            SCOPED_TRACE(cases[k].date.isNull() ? std::string("NULL") : cases[k].date.toString().toStdString());
            EXPECT_EQ(file.scalar("SELECT group_concat(iIGst || '/' || iCGst || '/' || iSGst) FROM sales "
                                  "WHERE BillNo = ?",
                                  {100 + k})
                          .toString(),
                      QString(cases[k].inMay ? "18.0/9.0/9.0,18.0/9.0/9.0" : "12.0/6.0/6.0,12.0/6.0/6.0"));
        }
        db::BatchProgress hsn;
        gst::updateSalesHsnCodes(Module2::DbConnection, hsn);
        EXPECT_EQ(hsn.done, 2 * qint64(std::size(cases)));
        EXPECT_EQ(hsn.left, 0);
        EXPECT_EQ(file.scalar("SELECT count(*) FROM sales WHERE iHSNcode <> '0401'").toInt(), 0);
        db::BatchPace::current() = saved;
    }
}

TEST_F(GstSales, CorrectionsShowHowFarTheyAreAndCorrectOrTellLinesTheTillsWroteMeanwhile)
{
    const std::vector<Correction> corrections = openCorrections(db);
    // A till that writes lines at the old value into days already corrected: from its
    // own connection, one line into the day of the first batch, once it is committed;
    // or, by a trigger, a line into the day of each line a batch corrects (committed with
    // the batch), for the lines there at first only or for every line.
    struct Till
    {
        const char *name;
        bool ownConnection;
        int triggeredBelow; // the bills that make the trigger write; 0: no trigger
    };
    const Till tills[] = {{"commits a line between batches", true, 0},
                          {"writes once for each line", false, 100},
                          {"keeps writing", false, 1000}};
    sqlite3 *till = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.file().toUtf8().constData(), &till, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(till, 5000);

    const int savedDelay = LongWork::showAfter();
    LongWork::showAfter() = 0;
    for (const Correction &c : corrections) {
        for (const Till &t : tills) {
            SCOPED_TRACE(std::string(c.name) + ", a till that " + t.name);
            linesToCorrect(db);
            if (t.triggeredBelow)
                db.exec(QStringLiteral("CREATE TRIGGER till AFTER UPDATE ON sales WHEN NEW.BillNo < %1 BEGIN "
                                       "INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, iCGst, iSGst, "
                                       "iHSNcode) VALUES (NEW.BillNo + 100, NEW.BillDate, 1, 1, 10, 12, 6, 6, '9999'); "
                                       "END")
                            .arg(t.triggeredBelow));
            // What the progress box shows, read as the user sees it, each change once.
            QStringList seen;
            bool written = !t.ownConnection;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *box = qobject_cast<QProgressDialog *>(w); box && box->isVisible()) {
                        const QString state = QStringLiteral("%1 | %2/%3")
                                                  .arg(box->labelText())
                                                  .arg(box->value())
                                                  .arg(box->maximum());
                        if (seen.isEmpty() || seen.last() != state)
                            seen << state;
                        if (!written && box->value() == 1) {
                            const QByteArray line = "INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iIGst, "
                                                    "iCGst, iSGst, iHSNcode) SELECT 900, BillDate, 1, 1, 10, 12, 6, 6, "
                                                    "'9999' FROM sales WHERE "
                                + QByteArray(c.done);
                            EXPECT_EQ(sqlite3_exec(till, line.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                            EXPECT_EQ(sqlite3_changes(till), 1);
                            written = true;
                        }
                    }
            });
            watch.start(1);
            MsgBoxScript::start();
            {
                PaceForTest pace(50);
                c.run();
            }
            watch.stop();
            if (t.triggeredBelow)
                db.exec("DROP TRIGGER till");

            // The count moves with the batches, and a count again adds the lines the
            // till wrote meanwhile, corrected in batches of their own.
            const int n = c.lines;
            const int more = t.ownConnection ? 1 : n;
            const auto state = [&](int done, int toDo) {
                return QStringLiteral("%1\n%2 of %3 lines corrected | %2/%3").arg(QLatin1String(c.label)).arg(done).arg(toDo);
            };
            QStringList shown;
            for (int done = 1; done < n; ++done)
                shown << state(done, n);
            for (int done = n; done < n + more; ++done)
                shown << state(done, n + more);
            qsizetype at = 0;
            for (const QString &s : std::as_const(seen))
                if (at < shown.size() && s == shown.at(at))
                    ++at;
            EXPECT_EQ(at, shown.size()) << seen.join(" ; ").toStdString();

            // Corrected in one more round, or told with the lines still left; the
            // counts are the database's.
            const QString count = QStringLiteral("SELECT count(*) FROM sales WHERE ");
            const int done = db.scalar(count + QLatin1String(c.done)).toInt();
            const int left = db.scalar(count + QLatin1String(c.left)).toInt();
            ASSERT_FALSE(messages.prompts().isEmpty());
            EXPECT_EQ(done, n + more);
            if (t.triggeredBelow != 1000) {
                EXPECT_EQ(left, 0);
                EXPECT_EQ(messages.prompts().last(), c.success);
            } else {
                EXPECT_EQ(left, n);
                EXPECT_EQ(messages.prompts().last(),
                          QStringLiteral("%1 lines corrected, but %2 lines that the tills wrote meanwhile are still at "
                                         "the old value. Run the correction again to correct them.")
                              .arg(done)
                              .arg(left));
                EXPECT_EQ(messages.icon(messages.count() - 1), vbExclamation);
                EXPECT_FALSE(messages.prompts().contains(c.success));
                c.run();
                EXPECT_EQ(messages.prompts().last(), c.success);
                EXPECT_EQ(db.scalar(count + QLatin1String(c.left)).toInt(), 0);
            }
        }
    }
    LongWork::showAfter() = savedDelay;
    sqlite3_close(till);
}

#include "gst/frmRateOfTax.h"

TEST_F(GstSales, RateOfTaxGstAndCessAreTheExactSumsOfThePairsRoundedOnce)
{
    // A day's lines; the first rate's GST as its cell and its footer show it, and the
    // cess. Each pair of rate and cess rounded on its own, or large figures cut to fewer
    // places, would move these by a paisa or more.
    const struct
    {
        const char *what;
        std::vector<Line> lines;
        const char *gst, *cess;
    } cases[] = {
        {"6 347 794.00 at 5 %: GST 302 275.9047619", {{1, "2024-04-01", 6347794.00, 5}}, "302275.90", "0.00"},
        {"80 932 780.00 at 18 %: GST 12 345 678.3050847", {{1, "2024-04-01", 80932780.00, 18}}, "12345678.31", "0.00"},
        {"2 000 000 000.00 at 18 %: GST 305 084 745.7627119",
         {{1, "2024-04-01", 2000000000.00, 18}},
         "305084745.76",
         "0.00"},
        {"12 % with cess 0, 1 and 2: GST 9.5528571 + 0.1210619 + 0.2210526 = 9.8949717",
         {{1, "2024-04-01", 89.16, 12}, {2, "2024-04-01", 1.14, 12, 1}, {3, "2024-04-01", 2.10, 12, 2}},
         "9.89",
         "0.05"},
        {"1 440 329.04 at 28 % with 12 % cess: cess 123 456.7748571",
         {{1, "2024-04-01", 1440329.04, 28, 12}},
         "288065.81",
         "123456.77"},
        {"28 % with 12 % and 60 % cess: cess 38.652 + 121.5829787 = 160.2349787",
         {{1, "2024-04-01", 450.94, 28, 12}, {2, "2024-04-01", 380.96, 28, 60}},
         "146.93",
         "160.23"},
    };
    auto *w = open<gst::frmRateOfTax>("frmRateOfTax");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 1});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM sales");
        addLines(db, c.lines);
        w->cmdView_Click();
        EXPECT_EQ(w->MSHF()->textMatrix(1, 4), QString(c.gst));
        EXPECT_EQ(boxText(w, "tTotalSalesGst"), QString(c.gst));
        EXPECT_EQ(labelText(w, "tCess"), QString(c.cess));
    }
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstSales, RateOfTaxAddsThePurchasesExactly)
{
    // 29 'SGST' lines and bills of three places adding up to exactly 157 776.985, where
    // adding them in binary gives 157 776.98499999987.
    db.exec("BEGIN");
    for (int grn = 1; grn <= 29; ++grn) {
        const bool last = grn == 29;
        db.exec("INSERT INTO Purchase (GrnNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, TaxType) "
                "VALUES (?, '2024-04-03', ?, 5, ?, ?, NULL, 'SGST')",
                {grn, last ? 6576.509 : 5400.017, last ? 3288.254 : 2700.008, last ? 3288.255 : 2700.009});
        db.exec("INSERT INTO PurchaseTemp (GrnNo, BillDate, CessAmount, TaxType) VALUES (?, '2024-04-03', ?, 'SGST')",
                {grn, last ? 6576.509 : 5400.017});
    }
    db.exec("COMMIT");
    auto *w = open<gst::frmRateOfTax>("frmRateOfTax");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->cmdView_Click();
    EXPECT_EQ(gridRow(w->MSHF1, 1), (QStringList{"1", "157776.99", "5.00", "157776.99"}));
    EXPECT_EQ(boxText(w, "tTotalPurchase"), "157776.99");
    EXPECT_EQ(boxText(w, "tTotalPurGst"), "157776.99");
    EXPECT_EQ(labelText(w, "tCessAmount"), "157776.99");
    const shell::SheetContent sheet = shell::sheetContent(w->workbookLayout());
    EXPECT_EQ(sheet.rows.last(), (QVariantList{"1", 157776.99, 5.0, 157776.99}));
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstSales, RateOfTaxSumsRatesCessAndSgstPurchases)
{
    addLines(db, {{1, "2024-04-01", 112.0, 12}, {2, "2024-04-01", 113.0, 12, 1}, {3, "2024-04-02", 50.0, 0},
                  {4, "2024-04-02", 100.0, 5}, {5, "2024-04-30", 140.0, 28, 12}, {6, "2024-05-01", 999.0, 5}});
    db.exec("INSERT INTO Purchase (GrnNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, TaxType) VALUES "
            "(1,'2024-04-03',200,5,5,5,0,'SGST'),(2,'2024-04-03',100,12,0,0,12,'IGST'),(3,'2024-04-03',80,0,0,0,0,'TOT')");
    db.exec("INSERT INTO PurchaseTemp (GrnNo, BillDate, CessAmount, TaxType) VALUES "
            "(1,'2024-04-03',5,'SGST'),(2,'2024-04-03',2,'IGST')");
    auto *w = open<gst::frmRateOfTax>("frmRateOfTax");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->cmdView_Click();
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
    const FlexGrid *g = w->MSHF();
    ASSERT_EQ(g->rows(), 6);
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "50.00", "0.00", "50.00", "0.00"}));
    EXPECT_EQ(gridRow(g, 2), (QStringList{"2", "100.00", "5.00", "95.24", "4.76"}));
    EXPECT_EQ(gridRow(g, 3), (QStringList{"3", "225.00", "12.00", "200.00", "24.00"}));
    EXPECT_EQ(gridRow(g, 4), (QStringList{"4", "140.00", "28.00", "100.00", "28.00"}));
    EXPECT_EQ(boxText(w, "tTotalSales"), "445.24");
    EXPECT_EQ(boxText(w, "tTotalSalesGst"), "56.76");
    EXPECT_EQ(labelText(w, "tCess"), "13.00");
    EXPECT_EQ(gridRow(w->MSHF1, 1), (QStringList{"1", "200.00", "5.00", "10.00"}));
    EXPECT_EQ(w->MSHF1->rows(), 3);
    EXPECT_EQ(boxText(w, "tTotalPurchase"), "200.00");
    EXPECT_EQ(labelText(w, "tCessAmount"), "7.00");

    // A failing View is told; the next one works.
    db.exec("ALTER TABLE sales RENAME TO sales_away");
    w->cmdView_Click();
    EXPECT_EQ(messages.count(), 1);
    db.exec("ALTER TABLE sales_away RENAME TO sales");
    w->cmdView_Click();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(g->rows(), 6);

    const shell::SheetContent sheet = shell::sheetContent(w->workbookLayout());
    QVariantList column1;
    for (const auto &r : sheet.rows)
        column1 << (r.isEmpty() ? QVariant() : r.first());
    EXPECT_EQ(column1, (QVariantList{"S.No", "1", "2", "3", "4", {}, {}, "S.No", "1"}));
}

// SGST purchases at 0 %, at an empty rate (NULL) and at an empty text: one row for 0 %,
// beside a row at another rate, in the grid, its totals and the sheet.
TEST_F(GstSales, RateOfTaxReadsAnEmptyPurchaseRateAsZeroPercentInOneRow)
{
    const QVariant null(QMetaType::fromType<double>()), emptyText(QString(""));
    const QVariantList lines[] = {// Amount, rate, CGST, SGST, IGST
                                  {100.0, 0.0, 0.0, 0.0, 0.0},
                                  {50.0, null, null, null, null},
                                  {25.0, emptyText, emptyText, emptyText, emptyText},
                                  {200.0, 5.0, 5.0, 5.0, emptyText}};
    int grn = 0;
    for (const QVariantList &l : lines)
        db.exec("INSERT INTO Purchase (GrnNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt, TaxType) "
                "VALUES (?, '2024-04-03', ?, ?, ?, ?, ?, 'SGST')",
                QVariantList{++grn} + l);
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM Purchase WHERE iIGst = ''").toInt(), 1);
    auto *w = open<gst::frmRateOfTax>("frmRateOfTax");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->cmdView_Click();
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
    EXPECT_EQ(gridRow(w->MSHF1, 1), (QStringList{"1", "175.00", "0.00", "0.00"}));
    EXPECT_EQ(gridRow(w->MSHF1, 2), (QStringList{"2", "200.00", "5.00", "10.00"}));
    EXPECT_EQ(w->MSHF1->rows(), 4);
    EXPECT_EQ(boxText(w, "tTotalPurchase"), "375.00");
    EXPECT_EQ(boxText(w, "tTotalPurGst"), "10.00");
    const shell::SheetContent sheet = shell::sheetContent(w->workbookLayout());
    EXPECT_EQ(sheet.rows.mid(sheet.rows.size() - 2),
              (QList<QVariantList>{{"1", 175.0, 0.0, 0.0}, {"2", 200.0, 5.0, 10.0}}));
}

#include "gst/frmDateWise.h"

TEST_F(GstSales, DayWiseSummaryWorksPerBillRatePairAndPrints)
{
    addLines(db, {{10, "2024-04-01", 105.0, 5}, {10, "2024-04-01", 118.0, 18}, {12, "2024-04-01", 50.0, 0},
                  {11, "2024-04-02", 112.0, 12}, {13, "2024-05-01", 9.0, 5}});
    auto *w = open<gst::frmDateWise>("frmDateWise");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 30});
    w->cmdView_Click();
    const FlexGrid *g = w->MSHF();
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "10", "12", "01/04/2024", "273.00", "250.00", "11.50", "11.50"}));
    EXPECT_EQ(gridRow(g, 2), (QStringList{"2", "11", "11", "02/04/2024", "112.00", "100.00", "6.00", "6.00"}));
    EXPECT_EQ(boxText(w, "Text2"), "385.00");
    EXPECT_EQ(boxText(w, "Text4"), "17.50");
    const FlexGrid *rates = w->MSHFlexGrid1;
    ASSERT_EQ(rates->rows(), 5);
    EXPECT_EQ(gridRow(rates, 1), (QStringList{"1", "50.00", "0.00", "50.00", "0.00"}));
    EXPECT_EQ(gridRow(rates, 2), (QStringList{"2", "105.00", "5.00", "100.00", "5.00"}));
    EXPECT_EQ(gridRow(rates, 4), (QStringList{"4", "118.00", "18.00", "100.00", "18.00"}));

    w->cmdprint_Click();
    EXPECT_EQ(tableRows("GstDateWisePrint"),
              (QList<QStringList>{{"1", "10", "12", "01/Apr/2024", "273", "250", "11.5", "11.5"},
                                  {"2", "11", "11", "02/Apr/2024", "112", "100", "6", "6"}}));
    EXPECT_EQ(messages.prompts(), QStringList{"Records Saved"});

    // A failing View is told and leaves both grids with the last View's rows, never
    // "nothing sold".
    db.exec("ALTER TABLE sales RENAME TO sales_away");
    w->cmdView_Click();
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(g->rows(), 4);
    EXPECT_EQ(w->MSHFlexGrid1->rows(), 5);
    EXPECT_EQ(boxText(w, "Text2"), "385.00");
    db.exec("ALTER TABLE sales_away RENAME TO sales");
}

TEST(GstDialect, HsnCopyIsWrittenForEachEngine)
{
    // All the lines, or at most a batch's: SQLite bounds an UPDATE by the rows it names.
    const auto sql = [](db::Engine e, qint64 most) {
        const db::Query q = db::SqlDialect(e).updateJoin("sales", "iHSNcode", "items.iHSNcode", "items",
                                                         {"sales.iCode = items.iCode AND sales.BillNo = ?", {7}}, {}, most);
        return q.sql + " / " + QString::number(q.params.size());
    };
    EXPECT_EQ(sql(db::Engine::SqlServer, 0), "UPDATE sales SET sales.iHSNcode = items.iHSNcode FROM sales JOIN items "
                                             "ON sales.iCode = items.iCode AND sales.BillNo = ? / 1");
    EXPECT_EQ(sql(db::Engine::Sqlite, 0),
              "UPDATE sales SET iHSNcode = items.iHSNcode FROM items WHERE sales.iCode = items.iCode AND sales.BillNo = ? / 1");
    EXPECT_EQ(sql(db::Engine::SqlServer, 3), "UPDATE TOP (3) sales SET sales.iHSNcode = items.iHSNcode FROM sales JOIN "
                                             "items ON sales.iCode = items.iCode AND sales.BillNo = ? / 1");
    EXPECT_EQ(sql(db::Engine::Sqlite, 3),
              "UPDATE sales NOT INDEXED SET iHSNcode = items.iHSNcode FROM items WHERE sales.iCode = items.iCode AND "
              "sales.BillNo = ? AND sales.rowid IN (SELECT sales.rowid FROM sales JOIN items ON sales.iCode = items.iCode AND "
              "sales.BillNo = ? LIMIT 3) / 2");
}

TEST_F(GstSales, RateOfTaxCountsAnEmptyCessPercentAsNone)
{
    addLines(db, {{1, "2024-04-01", 140.0, 28, 12}, {2, "2024-04-01", 128.0, 28}});
    db.exec("UPDATE sales SET CessPercent = NULL WHERE BillNo = 2");
    auto *w = open<gst::frmRateOfTax>("frmRateOfTax");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 1});
    w->cmdView_Click();
    EXPECT_EQ(gridRow(w->MSHF(), 1), (QStringList{"1", "268.00", "28.00", "200.00", "56.00"}));
    EXPECT_EQ(boxText(w, "tTotalSales"), "200.00");
    EXPECT_EQ(boxText(w, "tTotalSalesGst"), "56.00");
    EXPECT_EQ(labelText(w, "tCess"), "12.00");
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstSales, HsnSummaryGivesOneRowToACodeHoweverPadded)
{
    db.exec("INSERT INTO sales (BillNo, BillDate, iCode, Qty, Amount, iCGst, iSGst, iIGst, iHSNcode) VALUES "
            "(1,'2024-04-01',1,1,112,6,6,12,'10063090 '),(2,'2024-04-01',1,2,224,6,6,12,'10063090'),"
            "(3,'2024-04-01',1,1,105,2.5,2.5,5,' 10063090')");
    auto *w = open<gst::frmHsnSalesReport>("frmHsnSalesReport");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 1});
    w->cmdView_Click();
    ASSERT_EQ(w->MSHF()->rows(), 2);
    EXPECT_EQ(gridRow(w->MSHF(), 1),
              (QStringList{"1", "10063090", "4.00", "441.00", "400.00", "0.00", "20.50", "20.50"}));
    EXPECT_EQ(boxText(w, "tBasicAmount"), "400.00");
    w->cmdprint_Click();
    EXPECT_EQ(tableRows("HSNSalesPrint"),
              (QList<QStringList>{{"1", "10063090", "4", "441", "400", "0", "20.5", "20.5"}}));
}

namespace {

// A cell of a window after a View of one day: a grid cell, or a footer box when row is 0.
struct Cell
{
    const char *window;
    const char *grid;
    int row, col;
    const char *text;
};

void expectCells(const QDate &day, const std::vector<Cell> &cells)
{
    for (const Cell &c : cells) {
        SCOPED_TRACE(std::string(c.window) + " " + c.grid + " " + std::to_string(c.row) + "," + std::to_string(c.col));
        auto *w = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(QString::fromLatin1(c.window)));
        ASSERT_TRUE(w);
        child<QDateEdit>(w, "DTP1")->setDate(day);
        child<QDateEdit>(w, "DTP2")->setDate(day);
        w->cmdView_Click();
        if (c.row == 0)
            EXPECT_EQ(w->findChild<QLineEdit *>(c.grid) ? boxText(w, c.grid) : labelText(w, c.grid), QString(c.text));
        else
            EXPECT_EQ(child<FlexGrid>(w, c.grid)->textMatrix(c.row, c.col), QString(c.text));
    }
}

} // namespace

TEST_F(GstSales, DayRateAndHsnFiguresAreTheExactSumsRoundedOnce)
{
    // 35 lines of paise amounts at four rates whose CGST (and SGST) is exactly
    // 3 809.2049997478: rounding sums to millionths on the way makes it 3 809.205.
    static const int paise[][2] = {
        {170329, 5}, {217667, 12}, {183151, 18}, {18435, 5},   {207820, 12}, {222063, 18}, {219042, 12},
        {192764, 12}, {151615, 18}, {71714, 12},  {282891, 28}, {16473, 5},   {108954, 12}, {72357, 28},
        {138289, 12}, {180815, 18}, {14940, 28},  {35795, 18},  {111870, 12}, {214424, 28}, {227044, 28},
        {183926, 5},  {293403, 28}, {94966, 5},   {122628, 18}, {140982, 5},  {247539, 28}, {276021, 12},
        {110476, 5},  {103340, 5},  {78484, 18},  {141754, 18}, {258110, 18}, {148076, 18}, {264350, 12}};
    std::vector<Line> mixed;
    for (const auto &[amount, rate] : paise)
        mixed.push_back({int(mixed.size()) + 1, "2024-04-01", amount / 100.0, double(rate)});
    // 1 169 bills of one line of 10.02 at 12 %: a taxable value of exactly 10 458.375,
    // where the bills' rounding remainders pile past half a millionth.
    std::vector<Line> equal;
    for (int bill = 1; bill <= 1169; ++bill)
        equal.push_back({bill, "2024-04-01", 10.02, 12});
    const struct
    {
        const char *what;
        std::vector<Line> lines;
        std::vector<Cell> cells;
    } cases[] = {
        {"four bills at 12 % of 222.74 in all: a taxable value of exactly 198.875",
         {{1, "2024-04-01", 20.99, 12}, {2, "2024-04-01", 31.25, 12}, {3, "2024-04-01", 141.46, 12},
          {4, "2024-04-01", 29.04, 12}},
         {{"frmDateWise", "MSHF", 1, 5, "198.88"},         // the day's taxable value
          {"frmDateWise", "Text3", 0, 0, "198.88"},        // its footer
          {"frmDateWise", "MSHFlexGrid1", 1, 3, "198.88"}, // the rate's taxable value
          {"frmDateWise", "MSHFlexGrid1", 1, 4, "23.86"},  // its tax, from the shown cells
          {"frmDateWiseGst", "MSHF", 1, 7, "198.88"},      // the 12 % slab
          {"frmDateWiseGst", "MSHF", 1, 8, "23.87"},       // 198.875 x 12 / 100 = 23.865
          {"frmHsnSalesReport", "MSHF", 1, 4, "198.88"},
          {"frmHsnSalesReport", "tBasicAmount", 0, 0, "198.88"},
          {"frmRateOfTax", "MSHF", 1, 3, "198.88"},
          {"frmRateOfTax", "tTotalSales", 0, 0, "198.88"}}},
        {"one weighed line, 2.857 kg x 10.07 = 28.76999 at 5 %: CGST exactly 0.684999762",
         {{1, "2024-04-01", 28.76999, 5}},
         {{"frmDateWise", "MSHF", 1, 5, "27.40"},
          {"frmDateWise", "MSHF", 1, 6, "0.68"},
          {"frmDateWise", "Text4", 0, 0, "0.68"},
          {"frmDateWiseGst", "MSHF", 1, 6, "1.37"},
          {"frmHsnSalesReport", "MSHF", 1, 6, "0.68"},
          {"frmHsnSalesReport", "tSgst", 0, 0, "0.68"}}},
        {"1 169 equal bills", equal,
         {{"frmDateWise", "MSHF", 1, 5, "10458.38"},
          {"frmDateWise", "Text3", 0, 0, "10458.38"},
          {"frmDateWise", "MSHF", 1, 6, "627.50"},
          {"frmDateWise", "MSHFlexGrid1", 1, 3, "10458.38"},
          {"frmDateWiseGst", "MSHF", 1, 7, "10458.38"},
          {"frmDateWiseGst", "MSHF", 1, 8, "1255.01"}, // exactly 1 255.005
          {"frmHsnSalesReport", "MSHF", 1, 4, "10458.38"},
          {"frmRateOfTax", "MSHF", 1, 3, "10458.38"}}},
        {"35 lines at mixed rates", mixed,
         {{"frmDateWise", "MSHF", 1, 6, "3809.20"},
          {"frmDateWise", "MSHF", 1, 7, "3809.20"},
          {"frmDateWise", "Text5", 0, 0, "3809.20"},
          {"frmHsnSalesReport", "MSHF", 1, 6, "3809.20"},
          {"frmHsnSalesReport", "tCgst", 0, 0, "3809.20"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM sales");
        addLines(db, c.lines);
        expectCells({2024, 4, 1}, c.cells);
    }
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstSales, EveryWindowLeavesTheCessOutOfTheTaxableValue)
{
    // Lines of one day; the taxable value, CGST (= SGST) and GST every window shows for
    // them. The day-wise rate grid takes its tax as amount less taxable value, so there
    // it holds the cess too.
    const struct
    {
        std::vector<Line> lines;
        const char *amount, *taxable, *half, *gst, *rateTax, *cess;
        int slab; // grid column of the slab's taxable value; its tax beside it
    } cases[] = {
        {{{1, "2024-04-01", 280.0, 28, 12}}, "280.00", "200.00", "28.00", "56.00", "80.00", "24.00", 11},
        {{{1, "2024-04-01", 280.0, 28, 12}, {2, "2024-04-01", 128.0, 28}}, "408.00", "300.00", "42.00", "84.00", "108.00",
         "24.00", 11},
        {{{1, "2024-04-01", 106.0, 5, 1}, {1, "2024-04-01", 105.0, 5}}, "211.00", "200.00", "5.00", "10.00", "11.00", "1.00",
         5},
        {{{1, "2024-04-01", 112.0, 12}}, "112.00", "100.00", "6.00", "12.00", "12.00", "0.00", 7},
        {{{1, "2024-04-01", 121.0, 18, 3}}, "121.00", "100.00", "9.00", "18.00", "21.00", "3.00", 9},
        {{{1, "2024-04-01", 101.0, 0, 1}}, "101.00", "100.00", "0.00", "0.00", "1.00", "1.00", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        db.exec("DELETE FROM sales");
        addLines(db, c.lines);
        std::vector<Cell> cells{{"frmDateWise", "MSHF", 1, 4, c.amount},
                                {"frmDateWise", "MSHF", 1, 5, c.taxable},
                                {"frmDateWise", "MSHF", 1, 6, c.half},
                                {"frmDateWise", "MSHF", 1, 7, c.half},
                                {"frmDateWise", "MSHFlexGrid1", 1, 3, c.taxable},
                                {"frmDateWise", "MSHFlexGrid1", 1, 4, c.rateTax},
                                {"frmDateWiseGst", "MSHF", 1, c.slab, c.taxable},
                                {"frmHsnSalesReport", "MSHF", 1, 4, c.taxable},
                                {"frmHsnSalesReport", "MSHF", 1, 6, c.half},
                                {"frmHsnSalesReport", "MSHF", 1, 7, c.half},
                                {"frmRateOfTax", "MSHF", 1, 3, c.taxable},
                                {"frmRateOfTax", "MSHF", 1, 4, c.gst},
                                {"frmRateOfTax", "tCess", 0, 0, c.cess}};
        if (c.slab != 4)
            cells.push_back({"frmDateWiseGst", "MSHF", 1, c.slab + 1, c.gst});
        expectCells({2024, 4, 1}, cells);
    }
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstSales, EmptyRatesCountZeroAndATimeOfDayBelongsToItsDay)
{
    addLines(db, {{1, "2024-04-01 10:15:00", 112.0, 12}, {2, "2024-04-01", 112.0, 12}, {3, "2024-04-01 18:00:00", 50.0, 0},
                  {4, "2024-04-02", 40.0, 0}});
    db.exec("UPDATE sales SET iCGst = NULL, iSGst = NULL, iIGst = NULL, CessPercent = NULL WHERE BillNo IN (3, 4)");
    const std::vector<Cell> cells{
        {"frmDateWise", "MSHF", 1, 1, "1"},
        {"frmDateWise", "MSHF", 1, 2, "3"},
        {"frmDateWise", "MSHF", 1, 3, "01/04/2024"},
        {"frmDateWise", "MSHF", 1, 4, "274.00"},
        {"frmDateWise", "MSHF", 1, 5, "250.00"},
        {"frmDateWise", "MSHF", 1, 6, "12.00"},
        {"frmDateWise", "MSHF", 2, 3, ""}, // one row for the day
        {"frmDateWise", "MSHFlexGrid1", 1, 2, "0.00"},
        {"frmDateWise", "MSHFlexGrid1", 1, 4, "0.00"},
        {"frmDateWise", "MSHFlexGrid1", 2, 3, "200.00"},
        {"frmDateWise", "MSHFlexGrid1", 3, 1, ""},
        {"frmDateWiseGst", "MSHF", 1, 4, "50.00"},
        {"frmDateWiseGst", "MSHF", 1, 7, "200.00"},
        {"frmDateWiseGst", "MSHF", 2, 3, ""},
        {"frmDateWiseGst", "lOtherRates", 0, 0, ""},
        {"frmHsnSalesReport", "MSHF", 1, 4, "250.00"},
        {"frmHsnSalesReport", "MSHF", 1, 6, "12.00"},
        {"frmRateOfTax", "MSHF", 1, 3, "50.00"},
        {"frmRateOfTax", "MSHF", 2, 3, "200.00"},
        {"frmRateOfTax", "MSHF", 3, 1, ""},
    };
    expectCells({2024, 4, 1}, cells);
    // The work tables hold the day too.
    for (const char *table : {"DailyGstTable", "DailyGstTable1", "SalesGst"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(DISTINCT BillDate) FROM ") + table).toString(),
                  "2024-04-01")
            << table;
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}

TEST_F(GstSales, ASumPastTheRangeOfItsMillionthsIsToldAndNoFigureShown)
{
    // Ten bills of 9.99e11 in one day: 9.99e18 millionths, past what 64 bits hold, in
    // the day's sum and in the period's. Each window fails its View as the database's
    // own sum of them fails.
    std::vector<Line> lines;
    for (int bill = 1; bill <= 10; ++bill)
        lines.push_back({bill, "2024-04-01", 9.99e11, 12});
    addLines(db, lines);
    for (const char *name : {"frmDateWise", "frmDateWiseGst", "frmHsnSalesReport", "frmRateOfTax"}) {
        SCOPED_TRACE(name);
        shell::closeWindow(QString::fromLatin1(name)); // a window left open by another test
        closeEverything();
        MsgBoxScript::start();
        auto *w = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(QString::fromLatin1(name)));
        ASSERT_TRUE(w);
        child<QDateEdit>(w, "DTP1")->setDate({2024, 4, 1});
        child<QDateEdit>(w, "DTP2")->setDate({2024, 4, 1});
        w->cmdView_Click();
        EXPECT_EQ(messages.prompts(), QStringList{"integer overflow"});
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.icon(0), vbCritical);
        EXPECT_EQ(gridRow(w->MSHF(), 1).join(QString()), QString());
    }
}

TEST_F(GstSales, DayWiseSlabsAndTheirNoteReadAnEmptyTextRateAsZero)
{
    addLines(db, {{1, "2024-04-01", 50.0, 0}, {2, "2024-04-01", 105.0, 5}, {3, "2024-04-01", 103.0, 3}});
    db.exec("UPDATE sales SET iIGst = '', iCGst = '', iSGst = '' WHERE BillNo = 1");
    auto *w = open<gst::frmDateWiseGst>("frmDateWiseGst");
    w->DTP1->setDate({2024, 4, 1});
    w->DTP2->setDate({2024, 4, 1});
    w->cmdView_Click();
    EXPECT_EQ(gridRow(w->MSHF(), 1), (QStringList{"1", "1", "3", "01/04/2024", "50.00", "100.00", "5.00", "0.00", "0.00",
                                                  "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(labelText(w, "lOtherRates"), "Note: 1 LINES AT OTHER GST RATES, VALUE 103.00, ARE IN NO COLUMN.");
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join('|').toStdString();
}
