#pragma once

#include <csignal>
#include <memory>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include "platform/OfficeWorkbook.h"
#include "shell/WorkbookExport.h"

// A LibreOffice of the test's own (own profile, own pipe), which every export of the
// test reaches; stopped at the end. Headless by default; a visible one runs on a
// virtual display (Xvfb) of its own and shows its windows there, and on a desktop that
// display has a window manager (openbox), which decides which window is active.
class TestOffice
{
public:
    enum class Kind { Headless, Visible, Desktop };

    explicit TestOffice(Kind kind = Kind::Headless)
    {
        m_saved = shell::officeOptions();
        static int instances = 0;
        m_options.pipeName = QStringLiteral("vemo_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++instances);
        m_options.arguments = {QStringLiteral("-env:UserInstallation=file://%1").arg(m_profile.path())};
        if (kind == Kind::Headless)
            m_options.arguments << QStringLiteral("--headless") << QStringLiteral("--invisible");
        m_options.reachTimeoutMs = 60000;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The office's temporary files lie in its profile's folder, gone with it: killed,
        // the office leaves them behind.
        QDir().mkdir(temporaryFolder());
        env.insert(QStringLiteral("TMPDIR"), temporaryFolder());
        m_options.showWindows = kind != Kind::Headless;
        if (kind != Kind::Headless) {
            if (!startDisplay() || (kind == Kind::Desktop && !startWindowManager()))
                return;
            env.insert(QStringLiteral("DISPLAY"), m_display);
            env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gen"));
        }
        m_process.setProcessEnvironment(env);
        m_process.setProgram(QStringLiteral("soffice"));
        QStringList args = m_options.arguments;
        args << QStringLiteral("--accept=pipe,name=%1;urp;").arg(m_options.pipeName) << QStringLiteral("--norestore")
             << QStringLiteral("--nologo") << QStringLiteral("--nodefault");
        m_process.setArguments(args);
        m_process.start();
        m_ready = waitUntilReady();
        if (m_ready)
            m_sockets = socketsOf(officePid());
        shell::officeOptions() = m_options;
    }
    ~TestOffice()
    {
        shell::officeOptions() = m_saved;
        // Killed, not asked to end: an office stopped by its test would never answer,
        // and nothing of it is kept. Every process on the test's pipe goes: the
        // launcher, the office it started (again), and any office that the program
        // started itself when nothing answered there.
        QList<qint64> left;
        QStringList sockets = m_sockets;
        forEachProcess([&](qint64 pid, const QString &, const QByteArray &commandLine) {
            if (commandLine.contains(pipeArgument())) {
                sockets << socketsOf(pid);
                ::kill(pid_t(pid), SIGKILL);
                left << pid;
            }
        });
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(5000);
        QElapsedTimer clock;
        clock.start();
        while (!left.isEmpty() && clock.elapsed() < 10000) {
            left.removeIf([](qint64 pid) { return !isRunning(pid); });
            QThread::msleep(20);
        }
        // The pipes of the offices, which an office ended removes itself (in /tmp, whatever
        // TMPDIR says).
        for (const QString &socket : std::as_const(sockets))
            if (QFileInfo(socket).fileName().startsWith(QLatin1String("OSL_PIPE_")))
                QFile::remove(socket);
        for (const auto &other : m_others) {
            other->kill();
            other->waitForFinished(5000);
        }
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            m_windowManager.waitForFinished(5000);
        }
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }
    bool ready() const { return m_ready; }
    const platform::OfficeOptions &options() const { return m_options; }
    platform::OfficeOptions &options() { return m_options; }
    // The office's own process (soffice.bin, started by the launcher), or 0.
    qint64 officePid() const
    {
        const QString parent = QString::number(m_process.processId());
        qint64 found = 0;
        forEachProcess([&](qint64 pid, const QString &stat, const QByteArray &) {
            // "pid (name) state ppid ...": the name may hold blanks, so read after ')'.
            const QStringList after = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
            if (after.value(1) == parent && stat.contains(QLatin1String("(soffice.bin)")) && after.value(0) != QLatin1String("Z"))
                found = pid;
        });
        return found;
    }

