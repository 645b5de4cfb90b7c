#include "platform/LongWork.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QProgressDialog>

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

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
    const qint64 now = m_clock.elapsed();
    // The event loop gets a turn a few dozen times a second, not on every call; after a
    // cancel too, while the engine finishes the step it was in.
    bool pump = now - m_lastPump >= 25;
    if (!m_dialog && !m_cancelled && now >= showAfter()) {
        pump = true;
        m_dialog = std::make_unique<QProgressDialog>(m_label, QStringLiteral("Cancel"), 0, 0, m_owner);
        m_dialog->setObjectName(QStringLiteral("progress"));
        m_dialog->setWindowTitle(QStringLiteral("Please wait"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        // The bar may reach its end before the work does (a count again may follow).
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        showCount();
        m_dialog->show();
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    if (!pump)
        return !m_cancelled;
    m_lastPump = now;
    if (m_dialog && !m_cancelled) {
        QApplication::processEvents();
        m_cancelled = m_dialog->wasCanceled();
    } else {
        // Painted and answering the system, but no click or key may start other work.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_cancelled;
}

void LongWork::showProgress(qint64 done, qint64 total, const QString &count)
{
    m_done = done;
    m_total = total;
    m_count = count;
    if (m_dialog)
        showCount();
}

void LongWork::showCount()
{
    if (m_total < 0)
        return;
    m_dialog->setLabelText(m_label + QLatin1Char('\n') + m_count);
    // The bar counts in int: a larger total in proportion.
    const qint64 unit = m_total / std::numeric_limits<int>::max() + 1;
    m_dialog->setRange(0, int(m_total / unit));
    m_dialog->setValue(int(std::clamp<qint64>(m_done, 0, m_total) / unit));
}
