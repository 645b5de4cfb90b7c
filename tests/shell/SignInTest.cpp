/*
 * Tests the owner sign-in window end to end by typing into its two line edits and pressing Enter
 * as a user would. SetUp builds a fresh window after putting the shop title, owner name and both
 * password hashes into Module2, while the fixture members record message boxes and program ends
 * instead of showing or quitting. Tests that try several cases call TearDown then SetUp inside
 * their loop, so each case starts with no main window, flushed deletions and an unrestricted
 * session. The cases cover the locked password box, wrong names and passwords, both passwords,
 * cancel, database failures and blocked profit windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "platform/PasswordHash.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/frmownerpassword.h"

// A window opened only from a profit window, registered as later windows will be.
REGISTER_RESTRICTED_WINDOW_AS(TestBillProfitView, QWidget)

namespace {

// Hashing is slow on purpose: the two hashes are made once for the whole suite.
const QString &fullHash()
{
    // Built on the first call only; the tests type this password in lower case and still sign in.
    static const QString h = PasswordHash::hash(QStringLiteral("OPEN SESAME"));
    return h;
}
const QString &restrictedHash()
{
    static const QString h = PasswordHash::hash(QStringLiteral("STAFF1"));
    return h;
}

// Members are made in order, so the database, the end recorder and the scripted boxes all exist
// before any window, and no box or program end escapes a test.
class SignIn : public ::testing::Test
{
protected:
    // The globals are set before the window is built so it can read them; the ASSERT stops the
    // test if the form lacks either edit.
    void SetUp() override
    {
        Module2::ShopTitle = QStringLiteral("TEST SHOP");
        Module2::OwnerUserName = QStringLiteral("OWNER");
        Module2::FullAccessPasswordHash = fullHash();
        Module2::RestrictedPasswordHash = restrictedHash();
        window = std::make_unique<shell::frmownerpassword>();
        Text1 = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        Text2 = window->findChild<QLineEdit *>(QStringLiteral("Text2"));
        ASSERT_TRUE(Text1 && Text2);
    }
    // Closes any main window a sign-in opened, then flushes its deferred deletion so none survives
    // into the next case. It reads window, so a hand call must be followed by SetUp before gtest's
    // own TearDown.
    void TearDown() override
    {
        if (shell::MDIReport *main = window->mainWindow())
            main->close();
        window.reset();
        flushDeletions();
        shell::setRestrictedSession(false);
    }

    // Enter is what makes the form check the box, so every typed value is followed by Return.
    void type(QLineEdit *box, const QString &text)
    {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    TestDatabase db;
    EndProgramRecorder ends;
    ScriptedBoxes boxes;
    // Text1 and Text2 point into this window's children and dangle once it is reset.
    std::unique_ptr<shell::frmownerpassword> window;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
};

TEST_F(SignIn, StartsWithThePasswordBoxLockedAndOkHidden)
{
    EXPECT_EQ(window->windowTitle(), "OWNER PASS WORD");
    EXPECT_TRUE(Text2->isReadOnly());
    EXPECT_EQ(Text2->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window->findChild<QPushButton *>("Command1")->isHidden());
    EXPECT_EQ(window->findChild<QPushButton *>("Command2")->text(), "CANCEL");
}

TEST_F(SignIn, WrongUserNameIsClearedSilently)
{
    // An empty name is checked too: Enter on a blank box must also clear quietly and keep the
    // password box locked.
    for (const QString &name : {QStringLiteral("intruder"), QString()}) {
        type(Text1, name);
        EXPECT_EQ(Text1->text(), "");
        EXPECT_TRUE(Text2->isReadOnly());
    }
    EXPECT_TRUE(boxes.records().isEmpty());
}

TEST_F(SignIn, WrongPasswordIsClearedAndTold)
{
    // Before the user name is accepted the box is locked and empty: Enter still tells.
    QTest::keyClick(Text2, Qt::Key_Return);
    // Typed in lower case, the name is shown upper case and still accepted.
    type(Text1, "owner");
    EXPECT_EQ(Text1->text(), "OWNER");
    EXPECT_FALSE(Text2->isReadOnly());
    QTest::keyClicks(Text2, "guess");
    // Five typed letters show as five asterisks.
    EXPECT_EQ(Text2->displayText(), "*****");
    QTest::keyClick(Text2, Qt::Key_Return);

    EXPECT_EQ(Text2->text(), "");
    EXPECT_FALSE(window->signedIn());
    // Two boxes: one for the Enter on the locked, empty box and one for the wrong guess.
    ASSERT_EQ(boxes.records().size(), 2);
    for (const auto &r : boxes.records()) {
        EXPECT_EQ(r.prompt, "Enter the Correct Password");
        EXPECT_EQ(r.title, "TEST SHOP");
        EXPECT_EQ(r.icon(), vbCritical);
    }
}

TEST_F(SignIn, EachPasswordOpensTheMainWindowInAnyCase)
{
    struct Case
    {
        const char *password;
        bool profitMenu;
    };
    // Each password is typed in a case other than the one hashed.
    for (const Case &c : {Case{"open sesame", true}, Case{"Staff1", false}}) {
        SCOPED_TRACE(c.password);
        // The first pass throws away the window gtest built, so both cases start alike.
        TearDown();
        SetUp();
        type(Text1, "Owner");
        type(Text2, c.password);
        ASSERT_TRUE(window->signedIn());
        shell::MDIReport *main = window->mainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_FALSE(window->isVisible());
        QMenu *profit = main->menu("ProfitReport");
        EXPECT_EQ(profit->menuAction()->isEnabled(), c.profitMenu);
        // A restricted sign-in must disable the profit menu and each of its items, not only the
        // menu title.
        if (!c.profitMenu) {
            for (QAction *item : profit->actions())
                EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        }
        EXPECT_TRUE(main->menu("SalesReport")->menuAction()->isEnabled());
        EXPECT_TRUE(ends.codes.isEmpty());
    }
}

TEST_F(SignIn, RestrictedPasswordWinsWhenBothAreTheSame)
{
    // With both hashes the same, the restricted outcome is expected, so the restricted check
    // decides.
    Module2::FullAccessPasswordHash = restrictedHash();
    type(Text1, "OWNER");
    type(Text2, "STAFF1");
    ASSERT_TRUE(window->signedIn());
    EXPECT_FALSE(window->mainWindow()->menu("ProfitReport")->menuAction()->isEnabled());
}

TEST_F(SignIn, UserNameChangedAfterAcceptanceIsCheckedAgain)
{
    type(Text1, "OWNER");
    ASSERT_FALSE(Text2->isReadOnly());
    // Up arrow goes back to the user name; the password box stays usable.
    QTest::keyClick(Text2, Qt::Key_Up);
    Text1->selectAll();
    QTest::keyClicks(Text1, "INTRUDER");
    // The right password after a wrong name must not sign in; both boxes clear and the password
    // box locks again.
    type(Text2, "OPEN SESAME");

    EXPECT_FALSE(window->signedIn());
    EXPECT_EQ(window->mainWindow(), nullptr);
    EXPECT_EQ(Text1->text(), "");
    EXPECT_EQ(Text2->text(), "");
    EXPECT_TRUE(Text2->isReadOnly());

    // The owner's name typed back in signs in as usual.
    type(Text1, "owner");
    type(Text2, "open sesame");
    EXPECT_TRUE(window->signedIn());
}

TEST_F(SignIn, CancelEndsTheProgramWithoutSigningIn)
{
    window->show();
    QTest::mouseClick(window->findChild<QPushButton *>("Command2"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->signedIn());
    // Cancel ends with code 0, against 1 for a connection failure.
    EXPECT_EQ(ends.codes, QList<int>{0});
}

// The database cannot be reached: the box keeps its words and tells why under them, as
// an error and without a password, and the program ends without a main window.
TEST_F(SignIn, ConnectionFailureTellsWhyAndEndsTheProgramWithoutMainWindow)
{
    const QString missing = db.folder() + QStringLiteral("/missing.db");
    // The missing file is never made; the other gets 4096 bytes of 'x' so the database driver
    // refuses it.
    const QString notADatabase = db.folder() + QStringLiteral("/notes.db");
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // A database file that cannot be taken comes with its mend.
    const auto fileMend = [](const QString &file) {
        return QStringLiteral("\n\nPoint the setting ConnectionString at the shop's database:\n"
                              "vemo-settings --connection-string SQLite:FILE\n"
                              "or put the shop's database back as %1.")
            .arg(file);
    };
    // Each why must appear inside the prompt. The last two connections carry a password that must
    // not appear, and the last expects the driver path with that part masked.
    const struct Case
    {
        const char *name;
        QString connection;
        QString why;
    } cases[] = {
        {"a missing file", "SQLite:" + missing,
         QStringLiteral("The database file %1 does not exist or cannot be read.").arg(missing) + fileMend(missing)},
        {"a file that is not a database", "SQLite:" + notADatabase,
         QStringLiteral("The database file %1 cannot be opened: file is not a database").arg(notADatabase)
             + fileMend(notADatabase)},
        {"a connection string the driver refuses", "DSN=NoSuchShop;UID=sa;PWD={Hunter2;Pw}",
         "Data source name not found"},
        {"a driver that repeats the connection string", "Driver={/opt/Hunter2;Pw/libtds.so};PWD={Hunter2;Pw}",
         "/opt/****/libtds.so"},
    };
    // Set only so the prompt can be checked for it, and cleared at the end so later tests do not
    // see it.
    Module2::DbPassword = QStringLiteral("Db$ecret7");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Starting the script again leaves only this case's box in the records, which the check
        // for exactly one needs.
        MsgBoxScript::start();
        ends.codes.clear();
        Module2::ConnectionString = c.connection;
        window->show();
        type(Text1, "OWNER");
        type(Text2, "OPEN SESAME");

        EXPECT_FALSE(window->signedIn());
        EXPECT_EQ(window->mainWindow(), nullptr);
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(boxes.records().size(), 1) << boxes.prompts().join(" | ").toStdString();
        const MsgBoxScript::Record &r = boxes.records()[0];
        EXPECT_TRUE(r.prompt.startsWith("NET WORK PROBLEM OR DATABASE NOT CONNECTED\n")) << r.prompt.toStdString();
        EXPECT_TRUE(r.prompt.contains(c.why)) << r.prompt.toStdString();
        EXPECT_FALSE(r.prompt.contains("Hunter2")) << r.prompt.toStdString();
        EXPECT_FALSE(r.prompt.contains("Db$ecret7")) << r.prompt.toStdString();
        EXPECT_EQ(r.icon(), vbCritical);
        EXPECT_EQ(r.title, "TEST SHOP");
        // A failed connection ends the program with code 1.
        EXPECT_EQ(ends.codes, QList<int>{1});
    }
    Module2::DbPassword.clear();
}

