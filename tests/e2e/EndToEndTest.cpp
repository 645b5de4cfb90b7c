// The whole program played as a shop owner: an installation folder with a month of
// trade, the sign-in window, every window the main window reaches by its menus, its
// panels and the hand-overs between windows, each View, print and export; then the
// restricted sign-in, which must reach no restricted window by any road.
//
// Each walk collects every fault with the window's name, so one run names every
// broken window at once.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "../report/ReportSupport.h"
#include "TestOffice.h"
#include "TestSupport.h"
#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"
#include "report/ReportViewer.h"
#include "report/form1.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"
#include "shell/WindowRegistry.h"
#include "shell/frmownerpassword.h"
#include "tour/WindowTour.h"

namespace {

const QString kOwner = QStringLiteral("OWNER");
const QString kFullPassword = QStringLiteral("OPEN SESAME");
const QString kRestrictedPassword = QStringLiteral("STAFF1");

// The workbooks of the installation folder that the tax and stock windows export to.
const QStringList kWorkbooks = {"GST_TAX.xls", "Gst.xls", "SGST.xls", "IGST.xls",
                                "HSN.xls",     "GSTR3.xls", "GSTRI.xls", "Products.xls"};

// Menu items and panel buttons that open nothing by design, and the items an owner's
// walk must not run.
const QStringList kRoadsOpeningNothing = {"PrinterSettings", "CmdSalesTax", "CmdPurchaseTax", "CmdSupplierTax",
                                          "CmdItemWise"};
const QStringList kDestructiveItems = {"StartDeleteBills"};

// Windows no road of the main window reaches: their menu items are switched off, or
// nothing in the program opens them. The walk opens them as a script would.
const QStringList kNoRoad = {"frmBarChartCost", "frmCatSaleDelete", "frmCatWSaleDelete",
                             "frmIWPurRep",     "frmPurchaseView",  "frmmonthlyPR"};

// The answer of a print button of a window that has no report (two windows spell it
// differently), and what a print or export rightly says besides its questions.
const QStringList kNoReport = {"No Print or Preview Available Now", "No Print Or Preview Available Now"};
const QStringList kToldOnSuccess = QStringList{"Records Saved", "Exported to Excell Sucessfully",
                                               "Records Exported Sucessfully"} + kNoReport;

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

bool isExport(const QPushButton *b)
{
    return b->text().contains(QLatin1String("excel"), Qt::CaseInsensitive);
}

// The pages of the whole report, rendered as the viewer saves it (-1: not saved).
int pdfPages(form1 *viewer)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    if (!viewer->saveAsPdf(file))
        return -1;
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    // Every page is an object of type /Page (the page tree is /Pages).
    const QString text = QString::fromLatin1(pdf.readAll());
    int pages = 0;
    for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(text); it.hasNext(); it.next())
        ++pages;
    return pages;
}

// The class a window was opened as (its registry slot).
QString classOf(const QWidget *w)
{
    const QString slot = w->property(shell::kWindowSlotProperty).toString();
    return slot.isEmpty() ? w->objectName() : slot;
}

qint64 rowCount(const QString &table)
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT COUNT(*) FROM ") + table, Module2::DbConnection);
    return rs.atEOF() ? 0 : qint64(rs.number(0));
}

