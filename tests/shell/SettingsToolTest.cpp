#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <thread>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ShellTestSupport.h"
#include "TestOffice.h"
#include "TestSupport.h"
#include "platform/PasswordHash.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/PrintRoad.h"
#include "shell/ProgramStart.h"
#include "shell/SaveFile.h"
#include "shell/Settings.h"
#include "shell/frmownerpassword.h"

namespace {

// vemo-settings run as the owner runs it, in a terminal, with its configuration folder
// in a temporary home.
class SettingsTool : public ::testing::Test
{
protected:
    struct Result
    {
        int exitCode = -1;
        QString out, err;
        QProcess::ExitStatus status = QProcess::NormalExit;
        bool ended = true; // within the time it was given; else it was killed
    };

    // `input`: the lines typed on standard input (the passwords). A run that has not
    // ended within `wait` milliseconds is killed.
    Result run(const QStringList &arguments, const QByteArray &input = {}, int wait = 30000)
    {
        QProcess p;
        start(p, arguments, input);
        const bool ended = p.waitForFinished(wait);
        EXPECT_TRUE(ended) << "vemo-settings " << arguments.join(' ').toStdString() << " ran past " << wait << " ms";
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError()), p.exitStatus(), ended};
    }
    // Starts the tool as run() does, without waiting for it.
    void start(QProcess &p, const QStringList &arguments, const QByteArray &input = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", configHome());
        // In a terminal or over ssh: no display, and no platform named.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", runtime);  // the login session's, private
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        // In a process group of its own: where a group has no member whose parent lies in
        // another group of the session (as where ctest runs test programs side by side),
        // the system hangs up and continues the group's stopped members each time one of
        // them ends, and a tool stopped part-way by a test would end with it.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        const QString tool = QStringLiteral(VEMO_BINARY_DIR "/src/vemo-settings");
        if (runAs.isEmpty())
            p.start(tool, arguments);
        else
            p.start(runAs.first(), runAs.mid(1) + QStringList{tool} + arguments);
        p.write(input);
        p.closeWriteChannel();
    }
    QString configHome() const { return home.filePath("config"); }
    QString ini() const { return configHome() + "/Vemo/backoffice.ini"; }
    QString iniText() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Writes the settings file as a writer part-way, a hand edit or a copy would leave it.
    void writeIni(const QByteArray &bytes) const
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir home;
    // The user's runtime folder, which Qt takes only where it is the user's alone (else
    // it makes /tmp/runtime-USER).
    const QString runtime = [this] {
        const QString folder = home.filePath("runtime");
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }();
    QMap<QString, QString> environment; // added for the runs that follow
    QStringList runAs;                  // a command that runs the tool as another user
};

// The settings the program holds, put back as they were when a test ends.
struct SavedSettings
{
    QString title = Module2::ShopTitle, report = Module2::ReportTitle, address = Module2::ShopAddress,
            place = Module2::ShopPlaceOfSupply, install = Module2::InstallFolder, app = Module2::AppFolder,
            phone = Module2::ShopPhone, address2 = Module2::ShopAddress2, phone2 = Module2::ShopPhone2,
            connection = Module2::ConnectionString, server = Module2::DbServer, name = Module2::DbName,
            user = Module2::DbUser;
    ~SavedSettings()
    {
        Module2::ShopTitle = title, Module2::ReportTitle = report, Module2::ShopAddress = address;
        Module2::ShopPlaceOfSupply = place, Module2::InstallFolder = install, Module2::AppFolder = app;
        Module2::ShopPhone = phone, Module2::ShopAddress2 = address2, Module2::ShopPhone2 = phone2;
        Module2::ConnectionString = connection, Module2::DbServer = server, Module2::DbName = name;
        Module2::DbUser = user;
    }
};

// The test program's own configuration folder in `home` for the length of a scope (its
// HOME), and the database password it holds put back after.
struct ProgramFolderInHome
{
    explicit ProgramFolderInHome(const QString &home)
    {
        qputenv("HOME", QFile::encodeName(home));
    }
    ~ProgramFolderInHome()
    {
        qputenv("HOME", realHome);
        Module2::DbPassword = password;
    }
    const QByteArray realHome = qgetenv("HOME");
    const QString password = Module2::DbPassword;
};

// A click on an empty part of the main window's desk, as the window system delivers it.
void clickTheDesk(shell::MDIReport &main)
{
    QWidget *desk = main.findChild<QMdiArea *>("MDIClient")->viewport();
    const QPoint corner = desk->mapTo(&main, desk->rect().bottomRight() - QPoint(5, 5));
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, corner);
}

// Every value the settings file gives the program.
QStringList settingsInHand()
{
    using namespace Module2;
    return {ShopTitle,     ReportTitle,     ShopAddress,      ShopPhone,          ShopAddress2,
            ShopPhone2,    ShopPlaceOfSupply, InstallFolder,  AppFolder,          ConnectionString,
            DbServer,      DbName,          DbUser,           OwnerUserName,      FullAccessPasswordHash,
            RestrictedPasswordHash};
}

// The value the program holds of a setting that the settings file gives it.
QString inHand(const QString &key)
{
    static const QStringList keys{"ShopTitle",  "ReportTitle",       "ShopAddress",   "ShopPhone",
                                  "ShopAddress2", "ShopPhone2",      "ShopPlaceOfSupply", "InstallFolder",
                                  "AppFolder",  "ConnectionString",  "DbServer",      "DbName",
                                  "DbUser",     "OwnerUserName",     "FullAccessPasswordHash",
                                  "RestrictedPasswordHash"};
    return settingsInHand().value(keys.indexOf(key));
}

// Counts the openings of a file (inotify): each opening is a reading of it.
class FileOpenings
{
public:
    explicit FileOpenings(const QString &file) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closings are watched too, so that two openings are never merged into one event.
        inotify_add_watch(m_fd, QFile::encodeName(file).constData(), IN_OPEN | IN_CLOSE);
    }
    ~FileOpenings() { ::close(m_fd); }
    // The openings since the last call.
    int take()
    {
        int openings = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (const char *p = buffer; p < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                openings += (event->mask & IN_OPEN) ? 1 : 0;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return openings;
    }

private:
    int m_fd;
};

TEST_F(SettingsTool, TheSettingsFileAndItsFolderAreTheOwnersAlone)
{
    const Result r = run({"--set", "ShopTitle=ANNAPOORNA STORES", "--owner", "owner", "--full-password"}, "first\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QFile::permissions(configHome() + "/Vemo"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                  | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(ini()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_TRUE(iniText().contains("ShopTitle=ANNAPOORNA STORES"));
    EXPECT_TRUE(iniText().contains("OwnerUserName=OWNER"));
}

// Every file and folder under `folder`, by its path there, with its bytes: what a command
// wrote shows as a difference.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[QDir(folder).relativeFilePath(path)] = it.fileInfo().isDir() ? QByteArray("a folder")
            : f.open(QIODevice::ReadOnly)                                   ? f.readAll()
                                                                            : QByteArray("unreadable");
    }
    return files;
}

// A write that cannot be done (the folder cannot be made, or it or the file belongs to
// another user, as after sudo vemo-settings) ends the command with an error naming the
// file, why and the mend, and nothing of the command is written: the owner's name and
// both passwords go in together or not at all. Root writes whatever the permissions say:
// the rows of another user's folder or file run the tool as nobody, where the test runs
// as root.
TEST_F(SettingsTool, AWriteThatCannotBeDoneIsToldAndNothingOfTheCommandIsWritten)
{
    const QString folder = configHome() + "/Vemo";
    const QString dbPasswordFile = folder + "/db-password";
    const QString note = home.filePath("notes.txt");
    const QString noteFolderIni = note + "/config/Vemo/backoffice.ini";
    const QStringList setTitle{"--set", "ShopTitle=SECOND SHOP"};
    const QStringList setOwner{"--owner", "rajan", "--full-password", "--restricted-password"};
    const QByteArray passwords = "open sesame\nstaff1\n";
    const QString giveBack = "Nothing was written. Give it back to you with: sudo chown -R nobody " + folder;
    const auto folderInPlaceOf = [](const QString &file) {
        QFile::remove(file);
        QDir().mkdir(file);
    };
    const struct Case
    {
        const char *name;
        bool asNobody;
        std::function<void()> spoil;
        QStringList arguments;
        QByteArray input;
        QString error;
    } cases[] = {
        {"the folder's place lies under a file", false, [&] { environment["XDG_CONFIG_HOME"] = note + "/config"; },
         setTitle, {},
         "the settings file " + noteFolderIni + " cannot be written: its folder cannot be made, since " + note
             + " is a file, not a folder. Nothing was written. Move that file out of the way (mv " + note + " " + note
             + ".old) and run the command again."},
        {"the owner's name and passwords, the folder's place under a file", false,
         [&] { environment["XDG_CONFIG_HOME"] = note + "/config"; }, setOwner, passwords,
         "the settings file " + noteFolderIni + " cannot be written: its folder cannot be made, since " + note
             + " is a file, not a folder."},
        {"a folder in the file's place", false, [&] { folderInPlaceOf(ini()); }, setOwner, passwords,
         "the settings file " + ini() + " cannot be written: a folder stands in its place. Nothing was written. Move "
             "that folder out of the way (mv " + ini() + " " + ini() + ".old) and run the command again."},
        {"a folder in the database password file's place", false, [&] { folderInPlaceOf(dbPasswordFile); },
         setTitle + QStringList{"--db-password"}, "s3cret\n",
         "the database password file " + dbPasswordFile + " cannot be written: a folder stands in its place."},
        {"the folder belongs to root", true, [] {}, setTitle, {},
         "the settings file " + ini() + " cannot be written: its folder " + folder
             + " belongs to root, and you (nobody) may not write in it. " + giveBack},
        {"the owner's name and passwords, the folder root's", true, [] {}, setOwner, passwords,
         "the settings file " + ini() + " cannot be written: its folder " + folder
             + " belongs to root, and you (nobody) may not write in it. " + giveBack},
        {"the file belongs to root", true,
         [&] { ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0); }, setOwner, passwords,
         "the settings file " + ini() + " cannot be written: it belongs to root, and you (nobody) may not read and "
             "write it. " + giveBack},
        {"the restricted password is empty", false, [] {}, setOwner, "open sesame\n\n",
         "an empty password is not accepted. Nothing was written."},
    };
    const QStringList asNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    const auto nobodyReaches = [&](const QString &path) {
        return QProcess::execute(asNobody.first(), asNobody.mid(1) + QStringList{"test", "-x", path}) == 0;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asNobody && geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": only root can run vemo-settings as another user\n";
            continue;
        }
        const auto putBack = qScopeGuard([&] {
            runAs.clear();
            environment.clear();
            QDir(configHome()).removeRecursively();
            QFile::remove(note);
        });
        // The files as the command finds them: the owner's, and a note of the user's.
        ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--owner", "owner", "--full-password", "--db-password"},
                      "first\nfirst\n")
                      .exitCode,
                  0);
        QFile noteFile(note);
        ASSERT_TRUE(noteFile.open(QIODevice::WriteOnly));
        noteFile.write("a note\n");
        noteFile.close();
        if (c.asNobody) {
            runAs = asNobody;
            const QString theirs = home.filePath("runtime-nobody");
            QDir().mkdir(theirs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
            environment["XDG_RUNTIME_DIR"] = theirs;
            const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                | QFile::ExeOther;
            QFile::setPermissions(home.path(), open);
            QFile::setPermissions(configHome(), open);
            // A machine where nobody cannot reach the tool or the temporary folder.
            if (!nobodyReaches(QStringLiteral(VEMO_BINARY_DIR "/src/vemo-settings")) || !nobodyReaches(configHome())) {
                std::cout << "[ SKIPPED  ] " << c.name << ": nobody cannot reach the tool or the folder here\n";
                continue;
            }
        }
        c.spoil();
        const QMap<QString, QByteArray> before = filesUnder(home.path());

        const Result r = run(c.arguments, c.input);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("vemo-settings: " + c.error)) << r.err.toStdString();
        EXPECT_TRUE(filesUnder(home.path()) == before) << "nothing of the command is written";
    }
}

// A disk that is full or mounted read-only under the settings folder: the command ends
// with status 1, naming the file, the disk by the folder it is mounted on, the system's
// reason and the mend that fits it, and every file is as it was. The disk is a small
// tmpfs in a mount namespace of the tool's own, which only root can make; the settings
// folder bind-mounted read-only onto itself is named by its own mount point, with the
// remount that a bind mount takes.
TEST_F(SettingsTool, AFullOrReadOnlyDiskIsToldWithItsMendAndNothingOfTheCommandIsWritten)
{
    const QString folder = configHome() + "/Vemo";
    const QString temporary = home.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    // Mounted where the tool cannot see it, so the tool runs in the namespace too: the
    // settings as the command finds them are copied onto the disk, and what the command
    // left is copied out.
    const QString onADisk = QStringLiteral(R"(
        cp -a "$XDG_CONFIG_HOME/." "$VEMO_FOUND/" || exit 78
        if [ "$VEMO_HOW" = bind-read-only ]; then
            mount --bind "$VEMO_DISK" "$VEMO_DISK" && mount -o remount,bind,ro "$VEMO_DISK" || exit 77
        else
            mount -t tmpfs -o size=64k vemo-test "$VEMO_DISK" || exit 77
            cp -a "$VEMO_FOUND/." "$XDG_CONFIG_HOME/" || exit 78
            if [ "$VEMO_HOW" = read-only ]; then mount -o remount,ro "$VEMO_DISK"
            else head -c 1048576 /dev/zero >"$VEMO_DISK/fill" 2>/dev/null; fi
        fi
        "$@"; status=$?
        rm -f "$VEMO_DISK/fill" 2>/dev/null
        cp -a "$XDG_CONFIG_HOME/." "$VEMO_LEFT/" || exit 78
        exit $status)");
    QProcess probe;
    probe.start("unshare", {"-m", "sh", "-c", "mount -t tmpfs -o size=64k vemo-test \"$1\"", "probe", temporary});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "no tmpfs can be mounted in a mount namespace here (root is needed): "
                     << (probe.errorString() + " " + probe.readAllStandardError()).toStdString();

    const QString full = " is full (No space left on device). Nothing was written. Make room on it (df -h ";
    const struct Case
    {
        const char *name;
        QString disk;
        const char *how; // full, read-only or bind-read-only
        QStringList arguments;
        QByteArray input;
        QString error;
    } cases[] = {
        {"the database password, the settings folder's disk full", configHome(), "full", {"--db-password"}, "second\n",
         "the database password file " + folder + "/db-password cannot be written: the disk mounted on " + configHome()
             + full + folder + " shows it), then run the command again."},
        {"the settings with both passwords, the settings folder's disk full", configHome(), "full",
         {"--set", "ShopTitle=SECOND SHOP", "--full-password", "--restricted-password"}, "open sesame\nstaff1\n",
         "the settings file " + ini() + " cannot be written: the disk mounted on " + configHome() + full + folder
             + " shows it), then run the command again."},
        {"the settings folder's disk read-only", configHome(), "read-only",
         {"--set", "ShopTitle=SECOND SHOP", "--db-password"}, "second\n",
         "the settings file " + ini() + " cannot be written: the disk mounted on " + configHome()
             + " is mounted read-only (Read-only file system). Nothing was written. Mount it for writing (sudo mount -o "
               "remount,rw "
             + configHome() + ";"},
        {"the settings folder bind-mounted read-only", folder, "bind-read-only",
         {"--set", "ShopTitle=SECOND SHOP", "--db-password"}, "second\n",
         "the settings file " + ini() + " cannot be written: the disk mounted on " + folder
             + " is mounted read-only (Read-only file system). Nothing was written. Mount it for writing (sudo mount -o "
               "remount,bind,rw "
             + folder + "), then run the command again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString found = home.filePath("found"), left = home.filePath("left");
        const auto putBack = qScopeGuard([&] {
            runAs.clear();
            environment.clear();
            for (const QString &f : {configHome(), found, left})
                QDir(f).removeRecursively();
        });
        ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--owner", "owner", "--full-password", "--db-password"},
                      "first\nfirst\n")
                      .exitCode,
                  0);
        ASSERT_TRUE(QDir().mkpath(found) && QDir().mkpath(left));
        runAs = QStringList{"unshare", "-m", "sh", "-c", onADisk, "on-a-disk"};
        environment = {{"VEMO_DISK", c.disk}, {"VEMO_FOUND", found}, {"VEMO_LEFT", left}, {"TMPDIR", temporary},
                       {"VEMO_HOW", c.how}};

        const Result r = run(c.arguments, c.input);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("vemo-settings: " + c.error)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("chmod")) << r.err.toStdString();
        const QMap<QString, QByteArray> before = filesUnder(found);
        ASSERT_TRUE(before.contains("Vemo/db-password") && before.contains("Vemo/backoffice.ini"));
        EXPECT_TRUE(filesUnder(left) == before) << "nothing of the command is written";
        EXPECT_EQ(before["Vemo/db-password"], "first");
    }
}

