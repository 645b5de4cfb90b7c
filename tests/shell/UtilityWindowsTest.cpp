/*
 * Checks three utility windows: none can be opened by name through the registry, the create-table
 * button only shows a message and leaves the schema and transaction untouched, and the bill list
 * appends every bill on each click rather than replacing its list.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "shell/Module2.h"
#include "shell/UtilityWindows.h"
#include "shell/WindowRegistry.h"

namespace {

TEST(UtilityWindows, NothingOpensThem)
{
    for (const char *name : {"frmCreatT", "frmList", "frmIcon1"})
        EXPECT_FALSE(shell::WindowRegistry::contains(QString::fromLatin1(name))) << name;
}

TEST(UtilityWindows, CreateTableChangesNothingAndSaysItDid)
{
    TestDatabase db;
    Module2::ShopTitle = QStringLiteral("TEST SHOP");
    // Counted before the click so that 168 can show no table or index was added.
    const int tables = db.scalar("SELECT count(*) FROM sqlite_master").toInt();
    ScriptedBoxes boxes;
    shell::frmCreatT w;
    QTest::mouseClick(w.findChild<QPushButton *>("CmdTable"), Qt::LeftButton);
    ASSERT_EQ(boxes.records().size(), 1);
    EXPECT_EQ(boxes.records()[0].prompt, "TABLE CREATED - OK");
    EXPECT_EQ(boxes.records()[0].icon(), vbInformation);
    EXPECT_EQ(boxes.records()[0].title, "") << "the program's default title, not the shop's";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master").toInt(), tables);
    EXPECT_FALSE(Module2::DbConnection.inTransaction());
}

TEST(UtilityWindows, BillListAppendsEveryBillOnEachClick)
{
    TestDatabase db;
    shell::frmList w;
    auto *button = w.findChild<QPushButton *>("Command1");
    QTest::mouseClick(button, Qt::LeftButton);
    // With salestemp empty a click adds no rows.
    EXPECT_EQ(w.list()->count(), 0);

    db.exec("INSERT INTO salestemp (BillNo, BillDate) VALUES (12, '2024-03-02'), (11, '2024-03-02'), "
            "(30, '2024-03-01')");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // Three bills times two clicks gives six, which proves the second click appends.
    ASSERT_EQ(w.list()->count(), 6);
    QStringList numbers;
    for (int i = 0; i < w.list()->count(); ++i)
        numbers << w.list()->item(i)->text().section(QStringLiteral("  "), 0, 0);
    // The earlier date comes first (30 on 03-01), then 11 before 12 within 03-02.
    EXPECT_EQ(numbers, (QStringList{"30", "11", "12", "30", "11", "12"}));
    EXPECT_TRUE(w.list()->item(0)->text().startsWith("30  "));
}

} // namespace
