/*
 * Runs every sales register window through tables of cases against one shared fixture of five
 * bills. Each case opens a window by name through shell::OpenWindow, types its inputs by control
 * name, runs View, and compares the grid's bill column and the named labels and boxes. The print
 * table then reopens windows, runs View, changes every input with disturb and prints. That checks
 * that the print table holds the viewed rows and period, not what the inputs say afterwards. The
 * cases reach controls only by object name, so they depend on those names as the windows set them.
 */
#include "SalesTestSupport.h"

#include <QMap>

#include "shell/ReportWindow.h"

namespace {

// One fixture for every register: five bills around 10 March 2024 of every type,
// on three counters, by two members of staff.
void fixture(TestDatabase &db)
{
    // Bill 101 has net 520, discount 20 and total 500, with 200 by card. The registers show its
    // cash as 500 - 200 = 300, although the recorded cash is 0.
    addBill(db, {.no = 101, .time = QStringLiteral("10:05:00"), .net = 520, .disc = 20, .total = 500, .cash = 0.0,
                 .card = 200.0, .counter = 1});
    // Bill 102 is a credit bill, and the registers show its recorded cash of 150 rather than total
    // less card.
    addBill(db, {.no = 102, .time = QStringLiteral("15:45:00"), .net = 800, .total = 800, .cash = 150.0,
                 .card = 50.0, .type = QStringLiteral("CREDIT BILL"), .counter = 3});
    // Bill 103 is a points sale with nine integer digits. Its cash shows as 123456789.5 - 0.5
    // mobile - 1000 points = 123455789.
    addBill(db, {.no = 103, .time = QStringLiteral("00:00:00"), .net = 123456789.5, .total = 123456789.5,
                 .cash = 0.0, .mobile = 0.5, .points = 1000.0, .type = QStringLiteral("POINTS SALES"), .counter = 3,
                 .staff = QStringLiteral("BINDU")});
    // Bills 104 and 105 fall on the days after and before the fixture day. They show up in period
    // registers and are left out of daily ones.
    addBill(db, {.no = 104, .date = QStringLiteral("2024-03-11"), .total = 100, .cash = 100.0,
                 .type = QStringLiteral("HOME DELIVERY"), .counter = 2, .staff = QStringLiteral("BINDU")});
    addBill(db, {.no = 105, .date = QStringLiteral("2024-03-09"), .time = QStringLiteral("23:59:59"), .total = 100,
                 .cash = 100.0, .counter = 1});
}

// Inputs by control name: dates as yyyy-MM-dd, list and box texts as typed.
using Inputs = QMap<QString, QString>;

// Each name is tried as a date picker, then a combo box, then a line edit. A name matching none of
// them fails the test rather than being skipped.
void setInputs(QWidget *w, const Inputs &inputs)
{
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        if (auto *picker = w->findChild<QDateEdit *>(it.key()))
            picker->setDate(QDate::fromString(it.value(), Qt::ISODate));
        else if (auto *list = w->findChild<QComboBox *>(it.key()))
            list->setEditText(it.value());
        else if (auto *box = w->findChild<QLineEdit *>(it.key()))
            box->setText(it.value());
        else
            ADD_FAILURE() << "no input " << it.key().toStdString();
    }
}

// A View case holds the window name, the inputs to type, the expected bill numbers in grid order,
// and the expected texts of named labels or boxes.
struct ViewCase
{
    const char *window;
    Inputs inputs;
    QStringList bills;       // column 0 of the grid
    Inputs shown;            // count labels and footer boxes by name
};

class RegisterTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module2::ShopTitle = QStringLiteral("VEMO TEST SHOP");
        fixture(db);
    }
    void TearDown() override { closeEverything(); }

    // Returns null when the name opens no ReportWindow; every caller asserts against that.
    shell::ReportWindow *view(const char *name, const Inputs &inputs)
    {
        auto *w = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(QString::fromLatin1(name)));
        if (!w)
            return nullptr;
        setInputs(w, inputs);
        // View fills the grid before it returns, so the caller can read it at once.
        w->cmdView_Click();
        return w;
    }

    TestDatabase db;
    ScriptedMessages messages;
};

