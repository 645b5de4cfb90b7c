/*
 * Keeps process-wide tables, each behind a function-local static: class factories, one frame slot
 * per class, restricted class names and the session flag, named procedures, the main MDI area and
 * an exit handler. OpenWindow is the main path: it checks the restriction, reuses a visible frame
 * from the slot or builds a new window through create, wraps it in an MDI sub-window when a main
 * area is set, records the frame in the slot, then places, loads, sizes and shows it. setMainArea
 * must run before OpenWindow for windows to become MDI children; without it they open top-level.
 */
#include "shell/WindowRegistry.h"

#include <map>
#include <set>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "shell/FrameFit.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"

namespace shell {

namespace {

// Function-local statics: registrars run during static initialisation, in any order.
std::map<QString, WindowFactory> &factories()
{
    static std::map<QString, WindowFactory> map;
    return map;
}

// The one slot per class: the frame that holds the window (its MDI sub-window, or the
// window itself when it is top-level).
std::map<QString, QPointer<QWidget>> &windowSlots()
{
    // QPointer turns a deleted frame into null, which openFrame reads as not open.
    static std::map<QString, QPointer<QWidget>> map;
    return map;
}

// The windows of the "PROFIT REPORT" menu (profit, stock and TOT windows) are closed
// to the restricted sign-in by name; later windows add themselves with
// REGISTER_RESTRICTED_WINDOW.
std::set<QString> &restrictedClasses()
{
    static std::set<QString> names = {
        QStringLiteral("frmMonthlyProfit"),     QStringLiteral("frmCatagoryProfit"),
        QStringLiteral("frmProfitPercent"),     QStringLiteral("FrmSaleProfit"),
        QStringLiteral("frmBillWiseProfit"),    QStringLiteral("frmTotPurchaseReport"),
        QStringLiteral("frmTotSales"),          QStringLiteral("frmProductEditReport"),
        QStringLiteral("frmStockAdjustReport"), QStringLiteral("frmStockZero"),
        QStringLiteral("frmOptimumStock"),      QStringLiteral("frmSaleRateDiff"),
        QStringLiteral("frmStockReport"),
    };
    return names;
}

bool &restrictedFlag()
{
    // Unrestricted until the sign-in calls setRestrictedSession.
    static bool restricted = false;
    return restricted;
}

std::map<QString, std::function<void()>> &procedures()
{
    // Re-adding a name replaces its procedure; an empty function still counts for
    // containsProcedure, but runProcedure returns false for it.
    static std::map<QString, std::function<void()>> map;
    return map;
}

QPointer<QMdiArea> &mainAreaPointer()
{
    // A destroyed area reads as null, so mainArea then returns nullptr and new windows open
    // top-level.
    static QPointer<QMdiArea> area;
    return area;
}

std::function<void(int)> &endHandler()
{
    // Empty means endProgram falls back to QCoreApplication::exit.
    static std::function<void(int)> handler;
    return handler;
}

// A closed window is only hidden until its deferred deletion; it no longer counts
// as open, so the next opening makes a new instance at once.
QWidget *openFrame(const QString &className)
{
    auto it = windowSlots().find(className);
    // Three cases mean not open: never opened, frame already deleted, or frame closed and hidden
    // awaiting deletion.
    if (it == windowSlots().end() || !it->second || it->second->isHidden())
        return nullptr;
    return it->second;
}

QWidget *windowOfFrame(QWidget *frame)
{
    // A top-level frame is the window itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
        return sub->widget();
    return frame;
}

} // namespace

namespace WindowRegistry {

bool add(const QString &className, WindowFactory factory)
{
    // operator[] assigns, so a second registration replaces the first.
    factories()[className] = std::move(factory);
    return true;
}

bool contains(const QString &className)
{
    auto it = factories().find(className);
    // A name registered with an empty factory counts as absent.
    return it != factories().end() && it->second;
}

WindowFactory factory(const QString &className)
{
    auto it = factories().find(className);
    return it == factories().end() ? WindowFactory() : it->second;
}

bool remove(const QString &className)
{
    return factories().erase(className) > 0;
}

QStringList classNames()
{
    QStringList names;
    // std::map keeps keys sorted, so the list comes out ordered by QString comparison.
    for (const auto &entry : factories())
        names << entry.first;
    return names;
}

bool markRestricted(const QString &className)
{
    // Inserting an already marked name changes nothing.
    restrictedClasses().insert(className);
    return true;
}

bool isRestricted(const QString &className)
{
    return restrictedClasses().count(className) > 0;
}

bool allowed(const QString &className)
{
    // Example: with the flag set, "frmStockZero" gives false; with it clear, every class gives
    // true.
    return !(restrictedFlag() && isRestricted(className));
}

QWidget *create(const QString &className)
{
    if (!allowed(className))
        return nullptr;
    auto it = factories().find(className);
    if (it == factories().end() || !it->second)
        return nullptr;
    QWidget *w = it->second();
    // A name the factory already gave is kept.
    if (w && w->objectName().isEmpty())
        w->setObjectName(className);
    return w;
}

bool addProcedure(const QString &name, std::function<void()> procedure)
{
    procedures()[name] = std::move(procedure);
    return true;
}

bool containsProcedure(const QString &name)
{
    return procedures().count(name) > 0;
}

bool runProcedure(const QString &name)
{
    auto it = procedures().find(name);
    if (it == procedures().end() || !it->second)
        return false;
    it->second();
    return true;
}

} // namespace WindowRegistry

void setRestrictedSession(bool restricted)
{
    restrictedFlag() = restricted;
}

bool restrictedSession()
{
    return restrictedFlag();
}

QWidget *openInstance(const QString &className)
{
    QWidget *frame = openFrame(className);
    return frame ? windowOfFrame(frame) : nullptr;
}

QWidget *OpenWindow(const QString &className)
{
    // Checked before the slot, so an instance opened before the session became restricted is
    // refused too.
    if (!WindowRegistry::allowed(className)) {
        MsgBox(QStringLiteral("This report is not available with the restricted password. Sign in with the "
                              "full-access password to open it."),
               vbCritical, Module2::ShopTitle);
        return nullptr;
    }
    if (QWidget *frame = openFrame(className)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
        } else {
            frame->activateWindow();
        }
        frame->raise();
        return windowOfFrame(frame);
    }