// The names in `folder`, hidden ones included, in order.
QStringList entriesOf(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Among `entries`, the files a write makes beside `file`: its new text (`end` "") or the
// old one kept aside (`end` ".before").
QStringList besides(const QStringList &entries, const QString &file, const QString &end)
{
    return entries.filter(QRegularExpression("^\\." + QRegularExpression::escape(file) + "\\.vemo-write-[A-Za-z0-9]{6}"
                                             + QRegularExpression::escape(end) + "$"));
}

// A disk that refuses hard links (vfat, exfat, some network shares; the refusal is
// made here by a library loaded into the tool): a command still replaces its files,
// puts every one back after a failure, and one killed part-way leaves each file whole,
// old or new, with the old text of each file it was replacing beside it.
TEST_F(SettingsTool, WhereHardLinksAreRefusedEachFileIsStillReplacedWhole)
{
    const QString folder = configHome() + "/Vemo";
    for (const int refusal : {EPERM, EOPNOTSUPP, EMLINK, EXDEV}) {
        SCOPED_TRACE(std::strerror(refusal));
        const auto putBack = qScopeGuard([&] {
            environment.clear();
            QDir(configHome()).removeRecursively();
        });
        ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--db-password"}, "first\n").exitCode, 0);
        environment = {{"LD_PRELOAD", VEMO_DISK_SHIM}, {"VEMO_LINK_ERRNO", QString::number(refusal)},
                       {"VEMO_LINK_UNDER", configHome()}};

        Result r = run({"--set", "ShopTitle=SECOND SHOP", "--db-password"}, "second\n");
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QMap<QString, QByteArray> second = filesUnder(folder);
        EXPECT_TRUE(second["backoffice.ini"].contains("ShopTitle=SECOND SHOP"));
        EXPECT_EQ(second["db-password"], "second");
        EXPECT_EQ(second.keys(), (QStringList{"backoffice.ini", "db-password"}));

        // The settings file cannot be replaced once the database password file is: that
        // one is put back.
        environment["VEMO_RENAME_ONTO"] = "backoffice.ini";
        environment["VEMO_RENAME_DOES"] = QString::number(EIO);
        r = run({"--set", "ShopTitle=THIRD SHOP", "--db-password"}, "third\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("cannot be written: Input/output error. Nothing was written.")) << r.err.toStdString();
        EXPECT_TRUE(filesUnder(folder) == second) << "every file is put back";

        // Killed there: the database password file is new, the settings file old, and
        // the old text of each lies beside it.
        environment["VEMO_RENAME_DOES"] = "kill";
        r = run({"--set", "ShopTitle=THIRD SHOP", "--db-password"}, "third\n");
        EXPECT_EQ(r.status, QProcess::CrashExit);
        const QMap<QString, QByteArray> killed = filesUnder(folder);
        EXPECT_EQ(killed["backoffice.ini"], second["backoffice.ini"]);
        EXPECT_EQ(killed["db-password"], "third");
        const QStringList passwordBefore = besides(killed.keys(), "db-password", ".before");
        const QStringList settingsBefore = besides(killed.keys(), "backoffice.ini", ".before");
        ASSERT_EQ(passwordBefore.size(), 1);
        ASSERT_EQ(settingsBefore.size(), 1);
        EXPECT_EQ(killed[passwordBefore.first()], "second");
        EXPECT_EQ(killed[settingsBefore.first()], second["backoffice.ini"]);
    }
}

// What killed writes left beside the files (their new texts, and the old texts kept
// aside, an old database password among them) is removed by the next write, and nothing
// else: neither scripts/run's files nor the owner's own copies, whatever they are named.
TEST_F(SettingsTool, TheNextWriteRemovesWhatAKilledWriteLeftAndNoFileOfTheOwners)
{
    const QString folder = configHome() + "/Vemo";
    ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--db-password"}, "first\n").exitCode, 0);
    const QStringList owners{".first-run-AbC123",     ".backoffice.ini-backup", ".backoffice.ini-150126",
                             ".backoffice.ini-AbC123", ".db-password-backup",    ".db-password-Xy12Zw.before",
                             "backoffice.ini.before",  ".backoffice.ini.vemo-write-copy"};
    for (const QString &name : owners) {
        QFile copy(folder + "/" + name);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("the owner's");
    }
    // Killed as it replaces the database password file (the first it replaces), then the
    // settings file: each leaves the new texts it had not put in place and the old ones
    // it had kept aside.
    environment = {{"LD_PRELOAD", VEMO_DISK_SHIM}, {"VEMO_RENAME_DOES", "kill"}};
    for (const char *at : {"db-password", "backoffice.ini"}) {
        SCOPED_TRACE(at);
        environment["VEMO_RENAME_ONTO"] = at;
        EXPECT_EQ(run({"--set", "ShopTitle=KILLED SHOP", "--db-password"}, "killed\n").status, QProcess::CrashExit);
        const QStringList killed = entriesOf(folder);
        EXPECT_FALSE(besides(killed, at, "").isEmpty());
        EXPECT_FALSE(besides(killed, at, ".before").isEmpty());
    }

    environment.clear();
    const Result r = run({"--set", "ShopPhone=PH: 0487 2345678", "--db-password"}, "next\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList expected = owners + QStringList{"backoffice.ini", "db-password"};
    expected.sort();
    EXPECT_EQ(entriesOf(folder), expected) << "what the killed writes left is gone, and only that";
    for (const QString &name : owners) {
        QFile copy(folder + "/" + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), "the owner's") << name.toStdString();
    }
}

// One write at a time: a write that starts while another is under way (here stopped
// part-way) waits for it and builds on what it wrote, so that every command ends 0 with
// its values in the files; one that waits in vain is refused in plain words, with nothing
// written. Commands started together, beside the program's own save of the last folder,
// all keep their values. Another program that writes the file while a command does keeps
// what it wrote, and the command says so, not that nothing was written.
TEST_F(SettingsTool, WritesStartedTogetherEachEndWithTheirValuesInTheFiles)
{
    const QString folder = configHome() + "/Vemo";
    ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--db-password"}, "first\n").exitCode, 0);
    const SavedSettings saved;
    const QString password = Module2::DbPassword;
    const auto putBack = qScopeGuard([&] { Module2::DbPassword = password; });
    const auto readBack = [&](const QString &key) {
        QFile secret(folder + "/db-password");
        if (key == "db-password")
            return secret.open(QIODevice::ReadOnly) ? QString::fromUtf8(secret.readAll()) : QString();
        Settings::loadFrom(ini());
        return inHand(key);
    };

    // Stopped once its files are made, as it replaces the settings file.
    const auto startStopped = [&](QProcess &p, const QStringList &arguments, const QByteArray &input = {},
                                  const char *does = "stop") {
        environment = {{"LD_PRELOAD", VEMO_DISK_SHIM}, {"VEMO_RENAME_ONTO", "backoffice.ini"}, {"VEMO_RENAME_DOES", does}};
        start(p, arguments, input);
        environment.clear();
        EXPECT_TRUE(p.waitForStarted(30000));
        if (!input.isEmpty()) {
            EXPECT_TRUE(p.waitForBytesWritten(30000));
        }
        siginfo_t state{};
        EXPECT_EQ(::waitid(P_PID, static_cast<id_t>(p.processId()), &state, WSTOPPED | WEXITED | WNOWAIT), 0);
        EXPECT_EQ(state.si_code, CLD_STOPPED);
    };
    {
        SCOPED_TRACE("beside a write under way");
        QProcess stopped;
        startStopped(stopped, {"--set", "ShopTitle=STOPPED SHOP"});
        QProcess phone, secret;
        start(phone, {"--set", "ShopPhone=PH: 0487 2345678"});
        start(secret, {"--db-password"}, "second\n");
        QThread::msleep(500); // both wait
        ::kill(static_cast<pid_t>(stopped.processId()), SIGCONT);
        for (QProcess *p : {&stopped, &phone, &secret}) {
            ASSERT_TRUE(p->waitForFinished(30000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        EXPECT_EQ(readBack("ShopTitle"), "STOPPED SHOP");
        EXPECT_EQ(readBack("ShopPhone"), "PH: 0487 2345678");
        EXPECT_EQ(readBack("db-password"), "second");
        EXPECT_EQ(entriesOf(folder), (QStringList{"backoffice.ini", "db-password"}));
    }
    {
        SCOPED_TRACE("beside a write that does not end");
        QProcess stopped;
        startStopped(stopped, {"--set", "ShopTitle=STOPPED SHOP 2"});
        const QMap<QString, QByteArray> before = filesUnder(folder);
        const Result r = run({"--set", "ShopPhone=PH: 0487 7654321"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "vemo-settings: the settings file " + ini()
                             + " cannot be written: another write of the settings (vemo-settings, or the program "
                               "keeping a folder) is under way in " + folder
                             + " and has not ended within 10 seconds. Nothing was written. Run the command again "
                               "once it has ended.\n");
        ::kill(static_cast<pid_t>(stopped.processId()), SIGCONT);
        ASSERT_TRUE(stopped.waitForFinished(30000));
        EXPECT_EQ(stopped.exitCode(), 0);
        EXPECT_EQ(readBack("ShopTitle"), "STOPPED SHOP 2");
        EXPECT_EQ(readBack("ShopPhone"), "PH: 0487 2345678");
    }
    {
        SCOPED_TRACE("another program writes the file meanwhile");
        QProcess stopped;
        startStopped(stopped, {"--set", "ShopTitle=OURS", "--db-password"}, "third\n", "stop after");
        writeIni("[General]\nShopTitle=THE EDITOR'S\n");
        ::kill(static_cast<pid_t>(stopped.processId()), SIGCONT);
        ASSERT_TRUE(stopped.waitForFinished(30000));
        EXPECT_EQ(stopped.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(stopped.readAllStandardError()),
                  "vemo-settings: the settings file " + ini()
                      + " cannot be written: another program wrote it while this command did, and what that "
                        "program wrote is kept. Nothing of this command stands. Run the command again.\n");
        EXPECT_EQ(iniText(), "[General]\nShopTitle=THE EDITOR'S\n");
        EXPECT_EQ(readBack("db-password"), "second") << "put back";
    }

    // Commands started together, and the program's own save of the last folder into the
    // same settings (its configuration folder is the test's home then).
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto homeBack = qScopeGuard([&] { qputenv("HOME", realHome); });
    const QString programs = QFileInfo(QFileInfo(Settings::filePath()).absolutePath()).absolutePath();
    environment = {{"XDG_CONFIG_HOME", programs}};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const QString n = QString::number(round);
        QProcess title, phone, secret;
        start(title, {"--set", "ShopTitle=SHOP " + n});
        start(phone, {"--set", "ShopPhone=PH " + n});
        start(secret, {"--db-password"}, "secret " + n.toUtf8() + "\n");
        // The program saves, now and then, while the commands run. A save that meets a
        // command for longer than it waits gives up, warning, and the one before stands.
        const auto running = [](QProcess &p) { return p.state() != QProcess::NotRunning && !p.waitForFinished(0); };
        QString last = Settings::savedValue("LastSaveFolder");
        static bool refused;
        const QtMessageHandler before = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) {
                refused = refused || message.contains("cannot be written");
            });
        for (int i = 0; running(title) || running(phone) || running(secret); ++i) {
            const QString into = "/srv/exports/" + n + "/" + QString::number(i);
            refused = false;
            Settings::setValue("LastSaveFolder", into);
            if (!refused)
                last = into;
            QThread::msleep(25);
        }
        qInstallMessageHandler(before);
        for (QProcess *p : {&title, &phone, &secret}) {
            ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        Settings::load();
        EXPECT_EQ(Module2::ShopTitle, "SHOP " + n);
        EXPECT_EQ(Module2::ShopPhone, "PH " + n);
        EXPECT_EQ(Module2::DbPassword, "secret " + n);
        EXPECT_EQ(Settings::savedValue("LastSaveFolder"), last);
    }
}

// A link to a link to the file, of the settings file or of the database password file,
// relative or whole: the write reaches the file at the end, and every link stays a
// link. A loop of links is refused with nothing written.
TEST_F(SettingsTool, LinksAreFollowedToTheFileAtTheEnd)
{
    const QString folder = configHome() + "/Vemo";
    const QString elsewhere = home.filePath("elsewhere");
    const struct Case
    {
        const char *name;
        QString file;          // the file the tool writes
        QStringList links;     // where the file points, and where that points, ...
        QString error;         // empty: written
    } cases[] = {
        {"the settings file, relative links", "backoffice.ini", {"middle.ini", "../../elsewhere/shop.ini"}, {}},
        {"the database password file, whole paths", "db-password",
         {elsewhere + "/middle", elsewhere + "/password"}, {}},
        {"a loop of links", "backoffice.ini", {"middle.ini", "backoffice.ini"},
         "the settings file " + ini() + " cannot be written: it is a link that leads to no file within 40 links (a "
         "loop of links). Nothing was written. Point it at the file (ls -l " + ini()
             + " shows where it leads), then run the command again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto putBack = qScopeGuard([&] {
            QDir(configHome()).removeRecursively();
            QDir(elsewhere).removeRecursively();
        });
        ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--db-password"}, "first\n").exitCode, 0);
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        // The file moves to the end of the links, which take its place.
        QString at = QDir(folder).filePath(c.file);
        const QString moved = QDir(folder).absoluteFilePath(c.links.last());
        if (moved != at)
            ASSERT_TRUE(QFile::rename(at, moved));
        else
            QFile::remove(at);
        for (const QString &to : c.links) {
            ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0) << to.toStdString();
            at = QDir(QFileInfo(at).absolutePath()).absoluteFilePath(to);
        }
        const QMap<QString, QByteArray> before = filesUnder(home.path());

        const Result r = run({"--set", "ShopTitle=SECOND SHOP", "--db-password"}, "second\n");
        const QMap<QString, QByteArray> after = filesUnder(home.path());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.contains("vemo-settings: " + c.error)) << r.err.toStdString();
            EXPECT_TRUE(after == before) << "nothing is written";
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        at = QDir(folder).filePath(c.file);
        EXPECT_TRUE(QFileInfo(at).isSymLink());
        for (const QString &to : c.links) {
            at = QDir::cleanPath(QDir(QFileInfo(at).absolutePath()).absoluteFilePath(to));
            EXPECT_EQ(QFileInfo(at).isSymLink(), to != c.links.last()) << "a link stays a link: " << to.toStdString();
        }
        QFile end(at);
        ASSERT_TRUE(end.open(QIODevice::ReadOnly));
        EXPECT_TRUE(end.readAll().contains(c.file == "db-password" ? "second" : "ShopTitle=SECOND SHOP"));
    }
}

// A link whose path goes through a link to a folder and back up ("sub/.." where `sub`
// leads elsewhere): the write reaches the file that reading the settings reaches, as the
// system resolves the path, and no other file; every link stays a link.
TEST_F(SettingsTool, AWriteReachesTheFileThatReadingTheSettingsReaches)
{
    const QString folder = configHome() + "/Vemo";
    ASSERT_EQ(run({"--set", "ShopPhone=OLD"}).exitCode, 0);
    const QString real = home.filePath("a/b/real.ini"); // what `x/sub/../real.ini` is
    ASSERT_TRUE(QDir().mkpath(home.filePath("a/b/c")) && QDir().mkpath(folder + "/x"));
    ASSERT_TRUE(QFile::rename(ini(), real));
    for (const auto &[link, to] : {std::pair{folder + "/x/sub", home.filePath("a/b/c")},
                                   std::pair{folder + "/x/link.ini", QString("sub/../real.ini")},
                                   std::pair{ini(), QString("x/link.ini")}})
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(link).constData()), 0);
    // Every file but the one written (the links read as it).
    const auto others = [&] {
        QMap<QString, QByteArray> files = filesUnder(home.path());
        for (const char *name : {"a/b/real.ini", "config/Vemo/backoffice.ini", "config/Vemo/x/link.ini"})
            files.remove(name);
        return files;
    };
    const QMap<QString, QByteArray> before = others();

    const Result r = run({"--set", "ShopPhone=P"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(run({"--get", "ShopPhone"}).out, "P\n");
    QFile reached(real);
    ASSERT_TRUE(reached.open(QIODevice::ReadOnly));
    EXPECT_TRUE(reached.readAll().contains("ShopPhone=P\n"));
    EXPECT_TRUE(others() == before) << "no other file is written: " << others().keys().join(' ').toStdString();
    for (const QString &link : {ini(), folder + "/x/link.ini", folder + "/x/sub"})
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();

    // The settings folder named through a link, the file a link within it: the folder is
    // one, and one write holds it once.
    ASSERT_EQ(::symlink(QFile::encodeName(configHome()).constData(), QFile::encodeName(home.filePath("linked")).constData()), 0);
    QFile::remove(ini());
    ASSERT_EQ(::symlink("shop.ini", QFile::encodeName(ini()).constData()), 0);
    environment["XDG_CONFIG_HOME"] = home.filePath("linked");
    const Result linked = run({"--set", "ShopPhone=Q"});
    EXPECT_EQ(linked.exitCode, 0) << linked.err.toStdString();
    QFile shop(folder + "/shop.ini");
    ASSERT_TRUE(shop.open(QIODevice::ReadOnly));
    EXPECT_EQ(shop.readAll(), "ShopPhone=Q\n");
}

// What stands at `path`, its links followed: S_IFIFO, S_IFCHR, S_IFSOCK, S_IFREG, ...; 0
// where nothing does.
mode_t kindAt(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A socket at `path`, as a program listening there leaves it; bound through its folder's
// descriptor, since the system takes only a short path for a socket.
bool socketAt(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray at = "/proc/self/fd/" + QByteArray::number(folder) + "/" + QFile::encodeName(QFileInfo(path).fileName());
    std::strncpy(address.sun_path, at.constData(), sizeof address.sun_path - 1);
    const bool bound = folder >= 0 && fd >= 0
        && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    for (const int each : {fd, folder})
        if (each >= 0)
            ::close(each);
    return bound;
}

// True where `read` ends within seconds beside `fifo`. One that waits on the FIFO is let
// go by a writer that opens and closes it, so that a failure never hangs the tests.
bool endsAtOnce(const std::function<void()> &read, const QString &fifo)
{
    std::atomic<bool> done = false;
    std::thread reader([&] {
        read();
        done = true;
    });
    const QDeadlineTimer seconds(10000);
    while (!done && !seconds.hasExpired())
        QThread::msleep(10);
    const bool atOnce = done;
    while (!done && kindAt(fifo) == S_IFIFO) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        QThread::msleep(10);
    }
    reader.join();
    return atOnce;
}

// A FIFO, a device or a socket in the place of the settings file or of the database
// password file, or where their link leads: the program's start, --get and --set refuse
// it at once, naming what it is; nothing waits on it, and nothing takes its place.
TEST_F(SettingsTool, AFileThatIsNoRegularFileIsRefusedAtOnceAndNamed)
{
    const SavedSettings saved;
    // The program's configuration folder is the tool's: its start reads the database
    // password file there.
    const ProgramFolderInHome programFolder(home.path());
    const QString folder = Settings::configFolder();
    environment["XDG_CONFIG_HOME"] = QFileInfo(folder).absolutePath();
    const QString pipe = home.filePath("pipe");
    // /dev/null, which a plain user cannot replace; root, who could, were a write to go
    // through, makes one of the test's own.
    QString device = "/dev/null";
    if (geteuid() == 0) {
        device = home.filePath("null");
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            device.clear();
    }
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    };
    const struct Case
    {
        const char *name;
        const char *file; // in whose place it stands
        QString end;      // where a link in that place leads; empty: no link
        mode_t kind;
        QString named; // as the messages name it
    } cases[] = {
        {"the settings file a FIFO", "backoffice.ini", {}, S_IFIFO, "a FIFO (named pipe)"},
        {"the settings file a link to a FIFO", "backoffice.ini", pipe, S_IFIFO, "a FIFO (named pipe)"},
        {"the settings file a socket", "backoffice.ini", {}, S_IFSOCK, "a socket"},
        {"the settings file a link to a device", "backoffice.ini", device, S_IFCHR, "a character device"},
        {"the database password file a FIFO", "db-password", {}, S_IFIFO, "a FIFO (named pipe)"},
        {"the database password file a link to a device", "db-password", device, S_IFCHR, "a character device"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == S_IFCHR && device.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": root may not make a device node here\n";
            continue;
        }
        const auto putBack = qScopeGuard([&] {
            QDir(QFileInfo(folder).absolutePath()).removeRecursively();
            QFile::remove(pipe);
        });
        const bool settings = QLatin1String(c.file) == QLatin1String("backoffice.ini");
        const QString file = folder + "/" + c.file;
        const QString end = c.end.isEmpty() ? file : c.end;
        const QString other = folder + (settings ? "/db-password" : "/backoffice.ini");
        ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--db-password"}, "first\n").exitCode, 0);
        ASSERT_TRUE(QFile::remove(file));
        if (end != file) {
            ASSERT_EQ(::symlink(QFile::encodeName(end).constData(), QFile::encodeName(file).constData()), 0);
        }
        if (c.kind == S_IFIFO) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(end).constData(), 0600), 0);
        } else if (c.kind == S_IFSOCK) {
            ASSERT_TRUE(socketAt(end));
        }
        ASSERT_EQ(kindAt(end), c.kind);
        const QStringList entries = entriesOf(folder);
        const QByteArray otherBytes = bytesOf(other);

        // A run that waits on it fails the test within seconds, not at the suite's time-out.
        const Result set = run({"--set", "ShopPhone=PH 2", "--db-password"}, "second\n", 5000);
        ASSERT_TRUE(set.ended) << "the write waits on it";
        EXPECT_EQ(set.exitCode, 1);
        EXPECT_EQ(set.err, "vemo-settings: the " + QString(settings ? "settings file " : "database password file ")
                               + end + " cannot be written: it is " + c.named
                               + ", not a regular file. Nothing was written. "
                               + (end == file ? "Move it" : "Move the link that leads to it") + " out of the way (mv "
                               + file + " " + file + ".old) and run the command again.\n");
        EXPECT_EQ(kindAt(end), c.kind) << "nothing takes its place";
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), end == file ? QString() : end);
        EXPECT_EQ(entriesOf(folder), entries) << "nothing is left beside it";
        EXPECT_EQ(bytesOf(other), otherBytes);

        const Result get = run({"--get", "ShopTitle"}, {}, 5000);
        ASSERT_TRUE(get.ended) << "the reading waits on it";
        if (settings) {
            EXPECT_EQ(get.exitCode, 1);
            EXPECT_EQ(get.out, "");
            EXPECT_TRUE(get.err.contains("it is " + c.named + ", not a regular file")) << get.err.toStdString();
        } else {
            EXPECT_EQ(get.exitCode, 0) << get.err.toStdString();
            EXPECT_EQ(get.out, "FIRST SHOP\n");
            EXPECT_TRUE(get.err.contains("The database password file " + file + " is " + c.named
                                         + ", not a regular file; it is ignored until a regular file takes its place."))
                << get.err.toStdString();
        }

        // The program's start.
        QString fault, warning, read = "unread";
        ASSERT_TRUE(endsAtOnce(
            [&] {
                if (settings) {
                    Settings::loadFrom(file);
                    fault = Settings::loadFault();
                } else {
                    read = Settings::readDbPassword(&warning);
                }
            },
            end))
            << "the start waits on it";
        if (settings) {
            EXPECT_TRUE(fault.contains("it is " + c.named + ", not a regular file")) << fault.toStdString();
        } else {
            EXPECT_EQ(read, "");
            EXPECT_TRUE(warning.contains(c.named)) << warning.toStdString();
        }
    }
}