TEST_F(SignIn, TheRestrictedSignInReachesNoProfitWindowByAnyRoad)
{
    // Both factories make plain widgets and are put back when the test ends.
    ScopedWindowFactory profit("frmMonthlyProfit", [] { return new QWidget; });
    ScopedWindowFactory stock("frmStockReport", [] { return new QWidget; });
    for (const bool restricted : {true, false}) {
        SCOPED_TRACE(restricted ? "restricted" : "full access");
        TearDown();
        SetUp();
        type(Text1, "OWNER");
        type(Text2, restricted ? "STAFF1" : "OPEN SESAME");
        ASSERT_TRUE(window->signedIn());
        EXPECT_EQ(shell::restrictedSession(), restricted);
        MsgBoxScript::start();
        for (const char *name : {"frmMonthlyProfit", "frmStockReport", "TestBillProfitView"}) {
            SCOPED_TRACE(name);
            // The menu is one road; a hand-over or a script calls the registry directly.
            QWidget *opened = shell::OpenWindow(name);
            // The same name is tried by three roads, and each must refuse in a restricted session.
            EXPECT_EQ(opened != nullptr, !restricted);
            EXPECT_EQ(shell::openInstance(name) != nullptr, !restricted);
            std::unique_ptr<QWidget> made(shell::WindowRegistry::create(name));
            EXPECT_EQ(made != nullptr, !restricted);
            // Closed so the next road or pass finds no instance already open.
            shell::closeWindow(name);
        }
        // Every other window opens as before.
        EXPECT_NE(shell::OpenWindow("frmDailyS_R"), nullptr);
        shell::closeWindow("frmDailyS_R");
        const QStringList prompts = boxes.prompts();
        // Three prompts, one per window name, though each name is refused by three calls; full
        // access shows none.
        EXPECT_EQ(prompts.size(), restricted ? 3 : 0) << prompts.join(" | ").toStdString();
        for (const QString &p : prompts)
            EXPECT_TRUE(p.contains("restricted password")) << p.toStdString();
        // Deferred deletions are flushed before the next pass builds a new sign-in window.
        flushDeletions();
    }
}

} // namespace
