// Windows keep the size they open at: a View never moves their buttons, and the boxes
// of the purchase bill viewer show a supplier's name and GSTIN whole.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"
#include "shell/WindowRegistry.h"
#include "tour/WindowTour.h"

namespace {

// Where each shown button of a window stands in the main window, and its size.
QMap<QString, QRect> buttonPlaces(QWidget *window, QWidget *main)
{
    QMap<QString, QRect> places;
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->isVisibleTo(window))
            places[b->objectName()] = QRect(b->mapTo(main, QPoint()), b->size());
    return places;
}

class WindowSize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module2::ShopTitle = QStringLiteral("TEST SHOP");
        makeMonthOfTrade(dir.filePath(QStringLiteral("month.db")));
        ASSERT_TRUE(Module2::DbConnection.openSqliteFile(dir.filePath(QStringLiteral("month.db")), false));
        main = std::make_unique<shell::MDIReport>();
        main->resize(1366, 740);
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        flushDeletions();
        Module2::DbConnection.close();
    }

    QTemporaryDir dir;
    ScriptedBoxes boxes;
    std::unique_ptr<shell::MDIReport> main;
};

TEST_F(WindowSize, AViewNeverMovesTheButtonsOrResizesTheWindow)
{
    const QDate today = QDate::currentDate();
    // Long names and wide figures: the View's columns want more than the design's.
    Module2::DbConnection.execute(QStringLiteral("UPDATE items SET iName = 'WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW'"));
    for (const char *name : {"frmMonthlyProfit", "frmProductEditReport"}) {
        SCOPED_TRACE(name);
        auto *w = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(QString::fromLatin1(name)));
        ASSERT_NE(w, nullptr);
        tour::fillInputs(w, today.addDays(-29), today);
        QCoreApplication::processEvents();
        const QSize frame = w->parentWidget()->size();
        const QMap<QString, QRect> before = buttonPlaces(w, main.get());
        ASSERT_GE(before.size(), 4);

        tour::viewButton(w)->click();
        QCoreApplication::processEvents();
        ASSERT_GT(w->MSHF()->rows(), 2) << "the View fills the grid";
        EXPECT_EQ(w->parentWidget()->size(), frame);
        EXPECT_EQ(buttonPlaces(w, main.get()), before);
        shell::closeWindow(QString::fromLatin1(name));
        flushDeletions();
    }
}

// A supplier's name as long as its column holds (40 characters) shows whole, however
// wide its letters; so does a GSTIN; and the boxes need no more room than the window's
// design width (16 000 twips).
TEST_F(WindowSize, ThePurchaseBillViewerShowsTheSuppliersNameAndGstinWhole)
{
    Module2::DbConnection.execute(QStringLiteral("UPDATE supplier SET GstNo = '36MWWPM4649M1ZW'"));
    Module2::ViewGrnNo = tour::firstGrn();
    for (const QString name : {QStringLiteral("HYDERABAD WHOLESALE DISTRIBUTORS"),
                               QStringLiteral("HYDERABAD WHOLESALE DISTRIBUTORS PVT LTD"), QString(40, u'W'),
                               QString(40, u'M')}) {
        for (const char *table : {"supplier", "PurchaseTemp", "Purchase"})
            Module2::DbConnection.execute(
                QStringLiteral("UPDATE %1 SET Sname = ?").arg(QString::fromLatin1(table)), {name});
        QWidget *w = shell::OpenWindow(QStringLiteral("frmPurBillView"));
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        EXPECT_LE(w->minimumSizeHint().width(), twipsToPixels(16000));
        for (const char *box : {"tcustname", "tGstNo"}) {
            SCOPED_TRACE(name.toStdString() + " in " + box);
            const auto *edit = w->findChild<QLineEdit *>(QString::fromLatin1(box));
            ASSERT_NE(edit, nullptr);
            ASSERT_FALSE(edit->text().isEmpty());
            // The box's frame and margins take 4 pixels a side.
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width() - 8) << edit->text().toStdString();
        }
        shell::closeWindow(QStringLiteral("frmPurBillView"));
        flushDeletions();
    }
}

} // namespace
