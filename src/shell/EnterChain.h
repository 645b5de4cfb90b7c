#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QObject>

class QWidget;

namespace shell {

// The keys of a report window's inputs: Enter moves the focus along the chain (or
// runs an action such as View), Up arrow in a text box goes back, and a text box
// selects its whole text when the focus arrives.
class EnterChain : public QObject
{
public:
    explicit EnterChain(QObject *parent) : QObject(parent) {}

    // Enter in each input moves the focus to the next one in the list (the last entry
    // may be the View button). Up arrow in a text box of the chain goes to the input
    // before it.
    void setChain(const QList<QWidget *> &chain);
    // Enter / Up arrow in `from` moves the focus to `to` (overrides the chain).
    void onEnter(QWidget *from, QWidget *to);
    void onEnter(QWidget *from, std::function<void()> action);
    void onUpArrow(QWidget *from, QWidget *to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QWidget *, std::function<void()>> m_enterActions;
    QHash<QWidget *, QWidget *> m_upTargets;
};

} // namespace shell