// A disk that takes no locks (ENOLCK on some network shares; the refusal is made here by
// a library loaded into the tool): the command writes unheld, ends 0, and says so on
// standard error, with how to check what the settings hold.
TEST_F(SettingsTool, AWriteWhoseFolderCannotBeLockedIsDoneAndSaysSo)
{
    const QString folder = configHome() + "/Vemo";
    const Result first = run({"--set", "ShopTitle=FIRST SHOP"});
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.err, "") << "a folder held is not told of";
    environment = {{"LD_PRELOAD", VEMO_DISK_SHIM}, {"VEMO_FLOCK_ERRNO", QString::number(ENOLCK)}};

    const Result r = run({"--set", "ShopPhone=PH 2", "--db-password"}, "second\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "vemo-settings: warning: the folder " + folder
                         + " could not be locked (No locks available), so this write was not kept apart from other "
                           "writes of the settings running at the same time; check that the settings hold what was "
                           "set (vemo-settings --get KEY prints a setting as the program reads it).\n");
    environment.clear();
    EXPECT_EQ(run({"--get", "ShopTitle", "--get", "ShopPhone"}).out, "FIRST SHOP\nPH 2\n");
    QFile secret(folder + "/db-password");
    ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
    EXPECT_EQ(secret.readAll(), "second");
}

// The program's own save of the last folder, made in the window's thread, beside a write
// that does not end (a vemo-settings stopped part-way): it gives up after a moment with
// its warning, so the window never stands still for long, tells the owner why in one box,
// and the file asked for is returned all the same; the write it met ends 0 with its value
// in the file once it goes on, and a save after it keeps its folder without a word.
TEST_F(SettingsTool, TheProgramsOwnSaveBesideAWriteThatDoesNotEndGivesUpAtOnce)
{
    const SavedSettings saved;
    // The program's configuration folder is the tool's: its start reads the database
    // password file there.
    const ProgramFolderInHome programFolder(home.path());
    environment["XDG_CONFIG_HOME"] = QFileInfo(Settings::configFolder()).absolutePath();
    ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP"}).exitCode, 0);
    // Stopped once its file is made, as it replaces the settings file.
    QProcess stopped;
    environment["LD_PRELOAD"] = VEMO_DISK_SHIM;
    environment["VEMO_RENAME_ONTO"] = "backoffice.ini";
    environment["VEMO_RENAME_DOES"] = "stop";
    start(stopped, {"--set", "ShopTitle=STOPPED SHOP"});
    ASSERT_TRUE(stopped.waitForStarted(30000));
    const auto pid = static_cast<pid_t>(stopped.processId());
    const auto goOn = qScopeGuard([&] { ::kill(pid, SIGCONT); });
    siginfo_t state{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &state, WSTOPPED | WEXITED | WNOWAIT), 0);
    ASSERT_EQ(state.si_code, CLD_STOPPED);

    const QString exports = home.filePath("exports");
    shell::setSaveFileDialog([&](QWidget *, const shell::SaveRequest &) { return exports + "/march"; });
    const auto forget = qScopeGuard([] { shell::setSaveFileDialog({}); });
    static QStringList warned;
    warned.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { warned << message; });
    QString file;
    QElapsedTimer took;
    {
        ScriptedBoxes boxes;
        took.start();
        file = shell::askSaveFile(nullptr, "Save", "SalesReport.pdf", "PDF files (*.pdf)", "pdf");
        const qint64 waited = took.elapsed();
        qInstallMessageHandler(before);
        EXPECT_LT(waited, 3000) << "the window stands still while the save waits";
        ASSERT_EQ(warned.size(), 1);
        EXPECT_TRUE(warned[0].contains("another write of the settings (vemo-settings, or the program keeping a "
                                       "folder) is under way in " + Settings::configFolder()))
            << warned[0].toStdString();
        EXPECT_TRUE(warned[0].endsWith("Nothing was written. The next save keeps its folder.")) << warned[0].toStdString();
        ASSERT_EQ(boxes.records().size(), 1) << boxes.prompts().join(" | ").toStdString();
        EXPECT_EQ(boxes.records()[0].prompt, "The folder " + exports + " was not kept as the folder last saved into, "
                                             "since " + warned[0] + "\n\nThe save goes on.");
        EXPECT_EQ(boxes.records()[0].buttons, vbExclamation);
        EXPECT_EQ(boxes.records()[0].title, Module2::ShopTitle);
    }
    EXPECT_EQ(file, exports + "/march.pdf");

    ::kill(pid, SIGCONT);
    ASSERT_TRUE(stopped.waitForFinished(30000));
    EXPECT_EQ(stopped.exitCode(), 0) << stopped.readAllStandardError().toStdString();
    Settings::load();
    EXPECT_EQ(Module2::ShopTitle, "STOPPED SHOP");
    EXPECT_EQ(Settings::savedValue("LastSaveFolder"), "") << "the save that gave up wrote nothing";

    ScriptedBoxes boxes;
    EXPECT_EQ(shell::askSaveFile(nullptr, "Save", "SalesReport.pdf", "PDF files (*.pdf)", "pdf"),
              exports + "/march.pdf");
    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(Settings::savedValue("LastSaveFolder"), exports);
}

// An editor takes no lock of the folder: its save that lands while a command writes the
// settings file, after the command read it and before its rename (the tool is held
// there), is kept, whether saved in place or by a rename of its own, or made where there
// was no file; the command ends 1 saying so, and leaves nothing beside the file. The same
// on a disk that cannot swap two files in one step, where a write still goes through.
TEST_F(SettingsTool, AnEditorsSaveWhileACommandWritesTheFileIsKept)
{
    const QString folder = configHome() + "/Vemo";
    const QByteArray editors = "[General]\r\nShopTitle=THE EDITOR'S\r\n";
    const auto inPlace = [&] {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(editors), editors.size());
    };
    const auto byRename = [&] {
        QFile f(folder + "/backoffice.ini.saving");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(editors), editors.size());
        f.close();
        ASSERT_EQ(::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(ini()).constData()), 0);
    };
    const struct Case
    {
        const char *name;
        bool existed;
        std::function<void()> save;
        int exchangeRefused; // errno of renameat2 with RENAME_EXCHANGE or RENAME_NOREPLACE; 0: none
    } cases[] = {
        {"saved in place", true, inPlace, 0},
        {"saved by a rename", true, byRename, 0},
        {"made where there was none", false, inPlace, 0},
        {"saved in place, on a disk that cannot swap", true, inPlace, EINVAL},
        {"saved by a rename, on a disk that cannot swap", true, byRename, EINVAL},
        {"made where there was none, on a disk that cannot swap", false, byRename, ENOSYS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        environment = {{"LD_PRELOAD", VEMO_DISK_SHIM}};
        if (c.exchangeRefused != 0)
            environment["VEMO_EXCHANGE_ERRNO"] = QString::number(c.exchangeRefused);
        if (c.existed) {
            // Made, then written again, on that disk.
            for (const char *set : {"ShopTitle=FIRST SHOP", "ShopPhone=PH 1"}) {
                const Result r = run({"--set", set});
                ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            }
            EXPECT_EQ(run({"--get", "ShopTitle", "--get", "ShopPhone"}).out, "FIRST SHOP\nPH 1\n");
            EXPECT_EQ(entriesOf(folder), QStringList{"backoffice.ini"});
        }

        // Held at its rename, after it has read the file and built its text.
        environment["VEMO_RENAME_ONTO"] = "backoffice.ini";
        environment["VEMO_RENAME_DOES"] = "stop";
        QProcess held;
        start(held, {"--set", "ShopTitle=OURS"});
        ASSERT_TRUE(held.waitForStarted(30000));
        const auto pid = static_cast<pid_t>(held.processId());
        auto goOn = qScopeGuard([&] { ::kill(pid, SIGCONT); });
        siginfo_t state{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &state, WSTOPPED | WEXITED | WNOWAIT), 0);
        ASSERT_EQ(state.si_code, CLD_STOPPED);
        c.save();
        // Continued, and again wherever it stops at another rename onto the file.
        ::kill(pid, SIGCONT);
        for (int tries = 0; tries < 30 && !held.waitForFinished(1000); ++tries)
            ::kill(pid, SIGCONT);
        ASSERT_EQ(held.state(), QProcess::NotRunning);
        goOn.dismiss();
        EXPECT_EQ(held.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(held.readAllStandardError()),
                  "vemo-settings: the settings file " + ini()
                      + " cannot be written: another program wrote it while this command did, and what that "
                        "program wrote is kept. Nothing of this command stands. Run the command again.\n");
        EXPECT_EQ(filesUnder(folder), (QMap<QString, QByteArray>{{"backoffice.ini", editors}}));
        environment.clear();
        EXPECT_EQ(run({"--get", "ShopTitle"}).out, "THE EDITOR'S\n");
    }
}

// A link into a folder that cannot be resolved (one that does not exist, one within a
// folder the user may not enter, a file where a folder belongs) leads to no file that
// reading the settings reaches: the write is refused, saying so, and nothing is made.
TEST_F(SettingsTool, ALinkIntoAFolderThatCannotBeResolvedIsRefusedAndNothingIsMade)
{
    const QString folder = configHome() + "/Vemo";
    const QString closed = folder + "/closed";
    const struct Case
    {
        const char *name;
        const char *to;
        int reason;
    } cases[] = {
        {"a folder that does not exist", "missing-folder/real.ini", ENOENT},
        {"a folder within one the user may not enter", "closed/inner/real.ini", EACCES},
        {"a file where a folder belongs", "note.txt/inner/real.ini", ENOTDIR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reason == EACCES && geteuid() == 0)
            continue; // root enters every folder; a file where a folder belongs stands for it
        const auto putBack = qScopeGuard([&] {
            QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(configHome()).removeRecursively();
        });
        ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP"}).exitCode, 0);
        ASSERT_TRUE(QFile::remove(ini()));
        ASSERT_EQ(::symlink(c.to, QFile::encodeName(ini()).constData()), 0);
        ASSERT_TRUE(QDir().mkpath(closed + "/inner"));
        QFile note(folder + "/note.txt");
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.close();
        const QMap<QString, QByteArray> before = filesUnder(home.path());

        QFile::setPermissions(closed, {});
        const Result r = run({"--set", "ShopPhone=PH 2"});
        QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "vemo-settings: the settings file " + ini()
                             + " cannot be written: it is a link that leads to no file ("
                             + QString::fromLocal8Bit(std::strerror(c.reason)) + "). Nothing was written. Point it at "
                             "the file (ls -l " + ini() + " shows where it leads), then run the command again.\n");
        EXPECT_TRUE(filesUnder(home.path()) == before) << "nothing is made";
    }
}

TEST_F(SettingsTool, AnUnknownKeyIsRefusedWithTheKnownKeysAndNothingIsWritten)
{
    for (const char *pair : {"ShopTitel=X", "shoptitle=X"}) {
        SCOPED_TRACE(pair);
        const Result r = run({"--set", "ReportTitle=MY SHOP", "--set", pair});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("unknown setting \"%1\"").arg(QString(pair).section('=', 0, 0))))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("ShopTitle, ReportTitle, ShopAddress")) << r.err.toStdString();
        EXPECT_FALSE(iniText().contains("MY SHOP")) << "nothing of a refused command is written";
    }
}

// A word that is no option, a blank owner's name by either road, or a value that the
// program would not take (a folder that is no whole path, a connection that names no
// database, a database password with blanks around it, which the program does not read)
// is refused, naming it, and nothing of the command is written.
TEST_F(SettingsTool, AStrayWordABlankOwnerOrAValueNotTakenIsRefusedAndNothingIsWritten)
{
    ASSERT_EQ(run({"--set", "ShopPhone=OLD"}).exitCode, 0);
    const QString before = iniText();
    const struct Case
    {
        QStringList command;
        QString error; // what standard error begins with
        QByteArray input = "open sesame\n";
    } cases[] = {
        {{"--get", "ShopPhone", "DbServer"}, "\"DbServer\" is no option of vemo-settings"},
        {{"DbServer"}, "\"DbServer\" is no option of vemo-settings"},
        {{"--set", "ShopPhone=NEW", "ShopTitle=X"}, "\"ShopTitle=X\" is no option of vemo-settings"},
        {{"--set", "OwnerUserName=   "}, "the user name must not be empty"},
        {{"--owner", "   ", "--full-password"}, "the user name must not be empty"},
        {{"--set", "AppFolder=C:\\temp"},
         "the value of AppFolder, \"C:\\temp\", is no whole path of this system (begun by / or ~/): it would lie in "
         "another folder for each folder the program starts from. Nothing was written. Give AppFolder a whole path, "
         "as /srv/vemo or ~/Vemo_Supermarket.\n"},
        {{"--set", "InstallFolder=\\\\nas\\vemo"}, "the value of InstallFolder, \"\\\\nas\\vemo\", is no whole path"},
        {{"--set", "InstallFolder=Vemo_Supermarket"}, "the value of InstallFolder, \"Vemo_Supermarket\", is no whole path"},
        {{"--set", "InstallFolder=~"}, "the value of InstallFolder, \"~\", is no whole path"},
        {{"--set", "AppFolder="}, "the value of AppFolder, \"\", is no whole path"},
        {{"--set", "ConnectionString="}, "the value of ConnectionString names no database. Nothing was written. Give "
                                         "ConnectionString SQLite: and the database file (as "
                                         "SQLite:/srv/vemo/VemoData.db), or an ODBC connection string.\n"},
        {{"--connection-string", "sqlite:  "}, "the value of ConnectionString names no database"},
        {{"--connection-string", "  "}, "the value of ConnectionString names no database"},
        {{"--db-password"}, "the database password begins or ends with a blank, which the program does not read. "
                            "Nothing was written. Type it without blanks around it.\n", "  pass word  \n"},
        {{"--db-password"}, "the database password begins or ends with a blank", "pass word \n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const Result r = run(c.command, c.input);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("vemo-settings: " + c.error)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Nothing was written.")) << r.err.toStdString();
        EXPECT_EQ(iniText(), before);
    }
}

// Values that only read back in quotes (blanks around them, quotes around them, a
// leading "@@") and values with backslashes are set and read back as given; a value with a
// control character, which no setting holds, is refused and nothing is written.
TEST_F(SettingsTool, AValueThatNeedsQuotesReadsBackAsGiven)
{
    const SavedSettings saved;
    const QString values[] = {" LEADING", "TRAILING ", "@@AT", "@AT", "A\\\\B", "\\\\server\\share", "SAY \"HI\"",
                              "\"QUOTED\"", "\"", "\\x41", "\\t", "C:\\new\\", "\" C:\\x41 \""};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        QFile::remove(ini());
        const Result r = run({"--set", "DbName=" + value});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        Settings::loadFrom(ini());
        EXPECT_EQ(Module2::DbName, value) << iniText().toStdString();
        EXPECT_EQ(Settings::loadFault(), "");
    }
    const struct
    {
        QString value;
        const char *what;
    } controls[] = {{"LINE 1\nLINE 2", "a line break"}, {"A\tB", "a tab"}, {"CR\r", "a line break"},
                    {"BELL\a", "the control character U+0007"}, {"\x01ONE", "the control character U+0001"}};
    ASSERT_EQ(run({"--set", "DbName=OLD"}).exitCode, 0);
    const QString before = iniText();
    for (const auto &c : controls) {
        SCOPED_TRACE(c.what);
        const Result r = run({"--set", "DbName=" + c.value});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("the value of DbName holds %1, which no setting holds. Nothing was "
                                                  "written. Give DbName a value of plain text.")
                                       .arg(c.what)))
            << r.err.toStdString();
        EXPECT_EQ(iniText(), before);
    }
}

TEST_F(SettingsTool, HelpNamesTheKeysThatHeadThePrintedReports)
{
    const Result r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("ReportTitle")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("ShopAddress"));
    EXPECT_TRUE(r.out.contains("Printed reports are headed by ReportTitle and ShopAddress."));
}

// DbServer and DbName, the log-on of earlier versions' report templates, choose nothing:
// the help says so, and a --set of either writes the value and says so on standard error;
// a key that does something is set without that word.
TEST_F(SettingsTool, ASettingThatDoesNothingIsWrittenAndSaysSo)
{
    const SavedSettings saved;
    const Result help = run({"--help"});
    EXPECT_TRUE(help.out.simplified().contains(
        "DbServer and DbName are taken, as files of earlier versions hold them, but the program does not use them: "
        "its reports read the database that ConnectionString opens."))
        << help.out.toStdString();

    const auto note = [](const char *key) {
        return QStringLiteral("vemo-settings: %1 was written, but the program does not use it: its reports read the "
                              "database that ConnectionString opens.\n")
            .arg(QLatin1String(key));
    };
    const struct
    {
        QStringList arguments;
        QString err;
    } cases[] = {
        {{"--set", "DbServer=SHOPPC\\SQLEXPRESS"}, note("DbServer")},
        {{"--set", "DbName=VemoData2", "--set", "ShopTitle=X"}, note("DbName")},
        {{"--set", "DbName=VemoData3", "--set", "DbServer=SHOPPC"}, note("DbServer") + note("DbName")},
        {{"--set", "DbUser=SHOPNET\\tally", "--set", "ShopTitle=Y"}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, c.err);
        Settings::loadFrom(ini());
        const QString last = c.arguments.at(c.arguments.size() - 1);
        EXPECT_EQ(inHand(last.section('=', 0, 0)), last.section('=', 1)) << iniText().toStdString();
    }
}

