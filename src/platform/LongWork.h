#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QString>

#include "db/Connection.h"
#include "shell/QueryFailure.h"

class QProgressDialog;
class QWidget;

namespace shell {

// The hourglass over the application while the database works; restored on every path.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// A piece of work the user waits for (a View, writing a print table, a correction).
// It shows the hourglass at once; once the work has taken about a second, a progress
// box with Cancel, which keeps the program painted and answering until the work ends.
// The box is application-modal, so nothing else can touch the database meanwhile;
// before it shows, the program is painted but takes no input.
//
// While it lives, every statement of the program's connection calls tick() as it runs
// or waits for a lock; Cancel stops the statement, which throws db::QueryCancelled
// (its batch rolls back).
class LongWork
{
public:
    LongWork(QWidget *owner, QString label);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // Called now and then during the work; false once the user has cancelled.
    bool tick();
    // tick() as a callback for the database layer.
    std::function<bool()> callback()
    {
        return [this] { return tick(); };
    }
    bool cancelled() const { return m_cancelled; }
    // True once the progress box has shown.
    bool boxShown() const { return m_dialog != nullptr; }

    // How long the work runs before the progress box shows (milliseconds); tests
    // lower it.
    static int &showAfter();

private:
    BusyCursor m_busy;
    QWidget *m_owner;
    QString m_label;
    QElapsedTimer m_clock;
    qint64 m_lastPump = 0;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
    // Last, so that the connection stops calling tick() before anything else goes.
    std::optional<db::ProgressWatch> m_watch;
};

// Runs work on the database as long work (LongWork): a Cancel ends it silently; a
// failing statement is told once the progress box has gone, with `failureMessage` when
// one is given, else its own text. The work takes the LongWork (for tick() in loops of
// its own) and answers like Reported's; false after a cancel or a failure.
template <typename Work>
bool ReportedLongWork(QWidget *owner, const QString &label, Work &&work, const QString &failureMessage = {})
{
    std::optional<db::DbError> failure;
    bool result = false;
    {
        LongWork longWork(owner, label);
        try {
            if constexpr (std::is_void_v<decltype(work(longWork))>) {
                work(longWork);
                result = true;
            } else {
                result = bool(work(longWork));
            }
        } catch (const db::QueryCancelled &) {
            return false;
        } catch (const db::DbError &e) {
            failure = e;
        }
    }
    if (failure) {
        reportFailure(failureMessage.isEmpty() ? *failure : db::DbError(failureMessage));
        return false;
    }
    return result;
}

} // namespace shell
