/*
 * Pins down how the receipt module fits text to columns, encodes it as Windows-1252 and tracks
 * tabs, then compares the two full receipt layouts byte for byte with streams built by hand from
 * small pieces. It also checks sendToPort, which writes a finished stream to a file, device or
 * FIFO. The layouts read shop details, feed counts and closing words from Module2 statics, so the
 * fixture resets those before every test and each test changes them only for its own run. Failures
 * of the port writer surface as message boxes, which MsgBoxScript records instead of showing;
 * calling its start again clears the earlier records.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/MsgBox.h"
#include "sales/Receipt.h"
#include "shell/Module2.h"

using namespace Receipt;

namespace {

// Pieces of the expected streams, written out from the layout tables by hand.
QByteArray esc(char n) { return QByteArray("\x1b!", 2) + n; }
// Every expected line below ends in CRLF, blank feed lines included.
const QByteArray CRLF("\r\n");
// SO is emitted only by the 70-column layout, ahead of its title, total, quantity, savings and
// closing-word text.
const QByteArray SO("\x0e");
// DC2 opens the 70-column stream, ahead of its first line.
const QByteArray DC2("\x12");
QByteArray blanks(int n) { return QByteArray(n, ' '); }
QByteArray dashes(int n) { return QByteArray(n, '-'); }

// The Module2 statics outlive a test, so a value one test changes would carry into the next one
// without this reset.
class ReceiptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The character counts noted on these lines are the ones the centring traces in the layout
        // tests start from.
        Module2::ShopAddress = QStringLiteral("12 Main Road, Kochi");      // 19 characters
        Module2::ShopPhone = QStringLiteral("Ph: 0484 2345678");          // 16
        Module2::ShopAddress2 = QStringLiteral("12 Main Road, Kochi");
        Module2::ShopPhone2 = QStringLiteral("Ph: 0484 2345678");
        Module2::tword1 = QStringLiteral("THANK YOU VISIT AGAIN");        // 21
        // This closing word yields no line in either layout, as both expected streams show.
        Module2::tword2 = QStringLiteral("X");                            // left out
        Module2::tword3 = QStringLiteral("NO EXCHANGE");                  // 11
        // PrintTop sets the blank lines before the 48-column title and PrintEnd the blank lines
        // after its closing words.
        Module2::PrintTop = 2;
        Module2::PrintEnd = 1;
    }

    // The bill has three item rows: a name longer than either layout's name column, a row with
    // every field empty that neither layout prints, and a short name.
    static Bill sampleBill()
    {
        Bill b;
        b.date = QStringLiteral("05/01/2024");
        b.time = QStringLiteral("03:45:10 PM");
        b.billNo = QStringLiteral("1234");
        b.counter = QStringLiteral("3");
        b.customerCode = QStringLiteral("17");
        b.customerName = QStringLiteral("RAVI KUMAR");
        // The payments add up to the total: 1000.00 cash plus 78.00 meals pass less 10.00 returned
        // gives 1068.00.
        b.total = QStringLiteral("1068.00");
        b.totalQty = QStringLiteral("3.50");
        b.cashPaid = QStringLiteral("1000.00");
        b.cardPaid = QStringLiteral("0.00");
        b.mealsPass = QStringLiteral("78.00");
        b.pointsUsed = QStringLiteral("0.00");
        b.cashReturned = QStringLiteral("10.00");
        b.saved = QStringLiteral("65.50");
        b.billType = QStringLiteral("CASH/CREDIT");
        b.lines = {
            {1, QStringLiteral("101"), QStringLiteral("BASMATI RICE PREMIUM 5KG BAG"), QStringLiteral("450.00"),
             QStringLiteral("420.00"), QStringLiteral("2.50"), QStringLiteral("1050.00")},
            {2, QString(), QString(), QString(), QString(), QString(), QString()},
            {3, QStringLiteral("205"), QStringLiteral("SALT"), QStringLiteral("20.00"), QStringLiteral("18.00"),
             QStringLiteral("1.00"), QStringLiteral("18.00")},
        };
        return b;
    }
};

TEST_F(ReceiptTest, FittingTextsToAWidth)
{
    // Centre: half the spare width on the left, halves to the even count, nothing on the right.
    struct Center { const char *text; int width; int leftBlanks; };
    // Centring trims the text first, then rounds half the spare width to even. X in 26 leaves 25
    // spare, and 12.5 gives 12 blanks. In 28 it leaves 27, and 13.5 gives 14. XY in 5 leaves 3,
    // and 1.5 gives 2.
    for (const Center c : {Center{" AB ", 7, 2}, Center{"XY", 5, 2}, Center{"X", 26, 12}, Center{"X", 28, 14},
                           Center{"ABC", 3, 0}}) {
        const QString t = QString::fromLatin1(c.text).trimmed();
        EXPECT_EQ(CenterText(QString::fromLatin1(c.text), c.width), QString(c.leftBlanks, QLatin1Char(' ')) + t)
            << c.text << " in " << c.width;
    }
    // Right and left alignment also trim before they pad to the full width: two letters in 7
    // columns take 5 blanks.
    EXPECT_EQ(AlignRight(QStringLiteral(" AB "), 7), QStringLiteral("     AB"));
    EXPECT_EQ(AlignLeft(QStringLiteral(" AB "), 7), QStringLiteral("AB     "));
    // Longer than the width: the first `width` characters, in all three.
    for (auto fit : {&CenterText, &AlignRight, &AlignLeft})
        EXPECT_EQ(fit(QStringLiteral(" ABCDEFGHIJ"), 4), QStringLiteral("ABCD"));
}

TEST_F(ReceiptTest, TextIsWindows1252)
{
    // The euro sign and the en dash map to their Windows-1252 bytes 0x80 and 0x96, é to its
    // Latin-1 byte, and a letter the code page lacks to '?'.
    EXPECT_EQ(encodeCp1252(QStringLiteral("Caf\u00e9 \u20ac5 \u2013 \u0100")), QByteArray("Caf\xe9 \x80" "5 \x96 ?"));
    // A character beyond the BMP is one character, one '?'.
    EXPECT_EQ(encodeCp1252(QString::fromUcs4(U"a\U0001F600b")), QByteArray("a?b"));
}

TEST_F(ReceiptTest, TabPastItsColumnStartsANewLine)
{
    // Tab columns count from 1. After eight characters the cursor is past column 5, so tab(5) ends
    // the line and pads four blanks. After X the cursor stands on column 6, so tab(6) adds
    // nothing.
    Output out;
    out.text(QStringLiteral("ABCDEFGH"));
    out.tab(5);
    out.text(QStringLiteral("X"));
    out.tab(6);
    out.text(QStringLiteral("Y"));
    EXPECT_EQ(out.bytes(), QByteArray("ABCDEFGH\r\n    XY"));
}

TEST_F(ReceiptTest, Layout48ByteForByte)
{
    // Each expected line is built from the layout's escape prefix, literal labels and the
    // fixed-width fields of the sample bill.
    const Bill bill = sampleBill();
    QByteArray e;
    e += CRLF + CRLF;                                                           // PrintTop 2
    e += esc(0x30) + " VEMO MINI SUPER MARKET" + CRLF;
    // The address and the phone are centred in 48 columns with even rounding: a spare of 29 gives
    // 14.5 and so 14 blanks, and a spare of 32 gives 16.
    e += esc(0x08) + blanks(14) + "12 Main Road, Kochi" + CRLF;                 // spare 29
    e += esc(0x08) + blanks(16) + "Ph: 0484 2345678" + CRLF;                    // spare 32
    e += esc(0x08) + CRLF;
    // The time keeps hours and minutes only: 03:45:10 PM prints as 03:45 PM.
    e += "Date    : 05/01/2024              Time:03:45 PM" + CRLF;
    // The counter text is placed by a tab to column 28, so a bill number running past column 27
    // would push it onto a new line, as the tab test shows.
    e += "Bill No.: 1234" + blanks(13) + "       COUNTER No. 3" + CRLF;           // Tab(28) from 15
    e += "Customer : 17 , RAVI KUMAR" + CRLF;
    e += esc(0x10) + dashes(48) + CRLF;
    e += esc(0x08) + "Product Name             Mrp   Rate  Qty  Amount" + CRLF;
    e += esc(0x10) + dashes(48) + CRLF;
    // Item names are cut to 21 characters. Quantities print as whole numbers in three columns, so
    // 2.50 shows as 3 and 1.00 as 1. Mrp, rate and amount are right-aligned in eight columns.
    e += esc(0x00) + "BASMATI RICE PREMIUM " + "  450.00" + "  420.00" + "  3" + " 1050.00" + CRLF;
    e += esc(0x00) + "SALT                 " + "   20.00" + "   18.00" + "  1" + "   18.00" + CRLF;
    // The rule under the amounts starts at column 28 and runs to the right edge: 27 blanks plus 21
    // dashes make 48.
    e += blanks(27) + dashes(21) + CRLF;
    // The total is right-aligned in ten columns after 26 blanks and the label.
    e += esc(0x10) + blanks(26) + "TOTAL Rs. " + "   1068.00" + CRLF;
    e += esc(0x10) + dashes(48) + CRLF;
    e += esc(0x10) + " TOTAL QTY : 3.50" + CRLF;
    // Each payment line has its own label spacing and trailing blanks. Only payments above zero
    // print, as the conditions test further down shows.
    e += esc(0x08) + "AMOUNT PAID    1000.00 " + CRLF;
    e += esc(0x08) + "MEALS PASS    78.00     " + CRLF;
    e += esc(0x08) + "AMT RETURNED   10.00     " + CRLF;
    // The saved line changes its escape prefix mid-line, between the label and the amount.
    e += esc(0x10) + "YOU HAVE SAVED Rs. " + esc(0x30) + "65.50     " + CRLF;
    e += esc(0x08) + CRLF;
    // The closing words are centred in 45 columns, not 48: 21 characters leave 24 spare and so 12
    // blanks. The one-character second word prints no line.
    e += blanks(12) + "THANK YOU VISIT AGAIN" + CRLF;                          // spare 24
    e += blanks(17) + "NO EXCHANGE" + CRLF;                                     // spare 34
    e += CRLF;                                                                  // PrintEnd 1
    // The trailing bytes after the PrintEnd feed contain a zero byte, so this piece is built with
    // an explicit length of 5.
    e += QByteArray("\n\x1dV0\0", 5) + esc(0x08) + CRLF;
    EXPECT_EQ(ReceiptLayout48(bill), e);
}

TEST_F(ReceiptTest, Layout70ByteForByte)
{
    Bill bill = sampleBill();
    bill.billType = QStringLiteral("CREDIT BILL");   // change still prints in this layout
    // A card payment above zero adds the CREDIT CARD line, which the 48-column test did not show.
    bill.cardPaid = QStringLiteral("12.00");
    // With PrintEnd 0 the stream ends right after the last closing word.
    Module2::PrintEnd = 0;
    QByteArray e;
    e += DC2 + CRLF;
    // This layout sets its lines off with leading blanks rather than a per-line escape prefix;
    // most body lines start with four.
    e += SO + "     VEMO MINI SUPER MARKET " + CRLF;
    e += blanks(7) + "12 Main Road, Kochi" + CRLF;
    // The phone gets 19 centring blanks after the 7-blank margin, half of its 38 spare columns.
    e += blanks(7) + blanks(19) + "Ph: 0484 2345678" + CRLF;                   // spare 38
    e += blanks(4) + "Date    :05/01/2024" + blanks(31) + "Time: 03:45 PM" + CRLF;
    // The four margin blanks plus 'Bill No.: 1234 ' fill 19 columns, so 33 blanks bring the
    // counter text to column 53.
    e += blanks(4) + "Bill No.: 1234 " + blanks(33) + "COUNTER No. 3" + CRLF; // Tab(53) from 20
    e += blanks(4) + dashes(70) + CRLF;
    e += blanks(4) + "S.No.  Product Name" + blanks(17) + "M.R.P." + blanks(4) + "RATE" + blanks(4) + "QTY"
         + blanks(4) + "Amount" + CRLF;
    e += blanks(4) + dashes(70) + CRLF;
    // Rows carry their serial number, keep the full item name in a 31-column field and show
    // quantities with three decimals in nine columns. Row 2, all empty, is skipped here as in the
    // 48 layout.
    e += blanks(4) + "1   " + "BASMATI RICE PREMIUM 5KG BAG   " + "  450.00" + "  420.00" + "    2.500"
         + "  1050.00" + CRLF;
    e += blanks(4) + "3   " + "SALT                           " + "   20.00" + "   18.00" + "    1.000"
         + "    18.00" + CRLF;
    e += blanks(53) + dashes(21) + CRLF;
    // Here SO comes after the label and before the amount, while on the later lines it leads the
    // line.
    e += blanks(42) + "TOTAL Rs." + SO + "   1068.00" + CRLF;
    e += dashes(70) + CRLF;
    // The total quantity keeps the bill's own string, 3.50, padded with four blanks.
    e += "TOTAL QTY : " + SO + "3.50    " + CRLF;
    e += blanks(4) + "AMOUNT PAID    1000.00   " + CRLF;
    // The card line appears because cardPaid is above zero.
    e += blanks(4) + "CREDIT CARD    12.00     " + CRLF;
    e += blanks(4) + "MEALS PASS    78.00     " + CRLF;
    e += blanks(4) + "AMT RETURNED   10.00     " + CRLF;
    e += blanks(4) + SO + "YOU HAVE SAVED Rs.65.50     " + CRLF;
    e += CRLF;
    // Even rounding again: 9 spare gives 4.5 and so 4 blanks, while 19 spare gives 9.5 and so 10.
    e += SO + blanks(4) + "THANK YOU VISIT AGAIN" + CRLF;                       // spare 9: 4
    e += SO + blanks(10) + "NO EXCHANGE" + CRLF;                                // spare 19: 10
    EXPECT_EQ(ReceiptLayout70(bill), e);
}

// The customer lines and the conditional payment lines of both layouts.
TEST_F(ReceiptTest, CustomerAndPaymentLinesFollowTheirConditions)
{
    Bill bill = sampleBill();
    bill.customerCode = QStringLiteral("0");
    bill.customerName = QStringLiteral("  ANU  ");
    // Cash, meals pass, change and savings are zero and the card payment is negative, so only
    // points stay above zero and POINTS USED is the one payment line left.
    bill.cashPaid = bill.mealsPass = bill.cashReturned = bill.saved = QStringLiteral("0.00");
    bill.cardPaid = QStringLiteral("-5.00");
    bill.pointsUsed = QStringLiteral("40.00");

    const QByteArray r48 = ReceiptLayout48(bill);
    // Customer code 0 switches to a TO line with the trimmed name. The 48 layout writes 'TO :' and
    // the 70 layout writes 'TO : ' with a space.
    EXPECT_TRUE(r48.contains("\r\nTO :ANU\r\n"));
    EXPECT_FALSE(r48.contains("Customer"));
    EXPECT_TRUE(r48.contains(esc(0x08) + "POINTS USED   40.00     \r\n"));
    for (const char *absent : {"AMOUNT PAID", "CREDIT CARD", "MEALS PASS", "AMT RETURNED", "SAVED"})
        EXPECT_FALSE(r48.contains(absent)) << absent;

    const QByteArray r70 = ReceiptLayout70(bill);
    EXPECT_TRUE(r70.contains("\r\nTO : ANU\r\n"));
    EXPECT_TRUE(r70.contains("    POINTS USED   40.00     \r\n"));
    for (const char *absent : {"AMOUNT PAID", "CREDIT CARD", "MEALS PASS", "AMT RETURNED", "SAVED"})
        EXPECT_FALSE(r70.contains(absent)) << absent;

    // A name of one character prints no name line; a customer code prints none in 70.
    bill.customerName = QStringLiteral("A");
    EXPECT_FALSE(ReceiptLayout48(bill).contains("TO :"));
    EXPECT_FALSE(ReceiptLayout70(bill).contains("TO :"));
    bill.customerCode = QStringLiteral("9");
    bill.customerName = QStringLiteral("ANU");
    // Any code other than 0 prints the code and the name, but only in the 48 layout.
    EXPECT_TRUE(ReceiptLayout48(bill).contains("\r\nCustomer : 9 , ANU\r\n"));
    EXPECT_FALSE(ReceiptLayout70(bill).contains("ANU"));

    // Change on a credit bill: only the 70-column layout prints it.
    bill.cashReturned = QStringLiteral("5.00");
    bill.billType = QStringLiteral("HOME DELIVERY");
    // The 48 layout leaves change out for HOME DELIVERY but prints it for POINTS SALES even with
    // blanks around the type. The 70 layout prints change for every type tried here.
    EXPECT_FALSE(ReceiptLayout48(bill).contains("AMT RETURNED"));
    EXPECT_TRUE(ReceiptLayout70(bill).contains("AMT RETURNED   5.00"));
    bill.billType = QStringLiteral(" POINTS SALES ");
    EXPECT_TRUE(ReceiptLayout48(bill).contains("AMT RETURNED   5.00"));
}

TEST_F(ReceiptTest, NoFeedLinesWhenSettingsAreZeroOrBelow)
{
    // Zero and negative counts both print no feed lines, and empty closing words print no lines at
    // all.
    Module2::PrintTop = 0;
    Module2::PrintEnd = -1;
    Module2::tword1 = Module2::tword2 = Module2::tword3 = QString();
    const QByteArray r48 = ReceiptLayout48(sampleBill());
    // With no top feed the 48 stream opens directly on the title prefix.
    EXPECT_TRUE(r48.startsWith(esc(0x30)));
    // The 48 stream then ends on its blank separator line, followed directly by the fixed trailing
    // bytes.
    EXPECT_TRUE(r48.endsWith(esc(0x08) + CRLF + QByteArray("\n\x1dV0\0", 5) + esc(0x08) + CRLF));
    const QByteArray r70 = ReceiptLayout70(sampleBill());
    // The 70 stream ends on the saved line and its blank separator.
    EXPECT_TRUE(r70.endsWith("YOU HAVE SAVED Rs.65.50     \r\n\r\n"));
}

TEST_F(ReceiptTest, PrintNoChoosesTheLayout)
{
    const Bill bill = sampleBill();
    // PrintNo 1 selects the 48-column layout and 2 selects the 70-column one; 3 yields an empty
    // stream.
    Module2::PrintNo = 1;
    EXPECT_EQ(buildReceipt(bill), ReceiptLayout48(bill));
    Module2::PrintNo = 2;
    EXPECT_EQ(buildReceipt(bill), ReceiptLayout70(bill));
    Module2::PrintNo = 3;
    EXPECT_TRUE(buildReceipt(bill).isEmpty());
}

TEST_F(ReceiptTest, PortIsAFileOrDeviceAndFailuresAreTold)
{
    QTemporaryDir dir;
    // Relative port names are resolved against InstallFolder, which points here at a temporary
    // directory.
    Module2::InstallFolder = dir.path();
    Module2::ShopTitle = QStringLiteral("VEMO");
    MsgBoxScript::start();

    // A relative name lands in the installation folder; a second print replaces the first.
    ASSERT_TRUE(sendToPort(QByteArray("old receipt that is longer"), QStringLiteral("receipt.prn")));
    // The shorter second receipt leaves no tail of the first, so the port is rewritten from the
    // start.
    ASSERT_TRUE(sendToPort(QByteArray("A\r\n\x1dV0", 6), QStringLiteral("receipt.prn")));
    QFile f(dir.filePath(QStringLiteral("receipt.prn")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A\r\n\x1dV0", 6));
    EXPECT_TRUE(MsgBoxScript::records().isEmpty());

    // A port that cannot be opened is named in the message.
    const QString missing = dir.filePath(QStringLiteral("no-such-dir/lp0"));
    EXPECT_FALSE(sendToPort(QByteArray("A"), missing));
    ASSERT_EQ(MsgBoxScript::records().size(), 1);
    EXPECT_TRUE(MsgBoxScript::records().at(0).prompt.contains(missing));
    // Failures show with the critical icon and carry ShopTitle as their caption.
    EXPECT_EQ(MsgBoxScript::records().at(0).buttons, vbCritical);
    EXPECT_EQ(MsgBoxScript::records().at(0).title, QStringLiteral("VEMO"));

    // A device that takes no bytes: the short write is told, not passed over.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        EXPECT_FALSE(sendToPort(QByteArray("receipt"), QStringLiteral("/dev/full")));
        ASSERT_EQ(MsgBoxScript::records().size(), 2);
        EXPECT_TRUE(MsgBoxScript::records().at(1).prompt.contains(QStringLiteral("/dev/full")));
        EXPECT_TRUE(MsgBoxScript::records().at(1).prompt.contains(QStringLiteral("incomplete")));
    }
    MsgBoxScript::stop();
}

// A receipt holds the customer's name: a file the reprint creates is its owner's alone,
// whatever the umask, while a file or device that is there already keeps its mode.
TEST_F(ReceiptTest, AReceiptFileItCreatesIsTheOwnersAlone)
{
    QTemporaryDir dir;
    Module2::InstallFolder = dir.path();
    // A umask of 022 would give a new file 0644, so a result of 0600 shows that sendToPort sets
    // the mode itself. The old umask is restored at the end.
    const mode_t umaskBefore = ::umask(022);
    const auto modeOf = [](const QString &file) {
        struct stat st{};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
        // Only the permission and special bits of st_mode are compared.
        return st.st_mode & 07777;
    };
    MsgBoxScript::start();

    const QString receipt = dir.filePath(QStringLiteral("receipt.txt"));
    ASSERT_TRUE(sendToPort(QByteArray("RAVI KUMAR\r\n"), QStringLiteral("receipt.txt")));
    EXPECT_EQ(modeOf(receipt), 0600u);

    const QString shared = dir.filePath(QStringLiteral("shared.txt"));
    // The file is created first and widened to 0644, so the write finds it already there.
    QFile(shared).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0644), 0);
    ASSERT_TRUE(sendToPort(QByteArray("RAVI KUMAR\r\n"), shared));
    EXPECT_EQ(modeOf(shared), 0644u);

    const mode_t device = modeOf(QStringLiteral("/dev/null"));
    // /dev/null acts as a device port here: its mode must be the same before and after the write.
    ASSERT_TRUE(sendToPort(QByteArray("RAVI KUMAR\r\n"), QStringLiteral("/dev/null")));
    EXPECT_EQ(modeOf(QStringLiteral("/dev/null")), device);

    EXPECT_TRUE(MsgBoxScript::records().isEmpty());
    MsgBoxScript::stop();
    ::umask(umaskBefore);
}

TEST_F(ReceiptTest, APortThatDoesNotTakeTheReceiptIsGivenUpInTime)
{
    QTemporaryDir dir;
    Module2::ShopTitle = QStringLiteral("VEMO");
    // A FIFO gives a port whose reading end the test controls.
    const QString fifo = dir.filePath(QStringLiteral("lp0"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray receipt("RECEIPT\r\n");

    // Nothing reads the FIFO: the open would wait for ever.
    MsgBoxScript::start();
    // The third argument bounds the wait. With no reader the open never completes, so the call
    // gives up within that time and names the port.
    EXPECT_FALSE(sendToPort(receipt, fifo, 300));
    ASSERT_EQ(MsgBoxScript::records().size(), 1);
    EXPECT_TRUE(MsgBoxScript::records().at(0).prompt.contains(QStringLiteral("\"%1\" did not answer").arg(fifo)))
        << MsgBoxScript::records().at(0).prompt.toStdString();

    // A reader that takes it: the receipt goes through.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Restarting the script clears the earlier record, so the counts below start from zero again.
    MsgBoxScript::start();
    EXPECT_TRUE(sendToPort(receipt, fifo, 300));
    char buffer[64] = {};
    // All nine bytes arrive in a single read.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), receipt.size());
    EXPECT_EQ(QByteArray(buffer), receipt);

    // A reader that stalls with the port full: the write gives up, naming the port.
    const int filler = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const QByteArray block(4096, 'x');
    while (::write(filler, block.constData(), size_t(block.size())) > 0) {
    }
    // With the pipe full and the reader idle, the write gives up after 0 of 9 bytes and reports
    // both counts.
    EXPECT_FALSE(sendToPort(receipt, fifo, 300));
    ASSERT_EQ(MsgBoxScript::records().size(), 1);
    const QString prompt = MsgBoxScript::records().at(0).prompt;
    EXPECT_TRUE(prompt.contains(fifo)) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("took only 0 of the 9 bytes"))) << prompt.toStdString();
    MsgBoxScript::stop();
    ::close(filler);
    ::close(reader);
}

} // namespace