// A report title or address is measured in the font its header line prints in: one
// wider than the narrowest report prints whole is refused, naming the setting and the
// limit, and nothing of the command is written; an ordinary one of many characters, and
// the room's worth of the widest letter, are taken.
TEST_F(SettingsTool, AReportTitleOrAddressWiderThanEveryHeaderPrintsIsRefused)
{
    const SavedSettings saved;
    ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP"}).exitCode, 0);
    const QString title = QStringLiteral("15-point bold DejaVu Sans"), address = QStringLiteral("10-point DejaVu Sans");
    const struct {
        QString key, value;
        const char *wide;  // its width in the message of the refusal; null when it is taken
        QString font;
        int letters;
    } cases[] = {
        {"ReportTitle", "SRI VENKATESHWARA SUPER MARKET PVT LTD", nullptr, title, 31},
        {"ReportTitle", QString(31, QLatin1Char('W')), nullptr, title, 31},
        {"ReportTitle", QString(32, QLatin1Char('W')), "186.8", title, 31},
        {"ReportTitle", "SREE ANNAPOORNA HYPER MARKET AND DEPARTMENT STORES PRIVATE LIMITED", "242.0", title, 31},
        {"ShopAddress", "DOOR NO 14/223 A, NEAR BUS STAND, PALARIVATTOM, KOCHI 682025", nullptr, address, 53},
        {"ShopAddress", QString(53, QLatin1Char('W')), nullptr, address, 53},
        {"ShopAddress", QString(54, QLatin1Char('W')), "187.6", address, 53},
        {"ShopAddress",
         "DOOR NO 14/223 A, NEAR PRIVATE BUS STAND, MAIN ROAD, PALARIVATTOM, ERNAKULAM DISTRICT, KOCHI - 682025",
         "206.0", address, 53},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 characters").arg(c.key).arg(c.value.size()).toStdString());
        const QString before = iniText();
        const Result r = run({"--set", "ShopTitle=SECOND SHOP", "--set", c.key + "=" + c.value});
        if (c.wide) {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, QStringLiteral("vemo-settings: %1 is %2 mm wide in its line of the report headers (%3), "
                                            "and the narrowest report prints at most 185.9 mm of it whole: about %4 "
                                            "capital letters W, more of narrower letters. Nothing was written.\n")
                                 .arg(c.key, QLatin1String(c.wide), c.font)
                                 .arg(c.letters));
            EXPECT_EQ(iniText(), before);
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            Settings::loadFrom(ini());
            EXPECT_EQ(inHand(c.key), c.value);
            EXPECT_TRUE(iniText().contains("ShopTitle=SECOND SHOP"));
            ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP"}).exitCode, 0);
        }
    }
    // The help says the same limits.
    const Result help = run({"--help"});
    EXPECT_TRUE(help.out.simplified().contains(
        "ReportTitle at most 185.9 mm of 15-point bold DejaVu Sans (about 31 capital letters W), ShopAddress at most "
        "185.9 mm of 10-point DejaVu Sans (about 53 capital letters W). A wider one is refused."))
        << help.out.toStdString();
}

// The tool shows nothing: with a platform named that cannot start (xcb without a
// display) it measures the report headers offscreen, and writes.
TEST_F(SettingsTool, APlatformThatCannotStartGivesWayToOffscreen)
{
    environment["QT_QPA_PLATFORM"] = "xcb";
    Result r = run({"--set", "ShopTitle=X", "--set", "ReportTitle=" + QString(31, QLatin1Char('W'))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("xcb")) << r.err.toStdString();
    EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value("ShopTitle").toString(), "X");
    EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value("ReportTitle").toString(), QString(31, QLatin1Char('W')));

    r = run({"--set", "ReportTitle=" + QString(32, QLatin1Char('W'))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("ReportTitle is 186.8 mm wide")) << r.err.toStdString();
}

