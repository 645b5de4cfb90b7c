#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QComboBox>
#include <QSettings>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstring>
#include <iostream>

#include "TestSupport.h"
#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"
#include "shell/Module2.h"
#include "shell/Settings.h"

namespace {

TEST(Module2, ClearIfNotNumericEmptiesOnlyNonNumbers)
{
    const struct { const char *text; const char *after; } cases[] = {
        {"12", "12"}, {"12.50", "12.50"}, {" 7 ", " 7 "}, {"1e3", "1e3"},
        {"12a", ""}, {"-", ""}, {".", ""}, {"", ""},
    };
    QLineEdit edit;
    QComboBox combo;
    combo.setEditable(true);
    for (const auto &c : cases) {
        edit.setText(c.text);
        Module2::ClearIfNotNumeric(&edit);
        EXPECT_EQ(edit.text(), QString(c.after)) << c.text;
        combo.setEditText(c.text);
        Module2::ClearIfNotNumeric(&combo);
        EXPECT_EQ(combo.currentText(), QString(c.after)) << c.text;
    }
}

TEST(Module2, SelectAllTextSelectsTheWholeText)
{
    QLineEdit edit;
    Module2::SelectAllText(&edit);
    EXPECT_FALSE(edit.hasSelectedText());
    edit.setText("1234");
    edit.setCursorPosition(2);
    Module2::SelectAllText(&edit);
    EXPECT_EQ(edit.selectedText(), "1234");
}

// A database file that is missing or is not the shop's is told once, with the mend of
// the setting that made its path: a file named by a relative name (the built-in
// VemoData.db among them) lies in the folder of InstallFolder, which is named and
// pointed; one named by its whole path, or in the home folder, is pointed by
// ConnectionString alone. Nothing stays open.
TEST(Module2, ConnectionFailureIsReportedOnceWithTheSettingThatMadeThePath)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("shop"), home = dir.filePath("home");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(home));
    {
        QFile empty(folder + "/empty.db");
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const auto homeBack = qScopeGuard([&] { qputenv("HOME", realHome); });
    Module2::InstallFolder = folder;
    Module2::ShopTitle = "TEST SHOP";

    const QString missing = "NET WORK PROBLEM OR DATABASE NOT CONNECTED\n\nThe database file %1 does not exist or "
                            "cannot be read.\n\n";
    const auto inInstallFolder = [&](const QString &file) {
        return "The setting ConnectionString names the database file by a relative name, in the folder that the "
               "setting InstallFolder names:\n"
            + folder
            + "\nPoint the setting InstallFolder at the folder that holds the shop's database:\n"
              "vemo-settings --set InstallFolder=/path/to/folder\n"
              "or the setting ConnectionString at the shop's database:\n"
              "vemo-settings --connection-string SQLite:FILE\n"
              "or put the shop's database back as "
            + file + ".";
    };
    const auto wholePath = [](const QString &file) {
        return "Point the setting ConnectionString at the shop's database:\n"
               "vemo-settings --connection-string SQLite:FILE\n"
               "or put the shop's database back as "
            + file + ".";
    };
    const struct Case
    {
        const char *name;
        QString connection;
        QString file;
        QString why;
        bool relative;
    } cases[] = {
        {"a relative name", "SQLite:absent.db", folder + "/absent.db", missing, true},
        {"the built-in name", "SQLite:VemoData.db", folder + "/VemoData.db", missing, true},
        {"no name", "SQLite:", folder + "/VemoData.db", missing, true},
        {"a name within a folder", "SQLite:data/shop.db", folder + "/data/shop.db", missing, true},
        {"a relative name of a file without the tables", "SQLite:empty.db", folder + "/empty.db",
         "The database file %1 has no table sales, so it is not the shop's database or it is incomplete.\n\n",
         true},
        {"a whole path", "SQLite:" + dir.filePath("absent.db"), dir.filePath("absent.db"), missing, false},
        {"a path in the home folder", "SQLite:~/absent.db", home + "/absent.db", missing, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Module2::ConnectionString = c.connection;
        MsgBoxScript::start();
        EXPECT_FALSE(Module2::OpenConnection());
        MsgBoxScript::stop();
        ASSERT_EQ(MsgBoxScript::records().size(), 1);
        const MsgBoxScript::Record &r = MsgBoxScript::records()[0];
        EXPECT_EQ(r.prompt,
                  c.why.arg(c.file) + (c.relative ? inInstallFolder(c.file) : wholePath(c.file)) + Settings::toolWhere());
        EXPECT_EQ(r.title, "TEST SHOP");
        EXPECT_EQ(r.buttons, vbCritical);
        EXPECT_FALSE(Module2::DbConnection.isOpen());
    }
}

// The program, run as nobody (as after sudo), opens the connection of the settings in
// hand where `prompt` is empty, and otherwise refuses it with that message alone.
void expectTheOpenAsNobody(const QString &prompt)
{
    MsgBoxScript::start();
    bool opened = false;
    {
        ASSERT_EQ(::seteuid(65534), 0);
        const auto root = qScopeGuard([] { EXPECT_EQ(::seteuid(0), 0); });
        opened = Module2::OpenConnection();
        Module2::DbConnection.close();
    }
    MsgBoxScript::stop();
    EXPECT_EQ(opened, prompt.isEmpty());
    EXPECT_EQ(MsgBoxScript::records().value(0).prompt, prompt);
    EXPECT_EQ(MsgBoxScript::records().value(0).buttons, prompt.isEmpty() ? vbOKOnly : vbCritical);
}

// A database file that is there but that the user may not read, or may not write (the
// file, or its folder where SQLite writes its journal, or a file system mounted
// read-only), is told at sign-in naming the file, whose it is and the mend, and nothing
// is opened; one the user may read and write opens. The program runs as nobody over
// files that root made, as after sudo; the read-only mount is made in a mount namespace
// of a child's own.
TEST(Module2, ADatabaseFileTheUserMayNotReadOrWriteIsToldWithItsOwnerAndTheMend)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of another user, and a mount, are made by root alone";
    TestDatabase shop;
    Module2::DbConnection.close(); // its journal files go with it
    const QString folder = shop.folder(), file = shop.file();
    Module2::ConnectionString = "SQLite:" + file;
    Module2::ShopTitle = "TEST SHOP";
    const QString cannotWrite = "The database file " + file + " cannot be written: ";
    const QString mend = ". Every report writes its work into the database, and SQLite its journal into the "
                         "database's folder.\n\nTo mend it:\nsudo chown nobody ";
    const QString fileRoots = "it belongs to root, and you (nobody) may not write it";
    const QString folderRoots = "its folder " + folder + " belongs to root, and you (nobody) may not write in it";
    const struct Case
    {
        const char *name;
        mode_t file, folder;
        QString prompt; // empty: it opens
    } cases[] = {
        {"readable and writable", 0666, 0777, {}},
        {"unreadable", 0600, 0777,
         "NET WORK PROBLEM OR DATABASE NOT CONNECTED\n\nThe database file " + file
             + " belongs to root, and you (nobody) may not read it.\n\nTo mend it:\nsudo chown nobody " + file},
        {"the file read-only", 0644, 0777, cannotWrite + fileRoots + mend + file},
        {"the folder read-only", 0666, 0755, cannotWrite + folderRoots + mend + folder},
        {"both read-only", 0644, 0755, cannotWrite + fileRoots + "; " + folderRoots + mend + file + " " + folder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.file), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);
        expectTheOpenAsNobody(c.prompt);
    }

    // Mounted read-only, the file and its folder writable as they stand.
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const QByteArray at = QFile::encodeName(folder);
        QByteArray prompt;
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            prompt = "no mount: " + QByteArray(std::strerror(errno));
        } else {
            MsgBoxScript::start();
            Module2::OpenConnection();
            prompt = MsgBoxScript::records().value(0).prompt.toUtf8();
        }
        (void)!::write(said[1], prompt.constData(), prompt.size());
        ::_exit(0);
    }
    ::close(said[1]);
    QByteArray prompt;
    char buffer[4096];
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;)
        prompt.append(buffer, n);
    ::close(said[0]);
    ::waitpid(child, nullptr, 0);
    if (prompt.startsWith("no mount: ")) {
        std::cout << "[ SKIPPED  ] a read-only mount: " << prompt.constData() << "\n";
        return;
    }
    EXPECT_TRUE(QString::fromUtf8(prompt).startsWith(
        "The database file " + file + " lies on a file system mounted read-only at " + folder
        + ", and every report writes its work into the database.\n\nMount it read-write:\nsudo mount -o remount,rw "
        + folder + "\nor copy the database to a disk that can be written and point the setting ConnectionString at "
                   "the copy:\nvemo-settings --connection-string SQLite:FILE"))
        << prompt.toStdString();
}

