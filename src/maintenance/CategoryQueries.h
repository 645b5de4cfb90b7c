#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "db/Query.h"

namespace db {
class Connection;
}

namespace maintenance {

// The categories of the items, for the category list.
QString categoryListSql();

// One category's retail bill lines of a period, one row per bill and item: bill
// number, bill date, item code, item name, the amount and the quantity summed over
// the bill's lines of that item, and the category. Lines whose item has no item
// master row are not listed.
enum class CategoryOrder { ByCode, ByBillAndCode };
db::Query categoryLinesQuery(const QDate &from, const QDate &to, const QString &category, CategoryOrder order);

// A bill-and-item pair to take out of the wholesale bill lines.
struct BillItem
{
    qint64 billNo = 0;
    qint64 itemCode = 0;
};

// What a category line deletion changed.
struct LineDeletion
{
    int lines = 0; // wholesale bill lines deleted
    int bills = 0; // wholesale bill headers whose totals were recomputed
};

// Deletes the pairs from the wholesale bill lines and recomputes, on the lines and
// their headers, the totals of every wholesale bill of the period and of every bill
// that lost lines: net amount the sum of its lines, change returned the payments less
// the net amount, saving against the MRP. A bill left without lines totals 0. One
// transaction: a failing statement (thrown as db::DbError) leaves nothing changed.
LineDeletion deleteCategoryLines(db::Connection &c, const QList<BillItem> &pairs, const QDate &from, const QDate &to);

} // namespace maintenance