// The receipt printer's port is kept in the shop's database, the one the settings name
// (those of the same command included); it and the command's settings are set together,
// or none of them.
TEST_F(SettingsTool, TheReceiptPortIsSetInTheDatabaseOfTheSettings)
{
    TestDatabase shop;
    const QString connection = "SQLite:" + shop.file();
    Result r = run({"--connection-string", connection, "--receipt-port", "/dev/usb/lp0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(shop.scalar("SELECT PortNo FROM PrinterSet").toString(), "/dev/usb/lp0");
    EXPECT_EQ(shop.count("PrinterSet"), 1);
    EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value("ConnectionString").toString(), connection);

    // The settings cannot be written: the port stays as it was.
    QFile::remove(ini());
    QDir().mkdir(ini());
    r = run({"--connection-string", connection, "--receipt-port", "/dev/usb/lp1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("a folder stands in its place")) << r.err.toStdString();
    EXPECT_EQ(shop.scalar("SELECT PortNo FROM PrinterSet").toString(), "/dev/usb/lp0");
    QDir().rmdir(ini());
    ASSERT_EQ(run({"--connection-string", connection}).exitCode, 0);

    // A database that cannot be opened is told as the sign-in tells it, without a
    // password, and the command's settings are not written.
    const QString before = iniText();
    r = run({"--connection-string", "Driver={/opt/Hunter2;Pw/libtds.so};PWD={Hunter2;Pw}", "--receipt-port",
             "/dev/usb/lp1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("/opt/****/libtds.so")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Hunter2")) << r.err.toStdString();
    EXPECT_EQ(iniText(), before);

    // Without a row of printer settings nothing is made up: the owner is told.
    shop.exec("DELETE FROM PrinterSet");
    r = run({"--set", "ShopTitle=NOT WRITTEN", "--receipt-port", "receipt.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("PrinterSet holds no row")) << r.err.toStdString();
    EXPECT_EQ(shop.count("PrinterSet"), 0);
    EXPECT_EQ(iniText(), before);

    r = run({"--receipt-port", " "});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("must not be empty")) << r.err.toStdString();
}

// A database folder that the user may not enter is named by --receipt-port as at
// sign-in: the folder, whose it is, and the mend.
TEST_F(SettingsTool, TheReceiptPortNamesADatabaseFolderTheUserMayNotEnterWithItsMend)
{
    TestDatabase shop;
    const QString shut = home.filePath("shut");
    ASSERT_TRUE(QDir().mkpath(shut));
    ASSERT_TRUE(QFile::copy(shop.file(), shut + "/shop.db"));
    ASSERT_EQ(run({"--connection-string", "SQLite:" + shut + "/shop.db"}).exitCode, 0);
    // Root enters every folder: there the tool runs as nobody, in a home of nobody's.
    if (geteuid() == 0) {
        ASSERT_EQ(QProcess::execute("chown", {"-R", "65534:65534", home.path()}), 0);
        runAs = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const QString before = iniText();
    ASSERT_TRUE(QFile::setPermissions(shut, {}));
    const auto open = qScopeGuard([&] { QFile::setPermissions(shut, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    const Result r = run({"--receipt-port", "/dev/usb/lp0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "vemo-settings: the database cannot be opened, so nothing was written. The database file " + shut
                         + "/shop.db cannot be reached: its folder " + shut
                         + " is yours, but its permissions do not let you enter or write in it.\n\nTo mend it:\n"
                           "chmod u+wx " + shut + "\n");
    EXPECT_EQ(iniText(), before);
}

// The program runs while the owner sets values with vemo-settings: each holds from its
// next use, without a restart.
TEST_F(SettingsTool, ValuesSetWhileTheProgramRunsHoldFromTheirNextUse)
{
    const SavedSettings saved;
    TestDatabase shop;
    QTemporaryDir later;
    ASSERT_EQ(run({"--set", "ShopTitle=FIRST SHOP", "--set", "InstallFolder=" + shop.folder()}).exitCode, 0);
    Settings::loadFrom(ini()); // the program starts
    ScriptedBoxes boxes;
    shell::MDIReport main;
    main.show();
    EXPECT_EQ(main.windowTitle(), "FIRST SHOP  - ");
    main.menuItem("B2BReport")->trigger();
    QPushButton *excel = main.findChild<QPushButton *>("cmdprint");
    ASSERT_NE(excel, nullptr);

    QTest::mouseClick(excel, Qt::LeftButton);
    ASSERT_EQ(boxes.records().size(), 1);
    EXPECT_TRUE(boxes.records()[0].prompt.contains("ShopPlaceOfSupply")) << boxes.records()[0].prompt.toStdString();
    EXPECT_EQ(boxes.records()[0].title, "FIRST SHOP");

    ASSERT_EQ(run({"--set", "ShopPlaceOfSupply=32-Kerala", "--set", "ShopTitle=SECOND SHOP", "--set",
                   "ReportTitle=SECOND SHOP", "--set", "InstallFolder=" + later.path()})
                  .exitCode,
              0);
    // The export now passes the check and looks for its workbook in the new folder.
    QTest::mouseClick(excel, Qt::LeftButton);
    ASSERT_EQ(boxes.records().size(), 2);
    EXPECT_EQ(boxes.records()[1].prompt, "PLEASE CREATE " + QDir::toNativeSeparators(later.filePath("Gst.xls")));
    EXPECT_EQ(boxes.records()[1].title, "SECOND SHOP");
    EXPECT_EQ(main.windowTitle(), "SECOND SHOP  - ");

    ASSERT_EQ(run({"--set", "ReportTitle=THIRD SHOP", "--set", "AppFolder=" + later.path()}).exitCode, 0);
    clickTheDesk(main); // the press that asks for the print
    const report::ReportRequest print = shell::PrintRoad::viewerRequest("SalesReport.rpt", "SalesPrint");
    EXPECT_EQ(print.title, "THIRD SHOP");
    EXPECT_EQ(print.templateFolder, later.path());
    shell::closeWindow("frmBtoB");
}

// The settings file made unreadable while the program runs (no file, or no text at all):
// the presses that follow keep every value in hand. One emptied, cut by another writer or
// with a header typed wrong is read as it stands, as the start reads it. Either is told in
// the window once, as the start tells it; the first press after the file is whole again
// takes it, and tells nothing.
TEST_F(SettingsTool, AnUnreadableFileLeavesEveryValueAsItWasAndACutOneIsReadAsItStands)
{
    const SavedSettings saved;
    TestDatabase shop;
    ASSERT_EQ(run({"--set", "ShopTitle=ANNAPOORNA STORES", "--set", "ReportTitle=ANNAPOORNA STORES", "--set",
                   "ShopAddress=MAIN ROAD, THRISSUR - 680001", "--set", "ShopPlaceOfSupply=32-Kerala", "--set",
                   "InstallFolder=" + home.filePath("shop"), "--owner", "rajan", "--full-password"},
                  "open sesame\n")
                  .exitCode,
              0);
    const QByteArray whole = iniText().toUtf8();
    ASSERT_TRUE(whole.contains("ShopAddress=MAIN ROAD, THRISSUR - 680001\n")) << whole.toStdString();
    Settings::loadFrom(ini()); // the program starts
    ScriptedBoxes boxes;
    shell::MDIReport main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto press = [&] {
        clickTheDesk(main);
        QCoreApplication::processEvents(); // what a press tells, it tells once delivered
    };
    qsizetype told = boxes.records().size();
    ASSERT_EQ(told, 0);

    QByteArray utf16;
    for (const char16_t c : QString::fromUtf8(whole).toStdU16String())
        utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
    const qsizetype address = whole.indexOf("ShopAddress=");
    const struct Case
    {
        const char *name;
        std::function<void()> spoil;
        bool kept; // the values in hand stay; otherwise the file is read as the start reads it
        const char *why; // what a kept file's box says
    } cases[] = {
        {"empty", [&] { writeIni({}); }, false, nullptr},
        {"cut inside a value", [&] { writeIni(whole.left(whole.indexOf("THRISSUR"))); }, false, nullptr},
        {"cut inside a key", [&] { writeIni(whole.left(address + 8)); }, false, nullptr},
        {"cut after a key", [&] { writeIni(whole.left(address + 12)); }, false, nullptr},
        {"cut before the last newline", [&] { writeIni(whole.chopped(1)); }, false, nullptr},
        {"cut at the end of a line", [&] { writeIni(whole.left(address)); }, false, nullptr},
        {"whole, then a section left open", [&] { writeIni(whole + "[Shop\n"); }, false, nullptr},
        {"a header typed wrong above every line", [&] { writeIni("[Genral]\n" + whole); }, false, nullptr},
        {"saved as UTF-16", [&] { writeIni("\xFF\xFE" + utf16); }, true, "it is saved as UTF-16"},
        {"a folder in its place",
         [&] {
             QFile::remove(ini());
             QDir().mkdir(ini());
         },
         true, "it cannot be read"},
        {"readable by nobody (as root, read anyway)",
         [&] {
             writeIni(whole);
             QFile::setPermissions(ini(), {});
         },
         true, "it cannot be read"},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList inHand = settingsInHand();
        if (std::string(c.name).find("root") != std::string::npos && geteuid() == 0)
            continue; // root reads every file; the folder stands for an unreadable file there
        c.spoil();
        press();
        press(); // and again: the same reading, told once
        const QStringList taken = settingsInHand();
        EXPECT_EQ(main.windowTitle(), Module2::ShopTitle + "  - ");
        const QStringList prompts = boxes.prompts().mid(told);
        told = boxes.records().size();
        if (c.kept) {
            EXPECT_EQ(taken, inHand);
            ASSERT_EQ(prompts.size(), 1);
            EXPECT_TRUE(prompts[0].contains(c.why)) << prompts[0].toStdString();
            EXPECT_TRUE(prompts[0].contains("The settings in hand stay until it is mended.")) << prompts[0].toStdString();
        } else {
            EXPECT_FALSE(taken == inHand);
            Settings::loadFrom(ini());
            EXPECT_EQ(taken, settingsInHand()) << "read as the start reads it";
            const QString atStart = shell::settingsPrompt(ini());
            EXPECT_EQ(prompts, atStart.isEmpty() ? QStringList() : QStringList{atStart}) << "told as the start tells it";
        }

        // Whole again, with a new title: the next press takes it, and tells nothing.
        QDir().rmdir(ini());
        QFile::setPermissions(ini(), QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray title = "ROUND " + QByteArray::number(++round);
        writeIni(QByteArray(whole).replace("ShopTitle=ANNAPOORNA STORES", "ShopTitle=" + title));
        press();
        EXPECT_EQ(main.windowTitle(), title + "  - ");
        EXPECT_EQ(Module2::ShopAddress, "MAIN ROAD, THRISSUR - 680001");
        EXPECT_EQ(Module2::ShopPlaceOfSupply, "32-Kerala");
        EXPECT_EQ(Module2::OwnerUserName, "RAJAN");
        EXPECT_EQ(boxes.records().size(), told);
    }
}

// `text` in UTF-16, little-endian, as a Windows editor saves "Unicode" (without its byte
// order mark).
QByteArray utf16Le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += char(c.unicode() & 0xff) + QByteArray(1, char(c.unicode() >> 8));
    return bytes;
}

// True where the sign-in's connection opens the shop's database on the settings read;
// it is closed again.
bool databaseOpens()
{
    const bool opened = Module2::OpenConnection();
    const bool open = Module2::DbConnection.isOpen();
    Module2::DbConnection.close();
    return opened && open;
}

// The owner RAJAN and the full-access password OPEN SESAME, as lines of the settings file.
QByteArray ownerLines()
{
    return "OwnerUserName=RAJAN\nFullAccessPasswordHash=" + PasswordHash::hash("OPEN SESAME").toUtf8() + "\n";
}

// The program started on `iniFile` says nothing before the sign-in, and the settings
// name `owner` with the full-access password OPEN SESAME.
void expectAStartThatSignsIn(const QString &iniFile, const QString &owner)
{
    ScriptedBoxes boxes;
    std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(iniFile));
    EXPECT_TRUE(boxes.records().isEmpty()) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(Module2::OwnerUserName, owner);
    EXPECT_TRUE(PasswordHash::verify("OPEN SESAME", Module2::FullAccessPasswordHash));
}

// The program starts on settings that hold no owner's user name, or on a file it cannot
// read whole: before the sign-in shows, the owner is told which file, why, and the
// command that mends it (for lines it could not read, only the mend of the settings they
// name), and is offered no mend that leads back there. A whole file that names the owner
// starts without a word, its last line ended or not.
TEST_F(SettingsTool, AtTheStartAFileNotReadWholeOrWithoutOwnerIsNamedWithItsMendBeforeTheSignIn)
{
    const SavedSettings saved;
    EndProgramRecorder ends;
    ASSERT_EQ(run({"--set", "ShopTitle=ANNAPOORNA STORES", "--owner", "rajan", "--full-password"}, "open sesame\n")
                  .exitCode,
              0);
    const QByteArray whole = iniText().toUtf8();
    const QByteArray withoutOwner = QByteArray(whole).replace("OwnerUserName=RAJAN\n", "");
    ASSERT_NE(withoutOwner, whole) << whole.toStdString();
    const QByteArray garbage("\x89PNG\r\n\x1a\n[\x01\xff\xfe=\x02\n"); // a picture saved over it
    const QByteArray picture("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\n", 17); // one with its NUL bytes
    const QString folder = QFileInfo(ini()).absolutePath();
    // The user the program runs as, whatever sudo left in $USER.
    const QString user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    const struct Case
    {
        const char *name;
        std::function<void()> spoil;
        const char *why;   // nullptr: no box
        bool ownerLost;    // no owner's user name is set
        QString hint;      // a further line of the box, where there is one
        bool ownerCommand = true; // the box gives the command that sets the owner and passwords
        QString installFolder = Settings::defaultInstallFolder();
    } cases[] = {
        {"missing", [&] { QFile::remove(ini()); }, "does not exist", true, {}},
        {"whole", [&] { writeIni(whole); }, nullptr, false, {}},
        {"whole, after --set of another setting",
         [&] {
             QFile::remove(ini());
             ASSERT_EQ(run({"--set", "ShopTitle=ANNAPOORNA STORES"}).exitCode, 0);
         },
         "sets no owner's user name", true, {}},
        {"empty", [&] { writeIni({}); }, "sets no owner's user name", true, {}},
        {"garbage", [&] { writeIni(garbage); },
         "line 1 and line 2 are not settings of the form KEY=VALUE in UTF-8 text; line 3 begins a section header "
         "without its \"]\"", true,
         "To mend it, correct or remove those lines in a text editor.\nTo set the owner"},
        {"a picture with NUL bytes", [&] { writeIni(picture); },
         "it holds NUL bytes, which no text holds (as a crash or a full disk can leave a file)", true,
         "To mend it, open it in a text editor, delete the NUL bytes (shown as ^@ or as blanks) and save it", false},
        {"its last line without its newline", [&] { writeIni(whole.chopped(1)); }, nullptr, false, {}},
        {"its last line without its newline, a folder's", [&] { writeIni(whole + "InstallFolder=/tmp/h"); },
         nullptr, false, {}, false, "/tmp/h"},
        {"a line not of the form KEY=VALUE, a folder's", [&] { writeIni(whole + "InstallFolder /tmp/h\n"); },
         "line 4 (InstallFolder) is not a setting of the form KEY=VALUE in UTF-8 text.\nThe built-in settings stand "
         "in for InstallFolder.", false,
         "To mend it, correct that line in a text editor, or set it anew:\nvemo-settings --set "
         "InstallFolder=/path/to/folder", false},
        {"a line not of the form KEY=VALUE, the owner's", [&] { writeIni(withoutOwner + "OwnerUserName RAJAN\n"); },
         "(OwnerUserName) is not a setting", true,
         "or set it anew:\nvemo-settings --owner NAME", true},
        {"a line not of the form KEY=VALUE, a folder's, the owner without a full-access password",
         [&] { writeIni("OwnerUserName=RAJAN\nInstallFolder /tmp/h\n"); },
         "line 2 (InstallFolder) is not a setting", false,
         "vemo-settings --set InstallFolder=/path/to/folder\nThe owner RAJAN has no full-access password, so the sign-in refuses "
         "every password of RAJAN. To set it:\nvemo-settings --full-password",
         false},
        {"a value not of UTF-8 text, the address's", [&] { writeIni(whole + "ShopAddress=CH\xC2TEAU ROAD\n"); },
         "line 4 (ShopAddress) is not a setting of the form KEY=VALUE in UTF-8 text", false,
         "\nvemo-settings --set ShopAddress=...", false},
        {"a folder in its place",
         [&] {
             QFile::remove(ini());
             QDir().mkdir(ini());
         },
         "cannot be read", true, "sudo chown -R " + user + " " + folder},
        {"a file in place of its folder",
         [&] {
             QDir(folder).removeRecursively();
             QFile f(folder);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "cannot be read", true, folder + " is a file where a folder belongs: move it away first."},
        {"its folder unreadable, as root leaves it (not as root)",
         [&] {
             writeIni(whole);
             QFile::setPermissions(folder, QFile::WriteOwner);
         },
         "cannot be read (Permission denied)", true, "sudo chown -R " + user + " " + folder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).find("not as root") != std::string::npos && geteuid() == 0)
            continue; // root reads every folder; a file in place of the folder stands for it there
        c.spoil();
        ScriptedBoxes boxes;
        bool signInShown = false;
        MsgBoxScript::whileShown([&](const MsgBoxScript::Record &) {
            for (QWidget *w : QApplication::topLevelWidgets())
                signInShown = signInShown || (qobject_cast<shell::frmownerpassword *>(w) && w->isVisible());
        });
        std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
        EXPECT_TRUE(signIn->isVisible());
        EXPECT_EQ(Module2::OwnerUserName.isEmpty(), c.ownerLost);
        EXPECT_EQ(boxes.records().size(), c.why ? 1 : 0) << boxes.prompts().join(" | ").toStdString();
        if (c.why && !boxes.records().isEmpty()) {
            const MsgBoxScript::Record &r = boxes.records()[0];
            EXPECT_FALSE(signInShown) << "told before the sign-in";
            EXPECT_TRUE(r.prompt.contains(QDir::toNativeSeparators(ini()))) << r.prompt.toStdString();
            EXPECT_TRUE(r.prompt.contains(c.why)) << r.prompt.toStdString();
            EXPECT_EQ(r.prompt.contains("\nvemo-settings --owner NAME --full-password --restricted-password"),
                      c.ownerCommand)
                << r.prompt.toStdString();
            EXPECT_EQ(r.prompt.contains("no owner's user name"), c.ownerLost) << r.prompt.toStdString();
            EXPECT_TRUE(r.prompt.contains(c.hint)) << r.prompt.toStdString();
            EXPECT_FALSE(r.prompt.contains("remove the file")) << "a mend that leads to no owner";
            EXPECT_EQ(r.icon(), vbExclamation);
            EXPECT_EQ(r.title, Module2::ShopTitle);
        }
        EXPECT_EQ(Module2::InstallFolder, c.installFolder);
        signIn.reset();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (QFileInfo(folder).isFile())
            QFile::remove(folder);
        QDir().rmdir(ini());
        QDir().mkpath(folder);
    }

    // The mend the box gives, on the owner's line not of the form KEY=VALUE: the tool sets
    // that line, and the next start signs the owner in.
    writeIni(withoutOwner + "OwnerUserName RAJAN\n");
    const Result mend = run({"--owner", "rajan", "--full-password", "--restricted-password"}, "open sesame\nstaff1\n");
    ASSERT_EQ(mend.exitCode, 0) << mend.err.toStdString();
    expectAStartThatSignsIn(ini(), "RAJAN");
    EXPECT_TRUE(ends.codes.isEmpty());
}

// The mend the box gives, run while the sign-in shows: the sign-in takes it at the next
// key, and the owner signs in, without starting the program again.
TEST_F(SettingsTool, TheOwnerSetWhileTheSignInShowsSignsIn)
{
    const SavedSettings saved;
    EndProgramRecorder ends;
    TestDatabase shop;
    ScriptedBoxes boxes;
    QPointer<shell::frmownerpassword> signIn = shell::startProgram(ini()); // no settings file yet
    EXPECT_TRUE(boxes.prompts().join("").contains("does not exist")) << "told";

    const Result mend = run({"--connection-string", "SQLite:" + shop.file(), "--owner", "rajan", "--full-password",
                             "--restricted-password"},
                            "open sesame\nstaff1\n");
    ASSERT_EQ(mend.exitCode, 0) << mend.err.toStdString();
    auto *Text1 = signIn->findChild<QLineEdit *>("Text1");
    auto *Text2 = signIn->findChild<QLineEdit *>("Text2");
    QTest::keyClicks(Text1, "rajan");
    QTest::keyClick(Text1, Qt::Key_Return);
    EXPECT_FALSE(Text2->isReadOnly()) << "the owner's name is refused";
    QTest::keyClicks(Text2, "open sesame");
    QTest::keyClick(Text2, Qt::Key_Return);
    ASSERT_TRUE(signIn && signIn->signedIn());
    signIn->mainWindow()->close();
    flushDeletions();
    EXPECT_TRUE(ends.codes.isEmpty());
}

// An owner's name without a full-access password meets a sign-in that refuses every
// password: the tool sets no such name, naming the command to use, and writes nothing of
// the command; settings left so (by hand, or by an earlier tool) are told before the
// sign-in with the command that sets the password, and that command mends them.
TEST_F(SettingsTool, AnOwnerWithoutTheFullAccessPasswordIsRefusedAndToldBeforeTheSignIn)
{
    const SavedSettings saved;
    EndProgramRecorder ends;
    const QMap<QString, QByteArray> before = filesUnder(home.path());
    for (const QStringList &command : {QStringList{"--owner", "rajan"},
                                       QStringList{"--set", "ShopTitle=X", "--owner", "rajan", "--restricted-password"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Result r = run(command, "staff1\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "vemo-settings: no full-access password is set in " + ini()
                             + ", so the sign-in would refuse RAJAN every password. Nothing was written. Set the "
                               "owner with the password:\nvemo-settings --owner RAJAN --full-password\n");
        EXPECT_TRUE(filesUnder(home.path()) == before) << "nothing of the command is written";
    }

    QDir().mkpath(QFileInfo(ini()).absolutePath());
    writeIni("[General]\nOwnerUserName=RAJAN\n");
    {
        ScriptedBoxes boxes;
        std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
        ASSERT_EQ(boxes.records().size(), 1);
        const MsgBoxScript::Record &r = boxes.records()[0];
        EXPECT_TRUE(r.prompt.startsWith("The settings file " + QDir::toNativeSeparators(ini())
                                        + " names the owner RAJAN but sets no full-access password, so the sign-in "
                                          "refuses every password of RAJAN.\n\nTo set the full-access password:\n"
                                          "vemo-settings --full-password"))
            << r.prompt.toStdString();
        EXPECT_EQ(r.icon(), vbExclamation);
    }

    // The box's command; with the password set, an owner's name alone is taken.
    ASSERT_EQ(run({"--full-password"}, "open sesame\n").exitCode, 0);
    const Result renamed = run({"--owner", "ravi"});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err.toStdString();
    expectAStartThatSignsIn(ini(), "RAVI");
    EXPECT_TRUE(ends.codes.isEmpty());
}

// Every road to an owner's name is judged alike: --set OwnerUserName= as --owner, and on a
// settings file holding a line that cannot be read, or that cannot be read at all, a
// full-access password counts only where its own line is read, as a hash of the form the
// tool writes. The owner is refused before
// any password is asked (no input is given, so a password asked first would fail
// otherwise), and nothing is written; a file whose password is read takes the owner
// though another of its lines cannot be read.
TEST_F(SettingsTool, EveryRoadToAnOwnerWithoutAFullAccessPasswordThatIsReadIsRefused)
{
    const SavedSettings saved;
    const QByteArray hash = PasswordHash::hash("OPEN SESAME").toUtf8();
    const struct Case
    {
        const char *name;
        QByteArray file; // an empty one stands for none
        bool refused;
    } cases[] = {
        {"no settings file", {}, true},
        {"the password's line not of the form KEY=VALUE",
         "[General]\nShopTitle=ANNAPOORNA STORES\nFullAccessPasswordHash " + hash + "\n", true},
        {"the password's value not UTF-8 text", "[General]\nFullAccessPasswordHash=" + hash + "\xC2\n", true},
        {"the password typed in, not its hash", "[General]\nFullAccessPasswordHash=VEMO123\n", true},
        {"a hash of another form", "[General]\nFullAccessPasswordHash=$6$salt$" + QByteArray(86, 'a') + "\n", true},
        {"a folder in the file's place", "a folder", true},
        {"another line not of the form KEY=VALUE",
         "[General]\nShopTitle ANNAPOORNA STORES\nFullAccessPasswordHash=" + hash + "\n", false},
    };
    const QStringList commands[] = {{"--owner", "rajan"},
                                    {"--set", "OwnerUserName=rajan"},
                                    {"--set", "ShopTitle=X", "--set", "OwnerUserName=rajan", "--restricted-password"}};
    for (const Case &c : cases) {
        for (const QStringList &command : commands) {
            SCOPED_TRACE(c.name + (": " + command.join(' ')).toStdString());
            QDir(ini()).removeRecursively();
            QFile::remove(ini());
            QDir().mkpath(QFileInfo(ini()).absolutePath());
            if (c.file == "a folder")
                QDir().mkdir(ini());
            else if (!c.file.isEmpty())
                writeIni(c.file);
            const QMap<QString, QByteArray> before = filesUnder(home.path());
            const Result r = run(command, c.refused ? QByteArray() : QByteArray("staff1\n"));
            if (c.refused) {
                EXPECT_EQ(r.exitCode, 1);
                // After the reading's own word on a file not read whole.
                EXPECT_TRUE(r.err.endsWith("vemo-settings: no full-access password is set in " + ini()
                                           + ", so the sign-in would refuse RAJAN every password. Nothing was written. "
                                             "Set the owner with the password:\nvemo-settings --owner RAJAN "
                                             "--full-password\n"))
                    << r.err.toStdString();
                EXPECT_EQ(r.err.count("vemo-settings:"), 1) << r.err.toStdString();
                EXPECT_TRUE(filesUnder(home.path()) == before) << "nothing of the command is written";
            } else {
                EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
                Settings::loadFrom(ini());
                EXPECT_EQ(Module2::OwnerUserName, "RAJAN");
                EXPECT_EQ(Module2::FullAccessPasswordHash, hash);
            }
        }
    }
}

// A password counts only once Enter ends its line: input that ends first (piped text cut
// short, or Ctrl-D part-way on a terminal) is not taken, the command ends with status 1
// saying why, and nothing of it is written.
TEST_F(SettingsTool, APasswordThatTheInputEndsBeforeEnterIsNotTaken)
{
    ASSERT_EQ(run({"--owner", "owner", "--full-password", "--restricted-password", "--db-password"},
                  "first\nstaff\ndb\n")
                  .exitCode,
              0);
    const struct Case
    {
        QStringList arguments;
        QByteArray input;
        const char *password; // the one whose line the input did not end
    } cases[] = {
        {{"--owner", "rajan", "--full-password", "--restricted-password"}, "NEWPASS2\nSTAF", "restricted password"},
        {{"--full-password"}, "OPEN SES", "full-access password"},
        {{"--full-password"}, "", "full-access password"},
        {{"--set", "ShopTitle=SECOND SHOP", "--db-password"}, "s3cr", "database password"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " <<< " + c.input).toStdString());
        const QMap<QString, QByteArray> before = filesUnder(home.path());
        const Result r = run(c.arguments, c.input);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, QStringLiteral("vemo-settings: the input ended before the line of the %1 did (a password "
                                        "counts only once Enter ends it), so it was not taken. Nothing was written.\n")
                             .arg(c.password));
        EXPECT_TRUE(filesUnder(home.path()) == before) << "nothing of the command is written";
    }
}

// A value reads as it stands (commas, semicolons, backslashes, quotes, other scripts),
// whether typed into the file by hand or set by the tool; a write of another setting keeps
// every other line as it was, comments, a key that is no setting of the program's (told
// by its line) and a last line without its newline included.
TEST_F(SettingsTool, AValueReadsAsItStandsTypedByHandOrSetByTheToolAndAWriteKeepsEveryOtherLine)
{
    const SavedSettings saved;
    const struct Case
    {
        const char *key;
        QString value;
    } cases[] = {
        {"DbServer", "SHOP\\SQLEXPRESS"},
        {"ConnectionString", "Driver={ODBC Driver 18 for SQL Server};Server=SHOP\\SQLEXPRESS;Database=VemoData"},
        {"DbName", "\\\\server\\x"},
        {"DbUser", "C:\\new\\folder\\"},
        {"ShopAddress", "MAIN ROAD, THRISSUR - 680001"},
        {"ShopPhone", "PH: 0484 2345678,9847012345"},
        {"ReportTitle", "SRI \"DURGA\", STORES ; 50% OFF"},
        {"ShopTitle", "\"DURGA\" STORES"},
        {"ShopAddress2", "@HOME, \\\\x41"},
        {"ShopPhone2", QString::fromUtf8("\u0D35\u0D47\u0D2E\u0D4B \u0D38\u0D42\u0D2A\u0D4D\u0D2A\u0D7C")},
    };
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.toStdString());
        const QByteArray line = QByteArray(c.key) + "=" + c.value.toUtf8();
        {
            SCOPED_TRACE("typed by hand, then another setting set by the tool");
            // As an editor leaves it: a comment, a key of another program, no last newline.
            const QByteArray byHand = "; the shop's own notes\r\n[General]\r\nBackupDrive=E:\\\r\n" + line
                + "\r\nShopPlaceOfSupply=32-Kerala";
            writeIni(byHand);
            Settings::loadFrom(ini());
            EXPECT_EQ(Settings::loadFault(), "line 3 (BackupDrive) is no setting of the program's");
            EXPECT_EQ(inHand(c.key), c.value);
            EXPECT_EQ(Module2::ShopPlaceOfSupply, "32-Kerala");
            ASSERT_EQ(run({"--set", "InstallFolder=/srv/shop"}).exitCode, 0);
            EXPECT_EQ(iniText(), QString::fromUtf8(byHand + "\r\nInstallFolder=/srv/shop\r\n"));
            Settings::loadFrom(ini());
            EXPECT_EQ(inHand(c.key), c.value);
        }
        {
            SCOPED_TRACE("set by the tool, over a line typed by hand");
            writeIni("[General]\nBackupDrive=E:\\\n" + QByteArray(c.key) + "=OLD\n; last line\n");
            ASSERT_EQ(run({"--set", QString(c.key) + "=" + c.value}).exitCode, 0);
            Settings::loadFrom(ini());
            EXPECT_EQ(inHand(c.key), c.value) << iniText().toStdString();
            EXPECT_EQ(iniText().count(QString(c.key) + "="), 1) << iniText().toStdString();
            EXPECT_TRUE(iniText().startsWith("[General]\nBackupDrive=E:\\\n")) << iniText().toStdString();
            EXPECT_TRUE(iniText().endsWith("\n; last line\n")) << iniText().toStdString();
        }
    }
    // A value that needs no quotes is written as the owner would type it.
    ASSERT_EQ(run({"--set", "DbServer=SHOP\\SQLEXPRESS", "--set", "ShopAddress=MAIN ROAD, KOCHI"}).exitCode, 0);
    EXPECT_TRUE(iniText().contains("\nDbServer=SHOP\\SQLEXPRESS\n")) << iniText().toStdString();
    EXPECT_TRUE(iniText().contains("\nShopAddress=MAIN ROAD, KOCHI\n")) << iniText().toStdString();
}

// The demo's settings saved by an editor without the newline of their last line: the
// line is read, the tool's next write keeps it whole, and the running program takes that
// write.
TEST_F(SettingsTool, ALastLineWithoutItsNewlineIsReadAndKeptWhole)
{
    const SavedSettings saved;
    ASSERT_EQ(run({"--owner", "rajan", "--full-password", "--restricted-password"}, "open sesame\nstaff1\n").exitCode,
              0);
    const QByteArray unended = iniText().toUtf8().chopped(1);
    ASSERT_TRUE(unended.mid(unended.lastIndexOf('\n')).startsWith("\nRestrictedPasswordHash="))
        << unended.toStdString();
    writeIni(unended);
    Settings::loadFrom(ini());
    EXPECT_EQ(Settings::loadFault(), "");
    EXPECT_TRUE(PasswordHash::verify("STAFF1", Module2::RestrictedPasswordHash));

    ASSERT_EQ(run({"--set", "ShopPlaceOfSupply=32-Kerala"}).exitCode, 0);
    EXPECT_TRUE(iniText().toUtf8().startsWith(unended + "\n")) << iniText().toStdString();
    ASSERT_TRUE(Settings::refresh()) << "the program takes the tool's file";
    EXPECT_EQ(Module2::ShopPlaceOfSupply, "32-Kerala");
    EXPECT_TRUE(PasswordHash::verify("STAFF1", Module2::RestrictedPasswordHash));
    EXPECT_TRUE(PasswordHash::verify("OPEN SESAME", Module2::FullAccessPasswordHash));
}

// One reading decides what every line of the file means, for the program's start, --get
// and the check of a write alike, with no temporary folder to read through: a comment
// begun by "#", a header in any case or with a comment after it, a byte order mark. A
// write changes [General]'s line and no other.
TEST_F(SettingsTool, EveryReadingOfAHandTypedFileTakesItAlike)
{
    const SavedSettings saved;
    const struct Case
    {
        const char *name;
        QByteArray head, tail;
    } cases[] = {
        {"a comment begun by #", "# the shop's notes\n[General]\n", "[Other]\nShopTitle=OTHER\n"},
        {"a header in small letters", "[general]\n", ""},
        {"a header in capitals, comments after headers", "; notes\n[GENERAL] ; ours\n",
         "[Other] ; theirs\nShopTitle=OTHER\n"},
        {"a byte order mark", "\xEF\xBB\xBF[General]\n", "# end\n"},
    };
    const QString connection = "Driver={ODBC Driver 18 for SQL Server};Server=SHOP\\SQLEXPRESS;Database=VemoData";
    const QByteArray settings = "DbServer=SHOP\\SQLEXPRESS\nConnectionString=" + connection.toUtf8() + "\n";
    // No temporary folder can be made: nothing reads through one.
    environment.insert("TMPDIR", home.filePath("no-such-folder"));
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.head + settings + "ShopTitle=OLD\n" + c.tail);
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), "");
        EXPECT_EQ(Module2::ShopTitle, "OLD");
        EXPECT_EQ(Module2::DbServer, "SHOP\\SQLEXPRESS");
        EXPECT_EQ(Module2::ConnectionString, connection);
        const Result got = run({"--get", "ShopTitle", "--get", "DbServer", "--get", "ConnectionString"});
        EXPECT_EQ(got.exitCode, 0) << got.err.toStdString();
        EXPECT_EQ(got.out, "OLD\nSHOP\\SQLEXPRESS\n" + connection + "\n");

        const Result set = run({"--owner", "RAJAN", "--full-password", "--restricted-password", "--set", "ShopTitle=NEW"},
                               "open sesame\nstaff1\n");
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.startsWith(c.head + settings + "ShopTitle=NEW\nOwnerUserName=RAJAN\n")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("\n" + c.tail)) << text.toStdString();
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), "");
        EXPECT_EQ(Module2::ShopTitle, "NEW");
        EXPECT_EQ(Module2::OwnerUserName, "RAJAN");
        EXPECT_TRUE(PasswordHash::verify("OPEN SESAME", Module2::FullAccessPasswordHash));
        EXPECT_TRUE(PasswordHash::verify("STAFF1", Module2::RestrictedPasswordHash));
    }
}

