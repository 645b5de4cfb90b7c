#pragma once

#include <functional>
#include <QString>
#include <QStringList>

class QWidget;
class QMdiArea;

// Every window class the main window (or another window) can open registers itself
// here under its class name, with a factory that makes a new instance. The registry
// also keeps the one slot per class: a class has at most one open instance.
//
// In the window's .cpp, at namespace scope (inside the window's own namespace, if any):
//
//     REGISTER_WINDOW(frmDailyS_R)
//
// Menu items and panel buttons name classes; an item whose class has not registered
// stays disabled.
//
// A window that the restricted sign-in must not reach (the profit and stock windows,
// the TOT windows, and any window opened only from them) registers with
//
//     REGISTER_RESTRICTED_WINDOW(frmBillProfitView)
//
// in place of REGISTER_WINDOW. The registry then refuses it to a restricted session,
// whatever opens it (menu, panel, hand-over from another window, a script). The
// classes of the "PROFIT REPORT" menu are restricted already, by name, whichever
// macro registers them.
namespace shell {

using WindowFactory = std::function<QWidget *()>;

namespace WindowRegistry {

// Registers a class; returns true (for the static registrar). A second registration
// of the same name replaces the first.
bool add(const QString &className, WindowFactory factory);
bool contains(const QString &className);
QStringList classNames();
// The factory of a class (empty when none), and removal: for tests that stand a
// window in for another and put the original back.
WindowFactory factory(const QString &className);
bool remove(const QString &className);
// A new, unshown instance; nullptr when the class is not registered, or when it is
// restricted and the session is too. OpenWindow is what callers normally want.
QWidget *create(const QString &className);

// Marks a class as closed to the restricted sign-in (REGISTER_RESTRICTED_WINDOW does
// this); returns true (for the static registrar).
bool markRestricted(const QString &className);
bool isRestricted(const QString &className);
// False when the class is restricted and the session is restricted too.
bool allowed(const QString &className);

// Procedures that a menu item runs instead of opening a window ("START DELETE BILLS"),
// registered by the subsystem that owns them, by name.
bool addProcedure(const QString &name, std::function<void()> procedure);
bool containsProcedure(const QString &name);
// Runs it; false when no such procedure is registered.
bool runProcedure(const QString &name);

} // namespace WindowRegistry

// The session's access, set by the sign-in: a restricted session reaches no restricted
// window.
void setRestrictedSession(bool restricted);
bool restrictedSession();

// The dynamic property in which OpenWindow leaves, on each window it makes, the class
// name of the slot it was opened from (Refresh shows that slot again).
inline constexpr char kWindowSlotProperty[] = "vemoWindowSlot";

// Shows the window of a class from its slot and brings it to the front:
// - no open instance (never opened, or closed since): a new instance is made, its
//   objectName set to the class name, put into the main window's MDI area as a child
//   (a top-level window when there is no main window), placed (placeChildWindow),
//   loaded (a ReportWindow's Form_Load runs), shown;
// - an open instance: only activated and raised, keeping its inputs and grid.
// Returns the window, or nullptr when the class is not registered. A restricted class
// in a restricted session is refused with a message, and nullptr is returned.
QWidget *OpenWindow(const QString &className);

// The open instance of a class (nullptr when none is open).
QWidget *openInstance(const QString &className);

// Closes the open instance of a class, if any (as its close box would).
void closeWindow(const QString &className);

// Places a window as the report windows place themselves at load: its left and top
// edges are the main window's left and top edges plus 100 twips each, as positions of
// a child inside the main window. A window that must not be placed sets the dynamic
// property "vemoNoPlacement" to true before it is opened.
void placeChildWindow(QWidget *window);

// The main window's MDI area, set by the main window while it lives.
void setMainArea(QMdiArea *area);
QMdiArea *mainArea();
// The main window (the MDI area's top-level window), or nullptr.
QWidget *MainWindow();

// Ends the program with an exit code (toolbar Exit, a failed connection at sign-in).
// By default it leaves the application's event loop; tests install their own handler
// (an empty handler restores the default).
void endProgram(int exitCode = 0);
void setEndProgramHandler(std::function<void(int)> handler);

} // namespace shell

// Registers a window class under its own name. Use once, in the class's .cpp, where
// the class name is visible unqualified.
#define REGISTER_WINDOW(Class) REGISTER_WINDOW_AS(Class, Class)

// Registers a class under a given name (for a class whose C++ name must differ).
#define REGISTER_WINDOW_AS(Name, Class)                                                        \
    namespace {                                                                                \
    [[maybe_unused]] const bool vemoWindowRegistered_##Name =                                  \
        ::shell::WindowRegistry::add(QStringLiteral(#Name), []() -> QWidget * { return new Class; }); \
    }

// Registers a window class that the restricted sign-in must not reach.
#define REGISTER_RESTRICTED_WINDOW(Class) REGISTER_RESTRICTED_WINDOW_AS(Class, Class)

#define REGISTER_RESTRICTED_WINDOW_AS(Name, Class)                                             \
    REGISTER_WINDOW_AS(Name, Class)                                                            \
    namespace {                                                                                \
    [[maybe_unused]] const bool vemoWindowRestricted_##Name =                                  \
        ::shell::WindowRegistry::markRestricted(QStringLiteral(#Name));                        \
    }
