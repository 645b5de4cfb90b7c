#pragma once

#include <optional>

#include <QList>
#include <QVariantList>

namespace db {
class Connection;
}

namespace shell {

// The first row of tword (tword1, tword2, tword3: a receipt's closing lines); none
// when the table has no row.
std::optional<QVariantList> receiptClosingLines(db::Connection &c);
// The first row of PrinterSet (PrintNo, PrinterType, PortNo, PrinterName, PrintTop,
// PrintEnd); none when the table has no row.
std::optional<QVariantList> receiptPrinterSetting(db::Connection &c);

// Every bill header's number and date, by date and number.
struct BillAndDate
{
    QVariant billNo;
    QVariant billDate;
};
QList<BillAndDate> billsByDate(db::Connection &c);

// Sets the receipt printer's port on the rows of PrinterSet, in one statement (inside
// the caller's transaction, when there is one); returns the rows changed (0: the table
// has no row, and none is made).
int setReceiptPrinterPort(db::Connection &c, const QString &port);

} // namespace shell