// A database file in a folder the user may not enter (search) is told at sign-in naming
// the first such folder on its way, whose it is and the mend, and nothing is opened. The
// mend gives the folder the permissions of its owner that the program needs: to enter it,
// and to write in the database's own folder, where SQLite writes its journal. The program
// runs as nobody, as in the test above.
TEST(Module2, ADatabaseFileInAFolderTheUserMayNotEnterIsToldWithTheFolderItsOwnerAndTheMend)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "folders of another user are made by root alone";
    TestDatabase shop;
    Module2::DbConnection.close(); // its journal files go with it
    const QString outer = shop.folder() + "/shop", inner = outer + "/data", file = inner + "/VemoData.db";
    ASSERT_TRUE(QDir().mkpath(inner));
    ASSERT_TRUE(QFile::copy(shop.file(), file));
    ASSERT_EQ(::chmod(QFile::encodeName(shop.folder()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    Module2::ConnectionString = "SQLite:" + file;
    Module2::ShopTitle = "TEST SHOP";
    const QString reached = "NET WORK PROBLEM OR DATABASE NOT CONNECTED\n\nThe database file " + file
        + " cannot be reached: ";
    const QString roots = " belongs to root, and you (nobody) may not enter";
    const QString yours = " is yours, but its permissions do not let you enter";
    const uid_t root = 0, nobody = 65534;
    const struct Case
    {
        const char *name;
        uid_t outerOwner;
        mode_t outerMode;
        uid_t innerOwner;
        mode_t innerMode;
        QString prompt; // empty: it opens
    } cases[] = {
        {"entered", root, 0755, nobody, 0700, {}},
        {"its folder another user's, 0700", root, 0755, root, 0700,
         reached + "its folder " + inner + roots + " it.\n\nTo mend it:\nsudo chown nobody " + inner},
        {"its folder another user's, 0000", root, 0755, root, 0000,
         reached + "its folder " + inner + roots + " or write in it.\n\nTo mend it:\nsudo chown nobody " + inner
             + "\nchmod u+wx " + inner},
        {"its folder the user's own, 0000", root, 0755, nobody, 0000,
         reached + "its folder " + inner + yours + " or write in it.\n\nTo mend it:\nchmod u+wx " + inner},
        {"its folder the user's own, 0600", root, 0755, nobody, 0600,
         reached + "its folder " + inner + yours + " it.\n\nTo mend it:\nchmod u+x " + inner},
        {"a folder above it another user's, 0700", root, 0700, nobody, 0700,
         reached + "the folder " + outer + " on its way" + roots + " it.\n\nTo mend it:\nsudo chown nobody " + outer},
        {"a folder above it the user's own, 0600, and its folder another user's, 0000", nobody, 0600, root, 0000,
         reached + "the folder " + outer + " on its way" + yours + " it.\n\nTo mend it:\nchmod u+x " + outer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chown(QFile::encodeName(outer).constData(), c.outerOwner, c.outerOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(outer).constData(), c.outerMode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(inner).constData(), c.innerOwner, c.innerOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(inner).constData(), c.innerMode), 0);
        expectTheOpenAsNobody(c.prompt);
    }
}

TEST(Module2, ADatabaseWithoutTheProgramsTablesIsRefusedNamingTheFirstMissing)
{
    struct Case
    {
        const char *name;
        const char *drop;      // a table dropped from a full database; nullptr: a zero-length file
        const char *missing;
    };
    for (const Case &c : {Case{"zero-length file", nullptr, "sales"}, Case{"no PrinterSet", "PrinterSet", "PrinterSet"},
                          Case{"no print table", "BilltoBillRep", "BilltoBillRep"}}) {
        SCOPED_TRACE(c.name);
        TestDatabase fixture;
        if (c.drop)
            fixture.exec(QStringLiteral("DROP TABLE %1").arg(c.drop));
        Module2::DbConnection.close();
        QString file = fixture.file();
        if (!c.drop) {
            file = fixture.folder() + "/empty.db";
            QFile empty(file);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        Module2::ConnectionString = "SQLite:" + file;
        Module2::ShopTitle = "TEST SHOP";
        MsgBoxScript::start();
        EXPECT_FALSE(Module2::OpenConnection());
        MsgBoxScript::stop();
        ASSERT_EQ(MsgBoxScript::records().size(), 1);
        const MsgBoxScript::Record &r = MsgBoxScript::records()[0];
        EXPECT_TRUE(r.prompt.contains(QStringLiteral("has no table %1,").arg(c.missing))) << r.prompt.toStdString();
        EXPECT_TRUE(r.prompt.contains("\nvemo-settings --connection-string SQLite:FILE\n")) << r.prompt.toStdString();
        EXPECT_TRUE(r.prompt.contains(QDir::toNativeSeparators(file)));
        EXPECT_EQ(r.title, "TEST SHOP");
        EXPECT_EQ(r.icon(), vbCritical);
        EXPECT_FALSE(Module2::DbConnection.isOpen());
        if (!c.drop) {
            EXPECT_EQ(QFileInfo(file).size(), 0) << "a file that is not the shop's is left as it was";
        }
    }
}

TEST(PasswordHash, SaltedSlowHashMatchesOnlyItsText)
{
    const QString h1 = PasswordHash::hash("VEMO123");
    const QString h2 = PasswordHash::hash("VEMO123");
    ASSERT_TRUE(h1.startsWith("$y$")) << h1.toStdString();
    EXPECT_NE(h1, h2) << "each hash has its own salt";
    EXPECT_FALSE(h1.contains("VEMO123"));
    EXPECT_TRUE(PasswordHash::verify("VEMO123", h1));
    EXPECT_FALSE(PasswordHash::verify("vemo123", h1));
    EXPECT_FALSE(PasswordHash::verify("VEMO1234", h1));
    EXPECT_FALSE(PasswordHash::verify("", ""));
    EXPECT_FALSE(PasswordHash::verify("x", "not-a-hash"));
}

// Only a hash of the form written, and nothing around it, counts as one: a line end or a
// blank after it is no part of a hash, and a password that never verifies.
TEST(PasswordHash, OnlyTheWholeTextCountsAsAHash)
{
    const QString h = PasswordHash::hash("VEMO123");
    EXPECT_TRUE(PasswordHash::isHash(h));
    for (const QString &text : {h + "\n", h + "\r\n", h + " ", " " + h, "\n" + h, h.chopped(1), QString("VEMO123")})
        EXPECT_FALSE(PasswordHash::isHash(text)) << text.toStdString();
}

TEST(Settings, DefaultsAreBuiltInAndFileValuesWin)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("backoffice.ini");
    Settings::loadFrom(ini);
    EXPECT_EQ(Module2::ShopTitle, "VEMO MINI SUPER MARKET");
    EXPECT_EQ(Module2::ReportTitle, "VEMO MINI SUPER MARKET ");
    EXPECT_EQ(Module2::DbName, "VemoData");
    EXPECT_EQ(Module2::DbUser, "sa");
    EXPECT_TRUE(Module2::AppFolder.endsWith("/Vemo_Supermarket/Report"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("ShopTitle", "ANNAPOORNA STORES");
        s.setValue("OwnerUserName", "owner");
        s.setValue("InstallFolder", dir.path());
    }
    Settings::loadFrom(ini);
    EXPECT_EQ(Module2::ShopTitle, "ANNAPOORNA STORES");
    EXPECT_EQ(Module2::OwnerUserName, "OWNER");
    EXPECT_EQ(Module2::AppFolder, dir.path() + "/Report");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("AppFolder", "~/Shop/Report");
    }
    Settings::loadFrom(ini);
    EXPECT_EQ(Module2::AppFolder, QDir::homePath() + "/Shop/Report");
}

TEST(Settings, DatabasePasswordFileMustBePrivate)
{
    QString error;
    ASSERT_TRUE(Settings::write({{}, "s3cret"}, &error)) << error.toStdString();
    const QString file = Settings::dbPasswordFilePath();
    EXPECT_EQ(QFile(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_EQ(Settings::readDbPassword(), "s3cret");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QString warning;
    EXPECT_EQ(Settings::readDbPassword(&warning), "");
    EXPECT_FALSE(warning.isEmpty());
    EXPECT_FALSE(warning.contains("s3cret"));
    QFile::remove(file);
}

// What the tests write as settings lands in a temporary folder, never in the user's own
// home (where the test mode's folders would lie) nor in one that the tests ctest runs
// side by side share.
TEST(Settings, ATestWritesItsSettingsInATemporaryFolder)
{
    for (const QString &file : {Settings::filePath(), Settings::dbPasswordFilePath()})
        EXPECT_TRUE(file.startsWith(QDir::tempPath() + QLatin1Char('/'))) << file.toStdString();
}

} // namespace
