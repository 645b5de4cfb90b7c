#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "report/ReportViewer.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"
#include "shell/WindowRegistry.h"
#include "tour/WindowTour.h"

namespace {

// The GRN viewers show at load the GRN handed to them: the first GRN of the database.
// An empty database has none, and they say so with exactly this message.
bool isGrnViewer(const QString &name)
{
    return name == QLatin1String("frmPurBillView") || name == QLatin1String("frmPurchaseView");
}
const QString kNoGrn = QStringLiteral("NO RECORDS FOUND IN THIS GRN NUMBER");

// Every registered window opens, loads and runs its View; returns what went wrong.
QStringList walk(QDate from, QDate to, bool emptyDatabase)
{
    QStringList faults;
    Module2::ViewGrnNo = tour::firstGrn();
    for (const QString &name : shell::WindowRegistry::classNames()) {
        ScriptedBoxes boxes;
        QWidget *w = shell::OpenWindow(name);
        if (!w) {
            faults << name + QStringLiteral(": does not open");
            continue;
        }
        QStringList allowed = tour::fillInputs(w, from, to);
        if (emptyDatabase && isGrnViewer(name))
            allowed << kNoGrn;
        if (QPushButton *view = tour::viewButton(w))
            view->click();
        // On an empty database a list filled from it is empty, and the View refuses it
        // (a window may then also empty its grid, headings too). A window of figures
        // without a list shows no grid, and so no headings.
        const bool refusalExpected = emptyDatabase && tour::hasEmptyList(w);
        if (auto *report = qobject_cast<shell::ReportWindow *>(w); report && report->MSHF()->isVisibleTo(report)) {
            if (report->MSHF()->textMatrix(0, 0).isEmpty() && !refusalExpected)
                faults << name + QStringLiteral(": no headings after View");
        }
        // A framed box that a View of a month leaves empty and unnamed is a blemish: a
        // count or note without its text, or a box without its caption.
        if (!emptyDatabase) {
            for (const QLabel *box : w->findChildren<QLabel *>())
                if (box->isVisibleTo(w) && box->frameShape() != QFrame::NoFrame && box->text().trimmed().isEmpty())
                    faults << name + QStringLiteral(": an empty box ") + box->objectName();
        }
        if (!refusalExpected) {
            for (const auto &record : boxes.records())
                if (!allowed.contains(record.prompt))
                    faults << name + QStringLiteral(": ") + record.prompt;
        }
        shell::closeWindow(name);
        report::closeViewer();
        flushDeletions();
    }
    return faults;
}

TEST(RegistryWalk, EveryWindowViewsAnEmptyDatabaseAndAGeneratedMonthWithoutAFailure)
{
    Module2::ShopTitle = QStringLiteral("TEST SHOP");
    ASSERT_FALSE(shell::WindowRegistry::classNames().isEmpty());
    const QDate today = QDate::currentDate();
    {
        TestDatabase empty;
        EXPECT_EQ(walk(today.addDays(-29), today, true), QStringList());
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("month.db"));
    makeMonthOfTrade(file);
    ASSERT_TRUE(Module2::DbConnection.openSqliteFile(file, false));
    EXPECT_EQ(walk(today.addDays(-29), today, false), QStringList());
    Module2::DbConnection.close();
}

// Every report window opens with the focus in the first input of its top panel, so
// that the owner can type the first date at once.
TEST(RegistryWalk, EveryReportWindowOpensWithTheFocusInItsFirstInput)
{
    TestDatabase db;
    QStringList faults;
    for (const QString &name : shell::WindowRegistry::classNames()) {
        ScriptedBoxes boxes;
        auto *w = qobject_cast<shell::ReportWindow *>(shell::OpenWindow(name));
        if (!w || !w->viewButton()) {
            shell::closeWindow(name);
            flushDeletions();
            continue;
        }
        QWidget *first = nullptr;
        for (QObject *child : w->viewButton()->parentWidget()->children()) {
            auto *input = qobject_cast<QWidget *>(child);
            if (input && input->isVisibleTo(w) && (input->focusPolicy() & Qt::TabFocus)) {
                first = input;
                break;
            }
        }
        w->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(w->window()))
            faults << name + QStringLiteral(": not active");
        else if (QApplication::focusWidget() != first)
            faults << name + QStringLiteral(": the focus is on ")
                          + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"));
        shell::closeWindow(name);
        flushDeletions();
    }
    EXPECT_EQ(faults, QStringList());
}

} // namespace