TEST_F(RegisterTable, EachRegisterListsItsBillsWithCountsAndTotals)
{
    const QString all = QStringLiteral("ALL COUNTER");
    // For all counters, Text1 sums cash as 300 + 150 + 123455789 = 123456239. Text2 sums card as
    // 200 + 50. tTotalAmount sums totals as 500 + 800 + 123456789.5 = 123458089.5.
    const ViewCase cases[] = {
        {"frmDailyS_R", {{"DTPicker1", "2024-03-10"}, {"Combo1", all}}, {"101", "102", "103"},
         {{"lTotalBills", "3"}, {"lStart", "101"}, {"lEnd", "103"}, {"Text1", "123456239.00"}, {"Text2", "250.00"},
          {"tMobilePay", "0.50"}, {"Text4", "1000.00"}, {"tTotalAmount", "123458089.50"}}},
        {"frmDailyS_R", {{"DTPicker1", "2024-03-10"}, {"Combo1", "COUNTER-3"}}, {"102", "103"},
         {{"lTotalBills", "2"}, {"tCounter", "3"}, {"Text1", "123455939.00"}}},
        {"frmmonthlySR", {{"DTP1", "2024-03-09"}, {"DTP2", "2024-03-11"}, {"Combo1", all}},
         {"101", "102", "103", "104", "105"},
         {{"lTotalBills", "5"}, {"lStart", "101"}, {"lEnd", "105"}, {"tTotalAmount", "123458289.50"}}},
        {"frmUserReport", {{"DTP1", "2024-03-01"}, {"DTP2", "2024-03-31"}, {"Combo1", "BINDU"}}, {"103", "104"},
         {{"lTotalBills", "2"}, {"Text1", "123455889.00"}}},
        {"frmMonthlyCreditSales", {{"DTPicker1", "2024-03-01"}, {"DTPicker2", "2024-03-31"}, {"Combo1", all}},
         {"102", "104"}, {{"lStart", "102"}, {"lEnd", "104"}, {"Text1", "250.00"}, {"Text2", "50.00"}}},
        {"frmDailyCashsales", {{"DTPicker1", "2024-03-10"}, {"Combo1", all}}, {"101", "103"},
         {{"lTotalBills", "2"}, {"Text1", "123456089.00"}, {"tTotalAmount", "123457289.50"}}},
        {"frmMonthlyCashSales", {{"DTPicker1", "2024-03-09"}, {"DTPicker2", "2024-03-11"}, {"Combo1", "COUNTER-1"}},
         {"105", "101"}, {{"lStart", "101"}, {"lEnd", "105"}, {"Text1", "400.00"}}},
        {"fBillToBill", {{"Text1", "102"}, {"Text2", "104"}}, {"102", "103", "104"},
         {{"Text3", "123456039.00"}, {"Text4", "50.00"}, {"tTotalAmount", "123457689.50"}}},
        {"frmSalesByValue", {{"DTP1", "2024-03-01"}, {"DTP2", "2024-03-31"}, {"Text1", "100"}, {"Text2", "500"}},
         {"101", "104", "105"}, {{"lTotalBills", "3"}, {"lStart", "101"}, {"lEnd", "105"}, {"Text3", "500.00"}}},
    };
    for (const ViewCase &c : cases) {
        SCOPED_TRACE(c.window);
        shell::ReportWindow *w = view(c.window, c.inputs);
        ASSERT_TRUE(w);
        EXPECT_EQ(gridColumn(w->MSHF(), 0), c.bills);
        for (auto it = c.shown.begin(); it != c.shown.end(); ++it) {
            const QString name = it.key();
            // A name that belongs to a label is read as label text; any other name is read as box
            // text.
            const QString text = child<QLabel>(w, qPrintable(name)) ? labelText(w, qPrintable(name))
                                                                    : boxText(w, qPrintable(name));
            EXPECT_EQ(text, it.value()) << name.toStdString();
        }
        EXPECT_EQ(messages.count(), 0);
        shell::closeWindow(QString::fromLatin1(c.window));
    }
}

