#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QPushButton>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/PrintRoad.h"
#include "shell/Settings.h"

namespace {

// vemo-settings run as the owner runs it, with its configuration folder in a
// temporary home.
class SettingsTool : public ::testing::Test
{
protected:
    struct Result
    {
        int exitCode = -1;
        QString out, err;
    };

    Result run(const QStringList &arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", configHome());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VEMO_BINARY_DIR "/src/vemo-settings"), arguments);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    QString configHome() const { return home.filePath("config"); }
    QString ini() const { return configHome() + "/Vemo/backoffice.ini"; }
    QString iniText() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir home;
};

TEST_F(SettingsTool, TheSettingsFileAndItsFolderAreTheOwnersAlone)
{
    const Result r = run({"--set", "ShopTitle=ANNAPOORNA STORES", "--owner", "owner"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QFile::permissions(configHome() + "/Vemo"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                  | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(ini()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_TRUE(iniText().contains("ShopTitle=ANNAPOORNA STORES"));
    EXPECT_TRUE(iniText().contains("OwnerUserName=OWNER"));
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

TEST_F(SettingsTool, HelpNamesTheKeysThatHeadThePrintedReports)
{
    const Result r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("ReportTitle")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("ShopAddress"));
    EXPECT_TRUE(r.out.contains("Printed reports are headed by ReportTitle and ShopAddress."));
}

// The receipt printer's port is kept in the shop's database, the one the settings name.
TEST_F(SettingsTool, TheReceiptPortIsSetInTheDatabaseOfTheSettings)
{
    TestDatabase shop;
    const QString connection = "SQLite:" + shop.file();
    Result r = run({"--connection-string", connection, "--receipt-port", "/dev/usb/lp0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(shop.scalar("SELECT PortNo FROM PrinterSet").toString(), "/dev/usb/lp0");
    EXPECT_EQ(shop.count("PrinterSet"), 1);

    // Without a row of printer settings nothing is made up: the owner is told.
    shop.exec("DELETE FROM PrinterSet");
    r = run({"--receipt-port", "receipt.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("PrinterSet holds no row")) << r.err.toStdString();
    EXPECT_EQ(shop.count("PrinterSet"), 0);

    r = run({"--receipt-port", " "});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("must not be empty")) << r.err.toStdString();
}

// The program runs while the owner sets values with vemo-settings: each holds from its
// next use, without a restart.
TEST_F(SettingsTool, ValuesSetWhileTheProgramRunsHoldFromTheirNextUse)
{
    const struct Saved
    {
        QString title = Module2::ShopTitle, report = Module2::ReportTitle, address = Module2::ShopAddress,
                place = Module2::ShopPlaceOfSupply, install = Module2::InstallFolder, app = Module2::AppFolder;
        ~Saved()
        {
            Module2::ShopTitle = title, Module2::ReportTitle = report, Module2::ShopAddress = address;
            Module2::ShopPlaceOfSupply = place, Module2::InstallFolder = install, Module2::AppFolder = app;
        }
    } saved;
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
    const report::ReportRequest print = shell::PrintRoad::viewerRequest("SalesReport.rpt", "SalesPrint");
    EXPECT_EQ(print.title, "THIRD SHOP");
    EXPECT_EQ(print.templateFolder, later.path());
    shell::closeWindow("frmBtoB");
}

} // namespace
