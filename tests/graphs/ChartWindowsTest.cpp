/*
 * Tests for the chart windows, driven against a test database. They cover the shared window shape
 * on load, exact matching of the type list, period limits and their refusal messages, the
 * Enter-key focus chain, the grouping and rounding each window's query produces, saving a bitmap,
 * and how failures are reported. The fixture inserts bills, items and sale lines, then sets both
 * date pickers and calls cmdView_Click directly. It reads the drawn points back from MSChart1 in
 * order. ScriptedMessages counts and records every message box, so each test can check exactly
 * which boxes appeared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include "../sales/SalesTestSupport.h"
#include "graphs/ChartQueries.h"
#include "graphs/frmBarChart.h"
#include "graphs/frmBarChartCost.h"
#include "graphs/PeriodChart.h"
#include "shell/Module2.h"

using namespace graphs;

namespace {

class ChartWindows : public ::testing::Test
{
protected:
    // The shop title is fixed so the refusal box's title can be compared against it.
    void SetUp() override { Module2::ShopTitle = QStringLiteral("TEST SHOP"); }

    // Bill numbers rise from 1 within each test. Staff is a QVariant so a test can store NULL.
    void bill(const char *date, double net, int counter = 1, QVariant staff = QStringLiteral("ANIL"))
    {
        BillHeader b;
        b.no = ++m_billNo;
        b.date = QString::fromLatin1(date);
        b.net = net;
        b.counter = counter;
        b.staff = std::move(staff);
        addBill(db, b);
    }
    // The category and long name are QVariants so tests can insert NULL. The short name is always
    // 'X'.
    void item(int code, QVariant category, QVariant longName = QStringLiteral("ITEM"))
    {
        db.exec(QStringLiteral("INSERT INTO items (iCode, iName, iLongName, Catagory) VALUES (?, 'X', ?, ?)"),
                {code, longName, category});
    }
    // Every line is filed under bill 1 whatever its date, and Amount is qty × rate, e.g. 2 × 10 =
    // 20.
    void line(const char *date, int code, double qty, double rate = 10)
    {
        db.exec(QStringLiteral("INSERT INTO sales (BillNo, BillDate, iCode, Qty, SaleRate, Amount) "
                               "VALUES (1, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(date), code, qty, rate, qty * rate});
    }
    // Calling the click handler directly draws the chart without needing focus or a visible
    // window.
    static void view(ChartWindow &w, QDate from, QDate to)
    {
        w.DTP1->setDate(from);
        w.DTP2->setDate(to);
        w.cmdView_Click();
    }
    static QStringList labels(const ChartWindow &w)
    {
        QStringList l;
        for (const ChartPoint &p : w.MSChart1->points())
            l << p.label;
        return l;
    }
    static QStringList valueTexts(const ChartWindow &w)
    {
        QStringList l;
        for (const ChartPoint &p : w.MSChart1->points())
            l << p.valueText;
        return l;
    }
    static QList<double> values(const ChartWindow &w)
    {
        QList<double> l;
        for (const ChartPoint &p : w.MSChart1->points())
            l << p.value;
        return l;
    }

    TestDatabase db;
    ScriptedMessages messages;
    int m_billNo = 0;
};

// ---- Shape shared by the six windows ----------------------------------------------------

TEST_F(ChartWindows, LoadStartsAsAFlatBarChartWithTheTwelveTypes)
{
    PeriodChart w(QStringLiteral("frmBarChartCounter"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GRAPH - COUNTER WISE"));
    EXPECT_EQ(w.DTP1->date(), QDate::currentDate());
    EXPECT_EQ(w.DTP2->date(), QDate::currentDate());
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("2dBar"));
    EXPECT_EQ(w.MSChart1->chartType(), ChartType::Bar2d);
    QStringList items;
    for (int i = 0; i < w.Combo1->count(); ++i)
        items << w.Combo1->itemText(i);
    EXPECT_EQ(items, chartTypeTexts());
    EXPECT_EQ(w.MSChart1->seriesCount(), 0);
}

// Typed text changes the type only on an exact match: "2dbar" and the partial "2dPi" leave Bar2d
// in place. The charted months survive every change.
TEST_F(ChartWindows, TheTypeListMatchesExactlyAndKeepsTheContent)
{
    bill("2024-01-10", 100);
    bill("2024-02-10", 200);
    frmBarChart w;
    view(w, QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(w.MSChart1->seriesCount(), 2);

    w.Combo1->setEditText(QStringLiteral("2dbar"));
    EXPECT_EQ(w.MSChart1->chartType(), ChartType::Bar2d);
    w.Combo1->setEditText(QStringLiteral("2dPi"));
    EXPECT_EQ(w.MSChart1->chartType(), ChartType::Bar2d);
    w.Combo1->setEditText(QStringLiteral("2dPie"));
    EXPECT_EQ(w.MSChart1->chartType(), ChartType::Pie2d);
    w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("3dStep")));
    EXPECT_EQ(w.MSChart1->chartType(), ChartType::Step3d);
    EXPECT_EQ(labels(w), (QStringList{"January 2024", "February 2024"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ChartWindows, PeriodLimitsAndTheirMessages)
{
    struct Case
    {
        const char *window;
        QDate from, to;
        const char *refusal; // nullptr: passes
    };
    const char *year = "Please Select Graph for One Year Only";
    const char *month = "Please Select Graph for One Month";
    // Year windows allow twelve calendar-month boundaries and refuse thirteen. The day window
    // allows 31 day changes and refuses 32. A reversed range is never refused, and the cost window
    // has no limit.
    const Case cases[] = {
        {"frmBarChart", {2023, 1, 1}, {2024, 1, 31}, nullptr},   // 12 month changes
        {"frmBarChart", {2023, 12, 31}, {2025, 1, 1}, year},     // 13
        {"frmBarChart", {2024, 3, 10}, {2024, 3, 10}, nullptr},
        {"frmBarChart", {2025, 3, 10}, {2020, 3, 10}, nullptr},  // first after last
        {"frmBarChartDay", {2024, 1, 1}, {2024, 2, 1}, nullptr}, // 31 days
        {"frmBarChartDay", {2024, 1, 1}, {2024, 2, 2}, month},   // 32 days
        {"frmBarChartDay", {2024, 2, 2}, {2024, 1, 1}, nullptr},
        {"frmBarChartCatagory", {2023, 1, 1}, {2024, 1, 31}, nullptr},
        {"frmBarChartCatagory", {2023, 1, 31}, {2024, 2, 1}, year},
        {"frmBarChartCounter", {2023, 12, 31}, {2025, 1, 1}, year},
        {"frmBarChartUser", {2023, 12, 31}, {2025, 1, 1}, year},
        {"frmBarChartCost", {2001, 1, 1}, {2024, 12, 31}, nullptr}, // no limit
    };
    // A bill and a RICE sale on one day inside the first view's range give every window exactly
    // one series to start from.
    bill("2024-01-10", 100);
    item(7, QStringLiteral("RICE"));
    line("2024-01-10", 7, 1);
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> widget(shell::WindowRegistry::create(QString::fromLatin1(c.window)));
        auto *w = qobject_cast<ChartWindow *>(widget.get());
        ASSERT_NE(w, nullptr) << c.window;
        // The cost window only charts with an item code entered, here the RICE item's code 7.
        if (auto *cost = qobject_cast<frmBarChartCost *>(w))
            cost->Text1->setText(QStringLiteral("7"));
        // A chart drawn first: a refused period leaves it as it was.
        view(*w, QDate(2024, 1, 1), QDate(2024, 1, 31));
        ASSERT_EQ(w->MSChart1->seriesCount(), 1) << c.window;
        // The record checked below must be the box from this view, and it must carry the shop
        // title.
        MsgBoxScript::start();
        view(*w, c.from, c.to);
        // The period texts are stored even when the period is then refused.
        EXPECT_EQ(Module2::FromDateText, dateText(c.from)) << c.window;
        EXPECT_EQ(Module2::ToDateText, dateText(c.to)) << c.window;
        if (c.refusal) {
            ASSERT_EQ(messages.count(), 1) << c.window;
            EXPECT_EQ(messages.prompts().at(0), QString::fromLatin1(c.refusal)) << c.window;
            EXPECT_EQ(messages.icon(0), vbInformation);
            EXPECT_EQ(MsgBoxScript::records().at(0).title, QStringLiteral("TEST SHOP"));
            EXPECT_EQ(w->MSChart1->seriesCount(), 1) << c.window;
        } else {
            EXPECT_EQ(messages.count(), 0) << c.window << " " << messages.prompts().join('|').toStdString();
        }
    }
}

TEST_F(ChartWindows, EnterMovesFromThePickersToTheListAndToViewWithoutPressingIt)
{
    PeriodChart w(QStringLiteral("frmBarChartDay"));
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.DTP1->setFocus();
    QTest::keyClick(w.DTP1, Qt::Key_Return);
    EXPECT_TRUE(w.DTP2->hasFocus());
    QTest::keyClick(w.DTP2, Qt::Key_Return);
    EXPECT_TRUE(w.Combo1->hasFocus());
    // A bill for today exists before Enter on the list. The empty chart afterwards shows that
    // Enter only moved focus and did not run the view.
    bill(qPrintable(QDate::currentDate().toString(Qt::ISODate)), 10);
    QTest::keyClick(w.Combo1, Qt::Key_Return);
    EXPECT_TRUE(w.cmdView->hasFocus());
    EXPECT_EQ(w.MSChart1->seriesCount(), 0); // not viewed
}

// ---- The year chart -------------------------------------------------------------------------

TEST_F(ChartWindows, YearChartSumsCalendarMonthsIncludingTheLastDay)
{
    // The bills one day outside each end of the year must stay out of the sums.
    bill("2023-12-31", 999);
    bill("2024-01-01", 100);
    bill("2024-01-31", 50.5);
    bill("2024-03-10", 70);
    bill("2024-12-31", 30.25);
    bill("2025-01-01", 888);
    frmBarChart w;
    view(w, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(labels(w), (QStringList{"January 2024", "March 2024", "December 2024"}));
    // The two January bills sum to 100 + 50.5 = 150.5. Months with no bills get no column.
    EXPECT_EQ(values(w), (QList<double>{150.5, 70, 30.25}));
    EXPECT_EQ(valueTexts(w), (QStringList{"150.50", "70.00", "30.25"}));
    EXPECT_EQ(w.MSChart1->rowLabel(), QStringLiteral("Sales for a Period"));
    EXPECT_FALSE(w.MSChart1->labelsUpright());
    EXPECT_EQ(Module2::RowIndex, 4);
    // The work table keeps month name, month number, year and sum. It is sorted by month number
    // here because the test does not rely on the table's row order.
    QList<QStringList> workRows = tableRows(QStringLiteral("BarChartYear"));
    std::sort(workRows.begin(), workRows.end(), [](const QStringList &a, const QStringList &b) {
        return a.at(1).toInt() < b.at(1).toInt();
    });
    EXPECT_EQ(workRows, (QList<QStringList>{{"January", "1", "2024", "150.5"},
                                            {"March", "3", "2024", "70"},
                                            {"December", "12", "2024", "30.25"}}));

    // Equal dates chart that day; across a year end the months go in calendar order.
    view(w, QDate(2024, 12, 31), QDate(2024, 12, 31));
    EXPECT_EQ(labels(w), (QStringList{"December 2024"}));
    view(w, QDate(2023, 12, 1), QDate(2024, 1, 31));
    EXPECT_EQ(labels(w), (QStringList{"December 2023", "January 2024"}));
    // A reversed range draws an empty chart and shows no message.
    view(w, QDate(2024, 6, 1), QDate(2024, 1, 1));
    EXPECT_EQ(w.MSChart1->seriesCount(), 0);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ChartWindows, YearChartFailureKeepsTheWorkTableAndIsTold)
{
    bill("2024-01-10", 100);
    frmBarChart w;
    view(w, QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(db.count(QStringLiteral("BarChartYear")), 1);
    // With its source table renamed, the next view fails, and that failure must show one critical
    // box.
    db.exec(QStringLiteral("ALTER TABLE salestemp RENAME TO salestemp_gone"));
    view(w, QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.icon(0), vbCritical);
    EXPECT_EQ(db.count(QStringLiteral("BarChartYear")), 1); // emptying rolled back with the fill
    EXPECT_EQ(w.MSChart1->seriesCount(), 0);
}

TEST_F(ChartWindows, YearChartSavesABitmapAndLeavesItOnTheClipboard)
{
    bill("2024-01-10", 100);
    bill("2024-02-10", 250);
    QTemporaryDir dir;
    frmBarChart w;
    w.resize(900, 560);
    view(w, QDate(2024, 1, 1), QDate(2024, 12, 31));

    // The dialog is replaced by a function returning a path; returning an empty string stands for
    // Cancel.
    const QString file = dir.filePath(QStringLiteral("year.bmp"));
    frmBarChart::setSaveDialog([&](QWidget *) { return file; });
    // Text on the clipboard first proves that the image found afterwards came from this save.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    w.cmdSave_Click();
    EXPECT_EQ(messages.count(), 0);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // "BM" opens every BMP file, so the file is checked for real bitmap content and not just a
    // .bmp name.
    EXPECT_EQ(saved.read(2), QByteArray("BM"));
    saved.close();
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage picture = reader.read();
    const QImage onClipboard = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(onClipboard.isNull());
    // The saved file, the clipboard image and picture() must all be the same drawing once
    // converted to RGB32.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), onClipboard.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), w.MSChart1->picture());

    // Cancel: the dialog's text in a plain box under the program's own title, no file.
    const QString cancelled = dir.filePath(QStringLiteral("cancelled.bmp"));
    frmBarChart::setSaveDialog([](QWidget *) { return QString(); });
    w.cmdSave_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.prompts().at(0), QStringLiteral("Cancel was selected."));
    EXPECT_EQ(MsgBoxScript::records().at(0).buttons, vbOKOnly);
    EXPECT_TRUE(MsgBoxScript::records().at(0).title.isEmpty());
    EXPECT_FALSE(QFile::exists(cancelled));

    // A file that cannot be written is told the same way.
    frmBarChart::setSaveDialog([&](QWidget *) { return dir.filePath(QStringLiteral("no/such/folder/x.bmp")); });
    w.cmdSave_Click();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(MsgBoxScript::records().at(1).buttons, vbOKOnly);
    // An empty function puts the default dialog back for later tests.
    frmBarChart::setSaveDialog({});
}

// ---- Day, category, counter and staff charts ------------------------------------------------

TEST_F(ChartWindows, DayChartOneColumnPerDayWithBillsKeepingDecimals)
{
    // The two bills on one day merge into 150.25, and the bill in the next month is left out.
    bill("2024-03-05", 100.25);
    bill("2024-03-05", 50);
    bill("2024-03-09", 20);
    bill("2024-03-31", 7.5);
    bill("2024-04-01", 1000);
    PeriodChart w(QStringLiteral("frmBarChartDay"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GRAPH FOR A MONTH"));
    view(w, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(labels(w), (QStringList{"05/03/2024", "09/03/2024", "31/03/2024"}));
    EXPECT_EQ(values(w), (QList<double>{150.25, 20, 7.5}));
    EXPECT_EQ(valueTexts(w), (QStringList{"150.25", "20.00", "7.50"}));
    EXPECT_EQ(w.MSChart1->rowLabel(), QStringLiteral("Sales for a Period"));
    EXPECT_TRUE(w.MSChart1->labelsUpright());
}

// Quantities are 100 − i, so CAT01 sells 99 and CAT35 sells 65. Only the top thirty categories are
// charted, largest first, and they are shown without decimals.
TEST_F(ChartWindows, CategoryChartTopThirtyByQuantityWithNullAndNegativeSums)
{
    // 35 categories; CAT01 sells most; RETURNS has a negative sum; a NULL category and
    // an item missing from the item master.
    for (int i = 1; i <= 35; ++i) {
        item(i, QStringLiteral("CAT%1").arg(i, 2, 10, QLatin1Char('0')));
        line("2024-05-02", i, 100 - i);
    }
    item(40, QVariant());
    line("2024-05-03", 40, 12.6);
    item(41, QStringLiteral("RETURNS"));
    line("2024-05-03", 41, 2);
    line("2024-05-03", 41, -5);
    // This line's quantity of 1000 would top the chart, so its absence among the three final
    // labels shows that sales without an item row are dropped.
    line("2024-05-03", 99, 1000); // no item row
    line("2024-06-01", 35, 500);  // after the period

    PeriodChart w(QStringLiteral("frmBarChartCatagory"));
    view(w, QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(messages.count(), 0);
    const QStringList l = labels(w);
    ASSERT_EQ(l.size(), 30);
    EXPECT_EQ(l.first(), QStringLiteral("CAT01"));
    EXPECT_EQ(valueTexts(w).first(), QStringLiteral("99"));
    EXPECT_EQ(w.MSChart1->rowLabel(), QStringLiteral("Catagory Sales For A Period"));
    EXPECT_TRUE(w.MSChart1->labelsUpright());

    // Small sums: the NULL category (12.6 shows 13) and the negative one, last.
    db.exec(QStringLiteral("DELETE FROM sales WHERE iCode <= 35"));
    line("2024-05-02", 1, 40);
    view(w, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(labels(w), (QStringList{"CAT01", "", "RETURNS"}));
    // The NULL category's 12.6 is rounded to 13, and RETURNS nets 2 − 5 = −3, which places it
    // last.
    EXPECT_EQ(values(w), (QList<double>{40, 13, -3}));
    EXPECT_EQ(valueTexts(w), (QStringList{"40", "13", "-3"}));
}

TEST_F(ChartWindows, CounterAndStaffChartsLabelTheirGroupsAndRoundTheAmounts)
{
    // Counter 3 sums 200.4 + 10 = 210.4, shown as 210; counter 1's 234.6 shows as 235.
    bill("2024-05-02", 200.4, 3, QStringLiteral("RAVI  "));
    bill("2024-05-02", 234.6, 1, QStringLiteral("ANIL"));
    bill("2024-05-03", 10, 3, QVariant());
    PeriodChart counter(QStringLiteral("frmBarChartCounter"));
    view(counter, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(labels(counter), (QStringList{"Counter _ 1", "Counter _ 3"}));
    EXPECT_EQ(valueTexts(counter), (QStringList{"235", "210"}));
    EXPECT_EQ(values(counter), (QList<double>{235, 210}));
    EXPECT_EQ(counter.MSChart1->rowLabel(), QStringLiteral("Counter Wise Sales for a Period"));
    EXPECT_FALSE(counter.MSChart1->labelsUpright());

    PeriodChart staff(QStringLiteral("frmBarChartUser"));
    EXPECT_EQ(staff.windowTitle(), QStringLiteral("GRAPH - STAFF  WISE"));
    view(staff, QDate(2024, 5, 1), QDate(2024, 5, 31));
    // Staff names are trimmed ("RAVI  " becomes "RAVI"), the NULL staff shows an empty label, and
    // the labels come in ascending order.
    EXPECT_EQ(labels(staff), (QStringList{"", "ANIL", "RAVI"}));
    EXPECT_EQ(valueTexts(staff), (QStringList{"10", "235", "200"}));
    EXPECT_EQ(staff.MSChart1->rowLabel(), QStringLiteral("Staff Wise Sales for a Period"));
    EXPECT_EQ(messages.count(), 0);
}

// ---- The sale-rate comparison ---------------------------------------------------------------

TEST_F(ChartWindows, CostChartLooksTheItemUpAndChecksTheCode)
{
    // The long name is padded with spaces, but Text2 must show it trimmed.
    item(5, QStringLiteral("OIL"), QStringLiteral("  SUNFLOWER OIL 1L  "));
    item(6, QStringLiteral("OIL"), QVariant());
    frmBarChartCost w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    w.Text1->setText(QStringLiteral("5"));
    EXPECT_EQ(w.Text2->text(), QStringLiteral("SUNFLOWER OIL 1L"));
    w.Text1->setFocus();
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_TRUE(w.DTP1->hasFocus());

    // A NULL long name and an unknown code both leave Text2 empty. Enter then keeps focus in the
    // code box instead of moving on.
    w.Text1->setText(QStringLiteral("6")); // NULL long name
    EXPECT_EQ(w.Text2->text(), QString());
    w.Text1->setText(QStringLiteral("77")); // no such item
    EXPECT_EQ(w.Text2->text(), QString());
    w.Text1->setFocus();
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_TRUE(w.Text1->hasFocus());
    w.cmdView_Click();
    w.Text1->setText(QStringLiteral("5"));
    // Viewing with "77" gives the wrong-code message; a letter key clears both boxes, and viewing
    // then gives the missing-code message.
    QTest::keyClick(w.Text1, Qt::Key_A); // a letter empties both boxes
    EXPECT_EQ(w.Text1->text(), QString());
    EXPECT_EQ(w.Text2->text(), QString());
    w.cmdView_Click();
    EXPECT_EQ(messages.prompts(), (QStringList{"Please Enter The Correct Code No.", "Please Enter The Code No."}));
    EXPECT_EQ(messages.icon(0), vbInformation);
    EXPECT_EQ(messages.icon(1), vbInformation);
    EXPECT_TRUE(w.Text1->hasFocus());
}

TEST_F(ChartWindows, CostChartTheLowestThirtyDistinctRates)
{
    // The distinct rates are 9.75, 10 and 12.4; the two 10.00 lines chart once. Labels keep the
    // exact rate and sort ascending, while values round it: 9.75 becomes 10 and 12.4 becomes 12.
    item(5, QStringLiteral("OIL"), QStringLiteral("OIL"));
    line("2024-05-02", 5, 1, 12.4);
    line("2024-05-02", 5, 1, 10);
    line("2024-05-31", 5, 1, 9.75);
    line("2024-05-03", 5, 2, 10);
    line("2024-06-01", 5, 1, 3);    // after the period
    line("2024-05-03", 8, 1, 1);    // another item
    frmBarChartCost w;
    w.Text1->setText(QStringLiteral("5"));
    view(w, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(labels(w), (QStringList{"9.75", "10", "12.4"}));
    EXPECT_EQ(values(w), (QList<double>{10, 10, 12}));
    EXPECT_EQ(w.MSChart1->rowLabel(), QStringLiteral("Cost Comparision"));
    EXPECT_TRUE(w.MSChart1->labelsUpright());

    // Thirty-five rates from 100 down to 66 leave the lowest thirty, 66 up to 95.
    for (int i = 0; i < 35; ++i)
        line("2024-07-02", 5, 1, 100 - i);
    view(w, QDate(2024, 7, 1), QDate(2024, 7, 31));
    ASSERT_EQ(w.MSChart1->seriesCount(), 30);
    EXPECT_EQ(labels(w).first(), QStringLiteral("66"));
    EXPECT_EQ(labels(w).last(), QStringLiteral("95"));

    view(w, QDate(2024, 8, 1), QDate(2024, 8, 31)); // not sold
    EXPECT_EQ(w.MSChart1->seriesCount(), 0);
    EXPECT_EQ(messages.count(), 0);
    // No temporary CostCompare table may be left behind after a view.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name = 'CostCompare'")).toInt(),
              0);
}

TEST_F(ChartWindows, CostChartAFailingViewIsToldAndTheNextWorks)
{
    item(5, QStringLiteral("OIL"), QStringLiteral("OIL"));
    line("2024-05-02", 5, 1, 12.4);
    frmBarChartCost w;
    w.Text1->setText(QStringLiteral("5"));
    // Renaming the sales table makes the view fail with one critical box. Restoring the name lets
    // the next view chart normally with no further message.
    db.exec(QStringLiteral("ALTER TABLE sales RENAME TO sales_gone"));
    view(w, QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.icon(0), vbCritical);
    EXPECT_EQ(w.MSChart1->seriesCount(), 0);
    db.exec(QStringLiteral("ALTER TABLE sales_gone RENAME TO sales"));
    view(w, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(labels(w), (QStringList{"12.4"}));
}

TEST(ChartQueries, MonthAndDayChangesCountCalendarBoundaries)
{
    // Only calendar boundaries count: the last day of one month to the first of the next is 1. A
    // reversed range gives a negative count, here −4.
    EXPECT_EQ(monthChanges({2024, 1, 31}, {2024, 2, 1}), 1);
    EXPECT_EQ(monthChanges({2023, 1, 1}, {2024, 1, 31}), 12);
    EXPECT_EQ(monthChanges({2023, 12, 31}, {2025, 1, 1}), 13);
    EXPECT_EQ(monthChanges({2024, 5, 1}, {2024, 1, 1}), -4);
    EXPECT_EQ(dayChanges({2024, 1, 1}, {2024, 2, 1}), 31);
    EXPECT_EQ(dayChanges({2024, 1, 1}, {2024, 2, 2}), 32);
}

} // namespace