    // create returns nullptr for an unregistered class or an empty factory.
    QWidget *window = WindowRegistry::create(className);
    if (!window)
        return nullptr;
    window->setProperty(kWindowSlotProperty, className);

    QWidget *frame = window;
    QMdiSubWindow *sub = nullptr;
    // Read before addSubWindow puts the window inside a sub-window; sizeOpeningFrame uses it
    // later.
    const QSize design = designSizeOf(window);
    if (QMdiArea *area = mainArea()) {
        sub = area->addSubWindow(window);
        // Deleting on close lets the slot's QPointer go null; until then the hidden frame is
        // skipped by openFrame.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setObjectName(className + QStringLiteral("_frame"));
        frame = sub;
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Overwrites any stale or null entry left by a closed instance.
    windowSlots()[className] = frame;

    // Placing and loading come before showing, and sizing after loading, so the window first
    // appears already placed, filled and sized.
    placeChildWindow(window);
    if (auto *report = qobject_cast<ReportWindow *>(window))
        report->ensureLoaded();
    if (sub)
        sizeOpeningFrame(sub, design);
    frame->show();
    if (sub) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        frame->activateWindow();
    }
    frame->raise();
    return window;
}

void closeWindow(const QString &className)
{
    if (QWidget *frame = openFrame(className))
        frame->close();
}

void placeChildWindow(QWidget *window)
{
    // A window with this property set keeps its own position.
    if (!window || window->property("vemoNoPlacement").toBool())
        return;
    QWidget *frame = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    const QPoint offset(twipsToPixels(100), twipsToPixels(100));
    const QWidget *main = MainWindow();
    // A top-level window with no main window goes to the offset from the screen origin.
    if (frame == window && window->isWindow() && !main) {
        window->move(offset);
        return;
    }
    // Example: main window at (50, 30) moves the frame to (50, 30) plus 100 twips on each axis.
    frame->move((main ? main->pos() : QPoint()) + offset);
}

void setMainArea(QMdiArea *area)
{
    mainAreaPointer() = area;
}

QMdiArea *mainArea()
{
    return mainAreaPointer().data();
}

QWidget *MainWindow()
{
    QMdiArea *area = mainArea();
    // window() gives the area's top-level ancestor.
    return area ? area->window() : nullptr;
}

void endProgram(int exitCode)
{
    // An installed handler replaces the exit entirely; the event loop is not left.
    if (endHandler())
        endHandler()(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

void setEndProgramHandler(std::function<void(int)> handler)
{
    endHandler() = std::move(handler);
}

} // namespace shell