// A value typed in the file is read as typed, or the file is told by the line that
// could not be read (at the start, and by --get, which then fails), never taken for the
// default in silence: a header without its "]" opens no section and ends the one before
// it, so that the settings under it are told with it, a file
// whose lines end with CR alone is read line by line and keeps its line ends, a file saved
// as UTF-16 is told as such and no write changes it, and a password typed in where its
// hash belongs is told by its line.
TEST_F(SettingsTool, AHandTypedFileIsReadAsTypedOrToldByItsLineNeverAsTheDefaults)
{
    const SavedSettings saved;
    const QByteArray values = "ShopTitle=OUR SHOP\nConnectionString=SQLite:/srv/shop.db\n";
    const auto utf16 = [&](QSysInfo::Endian order, bool bom) {
        QByteArray bytes;
        for (const char16_t c : QString::fromUtf8((bom ? "\xEF\xBB\xBF[General]\n" : "[General]\n") + values).toStdU16String())
            for (const int shift : order == QSysInfo::LittleEndian ? std::array{0, 8} : std::array{8, 0})
                bytes += char((c >> shift) & 0xff);
        return bytes;
    };
    // UTF-32 as a few editors save it, little-endian with its byte order mark or not, or
    // big-endian with it.
    const auto utf32 = [&](QSysInfo::Endian order, bool bom) {
        QByteArray bytes;
        for (const char32_t c : QString::fromUtf8((bom ? "\xEF\xBB\xBF[General]\n" : "[General]\n") + values).toStdU32String())
            for (const int shift : order == QSysInfo::LittleEndian ? std::array{0, 8, 16, 24} : std::array{24, 16, 8, 0})
                bytes += char((c >> shift) & 0xff);
        return bytes;
    };
    const QString notUtf16 = "it is saved as UTF-16 (a Windows editor's \"Unicode\"), not as UTF-8 text";
    const QString notUtf32 = "it is saved as UTF-32, not as UTF-8 text";
    const auto notUtf8 = [&](const QString &fault) { return fault == notUtf16 || fault == notUtf32; };
    const struct Case
    {
        const char *name;
        QByteArray file;
        QString fault;       // empty: read whole
        bool typedRead;      // the values typed are read (else the defaults, with the fault told)
        QByteArray afterSet; // what --set ShopPhone=X leaves (empty: refused, the file as it was)
    } cases[] = {
        {"a header without its ]", "[Shop details\n" + values,
         "line 1 begins a section header without its \"]\"; line 2 (ShopTitle) and line 3 (ConnectionString) stand "
         "under the header \"[Shop details\", not under [General]",
         false, "ShopPhone=X\n[Shop details\n" + values},
        {"a comment in place of a header's ]", "[General ; our shop\n" + values,
         "line 1 begins a section header without its \"]\"; line 2 (ShopTitle) and line 3 (ConnectionString) stand "
         "under the header \"[General ; our shop\", not under [General]",
         false, "ShopPhone=X\n[General ; our shop\n" + values},
        {"a header without its ] after [General]", "[General]\r\n[Shop details\r\n" + QByteArray(values).replace("\n", "\r\n"),
         "line 2 begins a section header without its \"]\"; line 3 (ShopTitle) and line 4 (ConnectionString) stand "
         "under the header \"[Shop details\", not under [General]",
         false, "[General]\r\nShopPhone=X\r\n[Shop details\r\n" + QByteArray(values).replace("\n", "\r\n")},
        {"lines ended by CR alone", "[General]\r" + QByteArray(values).replace('\n', '\r'), {}, true,
         "[General]\r" + QByteArray(values).replace('\n', '\r') + "ShopPhone=X\r"},
        {"lines ended by CR alone, the last by none", "[General]\r" + QByteArray(values).replace('\n', '\r').chopped(1),
         {}, true, "[General]\r" + QByteArray(values).replace('\n', '\r') + "ShopPhone=X\r"},
        {"UTF-16, little-endian", utf16(QSysInfo::LittleEndian, true), notUtf16, false, {}},
        {"UTF-16, big-endian", utf16(QSysInfo::BigEndian, true), notUtf16, false, {}},
        {"UTF-16 without a byte order mark", utf16(QSysInfo::LittleEndian, false), notUtf16, false, {}},
        {"UTF-32, little-endian", utf32(QSysInfo::LittleEndian, true), notUtf32, false, {}},
        {"UTF-32, big-endian", utf32(QSysInfo::BigEndian, true), notUtf32, false, {}},
        {"UTF-32 without a byte order mark", utf32(QSysInfo::LittleEndian, false), notUtf32, false, {}},
        {"a password typed in where its hash belongs",
         "[General]\n" + values + "OwnerUserName=RAJAN\nFullAccessPasswordHash=VEMO123\n",
         "line 5 (FullAccessPasswordHash) holds no password hash that vemo-settings writes", true, {}},
    };
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.file);
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), c.fault);
        EXPECT_EQ(Module2::ShopTitle == "OUR SHOP" && Module2::ConnectionString == "SQLite:/srv/shop.db", c.typedRead);
        // A ConnectionString line that is not read opens no database in its place.
        EXPECT_EQ(Settings::connectionFault().isEmpty(), c.typedRead || notUtf8(c.fault));
        EXPECT_EQ(Module2::FullAccessPasswordHash, "");
        const Result got = run({"--get", "ShopTitle", "--get", "ConnectionString"});
        if (c.fault.isEmpty()) {
            EXPECT_EQ(got.exitCode, 0) << got.err.toStdString();
            EXPECT_EQ(got.out, "OUR SHOP\nSQLite:/srv/shop.db\n");
        } else {
            EXPECT_EQ(got.exitCode, 1);
            EXPECT_EQ(got.out, "");
            EXPECT_TRUE(got.err.contains(c.fault)) << got.err.toStdString();
            ScriptedBoxes boxes;
            std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
            ASSERT_EQ(boxes.records().size(), 1);
            const QString prompt = boxes.records()[0].prompt;
            EXPECT_TRUE(prompt.contains(c.fault)) << prompt.toStdString();
            EXPECT_EQ(prompt.contains("save it as UTF-8"), notUtf8(c.fault)) << prompt.toStdString();
        }

        const Result set = run({"--set", "ShopPhone=X"});
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (notUtf8(c.fault)) {
            EXPECT_EQ(set.exitCode, 1);
            EXPECT_EQ(set.err, "vemo-settings: the settings file " + ini() + " cannot be written: " + c.fault
                                   + ". Nothing was written. Open it in a text editor and save it as UTF-8, then "
                                     "run the command again.\n");
            EXPECT_EQ(file.readAll(), c.file);
        } else {
            EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
            if (!c.afterSet.isEmpty()) {
                EXPECT_EQ(file.readAll(), c.afterSet);
            }
            // The lines it kept but the program does not read are told.
            if (c.fault.isEmpty()) {
                EXPECT_EQ(set.err, "");
            } else {
                Settings::loadFrom(ini()); // the lines as they stand now
                EXPECT_TRUE(set.err.contains("vemo-settings: the settings were written, but the settings file " + ini()
                                             + " still cannot be read whole: " + Settings::loadFault() + "."))
                    << set.err.toStdString();
            }
        }
    }
}

// Out of quotes a backslash is the letter it is: what the shop types reads as typed, at
// the start, by --get and after a write of another setting, which keeps its line as it
// stands; and what the earlier tool wrote (in quotes where its value needed them) reads as
// it was given. A value that reads with a control character is told by its line.
TEST_F(SettingsTool, ABackslashOutOfQuotesIsTheLetterItIsAndWhatTheToolWroteReadsAsGiven)
{
    const SavedSettings saved;
    const struct Case
    {
        const char *line;
        const char *key;
        QString value;
    } cases[] = {
        // Typed by hand.
        {"DbServer=SHOP\\new", "DbServer", "SHOP\\new"},
        {"DbServer=SHOP\\vemo", "DbServer", "SHOP\\vemo"},
        {"DbUser=SHOPNET\\tally", "DbUser", "SHOPNET\\tally"},
        {"DbName=vemo\\backup", "DbName", "vemo\\backup"},
        {"DbServer=SHOP\\temp", "DbServer", "SHOP\\temp"},
        {"DbName=D:\\reports\\april", "DbName", "D:\\reports\\april"},
        {"DbServer=\\\\nas\\vemo", "DbServer", "\\\\nas\\vemo"},
        {"InstallFolder=/srv/vemo\\new", "InstallFolder", "/srv/vemo\\new"},
        {"ShopAddress=DOOR 7\\b MAIN ROAD", "ShopAddress", "DOOR 7\\b MAIN ROAD"},
        {"ConnectionString=DSN=shop\\vemo", "ConnectionString", "DSN=shop\\vemo"},
        {"DbServer=SHOP\\x41", "DbServer", "SHOP\\x41"},
        {"DbServer=SHOP\\\\SQLEXPRESS", "DbServer", "SHOP\\\\SQLEXPRESS"},
        {"DbServer=\"SHOP\\SQLEXPRESS\"", "DbServer", "SHOP\\SQLEXPRESS"},
        // As the earlier tool wrote a value that needed quotes.
        {"DbName=\"A\\\\\\\\B\"", "DbName", "A\\\\B"},
        {"DbName=\" LEADING\"", "DbName", " LEADING"},
        {"ShopTitle=\"\\\"DURGA\\\"\"", "ShopTitle", "\"DURGA\""},
        {"DbName=\"@@@AT\"", "DbName", "@@AT"},
        {"DbServer=\"SHOP\\\\x41\"", "DbServer", "SHOP\\x41"},
        // A character past U+FFFF by its whole code, or by the UTF-16 pair QSettings wrote.
        {"ShopTitle=\"CART \\x1F6D2\"", "ShopTitle", QString::fromUtf8("CART \U0001F6D2")},
        {"ShopTitle=\"CART \\xd83d\\xded2\"", "ShopTitle", QString::fromUtf8("CART \U0001F6D2")},
    };
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QByteArray file = QByteArray("[General]\n") + c.line + "\nShopPhone=P\n";
        writeIni(file);
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), "");
        EXPECT_EQ(inHand(c.key), c.value);
        const Result got = run({"--get", c.key});
        EXPECT_EQ(got.exitCode, 0) << got.err.toStdString();
        EXPECT_EQ(got.out, c.value + "\n");
        ASSERT_EQ(run({"--set", "ShopPhone=Q"}).exitCode, 0);
        EXPECT_EQ(iniText(), QString::fromUtf8(file).replace("ShopPhone=P", "ShopPhone=Q"));
        // Set by this tool, it reads back as given too.
        ASSERT_EQ(run({"--set", QString(c.key) + "=" + c.value}).exitCode, 0);
        Settings::loadFrom(ini());
        EXPECT_EQ(inHand(c.key), c.value) << iniText().toStdString();
    }

    // A control character, typed or escaped, is no part of any setting.
    const struct
    {
        QByteArray line;
        QString fault;
    } controls[] = {
        {"DbUser=SHOPNET\tally", "line 2 (DbUser) holds a tab"},
        {"DbUser=\"SHOPNET\\xaLLY\"", "line 2 (DbUser) holds a line break"},
        {"DbUser=\"SHOPNET\\x9ally\"", "line 2 (DbUser) holds the control character U+009A"},
        {"DbUser=\"A\\x9\\x42\"", "line 2 (DbUser) holds a tab"},
        // An escape of no character is told, never read as another one.
        {"DbUser=\"A\\xd800\"", "line 2 (DbUser) holds \\xd800, which is half of a character (a lone surrogate)"},
        {"DbUser=\"A\\xdc00\\xd800B\"", "line 2 (DbUser) holds \\xdc00, which is half of a character (a lone surrogate)"},
        {"DbUser=\"A\\x110000\"", "line 2 (DbUser) holds \\x110000, which is the code of no character"},
        {"DbUser=\"A\\x1000000000041\"", "line 2 (DbUser) holds \\x1000000000041, which is the code of no character"},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.line.toStdString());
        writeIni("[General]\n" + c.line + "\n");
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), c.fault);
        EXPECT_EQ(Module2::DbUser, "sa");
        EXPECT_EQ(Settings::loadFaultEffect(), "The built-in settings stand in for DbUser.");
        const Result got = run({"--get", "DbUser"});
        EXPECT_EQ(got.exitCode, 1);
        EXPECT_TRUE(got.err.contains(c.fault)) << got.err.toStdString();
        const Result set = run({"--set", "ShopPhone=Q"});
        EXPECT_EQ(set.exitCode, 0);
        EXPECT_TRUE(set.err.contains(c.fault)) << set.err.toStdString();
    }
}

// A header typed wrong (no "]") or another section's header never lets the lines under it
// stand for [General], and a setting of the program's that stands only there is told by
// its line and header, at the start, by --get and by --set. Where that is the shop's
// ConnectionString, no database is opened in its place (neither the built-in one nor
// the demo's) until the line is mended; the box offers the edit, not a command that
// leaves it as it is.
TEST_F(SettingsTool, AHeaderTypedWrongNeverPutsAnotherDatabaseInTheShopsPlace)
{
    const SavedSettings saved;
    EndProgramRecorder ends;
    TestDatabase shop;
    const QByteArray connection = "ConnectionString=SQLite:" + QFile::encodeName(shop.file()) + "\n";
    const QByteArray owner = ownerLines();
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const auto opens = databaseOpens;

    // The shop's [General] with an old backup's section whose header is typed wrong, in
    // every way a byte can do it: every line with a "[" before its "=" is a header and ends
    // [General], and the backup's ConnectionString under it, no section's, opens no
    // database. What no editor shows before the "[" (pasted from a web page or a chat) is
    // a blank: the header is the [Backup] the owner sees, another program's section, and
    // the shop's database opens.
    const struct
    {
        QByteArray header;
        QString why; // empty: well-formed
    } headers[] = {
        {"[Backup", "line 5 begins a section header without its \"]\""},
        {"[Caf\xE9 backup]", "line 5 is a section header that is not UTF-8 text"},
        {"[Backup \xE9t\xE9]", "line 5 is a section header that is not UTF-8 text"},
        {"[Backup]\xE9", "line 5 is a section header that is not UTF-8 text"},
        {"[Backup]\xA0", "line 5 is a section header that is not UTF-8 text"},
        {"\xA0[Backup]", "line 5 is a section header that is not UTF-8 text"},
        {"x[Backup]", "line 5 is a section header with text before its \"[\""},
        {"Old backup [2019]", "line 5 is a section header with text before its \"[\""},
        {"Backup[1]=SQLite:/srv/shop/x.db", "line 5 is a section header with text before its \"[\""},
        {"\xEF\xBB\xBF[Backup]", {}},         // a byte order mark (two files pasted together)
        {"  \xC2\xA0[Backup]", {}},            // a no-break space
        {"\xE2\x80\x8B[Backup]", {}},         // a zero-width space
        {"\xE3\x80\x80[Backup]", {}},         // an ideographic space
        {"\xE2\x80\x83[Backup]", {}},         // an em space
        {"\xE2\x81\xA0[Backup]", {}},         // a word joiner
        {"\xC2\xAD[Backup]", {}},              // a soft hyphen
        {"\xE2\x80\x8E[Backup]", {}},         // a left-to-right mark
        {"[\xE2\x80\x8B" "Backup\xE2\x80\x8B]", {}},
    };
    for (const auto &h : headers) {
        SCOPED_TRACE(h.header.toStdString());
        writeIni("[General]\n" + connection + owner + h.header + "\nConnectionString=SQLite:/srv/shop/old-backup.db\n");
        ScriptedBoxes boxes;
        std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
        EXPECT_EQ(Module2::ConnectionString, "SQLite:" + shop.file());
        const Result got = run({"--get", "ConnectionString"});
        if (h.why.isEmpty()) {
            EXPECT_EQ(Settings::loadFault(), "");
            EXPECT_EQ(boxes.records().size(), 0) << boxes.prompts().join(" | ").toStdString();
            EXPECT_TRUE(opens());
            EXPECT_EQ(got.out, "SQLite:" + shop.file() + "\n") << got.err.toStdString();
            continue;
        }
        const QString fault = h.why + "; line 6 (ConnectionString) stands under the header \"";
        EXPECT_EQ(Settings::connectionFault(), "line 6 (ConnectionString)");
        ASSERT_EQ(boxes.records().size(), 1);
        const QString prompt = boxes.records()[0].prompt;
        EXPECT_TRUE(prompt.contains(": " + fault)) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("\nThe sign-in opens no database until line 6 (ConnectionString) is mended"))
            << prompt.toStdString();
        EXPECT_FALSE(opens());
        EXPECT_EQ(got.exitCode, 1);
        EXPECT_TRUE(got.err.contains(fault)) << got.err.toStdString();
        const Result port = run({"--receipt-port", "/dev/usb/lp0"});
        EXPECT_EQ(port.exitCode, 1);
        EXPECT_TRUE(port.err.contains("line 6 (ConnectionString) of the settings file")) << port.err.toStdString();
    }
    // Well-formed, it is another program's section, and the shop's database opens.
    writeIni("[General]\n" + connection + owner + "[Backup] ; \xC2\xA0old\nConnectionString=SQLite:/srv/shop/old-backup.db\n");
    Settings::loadFrom(ini());
    EXPECT_EQ(Settings::loadFault(), "");
    EXPECT_TRUE(opens());

    // The shop's lines under "[General" after another program's section.
    writeIni("[Shop details]\nShopTitle=X\n[General\n" + connection + owner);
    {
        ScriptedBoxes boxes;
        std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
        ASSERT_EQ(boxes.records().size(), 1);
        const QString prompt = boxes.records()[0].prompt;
        EXPECT_TRUE(prompt.contains("line 3 begins a section header without its \"]\"; line 2 (ShopTitle) stands "
                                    "under the header \"[Shop details]\", not under [General]; line 4 "
                                    "(ConnectionString), line 5 (OwnerUserName) and line 6 (FullAccessPasswordHash) "
                                    "stand under the header \"[General\", not under [General].\nThe built-in settings "
                                    "stand in for ShopTitle, OwnerUserName, FullAccessPasswordHash. Thus no owner's user name is set, and "
                                    "the sign-in accepts no one.\nThe sign-in opens no database until line 4 "
                                    "(ConnectionString) is mended"))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("To mend it, correct those lines in a text editor: the program's settings stand "
                                    "before any header or under [General], and a header is [NAME] in UTF-8 text, with "
                                    "its \"]\" and nothing but blanks before its \"[\"."))
            << prompt.toStdString();
        EXPECT_FALSE(prompt.contains("--owner")) << "a command that leaves the lines unread";
    }

    // The owner above a well-formed header that is not [General].
    for (const QByteArray header : {"[Genral]", "[[General]]", "[Shop]", "[]"}) {
        SCOPED_TRACE(header.toStdString());
        const QByteArray file = owner + header + "\n" + connection;
        writeIni(file);
        const QString fault = "line 4 (ConnectionString) stands under the header \"" + header + "\", not under [General]";
        const Result got = run({"--get", "ConnectionString"});
        EXPECT_EQ(got.exitCode, 1);
        EXPECT_EQ(got.out, "");
        EXPECT_TRUE(got.err.contains(fault)) << got.err.toStdString();
        const Result port = run({"--receipt-port", "/dev/usb/lp0"});
        EXPECT_EQ(port.exitCode, 1);
        EXPECT_TRUE(port.err.contains("no other database is opened in the place of the one it names")) << port.err.toStdString();
        EXPECT_EQ(iniText(), QString::fromUtf8(file));

        ScriptedBoxes boxes;
        std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
        EXPECT_EQ(Settings::connectionFault(), "line 4 (ConnectionString)");
        ASSERT_EQ(boxes.records().size(), 1);
        EXPECT_TRUE(boxes.records()[0].prompt.contains(fault)) << boxes.records()[0].prompt.toStdString();
        // The sign-in opens nothing, and says why.
        EXPECT_FALSE(opens());
        ASSERT_EQ(boxes.records().size(), 2);
        EXPECT_EQ(boxes.records()[1].prompt, boxes.records()[0].prompt);
        EXPECT_EQ(boxes.records()[1].icon(), vbCritical);
        EXPECT_FALSE(QFileInfo::exists(Settings::defaultInstallFolder() + "/VemoData.db"));

        const Result set = run({"--set", "ShopPhone=X"});
        EXPECT_EQ(set.exitCode, 0);
        EXPECT_TRUE(set.err.contains(fault.mid(6).prepend("line 5"))) << set.err.toStdString();
    }

    // The owner signs in as the box leaves things: the sign-in opens nothing and stays;
    // mended as the box says while it shows, the next Enter signs in to the shop's database.
    writeIni(owner + "[Genral]\n" + connection);
    {
        ScriptedBoxes boxes;
        QPointer<shell::frmownerpassword> signIn = shell::startProgram(ini());
        auto *Text1 = signIn->findChild<QLineEdit *>("Text1");
        auto *Text2 = signIn->findChild<QLineEdit *>("Text2");
        QTest::keyClicks(Text1, "rajan");
        QTest::keyClick(Text1, Qt::Key_Return);
        QTest::keyClicks(Text2, "open sesame");
        QTest::keyClick(Text2, Qt::Key_Return);
        ASSERT_TRUE(signIn);
        EXPECT_FALSE(signIn->signedIn());
        EXPECT_TRUE(signIn->isVisible());
        EXPECT_TRUE(ends.codes.isEmpty());
        ASSERT_EQ(boxes.records().size(), 2);
        EXPECT_EQ(boxes.records()[1].icon(), vbCritical);
        EXPECT_FALSE(Module2::DbConnection.isOpen());

        writeIni(owner + "[General]\n" + connection);
        QTest::keyClicks(Text2, "open sesame");
        QTest::keyClick(Text2, Qt::Key_Return);
        ASSERT_TRUE(signIn && signIn->signedIn());
        EXPECT_EQ(Module2::DbConnection.isOpen(), true);
        signIn->mainWindow()->close();
        flushDeletions();
        Module2::DbConnection.close();
        EXPECT_TRUE(ends.codes.isEmpty());
    }

    // Mended, the shop's database opens; a file with no ConnectionString keeps the default.
    writeIni("[General]\n" + owner + connection);
    Settings::loadFrom(ini());
    EXPECT_EQ(Settings::loadFault(), "");
    EXPECT_TRUE(opens());
    writeIni("[General]\n" + owner);
    Settings::loadFrom(ini());
    EXPECT_EQ(Settings::connectionFault(), "");
    EXPECT_EQ(Module2::ConnectionString, "SQLite:VemoData.db");
}

