#pragma once

#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>

#include "platform/MsgBox.h"
#include "shell/WindowRegistry.h"

// Stands a factory in for a window class for the length of a test, then puts the
// original registration (or none) back.
class ScopedWindowFactory
{
public:
    ScopedWindowFactory(const QString &className, shell::WindowFactory factory)
        : m_name(className)
        , m_saved(shell::WindowRegistry::factory(className))
    {
        shell::WindowRegistry::add(className, std::move(factory));
    }
    ~ScopedWindowFactory()
    {
        shell::closeWindow(m_name);
        if (m_saved)
            shell::WindowRegistry::add(m_name, m_saved);
        else
            shell::WindowRegistry::remove(m_name);
    }
    ScopedWindowFactory(const ScopedWindowFactory &) = delete;
    ScopedWindowFactory &operator=(const ScopedWindowFactory &) = delete;

private:
    QString m_name;
    shell::WindowFactory m_saved;
};

// Records the program's end instead of leaving the event loop.
class EndProgramRecorder
{
public:
    EndProgramRecorder()
    {
        shell::setEndProgramHandler([this](int code) { codes << code; });
    }
    ~EndProgramRecorder() { shell::setEndProgramHandler({}); }
    QList<int> codes;
};

// Message boxes answered by the test for the length of a scope.
class ScriptedBoxes
{
public:
    ScriptedBoxes() { MsgBoxScript::start(); }
    ~ScriptedBoxes() { MsgBoxScript::stop(); }
    const QList<MsgBoxScript::Record> &records() const { return MsgBoxScript::records(); }
    QStringList prompts() const
    {
        QStringList p;
        for (const auto &r : MsgBoxScript::records())
            p << r.prompt;
        return p;
    }
};

// Deletes windows left over from closing (deferred deletions) so that the next test
// finds none of them.
inline void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
