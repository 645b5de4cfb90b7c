/*
 * Tests of the MDIReport main window. They cover reading tword and PrinterSet into the Module2
 * settings, the message shown when that configuration is missing or out of range, the menu layout
 * and switched-off items, and one window per class. They also check the caption with a maximised
 * child, toolbar panel switching, exit, and closing. Each test gets a fresh TestDatabase, scripted
 * boxes and a recorder of program ends. open() builds a new main window. Tests that open it
 * several times reset main or call TearDown between rounds.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/frmownerpassword.h"

namespace {

using shell::MDIReport;

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override { Module2::ShopTitle = QStringLiteral("TEST SHOP"); }
    void TearDown() override
    {
        // The window is destroyed before flushDeletions, so deletions it posts while closing are
        // run here too.
        main.reset();
        flushDeletions();
    }

    MDIReport &open()
    {
        // make_unique builds the new window before the assignment destroys any earlier one, so two
        // can briefly exist.
        main = std::make_unique<MDIReport>();
        main->show();
        return *main;
    }
    QStringList visiblePanels() const
    {
        QStringList names;
        // isVisibleTo(main) checks visibility relative to the main window, independent of whether
        // it is really on screen.
        for (const char *name : {"Picture1", "Picture2", "Picture3", "Picture4"})
            if (main->panel(QString::fromLatin1(name))->isVisibleTo(main.get()))
                names << QString::fromLatin1(name);
        return names;
    }

    TestDatabase db;
    ScriptedBoxes boxes;
    EndProgramRecorder ends;
    std::unique_ptr<MDIReport> main;
};

TEST_F(MainWindow, LoadReadsTheConfigurationAndSetsTheCaption)
{
    // The stored words carry extra spaces; loading is expected to trim them.
    db.exec("UPDATE tword SET tword1 = '  THANK YOU  ', tword2 = 'COME AGAIN ', tword3 = ' BYE'");
    db.exec("UPDATE PrinterSet SET PrintNo = 2, PortNo = ' /dev/usb/lp0 ', PrintTop = 3, PrintEnd = 5");
    open();
    EXPECT_TRUE(boxes.records().isEmpty());
    EXPECT_EQ(Module2::tword1, "THANK YOU");
    EXPECT_EQ(Module2::tword2, "COME AGAIN");
    EXPECT_EQ(Module2::tword3, "BYE");
    EXPECT_EQ(Module2::PrintNo, 2);
    EXPECT_EQ(Module2::PortNo, "/dev/usb/lp0");
    EXPECT_EQ(Module2::PrintTop, 3);
    EXPECT_EQ(Module2::PrintEnd, 5);
    // With no child maximised, the caption ends in " - " with nothing after it.
    EXPECT_EQ(main->windowTitle(), "TEST SHOP  - ");
    EXPECT_EQ(main->objectName(), "MDIReport");
    EXPECT_TRUE(visiblePanels().isEmpty());
}

TEST_F(MainWindow, MissingConfigurationIsToldByTableAndTheWindowOpens)
{
    const struct
    {
        const char *statement;
        const char *table;
    } cases[] = {
        {"DELETE FROM tword", "tword"},
        {"DROP TABLE tword", "tword"},
        {"DELETE FROM PrinterSet", "PrinterSet"},
        {"DROP TABLE PrinterSet", "PrinterSet"},
        {"UPDATE PrinterSet SET PrintNo = NULL", "PrinterSet"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        // A new TestDatabase for each case, destroyed at the end of the iteration.
        TestDatabase fresh;
        fresh.exec(QString::fromLatin1(c.statement));
        // Restarted before each open, so the check for exactly one box sees only this case's
        // message.
        MsgBoxScript::start();
        open();
        ASSERT_EQ(boxes.records().size(), 1);
        // The table name is matched with a space on each side, so for example "tword1" in a prompt
        // would not count as naming tword.
        EXPECT_TRUE(boxes.records()[0].prompt.contains(QStringLiteral(" %1 ").arg(QLatin1String(c.table))))
            << boxes.records()[0].prompt.toStdString();
        EXPECT_EQ(boxes.records()[0].title, "TEST SHOP");
        EXPECT_EQ(main->windowTitle(), "TEST SHOP  - ");
        EXPECT_EQ(Module2::DbRecordset, nullptr);
        // The window is dropped while this case's database still exists.
        main.reset();
    }
}

TEST_F(MainWindow, MenusInOrderWithSwitchedOffItems)
{
    ScopedWindowFactory costs(QStringLiteral("frmBarChartCost"), [] { return new QWidget; });
    // An empty factory leaves frmMobilePayDetails unbuilt, which is why its menu item must stay
    // off.
    ScopedWindowFactory unbuilt(QStringLiteral("frmMobilePayDetails"), {});
    open();
    QStringList titles;
    for (QAction *a : main->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"SALES REPORT", "PROFIT REPORT", "Graph View", "PURCHASE REPORT", "TAX REPORT",
                                   "DELETE BILLS", "Settings"}));
    EXPECT_EQ(main->menu("SalesReport")->actions().size(), 15);
    EXPECT_EQ(main->menu("ProfitReport")->actions().size(), 13);
    EXPECT_EQ(main->menu("Taxreport")->actions().size(), 12);

    // Switched off by design, whatever is registered.
    EXPECT_FALSE(main->menu("DeleteBills")->menuAction()->isEnabled());
    EXPECT_FALSE(main->menuItem("CostVeriation")->isEnabled());
    EXPECT_FALSE(main->menuItem("CatagorySDelete")->isEnabled());
    EXPECT_FALSE(main->menuItem("CatagoryWSaleDelete")->isEnabled());
    // No placeholder windows: an item whose window is not built stays off.
    EXPECT_FALSE(main->menuItem("MobilePayDetails")->isEnabled());
    // "Printer Settings" is on and does nothing.
    QAction *printer = main->menuItem("PrinterSettings");
    EXPECT_TRUE(printer->isEnabled());
    printer->trigger();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindow, OneInstancePerClassFromMenuAndPanelPlacedAndBroughtForward)
{
    ScopedWindowFactory daily(QStringLiteral("frmDailyS_R"), [] { return new frmTestRegister; });
    ScopedWindowFactory other(QStringLiteral("frmmonthlySR"), [] { return new frmTestRegister; });
    open();
    QAction *item = main->menuItem("DailySalesReport");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto *first = dynamic_cast<frmTestRegister *>(shell::openInstance("frmDailyS_R"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "frmTestRegister");
    auto *frame = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The child is placed 100 twips right of and below the main window's position.
    EXPECT_EQ(frame->pos(), main->pos() + QPoint(twipsToPixels(100), twipsToPixels(100)));

    // Inputs are set and a view is run, so the later checks can tell the same window (same date,
    // same row count) from a new one.
    first->DTP1->setDate(QDate(2024, 3, 1));
    first->Combo1->setEditText("ALL COUNTER");
    first->cmdView_Click();
    const int rows = first->MSHF()->rows();

    main->menuItem("MonthlySalesReport")->trigger();
    // The monthly window is now active, so bringing the daily one forward later is observable.
    EXPECT_NE(main->mdiArea()->activeSubWindow(), frame);

    // The menu again, then the sales panel's button: the same window, to the front,
    // with its inputs and rows.
    item->trigger();
    EXPECT_EQ(shell::openInstance("frmDailyS_R"), first);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), frame);
    main->menuItem("MonthlySalesReport")->trigger();
    // The sales toolbar button shows Picture1, whose cmdDailySales button must reach the same
    // instance as the menu.
    main->Toolbar1_ButtonClick("sales");
    QTest::mouseClick(main->panel("Picture1")->findChild<QPushButton *>("cmdDailySales"), Qt::LeftButton);
    EXPECT_EQ(shell::openInstance("frmDailyS_R"), first);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), frame);
    EXPECT_EQ(first->DTP1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(first->MSHF()->rows(), rows);

    // Closed, then chosen again: a new window at its defaults.
    frame->close();
    item->trigger();
    auto *second = dynamic_cast<frmTestRegister *>(shell::openInstance("frmDailyS_R"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->DTP1->date(), QDate::currentDate());
    // A fresh window starts at today's date with the row count of an unviewed grid.
    EXPECT_EQ(second->MSHF()->rows(), 2);

    // Refresh shows the slot it came from again: a fresh window in the same slot.
    QTest::mouseClick(second->findChild<QPushButton *>("cmdRefresh"), Qt::LeftButton);
    QWidget *third = shell::openInstance("frmDailyS_R");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second);
}

TEST_F(MainWindow, FeedLinesAboveTheLimitAreRefusedNamingTheSetting)
{
    struct Case
    {
        qint64 top, end;
        int expectedTop, expectedEnd;
        const char *named;   // nullptr: no message
    };
    // 100 is accepted for PrintEnd and 101 refused. A refused value is stored as 0, and the
    // message names the setting that was refused.
    for (const Case &c : {Case{3, 100, 3, 100, nullptr}, Case{100000000, 4, 0, 4, "PrintTop"},
                          Case{2, 101, 2, 0, "PrintEnd"}}) {
        SCOPED_TRACE(c.top);
        // TearDown drops the previous round's window and flushes deletions; the same database is
        // then changed for this round.
        TearDown();
        db.exec("UPDATE PrinterSet SET PrintTop = ?, PrintEnd = ?", {c.top, c.end});
        MsgBoxScript::start();
        open();
        EXPECT_EQ(Module2::PrintTop, c.expectedTop);
        EXPECT_EQ(Module2::PrintEnd, c.expectedEnd);
        if (c.named) {
            ASSERT_EQ(boxes.prompts().size(), 1);
            EXPECT_TRUE(boxes.prompts()[0].contains(QString::fromLatin1(c.named) + " in the table PrinterSet"))
                << boxes.prompts()[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.prompts().isEmpty());
        }
    }
}

TEST_F(MainWindow, AMaximisedChildIsNamedOnceInTheCaption)
{
    MDIReport &m = open();
    QWidget *daily = shell::OpenWindow("frmDailyS_R");
    ASSERT_NE(daily, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(daily->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showMaximized();
    // When maximised, the child's title is appended once, in brackets.
    EXPECT_EQ(m.windowTitle(), "TEST SHOP  - [" + daily->windowTitle() + "]");
    sub->showNormal();
    EXPECT_EQ(m.windowTitle(), "TEST SHOP  - ");
    shell::closeWindow("frmDailyS_R");
}

TEST_F(MainWindow, ToolbarShowsOnePanelAndExitEnds)
{
    open();
    QAction *sales = main->toolbarButton("sales");
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->text(), "   Sales  ");

    sales->trigger();
    EXPECT_EQ(visiblePanels(), QStringList{"Picture1"});
    main->toolbarButton("purchase")->trigger();
    EXPECT_EQ(visiblePanels(), QStringList{"Picture3"});
    main->toolbarButton("tax")->trigger();
    // Tax and printer leave the visible panel unchanged, so Picture3 stays shown.
    main->toolbarButton("printer")->trigger();
    EXPECT_EQ(visiblePanels(), QStringList{"Picture3"});
    // The panel's own exit button only hides the panel and does not end the program.
    QTest::mouseClick(main->panel("Picture3")->findChild<QPushButton *>("CmdExit"), Qt::LeftButton);
    EXPECT_TRUE(visiblePanels().isEmpty());
    EXPECT_TRUE(ends.codes.isEmpty());

    main->toolbarButton("exit")->trigger();
    // The toolbar exit ends the program exactly once, with code 0.
    EXPECT_EQ(ends.codes, QList<int>{0});
}

TEST_F(MainWindow, ClosingTheMainWindowClosesTheReportWindows)
{
    ScopedWindowFactory daily(QStringLiteral("frmDailyS_R"), [] { return new frmTestRegister; });
    open();
    main->menuItem("DailySalesReport")->trigger();
    ASSERT_NE(shell::openInstance("frmDailyS_R"), nullptr);
    main->close();
    // Closing the main window closes its report windows, but it does not end the program.
    EXPECT_EQ(shell::openInstance("frmDailyS_R"), nullptr);
    EXPECT_TRUE(ends.codes.isEmpty()) << "ending is left to the last window closed";
}

// Offscreen pictures of the two windows the owner meets first, for a look by eye.
TEST_F(MainWindow, RendersToPictures)
{
    ScopedWindowFactory daily(QStringLiteral("frmDailyS_R"), [] { return new frmTestRegister; });
    // VEMO_BINARY_DIR comes from the build, so the pictures land beside the test binaries.
    const QString folder = QStringLiteral(VEMO_BINARY_DIR) + QStringLiteral("/renders");
    QDir().mkpath(folder);

    open();
    main->resize(1280, 800);
    main->Toolbar1_ButtonClick("sales");
    main->menuItem("DailySalesReport")->trigger();
    auto *w = dynamic_cast<frmTestRegister *>(shell::openInstance("frmDailyS_R"));
    // The bills are dated today, so the new window's default date matches them when the view runs.
    db.exec("INSERT INTO salestemp (BillNo, BillDate, Total, PointsUsed, Counter) VALUES "
            "(1, ?, 120.5, 1, 1), (2, ?, 80, 2, 2), (3, ?, 42.25, 1, 1)",
            {QDate::currentDate(), QDate::currentDate(), QDate::currentDate()});
    w->Combo1->setEditText("ALL COUNTER");
    w->cmdView_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->grab().save(folder + QStringLiteral("/MDIReport.png")));

    // The sign-in window is shown on its own, outside the main window.
    shell::frmownerpassword signIn;
    signIn.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(signIn.grab().save(folder + QStringLiteral("/frmownerpassword.png")));
}

} // namespace