// A key is the program's in any case, as a header is: it is read, and a write sets its
// line and adds no second one. A key before any header or under [General] that is no
// setting of the program's (one misspelt) is told by its line at the start, by --get and
// by --set, and the built-in ConnectionString does not stand in for what it may have
// meant: no database is opened.
TEST_F(SettingsTool, AKeyInAnyCaseIsTheProgramsAndOneThatIsNoneOfItsIsTold)
{
    const SavedSettings saved;
    TestDatabase shop;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const QByteArray connection = "SQLite:" + QFile::encodeName(shop.file());
    writeIni("[general]\nconnectionstring=" + connection + "\nSHOPTITLE=OUR SHOP\nLastSaveFolder=/srv\n");
    Settings::loadFrom(ini());
    EXPECT_EQ(Settings::loadFault(), "");
    EXPECT_EQ(Module2::ConnectionString, connection);
    EXPECT_EQ(Module2::ShopTitle, "OUR SHOP");
    const Result got = run({"--get", "ConnectionString", "--get", "ShopTitle"});
    EXPECT_EQ(got.exitCode, 0) << got.err.toStdString();
    EXPECT_EQ(got.out, connection + "\nOUR SHOP\n");
    ASSERT_EQ(run({"--set", "ShopTitle=NEW SHOP", "--connection-string", "SQLite:/srv/shop.db"}).exitCode, 0);
    EXPECT_EQ(iniText(), "[general]\nconnectionstring=SQLite:/srv/shop.db\nSHOPTITLE=NEW SHOP\nLastSaveFolder=/srv\n");

    for (const QByteArray key : {"ConnectionStrng", "Connection String", "ShopTitel"}) {
        SCOPED_TRACE(key.toStdString());
        writeIni("[General]\n" + key + "=" + connection + "\n");
        const QString fault = "line 2 (" + key + ") is no setting of the program's";
        const Result get = run({"--get", "ConnectionString"});
        EXPECT_EQ(get.exitCode, 1);
        EXPECT_EQ(get.out, "");
        EXPECT_TRUE(get.err.contains(fault)) << get.err.toStdString();
        const Result set = run({"--set", "ShopPhone=X"});
        EXPECT_EQ(set.exitCode, 0);
        EXPECT_TRUE(set.err.contains(fault)) << set.err.toStdString();
        ScriptedBoxes boxes;
        std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
        ASSERT_EQ(boxes.records().size(), 1);
        const QString prompt = boxes.records()[0].prompt;
        EXPECT_TRUE(prompt.contains(": " + fault + ".\n")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("The sign-in opens no database until line 2 (" + key + ") is mended"))
            << prompt.toStdString();
        EXPECT_FALSE(Module2::OpenConnection());
        EXPECT_FALSE(QFileInfo::exists(Settings::defaultInstallFolder() + "/VemoData.db"));
    }
}

// A database is opened only from a ConnectionString line the program took: none where
// the line names no database, where it stands under a header typed wrong (told with the
// lines under it), where the built-in one would stand in while the program's section
// holds a line not read, or where a database file named relatively lies in a folder
// whose line is not taken, since no folder but a whole path is taken. Each is told at
// the start, by --get and by --receipt-port, by its line. A file read whole with no
// ConnectionString keeps the built-in one.
TEST_F(SettingsTool, ADatabaseOpensOnlyFromAConnectionStringLineTheProgramTook)
{
    const SavedSettings saved;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const QString none = "line 2 (ConnectionString) names no database";
    const QString folder = "is no whole path of this system (begun by / or ~/)";
    const struct Case
    {
        const char *name;
        QByteArray file;
        QString fault;      // what the start, --get and --set name
        QString connection; // the lines that keep the database shut
    } cases[] = {
        {"empty", "[General]\nConnectionString=\n", none, "line 2 (ConnectionString)"},
        {"empty quotes", "[General]\nConnectionString=\"\"\n", none, "line 2 (ConnectionString)"},
        {"blanks", "[General]\nConnectionString=   \n", none, "line 2 (ConnectionString)"},
        {"SQLite: alone", "[General]\nConnectionString=SQLite:\n", none, "line 2 (ConnectionString)"},
        {"sqlite: and blanks, in small letters", "[General]\nconnectionstring=sqlite: \t\n", none,
         "line 2 (ConnectionString)"},
        {"one before any header, one under a header typed wrong",
         "ConnectionString=SQLite:/srv/top.db\n[General\nConnectionString=SQLite:/srv/gen.db\n",
         "line 2 begins a section header without its \"]\"; line 3 (ConnectionString) stands under the header "
         "\"[General\", not under [General]",
         "line 3 (ConnectionString)"},
        {"one taken, one not read under a header typed wrong",
         "[General]\nConnectionString=SQLite:/srv/shop.db\n[Backup\nConnectionString=CH\xC2TEAU\n",
         "line 4 is not a setting of the form KEY=VALUE in UTF-8 text; line 3 begins a section header without its "
         "\"]\"",
         "line 4"},
        {"the built-in one beside a line not read", "[General]\nShopTitle=OURS\nDbUser=A\tB\n",
         "line 3 (DbUser) holds a tab", "line 3 (DbUser)"},
        {"the built-in one beside lines under a header typed wrong", "[General]\nShopTitle=OURS\n[Shop\nTitle=X\n",
         "line 3 begins a section header without its \"]\"; line 4 (Title) stands under the header \"[Shop\", not "
         "under [General]",
         "line 3 and line 4 (Title)"},
        {"a relative database file in a folder not taken",
         "[General]\nConnectionString=SQLite:shop.db\nInstallFolder=D:\\vemo\n", "line 3 (InstallFolder) " + folder,
         "line 3 (InstallFolder)"},
        {"a relative folder, the built-in database", "InstallFolder=vemo\n", "line 1 (InstallFolder) " + folder,
         "line 1 (InstallFolder)"},
        {"a whole database path beside a folder not taken",
         "[General]\nConnectionString=SQLite:/srv/shop.db\nAppFolder=reports\n", "line 3 (AppFolder) " + folder, ""},
        {"no ConnectionString, read whole", "[General]\nShopTitle=OURS\nInstallFolder=~/shop\n", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.file);
        const Result get = run({"--get", "ConnectionString"});
        EXPECT_EQ(get.exitCode, c.fault.isEmpty() ? 0 : 1);
        EXPECT_TRUE(get.err.contains(c.fault)) << get.err.toStdString();
        ScriptedBoxes boxes;
        std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
        EXPECT_EQ(Settings::loadFault(), c.fault);
        EXPECT_EQ(Settings::connectionFault(), c.connection);
        if (c.fault.isEmpty()) {
            EXPECT_EQ(get.out, "SQLite:VemoData.db\n");
            continue;
        }
        ASSERT_GE(boxes.records().size(), 1);
        const QString prompt = boxes.records()[0].prompt;
        EXPECT_TRUE(prompt.contains(": " + c.fault + ".\n")) << prompt.toStdString();
        if (c.connection.isEmpty())
            continue;
        EXPECT_TRUE(prompt.contains("The sign-in opens no database until " + c.connection)) << prompt.toStdString();
        EXPECT_FALSE(Module2::OpenConnection());
        EXPECT_FALSE(QFileInfo::exists(Settings::defaultInstallFolder() + "/VemoData.db"));
        const Result port = run({"--receipt-port", "/dev/usb/lp0"});
        EXPECT_EQ(port.exitCode, 1);
        EXPECT_TRUE(port.err.contains(c.connection + " of the settings file")) << port.err.toStdString();
        EXPECT_EQ(iniText(), QString::fromUtf8(c.file));
    }
}

// A file that holds a NUL byte anywhere is no text (one NUL first counts as much as many,
// and a crash can leave them inside): it is not read at all, told at the start, by --get
// with the same mend, by the sign-in that lets no one in, and no write changes it nor
// opens a database on the built-in settings. Where its bytes read as UTF-16 (Malayalam
// saved as "Unicode" without its byte order mark has few NUL bytes), that is the mend.
TEST_F(SettingsTool, AFileHoldingANulByteIsNoTextAndNothingChangesIt)
{
    const SavedSettings saved;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const QByteArray malayalam = utf16Le("; " + QString(40, QChar(0x0D35)) + "\r\n[General]\r\nOwnerUserName=RAJAN\r\n");
    const QString nulMend = "To mend it, open it in a text editor, delete the NUL bytes (shown as ^@ or as blanks) "
                            "and save it; where nothing else is left in it, remove it and set the settings again.";
    const QString utf16Mend = "To mend it, open it in a text editor and save it as UTF-8.";
    const struct
    {
        const char *name;
        QByteArray file;
        QString why, mend;
    } cases[] = {
        {"NUL bytes alone", QByteArray(200, '\0'), "it begins with NUL bytes, not with text", nulMend},
        {"one NUL byte first", QByteArray(1, '\0') + "[General]\nOwnerUserName=RAJAN\n",
         "it begins with NUL bytes, not with text", nulMend},
        {"a NUL byte inside", QByteArray("[General]\nOwnerUserName=RA") + '\0' + "JAN\nShopTitle=OUR SHOP\n",
         "it holds NUL bytes, which no text holds", nulMend},
        {"UTF-16 without its byte order mark, not Latin", malayalam,
         "it is saved as UTF-16 (a Windows editor's \"Unicode\"), not as UTF-8 text", utf16Mend},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.file);
        {
            ScriptedBoxes boxes;
            std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
            EXPECT_EQ(Module2::OwnerUserName, "");
            ASSERT_EQ(boxes.records().size(), 1);
            const QString prompt = boxes.records()[0].prompt;
            EXPECT_TRUE(prompt.contains("cannot be read whole: " + c.why)) << prompt.toStdString();
            EXPECT_TRUE(prompt.contains(c.mend)) << prompt.toStdString();
            // The owner's name is turned away with the reason, not in silence.
            auto *name = signIn->findChild<QLineEdit *>("Text1");
            QTest::keyClicks(name, "rajan");
            QTest::keyClick(name, Qt::Key_Return);
            ASSERT_EQ(boxes.records().size(), 2);
            EXPECT_EQ(boxes.records()[1].prompt, prompt);
        }
        const Result got = run({"--get", "OwnerUserName"});
        EXPECT_EQ(got.exitCode, 1);
        EXPECT_TRUE(got.err.contains(c.why)) << got.err.toStdString();
        EXPECT_TRUE(got.err.contains("so no setting is printed. " + c.mend)) << got.err.toStdString();
        const Result set = run({"--set", "ShopPhone=X"});
        EXPECT_EQ(set.exitCode, 1);
        EXPECT_TRUE(set.err.contains(c.why)) << set.err.toStdString();
        const Result port = run({"--receipt-port", "/dev/usb/lp0"});
        EXPECT_EQ(port.exitCode, 1);
        EXPECT_TRUE(port.err.contains("the database cannot be opened, so nothing was written: the settings file " + ini()
                                      + " is not read, since " + c.why))
            << port.err.toStdString();
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.file);
    }
}

// A FIFO in the settings file's place is told at the start with the mend that fits it:
// moved away, not given back with chown.
TEST_F(SettingsTool, AFifoInPlaceOfTheSettingsFileIsToldWithItsMendAtTheStart)
{
    const SavedSettings saved;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini()).constData(), 0600), 0);
    ScriptedBoxes boxes;
    std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
    ASSERT_EQ(boxes.records().size(), 1);
    const QString prompt = boxes.records()[0].prompt;
    EXPECT_TRUE(prompt.contains("it is a FIFO (named pipe), not a regular file")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("Move it out of the way first (mv " + ini() + " " + ini() + ".old)")) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains("chown")) << prompt.toStdString();
}

// The sign-in showing while the settings file turns unreadable (saved as UTF-16) or gets
// a header typed wrong above the owner: the next key tells it in the window, as the start
// would, once; the owner's name stays where the file is not read at all.
TEST_F(SettingsTool, TheSignInTellsASettingsFileThatTurnsUnreadableAtTheNextKey)
{
    const SavedSettings saved;
    EndProgramRecorder ends;
    ASSERT_EQ(run({"--owner", "rajan", "--full-password"}, "open sesame\n").exitCode, 0);
    const QByteArray whole = iniText().toUtf8();
    ScriptedBoxes boxes;
    std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
    ASSERT_TRUE(boxes.records().isEmpty());
    auto *Text1 = signIn->findChild<QLineEdit *>("Text1");
    const auto key = [&] {
        QTest::keyClick(Text1, Qt::Key_A);
        QCoreApplication::processEvents();
    };

    QByteArray utf16("\xFF\xFE");
    for (const char16_t c : QString::fromUtf8(whole).toStdU16String())
        utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
    writeIni(utf16);
    key();
    key();
    ASSERT_EQ(boxes.records().size(), 1);
    EXPECT_TRUE(boxes.records()[0].prompt.contains("it is saved as UTF-16")) << boxes.records()[0].prompt.toStdString();
    EXPECT_TRUE(boxes.records()[0].prompt.contains("save it as UTF-8")) << boxes.records()[0].prompt.toStdString();
    EXPECT_EQ(Module2::OwnerUserName, "RAJAN");

    writeIni("[Genral]\n" + whole);
    key();
    ASSERT_EQ(boxes.records().size(), 2);
    Settings::loadFrom(ini());
    EXPECT_EQ(boxes.records()[1].prompt, shell::settingsPrompt(ini()));
    EXPECT_TRUE(boxes.records()[1].prompt.contains("line 2 (OwnerUserName) and line 3 (FullAccessPasswordHash) stand "
                                                   "under the header \"[Genral]\""))
        << boxes.records()[1].prompt.toStdString();

    writeIni(whole);
    key();
    EXPECT_EQ(boxes.records().size(), 2);
    EXPECT_EQ(Module2::OwnerUserName, "RAJAN");
}

// A use (a click, a key, a shortcut) reads the settings file once, however many objects
// its press passes through and whatever the use then does with the settings.
TEST_F(SettingsTool, OneUseReadsTheSettingsFileOnce)
{
    const SavedSettings saved;
    TestDatabase shop; // with no Gst.xls: the export ends at "PLEASE CREATE"
    ASSERT_EQ(run({"--set", "ShopPlaceOfSupply=32-Kerala", "--set", "InstallFolder=" + shop.folder()}).exitCode, 0);
    Settings::loadFrom(ini());
    ScriptedBoxes boxes;
    shell::MDIReport main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.menuItem("B2BReport")->trigger();
    auto *excel = main.findChild<QPushButton *>("cmdprint");
    ASSERT_NE(excel, nullptr);
    QWindow *window = main.windowHandle();
    const QPoint onExcel = excel->mapTo(&main, excel->rect().center());

    const struct Use
    {
        const char *name;
        std::function<void()> act;
    } uses[] = {
        {"a click on EXCEL", [&] { QTest::mouseClick(window, Qt::LeftButton, {}, onExcel); }},
        {"Space on EXCEL",
         [&] {
             excel->setFocus();
             QTest::keyClick(window, Qt::Key_Space);
         }},
        {"Alt+E", [&] { QTest::keyClick(window, Qt::Key_E, Qt::AltModifier); }},
    };
    for (const bool changed : {false, true}) {
        for (const Use &use : uses) {
            SCOPED_TRACE(std::string(use.name) + (changed ? ", the file changed" : ""));
            const QString title = QStringLiteral("SHOP %1").arg(boxes.records().size());
            if (changed) {
                ASSERT_EQ(run({"--set", "ShopTitle=" + title}).exitCode, 0);
            }
            const qsizetype before = boxes.records().size();
            FileOpenings openings(ini()); // the tool put a new file in the old one's place
            use.act();
            ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.records().size() > before; }, 2000));
            EXPECT_EQ(boxes.records().last().prompt,
                      "PLEASE CREATE " + QDir::toNativeSeparators(shop.folder() + "/Gst.xls"));
            EXPECT_EQ(openings.take(), 1);
            if (changed) {
                EXPECT_EQ(boxes.records().last().title, title);
            }
        }
    }
    shell::closeWindow("frmBtoB");
}