// An installation as the setup leaves it: templates, a month of trade up to today, the
// receipt port pointed at a file, and the owner's sign-in settings.
class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        install = new QTemporaryDir;
        Module2::InstallFolder = install->path();
        Module2::AppFolder = install->filePath(QStringLiteral("Report"));
        copyTemplates();
        const QString file = install->filePath(QStringLiteral("VemoData.db"));
        today = QDate::currentDate();
        makeMonthOfTrade(file);
        ASSERT_TRUE(Module2::DbConnection.openSqliteFile(file, false));
        Module2::DbConnection.execute(QStringLiteral("UPDATE PrinterSet SET PortNo = ?"), {portFile()});
        Module2::DbConnection.close();

        Module2::ConnectionString = QStringLiteral("SQLite:") + file;
        Module2::ShopTitle = QStringLiteral("VEMO SUPERMARKET");
        Module2::ReportTitle = Module2::ShopTitle;
        Module2::ShopAddress = QStringLiteral("MAIN ROAD, THRISSUR - 680001");
        Module2::ShopPhone = QStringLiteral("0487 2420000");
        Module2::ShopPlaceOfSupply = QStringLiteral("32-Kerala");
        Module2::OwnerUserName = kOwner;
        Module2::FullAccessPasswordHash = PasswordHash::hash(kFullPassword);
        Module2::RestrictedPasswordHash = PasswordHash::hash(kRestrictedPassword);
    }
    static void TearDownTestSuite()
    {
        delete install;
        install = nullptr;
    }
    static QString portFile() { return install->filePath(QStringLiteral("receipt-port")); }

    void TearDown() override
    {
        if (shell::MDIReport *main = signIn ? signIn->mainWindow() : nullptr)
            main->close();
        report::closeViewer();
        settle();
        signIn.reset();
        settle();
        MsgBoxScript::stop();
        Module2::DbConnection.close();
        shell::setRestrictedSession(false);
    }

    // Signs in through the sign-in window as the owner types: the user name, Enter,
    // the password, Enter. Returns the main window.
    shell::MDIReport *signInWith(const QString &password)
    {
        signIn = std::make_unique<shell::frmownerpassword>();
        signIn->show();
        auto *user = signIn->findChild<QLineEdit *>(QStringLiteral("Text1"));
        auto *secret = signIn->findChild<QLineEdit *>(QStringLiteral("Text2"));
        if (!user || !secret)
            return nullptr;
        QTest::keyClicks(user, kOwner);
        QTest::keyClick(user, Qt::Key_Return);
        QTest::keyClicks(secret, password);
        QTest::keyClick(secret, Qt::Key_Return);
        settle();
        return signIn->mainWindow();
    }

    // The month of trade, up to the last day of the demo data.
    static QDate lastDay() { return today; }
    static QDate firstDay() { return today.addDays(-29); }

    static QTemporaryDir *install;
    static QDate today;
    std::unique_ptr<shell::frmownerpassword> signIn;
};

QTemporaryDir *EndToEnd::install = nullptr;
QDate EndToEnd::today;

// The menu items of the main window, each with the menu it is in.
struct Item
{
    QMenu *menu;
    QAction *action;
};
QList<Item> menuItems(shell::MDIReport *main)
{
    QList<Item> items;
    for (QAction *top : main->menuBar()->actions())
        if (QMenu *m = top->menu())
            for (QAction *a : m->actions())
                if (!a->isSeparator())
                    items << Item{m, a};
    return items;
}

// The buttons of the four panels that open windows (the exit buttons only hide the panel).
QList<QPushButton *> panelButtons(shell::MDIReport *main)
{
    QList<QPushButton *> buttons;
    for (const char *name : {"Picture1", "Picture2", "Picture3", "Picture4"})
        for (QPushButton *b : main->panel(QString::fromLatin1(name))->findChildren<QPushButton *>())
            if (b->objectName() != QLatin1String("CmdExit"))
                buttons << b;
    return buttons;
}

// Runs a road of the main window (a menu item, a panel button, a double-click) with no
// window in front, and returns the window it brought to the front (nullptr: none).
QWidget *reach(shell::MDIReport *main, const std::function<void()> &road)
{
    main->mdiArea()->setActiveSubWindow(nullptr);
    road();
    settle();
    QMdiSubWindow *front = main->mdiArea()->activeSubWindow();
    return front ? front->widget() : nullptr;
}

// The owner's walk over every window of the full-access sign-in.
class OwnersWalk
{
public:
    OwnersWalk(shell::MDIReport *main, QDate from, QDate to, const TestOffice &office, QString port)
        : m_main(main), m_from(from), m_to(to), m_office(office), m_port(std::move(port))
    {
    }