    // The folder for the temporary files of an office on the test's pipe (TMPDIR).
    QString temporaryFolder() const { return m_profile.filePath(QStringLiteral("tmp")); }
    // The virtual display (":N"), where the office shows its windows.
    QString display() const { return m_display; }
    // The title of the window that the window manager holds active ("" when none).
    QString activeWindowTitle() const
    {
        const QString root = xprop({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        const QString id = root.section(QLatin1Char('#'), 1).section(QLatin1Char(','), 0, 0).trimmed();
        if (id.isEmpty() || id == QLatin1String("0x0"))
            return QString();
        const QString name = xprop({QStringLiteral("-id"), id, QStringLiteral("WM_NAME")});
        return name.section(QLatin1Char('"'), 1, -2);
    }
    // Minimizes the windows whose titles begin with `title`, as the user may have done.
    bool minimizeWindows(const QString &title) const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                               QStringLiteral("^") + QRegularExpression::escape(title),
                                               QStringLiteral("windowminimize"), QStringLiteral("%@")});
    }
    // Shows a window of another program over the whole display (as the program's own
    // window would be, with the office behind it) and waits until it is the active one.
    bool coverWithOtherWindow(const QString &title)
    {
        auto *other = new QProcess;
        m_others.emplace_back(other);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        other->setProcessEnvironment(env);
        other->start(QStringLiteral("xmessage"), {QStringLiteral("-title"), title, QStringLiteral("-geometry"),
                                                  QStringLiteral("1366x740+0+0"), title});
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && other->state() != QProcess::NotRunning) {
            if (activeWindowTitle() == title)
                return click(title);
            QThread::msleep(100);
        }
        return false;
    }
    // Activates the window of that title again, as a window of its program that comes
    // up does, and clicks into it.
    bool activateWindow(const QString &title) const
    {
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                        QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$"),
                                        QStringLiteral("windowactivate"), QStringLiteral("%@")});
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000 && activeWindowTitle() != title)
            QThread::msleep(100);
        return activeWindowTitle() == title && click(title);
    }

private:
    // The user's click into the active window, which the window manager sees: a window
    // that asks for the focus later than it may take it.
    bool click(const QString &title) const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("683"), QStringLiteral("300"),
                                               QStringLiteral("click"), QStringLiteral("1")})
            && activeWindowTitle() == title;
    }

    // Runs an X client on the display; true when it ended well.
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        const bool ended = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (output)
            *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return ended;
    }
    QString xprop(const QStringList &arguments) const
    {
        QString out;
        run(QStringLiteral("xprop"), arguments, &out);
        return out;
    }

    // Starts openbox on the display; it is up when it names itself on the root window.
    bool startWindowManager()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && m_windowManager.state() != QProcess::NotRunning) {
            if (xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).contains(QLatin1Char('#')))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Each process: its id, its /proc stat line and its command line (arguments
    // separated by NUL).
    template<typename F>
    static void forEachProcess(F &&f)
    {
        for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = name.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(name));
            if (stat.open(QIODevice::ReadOnly) && commandLine.open(QIODevice::ReadOnly))
                f(pid, QString::fromLatin1(stat.readAll()), commandLine.readAll());
        }
    }
    // The paths of the Unix sockets that a process holds open (from /proc/net/unix).
    static QStringList socketsOf(qint64 pid)
    {
        QSet<QByteArray> inodes;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            char target[64] = {};
            const ssize_t n = ::readlink(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), target, sizeof target - 1);
            const QByteArray link(target, n > 0 ? n : 0);
            if (link.startsWith("socket:[") && link.endsWith(']'))
                inodes.insert(link.mid(8, link.size() - 9));
        }
        QStringList paths;
        QFile table(QStringLiteral("/proc/net/unix"));
        if (!table.open(QIODevice::ReadOnly))
            return paths;
        // "Num RefCount Protocol Flags Type St Inode Path"
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 8 && inodes.contains(fields[6]) && fields[7].startsWith('/'))
                paths << QFile::decodeName(fields[7]);
        }
        return paths;
    }
    static bool isRunning(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
    }
    QByteArray pipeArgument() const { return "pipe,name=" + m_options.pipeName.toUtf8() + ";"; }

    // An open pipe is not yet a working office: the first start of a new profile ends
    // the office and has the launcher start it again, and an office busy starting may
    // drop a connection. It is ready when its desktop answers twice, a second apart,
    // from one and the same process. A new profile's start takes half a minute and
    // more on a busy machine (several suites at once).
    bool waitUntilReady()
    {
        QElapsedTimer clock;
        clock.start();
        qint64 answered = 0;
        while (clock.elapsed() < 180000) {
            const qint64 pid = officePid();
            if (pid != 0 && platform::OfficeWorkbook::isListening(m_options) && officePid() == pid) {
                if (answered == pid)
                    return true;
                answered = pid;
                QThread::msleep(1000);
                continue;
            }
            answered = 0;
            QThread::msleep(200);
        }
        return false;
    }

    // Starts Xvfb on a free display number, which it tells on its output.
    bool startDisplay()
    {
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1366x768x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        while (!out.contains('\n') && clock.elapsed() < 20000 && m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.waitForReadyRead(200);
            out += m_xvfb.readAllStandardOutput();
        }
        if (!out.contains('\n'))
            return false;
        m_display = QStringLiteral(":") + QString::fromLatin1(out).trimmed();
        return true;
    }

    QTemporaryDir m_profile;
    platform::OfficeOptions m_options;
    platform::OfficeOptions m_saved;
    QProcess m_xvfb;
    QProcess m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_others;
    QString m_display;
    QProcess m_process;
    bool m_ready = false;
    QStringList m_sockets;
};

// Every cell of a sheet, row by row, up to `columns` columns and until `rows` rows.
inline QList<QVariantList> sheetCells(platform::OfficeWorkbook &book, int sheet, int rows, int columns)
{
    QList<QVariantList> out;
    for (int r = 0; r < rows; ++r) {
        QVariantList line;
        for (int c = 0; c < columns; ++c)
            line << book.cell(sheet, r, c);
        out << line;
    }
    return out;
}
