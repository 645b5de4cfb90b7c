/*
 * Keeps the program responsive during a long loop: the caller calls tick() at each step, which
 * after showAfter() milliseconds opens a modal Cancel dialog and from then on pumps events at most
 * every 40 ms; tick() returns false once Cancel is pressed.
 */
#include "shell/LongWork.h"

#include <QApplication>
#include <QProgressDialog>

namespace shell {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

// One value for the whole program, in milliseconds; a caller may change it through the reference,
// e.g. to 0 so the dialog opens on the first tick.
int &LongWork::showAfter()
{
    static int milliseconds = 1000;
    return milliseconds;
}

LongWork::LongWork(QWidget *owner, QString label)
    : m_owner(owner)
    , m_label(std::move(label))
{
    m_clock.start();
}

LongWork::~LongWork() = default;

bool LongWork::tick()
{
    if (m_cancelled)
        return false;
    const qint64 now = m_clock.elapsed();
    bool pump = now - m_lastPump >= 40;
    if (!m_dialog && now >= showAfter()) {
        pump = true;
        // A range of 0 to 0 makes the bar a busy indicator.
        m_dialog = std::make_unique<QProgressDialog>(m_label, QStringLiteral("Cancel"), 0, 0, m_owner);
        m_dialog->setObjectName(QStringLiteral("progress"));
        m_dialog->setWindowTitle(QStringLiteral("Please wait"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
        // Pops one override cursor and pushes another, so the stack depth that a BusyCursor undoes
        // stays the same.
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    // Painting and the Cancel button get a turn a few times a second, not on every call.
    if (m_dialog && pump) {
        m_lastPump = now;
        QApplication::processEvents();
        m_cancelled = m_dialog->wasCanceled();
    }
    return !m_cancelled;
}

} // namespace shell