    QStringList faults;
    std::map<QString, QPointer<QWidget>> windows; // class -> the one window of it
    int reports = 0, exports = 0, receipts = 0;

    // A window reached by a road: the first time, its inputs for the month, View (a
    // hand-over shows what it was handed, so no View), every print and export, and the
    // double-click hand-over of its first row.
    void visit(const QString &road, QWidget *w, bool view)
    {
        if (!w) {
            faults << road + QStringLiteral(": opens no window");
            return;
        }
        const QString name = classOf(w);
        if (windows.count(name)) {
            if (windows[name] != w)
                faults << road + QStringLiteral(": a second window of ") + name;
            return;
        }
        windows[name] = w;
        MsgBoxScript::start();
        QStringList allowed;
        if (view) {
            allowed = tour::fillInputs(w, m_from, m_to);
            if (QPushButton *button = tour::viewButton(w))
                button->click();
            settle();
        }
        unexpected(name, allowed);
        for (QPushButton *b : tour::printButtons(w))
            if (b->isEnabled() && b->isVisibleTo(w))
                press(name + QStringLiteral(" [") + plain(b->text()) + QStringLiteral("]"), b);

        auto *report = qobject_cast<shell::ReportWindow *>(w);
        if (report && report->MSHF()->rows() > 1 && !report->MSHF()->textMatrix(1, 0).isEmpty()) {
            MsgBoxScript::start();
            QWidget *handed = reach(m_main, [report] {
                report->MSHF()->setRow(1);
                report->MSHF_DblClick();
            });
            unexpected(name + QStringLiteral(" [double-click]"), {});
            if (handed && handed != w)
                visit(name + QStringLiteral(" [double-click]"), handed, false);
        }
    }

private:
    // Every message since the last start that is neither a question nor told on success.
    void unexpected(const QString &where, const QStringList &allowed)
    {
        for (const auto &r : MsgBoxScript::records())
            if (r.buttonSet() == vbOKOnly && !allowed.contains(r.prompt) && !kToldOnSuccess.contains(r.prompt))
                faults << where + QStringLiteral(": ") + r.prompt;
    }

    void press(const QString &where, QPushButton *b)
    {
        report::closeViewer();
        if (isExport(b)) {
            exportBy(where, b);
            return;
        }
        QFile::remove(m_port);
        MsgBoxScript::start();
        b->click();
        settle();
        unexpected(where, {});
        const auto saidNoReport = [] {
            for (const auto &r : MsgBoxScript::records())
                if (kNoReport.contains(r.prompt))
                    return true;
            return false;
        };
        if (report::viewerIsOpen()) {
            form1 *viewer = report::openViewer();
            const QString table = viewer->tsql->text().section(QLatin1Char(' '), -1);
            if (rowCount(table) == 0)
                faults << where + QStringLiteral(": the print table ") + table + QStringLiteral(" is empty");
            if (!viewer->failureText().isEmpty())
                faults << where + QStringLiteral(": ") + viewer->failureText();
            else if (viewer->pageCount() < 1 || !viewer->waitForFirstPage())
                faults << where + QStringLiteral(": no page of ") + viewer->reportFile() + QStringLiteral(" painted");
            else if (const int pages = pdfPages(viewer); pages != viewer->pageCount())
                faults << where + QStringLiteral(": the whole report gave %1 of %2 pages").arg(pages).arg(viewer->pageCount());
            ++reports;
            report::closeViewer();
            settle();
        } else if (QFileInfo(m_port).size() > 0) {
            // The reprint is of the bill handed over.
            QFile port(m_port);
            port.open(QIODevice::ReadOnly);
            if (!port.readAll().contains("Bill No.: " + QByteArray::number(Module2::ViewBillNo)))
                faults << where + QStringLiteral(": the receipt is not of bill ") + QString::number(Module2::ViewBillNo);
            ++receipts;
        } else if (!saidNoReport()) {
            faults << where + QStringLiteral(": shows no report");
        }
    }

