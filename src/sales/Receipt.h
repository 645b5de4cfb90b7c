#pragma once

#include <initializer_list>

#include <QByteArray>
#include <QList>
#include <QString>

// The receipt reprint of the bill viewer: the whole receipt is built in memory as the
// bytes the printer takes, then written in one go to the port or file named by
// Module2::PortNo. Layout choice, closing lines, feed lines and the shop's address and
// telephone lines come from Module2 (PrintNo, PrintTop, PrintEnd, tword1..3,
// ShopAddress, ShopPhone, ShopAddress2, ShopPhone2).
namespace Receipt {

// A bill as the viewer shows it: every value is the text of its box or grid cell.
struct Bill
{
    struct Line
    {
        int row = 0;         // index of the row in the viewer's grid (1, 2, 3 ...)
        QString code;        // CODE
        QString name;        // ITEM NAME
        QString mrp;         // MRP
        QString saleRate;    // Sale Rate
        QString qty;         // QTY
        QString netAmount;   // NET AMT
    };

    QString date;            // tDate, day/month/year
    QString time;            // tTime
    QString billNo;          // tBillNo
    QString counter;         // tCounterNo
    QString customerCode;    // tCustomerCode
    QString customerName;    // tBillTo
    QString total;           // tTotal
    QString totalQty;        // tTotalQty
    QString cashPaid;        // tCashPaid
    QString cardPaid;        // tCardPaid
    QString mealsPass;       // tMealsPass
    QString pointsUsed;      // tPointsUsed
    QString cashReturned;    // tCashReturned
    QString saved;           // tSaved
    QString billType;        // tBillType
    QList<Line> lines;
};

// Fit a text to a column width. Blanks around the text are dropped first; a text
// longer than the width is cut to its first `width` characters.
QString CenterText(const QString &text, int width);   // blanks on the left only
QString AlignRight(const QString &text, int width);
QString AlignLeft(const QString &text, int width);

// One character per byte in Windows-1252, the code page of the receipt printers;
// a character outside it becomes '?'.
QByteArray encodeCp1252(const QString &text);

// The receipt output: bytes with the column counter that Tab() works from. Control
// bytes count as columns, as they do on the printer's line buffer.
class Output
{
public:
    void text(const QString &s);
    void control(std::initializer_list<char> bytes);
    // Blanks up to column n; past it, a line end first, then n - 1 blanks.
    void tab(int n);
    void dashes(int k);
    void endLine();
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_column = 1;
};

// The named pieces of the two layouts.
void PrintTopLines(Output &out);                   // PrintTop blank lines (48 columns)
void PrintEscHeader(Output &out);                  // shop lines of the 48-column receipt
void PrintBillHeader(Output &out);                 // shop lines of the 70-column receipt
void PrintTitleWords(Output &out);                 // closing lines of the 70-column receipt
void PrintEndLines(Output &out);                   // PrintEnd blank lines

// The whole receipt of a bill, as bytes.
QByteArray ReceiptLayout48(const Bill &bill);      // ESC/POS, with cut
QByteArray ReceiptLayout70(const Bill &bill);      // SO / DC2 printers

// The receipt of the layout that Module2::PrintNo selects (1: 48 columns, 2: 70);
// empty for any other value.
QByteArray buildReceipt(const Bill &bill);

// Where PortNo points: a device or file; a relative name is taken in the
// installation folder.
QString portPath(const QString &portNo);

// How long a reprint waits for a port that does not take the receipt.
inline constexpr int kPortTimeoutMs = 5000;

// Writes the receipt to the port in one go: created or emptied, written, closed.
// The port is opened and written without blocking: one that cannot be opened, takes
// fewer bytes than were sent, or has not taken them all within timeoutMs (a FIFO with
// no reader, a stalled printer) is reported to the user in a message naming it, and
// false is returned; the program goes on. A file it creates has mode 0600.
bool sendToPort(const QByteArray &receipt, const QString &portNo, int timeoutMs = kPortTimeoutMs);

} // namespace Receipt
