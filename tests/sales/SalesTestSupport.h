/*
 * Helpers for the sales window tests. BillHeader and addBill put one bill row into salestemp.
 * ScriptedMessages scripts message boxes for as long as it lives and reads back what they showed.
 * The grid, table and widget readers turn what a window or table holds into strings that can be
 * compared. WindowTest opens windows by class name through the shell registry, remembers each
 * name, and at teardown closes them and runs the pending deletions.
 */
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "TestSupport.h"
#include "db/Recordset.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "report/ReportViewer.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

// One bill header of salestemp, with the values a test does not care about filled in.
struct BillHeader
{
    int no = 1;
    QString date = QStringLiteral("2024-03-10");
    QString time = QStringLiteral("10:00:00");
    double net = 100, disc = 0, total = 100;
    // These are QVariant rather than double, so a test can store a value of another type, or an
    // empty QVariant, in these columns.
    QVariant cash = 100.0, card = 0.0, meals = 0.0, mobile = 0.0, points = 0.0;
    QVariant type = QStringLiteral("CASH/CREDIT");
    int counter = 1;
    QVariant staff = QStringLiteral("ANIL");
    int custCode = 0;
    QString custName = {};
    double cashRet = 0;
};

inline void addBill(TestDatabase &db, const BillHeader &b)
{
    // OpPoints, BillPoints, ClPoints and UhSaved are always written as 0. The 17 bound values
    // follow the placeholders in order, so a new column needs a value at the same position in the
    // list.
    db.exec(QStringLiteral("INSERT INTO salestemp (BillNo, BillDate, BillTime, NetAmount, DiscAmount, Total, "
                           "CashPaid, CardPaid, MealsPaid, MobilePay, PointsUsed, BillType, Counter, Staff, "
                           "CustCode, CustName, OpPoints, BillPoints, ClPoints, CashRet, UhSaved) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,?,0)"),
            {b.no, b.date, b.time, b.net, b.disc, b.total, b.cash, b.card, b.meals, b.mobile, b.points, b.type,
             b.counter, b.staff, b.custCode, b.custName, b.cashRet});
}

// Message boxes answered by the test while it runs.
struct ScriptedMessages
{
    // Scripting starts at construction and stops at destruction, so it covers the whole life of
    // the owning fixture.
    ScriptedMessages() { MsgBoxScript::start(); }
    ~ScriptedMessages() { MsgBoxScript::stop(); }
    QStringList prompts() const
    {
        QStringList p;
        for (const auto &r : MsgBoxScript::records())
            p << r.prompt;
        return p;
    }
    // i must be below count().
    int icon(int i) const { return MsgBoxScript::records().at(i).icon(); }
    int count() const { return int(MsgBoxScript::records().size()); }
};

// Column `column` of every data row of a grid.
inline QStringList gridColumn(const FlexGrid *grid, int column)
{
    QStringList cells;
    // Starts at row 1, taking row 0 as the header. A grid holding only its header row gives an
    // empty list.
    for (int r = 1; r < grid->rows(); ++r)
        cells << grid->textMatrix(r, column);
    return cells;
}

// Row 0 gives the header texts.
inline QStringList gridRow(const FlexGrid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->cols(); ++c)
        cells << grid->textMatrix(row, c);
    return cells;
}

// Every row of a table as texts, in rowid order.
inline QList<QStringList> tableRows(const QString &table)
{
    db::Recordset rs;
    // The table name is joined into the SQL unquoted, so it must be a plain table name.
    rs.open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"), Module2::DbConnection);
    QList<QStringList> rows;
    for (; !rs.atEOF(); rs.moveNext()) {
        QStringList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << (rs.isNull(c) ? QStringLiteral("NULL") : rs.text(c));
        rows << row;
    }
    return rows;
}

template <typename T>
T *child(QWidget *w, const char *name)
{
    // findChild searches the whole widget tree and returns null when no child of type T has that
    // name.
    return w->findChild<T *>(QString::fromLatin1(name));
}

inline QString boxText(QWidget *w, const char *name)
{
    auto *box = child<QLineEdit>(w, name);
    // A missing box yields a marker naming it, so a comparison fails with a readable value instead
    // of dereferencing null.
    return box ? box->text() : QStringLiteral("<no box %1>").arg(QString::fromLatin1(name));
}

inline QString labelText(QWidget *w, const char *name)
{
    auto *label = child<QLabel>(w, name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

// Closes the windows a test opened and lets their deletion run.
inline void closeEverything()
{
    report::closeViewer();
    shell::closeWindow(QStringLiteral("FrmBillView"));
    // Runs pending deleteLater calls before the next test starts, so closed windows do not outlive
    // the test that opened them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Windows opened as the main window opens them, on a fresh database with scripted
// message boxes, and closed again at the end of the test.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override { Module2::ShopTitle = QStringLiteral("VEMO TEST SHOP"); }
    void TearDown() override
    {
        for (const QString &name : std::as_const(opened))
            shell::closeWindow(name);
        closeEverything();
    }

    template <typename T>
    T *open(const char *className)
    {
        // The name is recorded before opening, so TearDown still tries to close it even if the
        // open fails.
        opened << QString::fromLatin1(className);
        auto *w = qobject_cast<T *>(shell::OpenWindow(QString::fromLatin1(className)));
        // EXPECT rather than ASSERT, so the test goes on and the caller gets null back when the
        // class is not registered.
        EXPECT_NE(w, nullptr) << className << " is not registered";
        return w;
    }

    TestDatabase db;
    ScriptedMessages messages;
    QStringList opened;
};