// The place of supply goes into every B2B invoice of the GST return, where a return tool
// matches the GST state list's spelling of it: the settings tool writes only the form the
// return takes, in that spelling, and the export writes that spelling of what a hand edit
// left in the file, or refuses any other form, saying how to set it. Each refusal states
// the form once.
TEST_F(SettingsTool, ThePlaceOfSupplyIsAGstStateCodeAHyphenAndTheStatesName)
{
    const SavedSettings saved;
    TestDatabase shop;
    // One B2B invoice of today, the day that the window's period opens on.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    shop.exec("INSERT INTO SalesTemp1 (BillNo, BillDate, NetAmount, GstNo, Cname) VALUES (7, ?, 118.0, "
              "'32ABCDE1234F1Z5', 'KAYES TRADERS')",
              {today});
    shop.exec("INSERT INTO Sales1 (BillNo, BillDate, Amount, iIGst, iCGstAmt, iSGstAmt, iIGstAmt) "
              "VALUES (7, ?, 100.0, 18.0, 9.0, 9.0, 0.0)",
              {today});
    TestOffice office;
    ASSERT_TRUE(office.ready());
    const QString workbook = shop.folder() + "/Gst.xls";
    platform::OfficeWorkbook::createEmpty(workbook, office.options());
    const QString form = "the two-digit GST state code, a hyphen and the state's name (for example 32-Kerala)";
    const QString notOfTheForm = "does not begin with a two-digit code and a hyphen";
    const struct Case
    {
        QString value;
        QString spelling; // as stored and exported; empty when the value is refused
        QString problem;  // what the refusals say is wrong
    } cases[] = {
        {"32-Kerala", "32-Kerala", {}},
        {"32-kerala", "32-Kerala", {}},
        {"32-KERALA", "32-Kerala", {}},
        {" 07-Delhi ", "07-Delhi", {}},
        {"33-tamil  nadu", "33-Tamil Nadu", {}},
        {"01-Jammu & Kashmir", "01-Jammu & Kashmir", {}},
        {"01-jammu and kashmir", "01-Jammu & Kashmir", {}},
        {"26-Dadra and Nagar Haveli and Daman and Diu", "26-Dadra & Nagar Haveli & Daman & Diu", {}},
        {"26-Dadra & Nagar Haveli", "26-Dadra & Nagar Haveli & Daman & Diu", {}},
        {"25-Daman and Diu", "25-Daman & Diu", {}},
        {"31-Lakshadweep", "31-Lakshdweep", {}},
        {"35-Andaman and Nicobar Islands", "35-Andaman & Nicobar Islands", {}},
        {"21-orissa", "21-Odisha", {}},
        {"28-Andhra Pradesh", "28-Andhra Pradesh", {}},
        {"28-Andhra Pradesh (Before Division)", "28-Andhra Pradesh", {}},
        {"37-Andhra Pradesh", "37-Andhra Pradesh", {}},
        {"38-Ladakh", "38-Ladakh", {}},
        {"97-Other Territory", "97-Other Territory", {}},
        {"Kerala", {}, "\"Kerala\" " + notOfTheForm},
        {"", {}, "is empty"},
        {"32", {}, "\"32\" " + notOfTheForm},
        {"32-", {}, "\"32-\" has no state's name after the hyphen"},
        {"32 Kerala", {}, "\"32 Kerala\" " + notOfTheForm},
        {"32 - Kerala", {}, "\"32 - Kerala\" has blanks around the hyphen"},
        {"32 -Kerala", {}, "\"32 -Kerala\" has a blank before the hyphen"},
        {"32- Kerala", {}, "\"32- Kerala\" has a blank after the hyphen"},
        {"32\u2013Kerala", {}, "\"32\u2013Kerala\" " + notOfTheForm}, // an en dash
        {"Kerala-32", {}, "\"Kerala-32\" " + notOfTheForm},
        {"3-Kerala", {}, "\"3-Kerala\" " + notOfTheForm},
        {"032-Kerala", {}, "\"032-Kerala\" " + notOfTheForm},
        {"\u0663\u0662-Kerala", {}, "\"\u0663\u0662-Kerala\" " + notOfTheForm}, // other digits
        {"32-Tamil Nadu", {}, "\"32-Tamil Nadu\": 32 is the GST state code of Kerala"},
        {"00-Kerala", {}, "\"00-Kerala\": 00 is no GST state code (01 to 38, or 97 for Other Territory)"},
        {"39-Kerala", {}, "\"39-Kerala\": 39 is no GST state code (01 to 38, or 97 for Other Territory)"},
        {"96-Other Countries", {}, "\"96-Other Countries\": 96 is no GST state code (01 to 38, or 97 for Other Territory)"},
        {"99-Centre Jurisdiction", {}, "\"99-Centre Jurisdiction\": 99 is no GST state code (01 to 38, or 97 for Other "
                                       "Territory)"},
    };
    ASSERT_EQ(run({"--set", "InstallFolder=" + shop.folder()}).exitCode, 0);
    Settings::loadFrom(ini());
    ScriptedBoxes boxes;
    shell::MDIReport main;
    main.show();
    main.menuItem("B2BReport")->trigger();
    auto *excel = main.findChild<QPushButton *>("cmdprint");
    ASSERT_NE(excel, nullptr);
    QTest::mouseClick(main.findChild<QPushButton *>("cmdView"), Qt::LeftButton);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const bool accepted = !c.spelling.isEmpty();
        const QString before = iniText();
        const Result r = run({"--set", "ReportTitle=MY SHOP", "--set", "ShopPlaceOfSupply=" + c.value});
        if (accepted) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value("ShopPlaceOfSupply").toString(), c.spelling);
        } else {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, "vemo-settings: ShopPlaceOfSupply " + c.problem + "; it must be " + form
                                 + ". Nothing was written.\n");
            EXPECT_EQ(iniText(), before);
        }

        QSettings(ini(), QSettings::IniFormat).setValue("ShopPlaceOfSupply", c.value); // by hand
        const qsizetype asked = boxes.records().size();
        QTest::mouseClick(excel, Qt::LeftButton);
        ASSERT_EQ(boxes.records().size(), asked + 1);
        const QString prompt = boxes.records().last().prompt;
        if (accepted) {
            EXPECT_EQ(prompt, "Exported to Excell Sucessfully");
            auto book = platform::OfficeWorkbook::bind(workbook, office.options());
            const int sheet = book->sheetCount() - 1;
            EXPECT_EQ(book->cell(sheet, 1, 0).toString(), "32ABCDE1234F1Z5");
            EXPECT_EQ(book->cell(sheet, 1, 5).toString(), c.spelling); // the Place Of Supply
        } else {
            EXPECT_EQ(prompt, "The setting ShopPlaceOfSupply " + c.problem + ". It must be " + form
                                  + ": set it with vemo-settings --set ShopPlaceOfSupply=32-Kerala (your state's "
                                    "code and name) before exporting.");
            EXPECT_EQ(boxes.records().last().icon(), vbCritical);
        }
    }
    shell::closeWindow("frmBtoB");
}

// What no editor shows as a mark (Unicode's space separators and format characters: a
// byte order mark from two files pasted together, a zero-width space or a no-break space
// from a web page) is a blank wherever the file's grammar takes blanks off: around a key
// and a value, before a ";", on a blank line; the key reads as the owner sees it, and a
// write sets that very line. A line or paragraph separator in a value is a line break,
// which no setting holds: not read, and refused by --set.
TEST_F(SettingsTool, WhatNoEditorShowsIsABlankAndALineSeparatorIsALineBreak)
{
    const SavedSettings saved;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const QString builtIn = "VEMO MINI SUPER MARKET";
    const struct
    {
        const char *name;
        QByteArray line;
        QString title, why;
    } cases[] = {
        {"a byte order mark before the key", "\xEF\xBB\xBFShopTitle=OUR SHOP", "OUR SHOP", {}},
        {"hidden characters around the key and the value",
         "\xE2\x80\x8BShopTitle\xE2\x81\xA0 =\xC2\xA0OUR SHOP\xE2\x80\x83\xE2\x80\x8E", "OUR SHOP", {}},
        {"a zero-width space before a comment", "\xE2\x80\x8B; ShopTitle=A COMMENT", builtIn, {}},
        {"a line of ideographic spaces", "\xE3\x80\x80\xE3\x80\x80", builtIn, {}},
        {"a line separator in the value", "ShopTitle=OUR\xE2\x80\xA8SHOP", builtIn, "line 2 (ShopTitle) holds a line break"},
        {"a paragraph separator in the value", "ShopTitle=OUR\xE2\x80\xA9SHOP", builtIn,
         "line 2 (ShopTitle) holds a line break"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni("[General]\n" + c.line + "\nShopPhone=1\n");
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), c.why);
        EXPECT_EQ(Module2::ShopTitle, c.title);
        if (!c.why.isEmpty() || c.title == builtIn)
            continue;
        const Result set = run({"--set", "ShopTitle=NEW SHOP"});
        EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
        EXPECT_EQ(set.err, "");
        EXPECT_EQ(iniText().count("ShopTitle"), 1) << iniText().toStdString();
        Settings::loadFrom(ini());
        EXPECT_EQ(Module2::ShopTitle, "NEW SHOP");
    }
    for (const QString &separator : {QString(QChar(0x2028)), QString(QChar(0x2029))}) {
        const QByteArray before = iniText().toUtf8();
        const Result set = run({"--set", "ShopTitle=OUR" + separator + "SHOP"});
        EXPECT_EQ(set.exitCode, 1);
        EXPECT_TRUE(set.err.contains("the value of ShopTitle holds a line break, which no setting holds"))
            << set.err.toStdString();
        EXPECT_EQ(iniText().toUtf8(), before);
    }
}

// A setting held on more than one line of the program's section (one [General] or two,
// or before any header and under [General]) is told with every line at the start, by
// --get and by --set. The last line holds for every other setting; while ConnectionString
// is held twice, whatever the lines hold, no database opens: which one the shop meant is
// not known. The mend, followed as the box gives it, opens the shop's database.
TEST_F(SettingsTool, ASettingOnTwoLinesIsToldAndNoDatabaseOpensOnAGuess)
{
    const SavedSettings saved;
    EndProgramRecorder ends;
    TestDatabase shop, backup;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const QByteArray good = "ConnectionString=SQLite:" + QFile::encodeName(shop.file()) + "\n";
    const QByteArray old = "ConnectionString=SQLite:" + QFile::encodeName(backup.file()) + "\n";
    const QByteArray owner = ownerLines();
    const auto opens = databaseOpens;
    const struct
    {
        const char *name;
        QByteArray file;
        QString why, lines;
    } cases[] = {
        {"two lines under [General]", "[General]\n" + owner + old + good, "line 4 and line 5 each set ConnectionString",
         "line 4 and line 5"},
        {"[General] twice", "[General]\n" + old + owner + "[General]\n" + good,
         "line 2 and line 6 each set ConnectionString", "line 2 and line 6"},
        {"an empty one above the shop's", "[General]\nConnectionString=\n" + owner + good,
         "line 2 (ConnectionString) names no database; line 2 and line 5 each set ConnectionString",
         "line 2 (ConnectionString) and line 5"},
        {"before any header and under [General]", good + owner + "[General]\n" + old,
         "line 1 and line 5 each set ConnectionString", "line 1 and line 5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.file);
        {
            ScriptedBoxes boxes;
            std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
            EXPECT_EQ(Settings::loadFault(), c.why);
            EXPECT_EQ(Settings::connectionFault(), c.lines);
            ASSERT_EQ(boxes.records().size(), 1);
            const QString prompt = boxes.records()[0].prompt;
            EXPECT_TRUE(prompt.contains("The sign-in opens no database until " + c.lines + " are mended"))
                << prompt.toStdString();
            EXPECT_TRUE(prompt.contains("keep the line meant of each setting set on more than one line, and remove the "
                                        "others in a text editor."))
                << prompt.toStdString();
            EXPECT_FALSE(prompt.contains("--connection-string")) << "a command that sets one line of two";
            EXPECT_FALSE(opens());
        }
        const Result got = run({"--get", "ConnectionString"});
        EXPECT_EQ(got.exitCode, 1);
        EXPECT_TRUE(got.err.contains(c.why)) << got.err.toStdString();
        EXPECT_TRUE(got.err.contains("keep the line meant of each setting")) << got.err.toStdString();
        const Result port = run({"--receipt-port", "/dev/usb/lp0"});
        EXPECT_EQ(port.exitCode, 1);
        EXPECT_TRUE(port.err.contains(c.lines + " of the settings file")) << port.err.toStdString();
        // The mend: the line meant kept, the others removed.
        QByteArray mended = c.file;
        mended.replace(old, "").replace("ConnectionString=\n", "");
        writeIni(mended);
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), "");
        EXPECT_TRUE(opens());
    }

    // Another setting on two lines: the last holds, and the shop's database opens; --set
    // sets the last line and names both.
    writeIni("[General]\nShopTitle=FIRST\n" + owner + good + "ShopTitle=SECOND\n");
    Settings::loadFrom(ini());
    EXPECT_EQ(Settings::loadFault(), "line 2 and line 6 each set ShopTitle");
    EXPECT_EQ(Settings::loadFaultEffect(), "Line 6 holds ShopTitle.");
    EXPECT_EQ(Module2::ShopTitle, "SECOND");
    EXPECT_EQ(Settings::connectionFault(), "");
    EXPECT_TRUE(opens());
    const Result set = run({"--set", "ShopTitle=THIRD"});
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_TRUE(set.err.contains("still cannot be read whole: line 2 and line 6 each set ShopTitle")) << set.err.toStdString();
    EXPECT_EQ(iniText(), "[General]\nShopTitle=FIRST\n" + owner + good + "ShopTitle=THIRD\n");
    EXPECT_TRUE(ends.codes.isEmpty());
}

// Every mend that the start gives, followed as written (the edit, or the command with
// the value meant), leads to the program reading the line as meant and opening the shop's
// database; --get gives the same mend. A line that the database hangs on is never to be
// removed (the built-in database would open in its place), and a command is never one
// that --set would refuse.
TEST_F(SettingsTool, EveryMendGivenLeadsToTheLineReadAsMeant)
{
    const SavedSettings saved;
    TestDatabase shop;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const QByteArray database = QFile::encodeName(shop.file());
    const QByteArray folder = QFile::encodeName(shop.folder());
    const QByteArray name = QFile::encodeName(QFileInfo(shop.file()).fileName());
    const QByteArray owner = ownerLines();
    const auto opens = databaseOpens;
    const struct
    {
        const char *name;
        QByteArray file;
        QString mend;            // what the box and --get give
        QStringList command;     // following it through the tool; empty: the edit below
        QByteArray from, to;     // the edit
    } cases[] = {
        {"a ConnectionString not of UTF-8 text", "[General]\n" + owner + "ConnectionString=SQLite:/srv/caf\xE9.db\n",
         "To mend it, correct that line in a text editor, or set it anew:\nvemo-settings --connection-string "
         "SQLite:/path/to/VemoData.db",
         {"--connection-string", "SQLite:" + shop.file()}, {}, {}},
        {"a ConnectionString that names no database", "[General]\n" + owner + "ConnectionString=\"\"\n",
         "To mend it, correct that line in a text editor, or set it anew:\nvemo-settings --connection-string "
         "SQLite:/path/to/VemoData.db",
         {}, "ConnectionString=\"\"", "ConnectionString=SQLite:" + database},
        {"a folder of another system", "[General]\n" + owner + "ConnectionString=SQLite:" + name + "\nInstallFolder=C:\\Vemo\n",
         "To mend it, correct that line in a text editor, or set it anew:\nvemo-settings --set "
         "InstallFolder=/path/to/folder",
         {"--set", "InstallFolder=" + shop.folder()}, {}, {}},
        {"a title with a tab", "[General]\n" + owner + "ConnectionString=SQLite:" + database + "\nShopTitle=OUR\tSHOP\n",
         "To mend it, correct or remove that line in a text editor, or set it anew:\nvemo-settings --set ShopTitle=...",
         {"--set", "ShopTitle=OUR SHOP"}, {}, {}},
        {"a key misspelt", "[General]\n" + owner + "ConectionString=SQLite:" + database + "\n",
         "To mend it, correct or remove that line in a text editor.", {}, "ConectionString", "ConnectionString"},
        {"ConnectionString on two lines", "[General]\n" + owner + "ConnectionString=SQLite:/srv/old.db\nConnectionString=SQLite:"
         + database + "\n",
         "To mend it, keep the line meant of each setting set on more than one line, and remove the others in a text "
         "editor.",
         {}, "ConnectionString=SQLite:/srv/old.db\n", ""},
        {"saved as UTF-16", {}, "To mend it, open it in a text editor and save it as UTF-8.", {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = c.file;
        if (file.isEmpty()) { // the shop's whole file, as a Windows editor saves "Unicode"
            file = "\xFF\xFE" + utf16Le(QString::fromUtf8("[General]\r\n" + owner + "ConnectionString=SQLite:" + database
                                                           + "\r\n"));
        }
        writeIni(file);
        {
            ScriptedBoxes boxes;
            std::unique_ptr<shell::frmownerpassword> signIn(shell::startProgram(ini()));
            ASSERT_EQ(boxes.records().size(), 1);
            EXPECT_TRUE(boxes.records()[0].prompt.contains("\n\n" + c.mend)) << boxes.records()[0].prompt.toStdString();
        }
        const Result got = run({"--get", "ConnectionString"});
        EXPECT_EQ(got.exitCode, 1);
        EXPECT_TRUE(got.err.contains("so no setting is printed. " + c.mend)) << got.err.toStdString();
        if (!c.command.isEmpty()) {
            const Result followed = run(c.command);
            EXPECT_EQ(followed.exitCode, 0) << followed.err.toStdString();
        } else if (!c.from.isEmpty()) {
            writeIni(QByteArray(c.file).replace(c.from, c.to));
        } else { // saved again as UTF-8
            writeIni(QString::fromUtf16(reinterpret_cast<const char16_t *>(file.constData() + 2), (file.size() - 2) / 2)
                         .toUtf8());
        }
        Settings::loadFrom(ini());
        EXPECT_EQ(Settings::loadFault(), "") << iniText().toStdString();
        EXPECT_EQ(Module2::OwnerUserName, "RAJAN");
        EXPECT_TRUE(opens()) << iniText().toStdString();
    }
}

// A write keeps every other line as it splits, whatever their line ends: a line added
// never joins the end of another (a CR alone and an empty line's LF would make one).
TEST_F(SettingsTool, AWriteKeepsEveryOtherLineWithItsOwnLineEnd)
{
    const SavedSettings saved;
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    const struct
    {
        QByteArray file, written;
    } cases[] = {
        {"ShopTitle=A\rShopPhone=1\n\n; the notes\n", "ShopTitle=A\rShopPhone=1\nDbServer=X\n\n; the notes\n"},
        {"ShopTitle=A\nShopPhone=1\r\n; the notes\r\n", "ShopTitle=A\nShopPhone=1\r\nDbServer=X\r\n; the notes\r\n"},
        {"ShopTitle=A\rShopPhone=1\n; the notes", "ShopTitle=A\rShopPhone=1\nDbServer=X\n; the notes\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        writeIni(c.file);
        const Result set = run({"--set", "DbServer=X"});
        EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
        EXPECT_EQ(iniText().toUtf8(), c.written);
    }
}

// A ConnectionString that reads as naming no database is refused on the command line as
// in the file: "" typed in quotes, or blanks in them.
TEST_F(SettingsTool, AConnectionStringThatNamesNoDatabaseIsRefusedOnTheCommandLineToo)
{
    QDir().mkpath(QFileInfo(ini()).absolutePath());
    writeIni("ShopTitle=OUR SHOP\n");
    for (const QStringList &command : {QStringList{"--set", "ConnectionString=\"\""}, QStringList{"--connection-string", "\"\""},
                                       QStringList{"--set", "ConnectionString=\"  \""},
                                       QStringList{"--connection-string", "\"SQLite: \""}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Result set = run(command);
        EXPECT_EQ(set.exitCode, 1);
        EXPECT_TRUE(set.err.contains("the value of ConnectionString names no database. Nothing was written.")) << set.err.toStdString();
        EXPECT_EQ(iniText(), "ShopTitle=OUR SHOP\n");
    }
}

} // namespace
