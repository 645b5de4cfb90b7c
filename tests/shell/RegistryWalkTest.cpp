#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "db/DemoData.h"
#include "db/Recordset.h"
#include "platform/FlexGrid.h"
#include "report/ReportViewer.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"
#include "shell/WindowRegistry.h"

namespace {

// Sets a window's inputs as a user would for a whole period: the pickers from
// `from` to `to`, each list at its last item (ALL COUNTER on a counter list), typed
// bounds from 1 to a number above any bill.
void fillInputs(QWidget *w, QDate from, QDate to)
{
    for (QDateEdit *picker : w->findChildren<QDateEdit *>()) {
        const QString name = picker->objectName();
        picker->setDate(name.endsWith(QLatin1Char('2')) ? to : from);
    }
    for (QComboBox *list : w->findChildren<QComboBox *>()) {
        if (list->count() > 0)
            list->setCurrentIndex(list->count() - 1);
    }
    for (const char *name : {"Text1", "Text2"}) {
        auto *box = w->findChild<QLineEdit *>(QString::fromLatin1(name));
        if (box && !box->isReadOnly() && box->isVisibleTo(w))
            box->setText(QString::fromLatin1(name) == QLatin1String("Text1") ? QStringLiteral("1")
                                                                           : QStringLiteral("999999999"));
    }
}

bool hasEmptyList(QWidget *w)
{
    for (QComboBox *list : w->findChildren<QComboBox *>())
        if (list->count() == 0)
            return true;
    return false;
}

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
    {
        db::Recordset first;
        first.Open(QStringLiteral("SELECT MIN(GrnNo) FROM PurchaseTemp"), Module2::DbConnection);
        Module2::ViewGrnNo = first.atEOF() || first.isNull(0) ? 0 : qint32(first.number(0));
    }
    for (const QString &name : shell::WindowRegistry::classNames()) {
        ScriptedBoxes boxes;
        QWidget *w = shell::OpenWindow(name);
        if (!w) {
            faults << name + QStringLiteral(": does not open");
            continue;
        }
        fillInputs(w, from, to);
        // The sale-rate chart takes the code of an item that exists; with no items it
        // refuses the code, and only that way.
        QStringList allowed;
        if (name == QLatin1String("frmBarChartCost")) {
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT min(iCode) FROM items"), Module2::DbConnection);
            if (rs.isNull(0))
                allowed << QStringLiteral("Please Enter The Correct Code No.");
            else
                w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(rs.text(0));
        }
        if (emptyDatabase && isGrnViewer(name))
            allowed << kNoGrn;
        if (auto *view = w->findChild<QPushButton *>(QStringLiteral("cmdView")))
            view->click();
        // On an empty database a list filled from it is empty, and the View refuses it
        // (a window may then also empty its grid, headings too). A window of figures
        // without a list shows no grid, and so no headings.
        const bool refusalExpected = emptyDatabase && hasEmptyList(w);
        if (auto *report = qobject_cast<shell::ReportWindow *>(w); report && report->MSHF()->isVisibleTo(report)) {
            if (report->MSHF()->textMatrix(0, 0).isEmpty() && !refusalExpected)
                faults << name + QStringLiteral(": no headings after View");
        }
        if (!refusalExpected) {
            for (const auto &record : boxes.records())
                if (!allowed.contains(record.prompt))
                    faults << name + QStringLiteral(": ") + record.prompt;
        }
        shell::CloseWindow(name);
        report::CloseViewer();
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
    db::DemoOptions month;
    month.days = 30;
    month.billsPerDay = 20;
    month.items = 300;
    month.lastDay = today;
    db::generateDemoData(file, month);
    ASSERT_TRUE(Module2::DbConnection.openSqliteFile(file, false));
    EXPECT_EQ(walk(today.addDays(-29), today, false), QStringList());
    Module2::DbConnection.close();
}

} // namespace
