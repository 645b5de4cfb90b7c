/*
 * Runs the shell's fixed queries through db::Recordset and its one update through
 * Connection::execute. The two single-row reads share firstRow, which copies the fields of the row
 * the recordset stands on once opened. The bill list walks every row, and the port update sets
 * PortNo on every row of PrinterSet.
 */
#include "shell/ShellQueries.h"

#include "db/Connection.h"
#include "db/Recordset.h"

namespace shell {

namespace {

std::optional<QVariantList> firstRow(db::Connection &c, const QString &sql)
{
    db::Recordset rs;
    rs.open(sql, c);
    // A recordset already at EOF after opening had no row, so the caller gets none rather than an
    // empty list.
    if (rs.atEOF())
        return std::nullopt;
    QVariantList row;
    for (int f = 0; f < rs.fieldCount(); ++f)
        row.append(rs.field(f));
    return row;
}

} // namespace

std::optional<QVariantList> receiptClosingLines(db::Connection &c)
{
    return firstRow(c, QStringLiteral("select tword1,tword2,tword3 from tword"));
}

std::optional<QVariantList> receiptPrinterSetting(db::Connection &c)
{
    return firstRow(c, QStringLiteral("Select PrintNo,PrinterType,PortNo,PrinterName,PrintTop,PrintEnd from PrinterSet"));
}

QList<BillAndDate> billsByDate(db::Connection &c)
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT billno, billdate FROM salestemp ORDER BY billdate, billno"), c);
    QList<BillAndDate> bills;
    bills.reserve(rs.recordCount());
    for (; !rs.atEOF(); rs.moveNext())
        bills.append({rs.field(0), rs.field(1)});
    return bills;
}

int setReceiptPrinterPort(db::Connection &c, const QString &port)
{
    return c.execute(QStringLiteral("UPDATE PrinterSet SET PortNo = ?"), {port});
}

} // namespace shell
