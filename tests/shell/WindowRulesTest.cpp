// Rules of the report frame, checked on the windows that carry them: the footer of an
// empty period, a View that fails, the period a print carries, how the viewer is
// shown, and grids without stripes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "report/ReportViewer.h"
#include "report/form1.h"
#include "sales/BillRegister.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"
#include "shell/WindowRegistry.h"
#include "tour/WindowTour.h"

namespace {

using shell::ReportWindow;

// The text of a footer box, a line edit or a label.
QString boxText(const QWidget *w, const QString &name)
{
    if (auto *edit = w->findChild<QLineEdit *>(name))
        return edit->text();
    if (auto *label = w->findChild<QLabel *>(name))
        return label->text();
    return QStringLiteral("<no box ") + name + QLatin1Char('>');
}

// Everything a window shows: every cell of its grids and the text of its boxes.
QStringList snapshot(const QWidget *w)
{
    QStringList shown;
    for (const FlexGrid *grid : w->findChildren<FlexGrid *>()) {
        shown << grid->objectName() + QStringLiteral(" rows ") + QString::number(grid->rows());
        for (int r = 0; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                shown << grid->textMatrix(r, c);
    }
    for (const QLineEdit *edit : w->findChildren<QLineEdit *>())
        shown << edit->objectName() + QLatin1Char('=') + edit->text();
    for (const QLabel *label : w->findChildren<QLabel *>())
        shown << label->objectName() + QLatin1Char('=') + label->text();
    return shown;
}

class WindowRules : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_month = s_dir->filePath(QStringLiteral("month.db"));
        makeMonthOfTrade(s_month);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { Module2::ShopTitle = QStringLiteral("TEST SHOP"); }
    void TearDown() override
    {
        report::closeViewer();
        for (const QString &name : shell::WindowRegistry::classNames())
            shell::closeWindow(name);
        flushDeletions();
    }

    // The generated month, in place of the test's empty database.
    static void openMonth()
    {
        Module2::DbConnection.close();
        ASSERT_TRUE(Module2::DbConnection.openSqliteFile(s_month, false));
    }
    static QDate first() { return QDate::currentDate().addDays(-29); }
    static QDate last() { return QDate::currentDate(); }

    static ReportWindow *open(const QString &name)
    {
        auto *w = qobject_cast<ReportWindow *>(shell::OpenWindow(name));
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void view(ReportWindow *w, QDate from, QDate to)
    {
        tour::fillInputs(w, from, to);
        tour::viewButton(w)->click();
    }

    TestDatabase db;
    ScriptedBoxes boxes;

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString s_month;
};

TEST_F(WindowRules, EmptyPeriodFootersShowTheEmptyRowThroughTheirMasksWhereEveryRowIsAdded)
{
    // "0.00": a fill by appending leaves one empty row and every row is added; "0": no
    // row is left, or only rows with a positive key are added.
    const struct
    {
        const char *window;
        QStringList boxes;
        const char *shown;
    } cases[] = {
        {"frmDetailSales1",
         {"Text1", "Text2", "Text3", "tMobilePay", "Text4", "tTotalAmount", "Text5", "Text6", "Text7",
          "tCrMobilePay", "Text8", "Text9"},
         "0.00"},
        {"frmDateWise", {"Text2", "Text3", "Text4", "Text5"}, "0.00"},
        {"frmRateOfTax", {"tTotalSales", "tTotalSalesGst", "tTotalPurchase", "tTotalPurGst"}, "0.00"},
        {"frmRateOfGstI", {"tTotalPurchase", "tTotalPurGst"}, "0.00"},
        {"frmRateOfGstB2B", {"tTotalSales", "tTotalSalesGst"}, "0"},
        {"frmSaleReturn", {"tTotal", "tTotalQty"}, "0"},
        {"frmItemSalesReport", {"tTotal", "tTotalQty"}, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        ReportWindow *w = open(QString::fromLatin1(c.window));
        view(w, QDate(2023, 1, 1), QDate(2023, 1, 31));
        EXPECT_TRUE(boxes.records().isEmpty());
        for (const QString &name : c.boxes)
            EXPECT_EQ(boxText(w, name).toStdString(), c.shown) << name.toStdString();
        shell::closeWindow(QString::fromLatin1(c.window));
        flushDeletions();
    }
}

TEST_F(WindowRules, AFailedViewLeavesTheWindowAsTheLastViewLeftIt)
{
    openMonth();
    for (const QString &name : shell::WindowRegistry::classNames()) {
        auto *w = qobject_cast<ReportWindow *>(shell::OpenWindow(name));
        // The bill registers empty their grid on a failure, and two windows empty it
        // before they check their inputs, as their own rules say.
        if (!w || dynamic_cast<sales::BillRegister *>(w) || name == QLatin1String("frmMobilePayDetails")
            || name == QLatin1String("frmSaleRateDiff")) {
            shell::closeWindow(name);
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        MsgBoxScript::start();
        view(w, first(), last());
        const bool viewed = w->hasViewed();
        const QDate viewedFrom = w->viewedFrom();
        const QStringList before = snapshot(w);

        // Every statement fails while the database is away.
        Module2::DbConnection.close();
        MsgBoxScript::start();
        tour::viewButton(w)->click();
        openMonth();

        if (viewed) {
            ASSERT_FALSE(MsgBoxScript::records().isEmpty());
            EXPECT_EQ(MsgBoxScript::records().last().icon(), vbCritical);
            EXPECT_EQ(snapshot(w), before);
            EXPECT_TRUE(w->hasViewed());
            EXPECT_EQ(w->viewedFrom(), viewedFrom);
        }
        shell::closeWindow(name);
        report::closeViewer();
        flushDeletions();
    }
}

TEST_F(WindowRules, APrintChecksTheOrderOfThePeriodItPrints)
{
    openMonth();
    const QString message = QStringLiteral("Greater Than");
    auto dateMessages = [&] {
        int n = 0;
        for (const auto &r : boxes.records())
            n += r.prompt.contains(message, Qt::CaseInsensitive);
        return n;
    };
    const struct
    {
        const char *window;
        bool viewTakesAReversedPeriod;
    } cases[] = {
        {"frmItemPurchaseReport", false}, {"frmIWPurRep", true},      {"frmMPreport", false},
        {"frmStockAdjustReport", false},  {"frmMonthlyProfit", false}, {"frmBillWiseProfit", false},
        {"frmSaleReturn", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        ReportWindow *w = open(QString::fromLatin1(c.window));
        auto *from = w->findChild<QDateEdit *>(QStringLiteral("DTP1"));
        auto *to = w->findChild<QDateEdit *>(QStringLiteral("DTP2"));
        QPushButton *print = tour::printButtons(w).value(0);
        ASSERT_TRUE(from && to && print);

        // A right period viewed, the pickers reversed since: the print carries the
        // viewed period and is not refused.
        view(w, first(), last());
        from->setDate(last().addDays(1));
        to->setDate(first());
        const int before = dateMessages();
        print->click();
        EXPECT_EQ(dateMessages(), before);
        EXPECT_EQ(Module2::FromDateText, dateText(first()));
        report::closeViewer();

        if (c.viewTakesAReversedPeriod) {
            // A reversed period viewed, the pickers put right since: refused.
            view(w, last(), first());
            from->setDate(first());
            to->setDate(last());
            print->click();
            EXPECT_EQ(dateMessages(), before + 1);
            report::closeViewer();
        }
        shell::closeWindow(QString::fromLatin1(c.window));
        flushDeletions();
    }
}

TEST_F(WindowRules, TheViewerComesToTheFrontOnlyWhereTheWindowAsksForIt)
{
    openMonth();
    const struct
    {
        const char *window;
        bool toFront;
    } cases[] = {
        {"frmdailyIwiseSR", false},       {"frmItemSalesReport", false}, {"frmSaleReturn", false},
        {"frmItemPurchaseReport", false}, {"frmIWPurRep", false},        {"FrmCatagorysale", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        ReportWindow *w = open(QString::fromLatin1(c.window));
        w->activateWindow();
        view(w, last(), last());
        tour::printButtons(w).value(0)->click();
        form1 *viewer = report::openViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        // Offscreen every shown window becomes active; a desktop honours the flag that
        // keeps a viewer that is only shown from taking the front.
        EXPECT_EQ(viewer->testAttribute(Qt::WA_ShowWithoutActivating), !c.toFront);
        if (c.toFront) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
        }
        report::closeViewer();
        shell::closeWindow(QString::fromLatin1(c.window));
        flushDeletions();
    }
}

TEST_F(WindowRules, GridsWithoutStripesKeepEveryRowUncoloured)
{
    openMonth();
    for (const char *name : {"frmStockReport", "frmCatSaleDelete", "frmCatWSaleDelete", "frmRateOfTax",
                             "frmHsnSalesReport", "frmGstModifySales"}) {
        SCOPED_TRACE(name);
        ReportWindow *w = open(QString::fromLatin1(name));
        view(w, first(), last());
        const FlexGrid *grid = w->MSHF();
        ASSERT_GE(grid->rows(), 3) << "two rows at least, so that one of them would be striped";
        for (int r = 1; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                EXPECT_FALSE(grid->cellBackColor(r, c).isValid()) << r << "," << c;
        shell::closeWindow(QString::fromLatin1(name));
        flushDeletions();
    }
}

} // namespace