// Changes every input a print could read after the View.
void disturb(QWidget *w)
{
    // Sets the counter, every date picker and the first box to values that would select other rows
    // if a print read them again.
    if (auto *list = w->findChild<QComboBox *>(QStringLiteral("Combo1")))
        list->setEditText(QStringLiteral("COUNTER-2"));
    for (const char *name : {"DTPicker1", "DTPicker2", "DTP1", "DTP2"})
        if (auto *picker = w->findChild<QDateEdit *>(QString::fromLatin1(name)))
            picker->setDate(QDate(2024, 1, 1));
    if (auto *box = w->findChild<QLineEdit *>(QStringLiteral("Text1")))
        box->setText(QStringLiteral("1"));
}

struct PrintCase
{
    const char *window;
    Inputs inputs;
    const char *table;
    QList<QStringList> rows; // the first and the last row printed
    int count;
};

TEST_F(RegisterTable, EachPrintWritesTheRowsOnScreenWithTheViewedPeriod)
{
    const QString all = QStringLiteral("ALL COUNTER");
    // Print rows carry the viewed period as dd/MMM/yyyy, the counter text, the bill fields and the
    // derived cash column. The cash tables add a row number and a time without seconds, so
    // 23:59:59 prints as 23:59:00.
    const PrintCase cases[] = {
        {"frmDailyS_R", {{"DTPicker1", "2024-03-10"}, {"Combo1", "COUNTER-3"}}, "SalesPrint",
         {{"10/Mar/2024", "10/Mar/2024", "COUNTER-3", "102", "10/Mar/2024", "800", "0", "800", "150", "50", "0", "0",
           "0"},
          {"10/Mar/2024", "10/Mar/2024", "COUNTER-3", "103", "10/Mar/2024", "123456789.5", "0", "123456789.5",
           "123455789", "0", "0", "0.5", "1000"}},
         2},
        {"frmMonthlyCashSales", {{"DTPicker1", "2024-03-09"}, {"DTPicker2", "2024-03-11"}, {"Combo1", "COUNTER-1"}},
         "MonthCashSales",
         {{"09/Mar/2024", "11/Mar/2024", "COUNTER-1", "1", "105", "09/Mar/2024", "23:59:00", "100", "0", "100",
           "100"},
          {"09/Mar/2024", "11/Mar/2024", "COUNTER-1", "2", "101", "10/Mar/2024", "10:05:00", "520", "20", "500",
           "300"}},
         2},
        {"frmDailyCashsales", {{"DTPicker1", "2024-03-10"}, {"Combo1", all}}, "fDailyCashS",
         {{"10/Mar/2024", "ALL COUNTER", "1", "101", "10/Mar/2024", "10:05:00", "520", "20", "500", "300"},
          {"10/Mar/2024", "ALL COUNTER", "2", "103", "10/Mar/2024", "00:00:00", "123456789.5", "0", "123456789.5",
           "123455789"}},
         2},
        {"fBillToBill", {{"Text1", "104"}, {"Text2", "105"}}, "BilltoBillRep",
         {{"104", "105", "104", "11/Mar/2024", "100", "0", "100", "100", "0", "0", "0", "0"},
          {"104", "105", "105", "09/Mar/2024", "100", "0", "100", "100", "0", "0", "0", "0"}},
         2},
    };
    for (const PrintCase &c : cases) {
        SCOPED_TRACE(c.window);
        shell::ReportWindow *w = view(c.window, c.inputs);
        ASSERT_TRUE(w);
        // The inputs change after the View: the print belongs to the rows on screen.
        disturb(w);
        // The print asks before it goes on, and the scripted OK lets it write the table.
        MsgBoxScript::answer(vbOK);
        w->cmdprint_Click();
        const QList<QStringList> rows = tableRows(QString::fromLatin1(c.table));
        ASSERT_EQ(rows.size(), c.count);
        EXPECT_EQ(rows.first(), c.rows.first());
        EXPECT_EQ(rows.last(), c.rows.last());
        closeEverything();
        shell::closeWindow(QString::fromLatin1(c.window));
    }
}

} // namespace
