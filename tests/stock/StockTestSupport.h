/*
 * Fixture helpers for the stock window tests: they insert items, sales, purchases and stock
 * adjustments straight into the database and set the two period pickers.
 */
#pragma once

#include "../sales/SalesTestSupport.h"

#include <QDateEdit>

#include "shell/ReportWindow.h"

// A window of the stock menu opened as the menu opens it, closed at the end.
class StockWindowTest : public WindowTest
{
protected:


    // MRP is always the sale rate plus 2, 12 by default, and MiniStock always 5; a null created
    // leaves the item with no creation day.
    void item(int code, const QString &name, double opstock, const QVariant &created = QStringLiteral("2019-01-01"),
              double stock = 0, double saleRate = 10, const QString &supplier = QStringLiteral("ABC TRADERS"))
    {
        db.exec(QStringLiteral("INSERT INTO items (iCode, iName, Mrp, SaleRate, OpStock, MiniStock, Stock, "
                               "Supplier, CreatedDate) VALUES (?,?,?,?,?,?,?,?,?)"),
                {code, name, saleRate + 2, saleRate, opstock, 5.0, stock, supplier, created});
    }
    // Name and sale rate are copied from items, so the item must be inserted first; a negative
    // quantity records a return.
    void sale(int code, const QString &date, double qty, double mrp = 12, int bill = 1)
    {
        db.exec(QStringLiteral("INSERT INTO sales (BillNo, BillDate, iCode, iName, Mrp, SaleRate, Qty, Counter) "
                               "SELECT ?, ?, iCode, iName, ?, SaleRate, ?, 1 FROM items WHERE iCode = ?"),
                {bill, date, mrp, qty, code});
    }
    void purchase(int code, const QString &date, double qty, double free)
    {
        db.exec(QStringLiteral("INSERT INTO Purchase (GrnNo, BillDate, iCode, Qty, FQty) VALUES (1, ?, ?, ?, ?)"),
                {date, code, qty, free});
    }
    void adjust(int code, const QString &date, double qty, double before = 0)
    {
        // Values in table order: code, name, stock before, quantity, stock after as before plus
        // quantity, date.
        db.exec(QStringLiteral("INSERT INTO StockAdjust VALUES (?, 'ITEM', ?, ?, ?, ?)"),
                {code, before, qty, before + qty, date});
    }

    static void setPeriod(QWidget *w, QDate from, QDate to)
    {
        w->findChild<QDateEdit *>(QStringLiteral("DTP1"))->setDate(from);
        w->findChild<QDateEdit *>(QStringLiteral("DTP2"))->setDate(to);
    }

};