    // The sheets of each workbook (-1: the workbook is missing or the office refuses it).
    QList<int> sheetCounts()
    {
        QList<int> counts;
        for (const QString &book : kWorkbooks) {
            const QString path = shell::workbookPath(book);
            try {
                counts << (QFileInfo::exists(path) ? platform::OfficeWorkbook::bind(path, m_office.options())->sheetCount()
                                                   : -1);
            } catch (const platform::OfficeError &e) {
                faults << book + QStringLiteral(": ") + e.message();
                counts << -1;
            }
        }
        return counts;
    }

    void exportBy(const QString &where, QPushButton *b)
    {
        const QList<int> before = sheetCounts();
        MsgBoxScript::start();
        b->click();
        settle();
        unexpected(where, {});
        const QList<int> after = sheetCounts();
        QStringList grown;
        for (int i = 0; i < kWorkbooks.size(); ++i) {
            if (after[i] == before[i])
                continue;
            grown << kWorkbooks[i];
            if (after[i] < 0)
                continue;
            auto book = platform::OfficeWorkbook::bind(shell::workbookPath(kWorkbooks[i]), m_office.options());
            // The header in the first row, the rows from the second.
            bool rows = false;
            for (int c = 0; c < 8 && !rows; ++c)
                rows = book->cell(after[i] - 1, 1, c).isValid();
            if (!rows)
                faults << where + QStringLiteral(": the new sheet of ") + kWorkbooks[i] + QStringLiteral(" has no rows");
        }
        if (grown.size() != 1)
            faults << where + QStringLiteral(": workbooks given a sheet: ") + grown.join(QLatin1Char(','));
        else
            ++exports;
    }

    shell::MDIReport *m_main;
    QDate m_from, m_to;
    const TestOffice &m_office;
    QString m_port;
};

TEST_F(EndToEnd, TheOwnerReachesEveryWindowAndEachViewsPrintsAndExportsTheMonth)
{
    TestOffice office;
    ASSERT_TRUE(office.ready());
    for (const QString &book : kWorkbooks)
        platform::OfficeWorkbook::createEmpty(shell::workbookPath(book), office.options());

    MsgBoxScript::start();
    shell::MDIReport *main = signInWith(kFullPassword);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->menu(QStringLiteral("ProfitReport"))->menuAction()->isEnabled());
    QStringList told;
    for (const auto &r : MsgBoxScript::records())
        told << r.prompt;
    EXPECT_EQ(told, QStringList()) << "the sign-in and the main window's load";

    OwnersWalk walk(main, firstDay(), lastDay(), office, portFile());
    for (const Item &item : menuItems(main)) {
        const QString name = item.action->objectName();
        if (!item.action->isEnabled() || !item.menu->menuAction()->isEnabled() || kDestructiveItems.contains(name))
            continue;
        QWidget *w = reach(main, [&] { item.action->trigger(); });
        if (!w && kRoadsOpeningNothing.contains(name))
            continue;
        walk.visit(QStringLiteral("menu ") + name, w, true);
        // Every window of the PROFIT REPORT menu is closed to the restricted sign-in.
        if (w && item.menu == main->menu(QStringLiteral("ProfitReport")) &&
            !shell::WindowRegistry::isRestricted(classOf(w)))
            walk.faults << classOf(w) + QStringLiteral(": of the profit menu, yet not restricted");
    }
    // A panel button reaches the window its menu item opened: one window per class.
    for (const char *key : {"sales", "purchase", "tax"})
        main->toolbarButton(QString::fromLatin1(key))->trigger();
    for (QPushButton *button : panelButtons(main)) {
        if (!button->isEnabled())
            continue;
        const QList<QMdiSubWindow *> before = main->mdiArea()->subWindowList();
        QWidget *w = reach(main, [button] { button->click(); });
        if (!w && kRoadsOpeningNothing.contains(button->objectName()))
            continue;
        const QString road = QStringLiteral("panel button ") + button->objectName();
        if (!w || !walk.windows.count(classOf(w)))
            walk.visit(road, w, true);
        else if (walk.windows[classOf(w)] != w || main->mdiArea()->subWindowList() != before)
            walk.faults << road + QStringLiteral(": a second window of ") + classOf(w);
    }
    // Every registered window was reached by some road but those that have none.
    QStringList unreached;
    for (const QString &name : shell::WindowRegistry::classNames())
        if (!walk.windows.count(name))
            unreached << name;
    EXPECT_EQ(unreached, kNoRoad);
    Module2::ViewGrnNo = tour::firstGrn();
    for (const QString &name : unreached)
        walk.visit(QStringLiteral("OpenWindow ") + name, shell::OpenWindow(name), true);

    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(walk.reports, 0);
    EXPECT_GT(walk.exports, 0);
    EXPECT_EQ(walk.receipts, 1) << "the receipt reprint of the bill viewer";
}

