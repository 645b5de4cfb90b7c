#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;
class QWidget;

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
// The work calls tick() as it goes (callback() hands it to a database connection's
// statements, shell::DbWork does so for the program's connection).
class LongWork
{
public:
    LongWork(QWidget *owner, QString label);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // Called now and then during the work; false once the user has cancelled.
    bool tick();
    // tick() as a callback, for the database layer or a page loop.
    std::function<bool()> callback()
    {
        return [this] { return tick(); };
    }
    // Work that knows how far it is: the box's bar goes from busy to `done` of `total`,
    // and `count` (how far, in words) is shown under the label, now or when it shows.
    void showProgress(qint64 done, qint64 total, const QString &count);
    bool cancelled() const { return m_cancelled; }
    // True once the progress box has shown.
    bool boxShown() const { return m_dialog != nullptr; }

    // How long the work runs before the progress box shows (milliseconds); tests
    // lower it.
    static int &showAfter();

private:
    void showCount();

    BusyCursor m_busy;
    QWidget *m_owner;
    QString m_label;
    QElapsedTimer m_clock;
    qint64 m_lastPump = 0;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
    qint64 m_done = 0;
    qint64 m_total = -1; // -1: not known, a busy bar
    QString m_count;
};
