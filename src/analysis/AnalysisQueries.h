#pragma once

#include <QDate>
#include <QString>

#include "db/Query.h"
#include "db/SqlDialect.h"

namespace db {
class Connection;
}

namespace analysis {

// A period of bill lines or headers and the counter (0: every counter).
struct Period
{
    QDate from = {};
    QDate to = {};
    int counter = 0;
};

// The retail lines of a period summed per item code, name, MRP and sale rate: code,
// name, MRP, rate, net quantity (returns subtract), net quantity times the rate; by
// name. A one-day window passes the same day twice.
db::Query itemSalesQuery(const Period &p);

// The return lines (negative quantity) of a period: code, name, MRP, rate, quantity,
// amount, bill number, bill date; by bill number, then name.
db::Query saleReturnQuery(const Period &p);

// The sales of one group of items of the item master (a category or a supplier).
struct GroupSelection
{
    enum class Group { Category, Supplier };
    enum class Order { Code, Name, QtyAscending, QtyDescending };

    QDate from = {};
    QDate to = {};
    Group group = Group::Category;
    QString name = {}; // compared as the database compares names: any case, trailing blanks ignored
    Order order = Order::Code;
};
// Code, name, MRP, rate, net quantity, its value, per item code, name, MRP and rate.
db::Query groupSalesQuery(const GroupSelection &s, const db::SqlDialect &dialect = db::SqlDialect());
// The distinct names of the group in the item master, in order; no blank entry.
QString groupListSql(GroupSelection::Group group, const db::SqlDialect &dialect = db::SqlDialect());

// The sales of items whose supplier has the tax type TOT, of one bill type (empty:
// every bill): code, name, MRP, rate, net quantity, its value; by code.
db::Query totSalesQuery(const QDate &from, const QDate &to, const QString &billType);

// Bill headers per counter: counter, net amount, discount, total, cash, card, pass,
// mobile pay, points. The cash side (cash and points sales) takes cash as the total
// less the other payments; the credit side (credit and home delivery) the cash paid.
db::Query counterSummaryQuery(const Period &p, bool cashSide);
// The credit payments of customers in the period, with the sign of the takings.
db::Query creditPaymentQuery(const Period &p);
// Bills of the period that neither grid's filter counts as the known types: those of
// another type (counted in both grids) and those without a type (in neither). One
// row: other count, other total, missing count, missing total.
db::Query otherBillTypesQuery(const Period &p);
// The credit payments read (NULL when there are none), and the bills of other types.
QVariant creditPaid(db::Connection &c, const Period &p);
struct OtherBillTypes
{
    int otherCount = 0;
    double otherTotal = 0;
    int missingCount = 0;
    double missingTotal = 0;
};
OtherBillTypes otherBillTypes(db::Connection &c, const Period &p);

// Mobile payments of the period per payment type: type, sum; by type.
db::Query mobilePayQuery(const Period &p);

} // namespace analysis