TEST_F(EndToEnd, TheRestrictedSignInReachesNoRestrictedWindowByAnyRoad)
{
    MsgBoxScript::start();
    shell::MDIReport *main = signInWith(kRestrictedPassword);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(shell::restrictedSession());
    QMenu *profit = main->menu(QStringLiteral("ProfitReport"));
    EXPECT_FALSE(profit->menuAction()->isEnabled());
    for (QAction *a : profit->actions())
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    QStringList restricted;
    for (const QString &name : shell::WindowRegistry::classNames())
        if (shell::WindowRegistry::isRestricted(name))
            restricted << name;
    ASSERT_FALSE(restricted.isEmpty());
    QStringList faults;
    const auto noRestrictedWindow = [&](const QString &road) {
        for (const QString &name : restricted)
            if (shell::openInstance(name))
                faults << road + QStringLiteral(" opened ") + name;
    };

    // Every road of the main window: the menu items that are on, and every panel
    // button (the profit panel's are clicked too: they open nothing). The windows
    // they open view the month and hand their first row over.
    const QDate from = firstDay(), to = lastDay();
    std::set<QString> reached;
    const auto walkWindow = [&](const QString &road, QWidget *w) {
        noRestrictedWindow(road);
        if (w)
            reached.insert(classOf(w));
        auto *report = qobject_cast<shell::ReportWindow *>(w);
        if (!report)
            return;
        tour::fillInputs(report, from, to);
        if (QPushButton *view = tour::viewButton(report))
            view->click();
        if (report->MSHF()->rows() > 1) {
            QWidget *handed = reach(main, [report] {
                report->MSHF()->setRow(1);
                report->MSHF_DblClick();
            });
            noRestrictedWindow(road + QStringLiteral(" [double-click]"));
            if (handed)
                reached.insert(classOf(handed));
        }
    };
    for (const Item &item : menuItems(main)) {
        const QString name = item.action->objectName();
        if (!item.action->isEnabled() || !item.menu->menuAction()->isEnabled() || kDestructiveItems.contains(name))
            continue;
        walkWindow(QStringLiteral("menu ") + name, reach(main, [&] { item.action->trigger(); }));
    }
    for (QPushButton *button : panelButtons(main))
        walkWindow(QStringLiteral("panel button ") + button->objectName(), reach(main, [button] { button->click(); }));
    MsgBoxScript::start();
    for (const QString &name : restricted) {
        if (shell::OpenWindow(name))
            faults << QStringLiteral("OpenWindow opened ") + name;
        noRestrictedWindow(QStringLiteral("OpenWindow ") + name);
    }
    EXPECT_EQ(faults, QStringList());
    // Every other window is reached as before.
    std::set<QString> others;
    for (const QString &name : shell::WindowRegistry::classNames())
        if (!restricted.contains(name) && !kNoRoad.contains(name))
            others.insert(name);
    EXPECT_EQ(reached, others);
    // Each refusal is told.
    EXPECT_EQ(MsgBoxScript::records().size(), restricted.size());
}

} // namespace
