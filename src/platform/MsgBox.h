#pragma once

#include <functional>

#include <QList>
#include <QString>

// Message boxes through one service, so that tests can answer them.
//
// Style values add up as in: MsgBox(text, vbOKCancel + vbQuestion, title).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// What a title bar takes beside its title: the window's icon, its buttons, margins.
inline constexpr int MsgBoxTitleBarRoom = 150;

// Shows a modal message box over the active window and returns the button pressed
// (vbOK, vbCancel, vbYes ...). Closing the box with Escape or its close button
// answers Cancel (or OK on a box with OK alone). An empty title shows the
// application's name. The box is wide enough to show its title whole.
int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = {});

// While scripting is on, MsgBox shows nothing: it records the call and answers from
// the queue, or with the box's first button (vbOK, vbYes, vbAbort, vbRetry) when the
// queue is empty.
namespace MsgBoxScript {

struct Record
{
    QString prompt;
    QString title;
    int buttons = vbOKOnly; // the whole style: buttons + icon + default button

    int buttonSet() const { return buttons & 0x0F; }
    int icon() const { return buttons & 0x70; }
};

// Turns scripting on, with no records and an empty queue.
void start();
// Queues the answer of the next box.
void answer(int result);
const QList<Record> &records();
bool active();
// Turns scripting off; the records stay readable until the next start().
void stop();
// Runs `action` for each box while it would be on screen, before it is answered (what
// the user does meanwhile); until stop().
void whileShown(std::function<void(const Record &)> action);

} // namespace MsgBoxScript
