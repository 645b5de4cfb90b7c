// The workbook export: the sheet it builds from a grid, and the same sheet read back
// from a real headless LibreOffice.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>

#include "TestOffice.h"
#include "TestSupport.h"
#include "platform/FlexGrid.h"
#include "platform/LongWork.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"

using shell::SheetCell;

namespace {

// A register grid: serial, GSTIN, bill number, date, amount, name; row 2 has no GSTIN.
void fillRegister(FlexGrid &grid, int rows = 3)
{
    // Six columns, with types only on serial (0), date (3) and amount (4); the grid gets rows + 1
    // rows because row 0 holds the headings, so the default 3 gives grid rows 0 to 3.
    grid.setCols(6);
    grid.setColumnType(0, CellType::number());
    grid.setColumnType(3, CellType::moment(QStringLiteral("DD/MM/YYYY")));
    grid.setColumnType(4, CellType::number(QStringLiteral("######0.00")));
    grid.setRows(rows + 1);
    const QStringList headings{"S. No", "GST No", "Bill No", "Bill Date", "VALUE", "NAME"};
    for (int c = 0; c < 6; ++c)
        grid.setTextMatrix(0, c, headings[c]);
    for (int r = 1; r <= rows; ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        // Row 2 gets an empty GSTIN, which is what makes the export leave it out; rows 1 and 3 get
        // "01ABCDE1234F1Z5" and "03ABCDE1234F1Z5".
        grid.setTextMatrix(r, 1, r == 2 ? QString() : QStringLiteral("0%1ABCDE1234F1Z5").arg(r));
        // Bill numbers "0041" to "0043" keep a leading zero, so the export has to carry them as
        // text.
        grid.setTextMatrix(r, 2, QStringLiteral("00%1").arg(40 + r));
        grid.setTextMatrix(r, 3, QStringLiteral("0%1/01/2024").arg(r));
        // Amounts carry three decimals, such as "1000.675" for row 1; the tests expect the sheet
        // to hold them at two places, 1000.68.
        grid.setTextMatrix(r, 4, QStringLiteral("%1.675").arg(1000 * r));
        // Names are padded with two spaces on each side; the tests expect "TRADER 1" without the
        // padding.
        grid.setTextMatrix(r, 5, QStringLiteral("  TRADER %1  ").arg(r));
    }
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// equal.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper only leaves this helper on failure; the calling test goes on
    // running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The messages of one export, and whether it succeeded.
struct Told
{
    bool ok = false;
    QStringList prompts;
};

// Starts the message script before the export so that each box the export shows is recorded, then
// gathers every recorded prompt. It stops the script before returning, so a later test starts with
// no records.
Told exportTold(const shell::WorkbookLayout &layout)
{
    MsgBoxScript::start();
    Told told;
    told.ok = shell::exportWorkbook(layout);
    for (const auto &record : MsgBoxScript::records())
        told.prompts << record.prompt;
    MsgBoxScript::stop();
    return told;
}

// One block maps grid columns to sheet columns: GSTIN from 1, name from 5, invoice from 2 with "A"
// added (so "0041" becomes "0041A"), date from 3, amount from 4, and a fixed "Regular". The block
// holds only a pointer to the grid, so the grid must outlive the layout.
shell::WorkbookLayout registerLayout(const FlexGrid &grid, const QString &workbook = QStringLiteral("Gst.xls"))
{
    shell::SheetBlock block;
    block.grid = &grid;
    block.headers = {"GSTIN", "Name", "Invoice", "Date", "Value", "Type"};
    block.cells = {SheetCell::textOf(1), SheetCell::nameOf(5), SheetCell::textOf(2, "A"), SheetCell::dateOf(3),
                   SheetCell::amountOf(4), SheetCell::constant("Regular")};
    return {workbook, {block}};
}

} // namespace

TEST(WorkbookExportTest, SheetContentSkipsRowsWithoutKeyAndKeepsKinds)
{
    FlexGrid grid;
    fillRegister(grid);
    shell::WorkbookLayout layout = registerLayout(grid);
    // A second block two rows lower, under a title.
    shell::SheetBlock second;
    second.grid = &grid;
    second.title = QStringLiteral("PURCHAE");
    second.headers = {"RATE"};
    second.cells = {SheetCell::amountOf(4)};
    // One empty sheet row goes between the first block and this block's title.
    second.gapBefore = 1;
    layout.blocks << second;

    const shell::SheetContent sheet = shell::sheetContent(layout);
    // Heading, two data rows (grid row 2 is dropped), the gap, the title, the second heading, and
    // two data rows again: 8 rows.
    ASSERT_EQ(sheet.rows.size(), 1 + 2 + 1 + 1 + 1 + 2);
    EXPECT_EQ(sheet.rows[0].first().toString(), "GSTIN");
    EXPECT_EQ(sheet.rows[1], (QVariantList{"01ABCDE1234F1Z5", "TRADER 1", "0041A", "01/Jan/2024", 1000.68, "Regular"}));
    EXPECT_EQ(sheet.rows[2][0].toString(), "03ABCDE1234F1Z5"); // row 2 (no GSTIN) left out, no gap
    EXPECT_EQ(sheet.rows[2][4].toDouble(), 3000.68);
    EXPECT_TRUE(sheet.rows[3].isEmpty());                        // the gap
    EXPECT_EQ(sheet.rows[4], QVariantList{"PURCHAE"});
    EXPECT_EQ(sheet.rows[5], QVariantList{"RATE"});
    // One range per amount column. The first covers sheet rows 1 to 2 in column 4; the second
    // starts at row 6, after the gap (3), the title (4) and its heading (5).
    ASSERT_EQ(sheet.amountRanges.size(), 2);
    EXPECT_EQ(sheet.amountRanges[0].row1, 1);
    EXPECT_EQ(sheet.amountRanges[0].row2, 2);
    EXPECT_EQ(sheet.amountRanges[0].column1, 4);
    EXPECT_EQ(sheet.amountRanges[1].row1, 6);
}

TEST(WorkbookExportTest, MissingWorkbookIsNamedAndNotCreated)
{
    TestDatabase db;
    // The workbook name is resolved against this folder, so the prompt below holds the temporary
    // folder's path.
    Module2::InstallFolder = db.folder();
    FlexGrid grid;
    fillRegister(grid);
    MsgBoxScript::start();
    EXPECT_FALSE(shell::exportWorkbook(registerLayout(grid, QStringLiteral("IGST.xls"))));
    const auto records = MsgBoxScript::records();
    MsgBoxScript::stop();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].prompt, "PLEASE CREATE " + db.folder() + "/IGST.xls");
    EXPECT_EQ(records[0].icon(), vbInformation);
    // The export only names the workbook; it must not create an empty one in its place.
    EXPECT_FALSE(QFileInfo::exists(db.folder() + "/IGST.xls"));
}

TEST(WorkbookExportTest, OfficeThatCannotStartIsToldAsSuch)
{
    TestDatabase db;
    Module2::InstallFolder = db.folder();
    // The temporary QFile is closed at the end of the statement, which leaves an empty file
    // behind.
    QFile(db.folder() + "/Gst.xls").open(QIODevice::WriteOnly); // exists (content does not matter here)
    // The options are a shared setting, so they are copied here and put back before the first
    // ASSERT that could leave the test early.
    const platform::OfficeOptions saved = shell::officeOptions();
    // No socket is listening on this pipe name and no program exists at this path, so the export
    // can neither reach an office nor start one.
    shell::officeOptions().pipeName = QStringLiteral("vemo_nobody_listens");
    shell::officeOptions().program = db.folder() + "/no-such-office";
    FlexGrid grid;
    fillRegister(grid);
    MsgBoxScript::start();
    EXPECT_FALSE(shell::exportWorkbook(registerLayout(grid)));
    const auto records = MsgBoxScript::records();
    MsgBoxScript::stop();
    shell::officeOptions() = saved;
    ASSERT_EQ(records.size(), 1);
    EXPECT_FALSE(records[0].prompt.startsWith("PLEASE CREATE"));
    EXPECT_TRUE(records[0].prompt.contains("could not be started")) << records[0].prompt.toStdString();
}

// Listens where an office of `pipeName` would, and drops every connection it takes at
// once (or only the first, and then stops listening).
class DroppingPipe
{
public:
    // The socket path follows the pattern /tmp/OSL_PIPE_<uid>_<name>. Any old socket file is
    // unlinked first so bind can succeed. listening() reports false if either bind or listen
    // failed.
    DroppingPipe(const QString &pipeName, bool onlyOnce)
    {
        m_path = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipeName).toStdString();
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
        ::unlink(m_path.c_str());
        m_listening = ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                      && ::listen(m_socket, 8) == 0;
        // The thread uses m_path and m_socket, which are both set before it starts.
        m_thread = std::thread([this, onlyOnce] {
            for (;;) {
                // accept fails once the socket is shut down, by the destructor or by the onlyOnce
                // branch, and that ends the thread.
                const int peer = ::accept(m_socket, nullptr, nullptr);
                if (peer < 0)
                    return;
                ::close(peer);
                // In onlyOnce mode the first connection also removes the socket file and stops
                // listening, so a later connection attempt finds no one there.
                if (++m_connections == 1 && onlyOnce) {
                    ::unlink(m_path.c_str());
                    ::shutdown(m_socket, SHUT_RDWR);
                    return;
                }
            }
        });
    }
    // The shutdown wakes the blocked accept so join can return. The socket is closed only after
    // the join, so the thread never uses a descriptor that is already closed.
    ~DroppingPipe()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
        ::unlink(m_path.c_str());
    }
    bool listening() const { return m_listening; }
    int connections() const { return m_connections; }

private:
    std::string m_path;
    int m_socket = -1;
    bool m_listening = false;
    // Atomic because the accepting thread increments it while the test thread reads it.
    std::atomic<int> m_connections = 0;
    std::thread m_thread;
};

TEST(WorkbookExportTest, OfficeThatDropsTheConnectionIsAskedAgainButNeverReplacedByAStart)
{
    TestDatabase db;
    const QString started = db.folder() + "/started";
    const QString office = db.folder() + "/office";
    // If bind ever launches this script, it creates the "started" file; the test checks that the
    // file never appears.
    writeFile(office, "#!/bin/sh\ntouch '" + started.toUtf8() + "'\n");
    QFile::setPermissions(office, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = db.folder() + "/Gst.xls";
    writeFile(path, "exists");
    platform::OfficeOptions options;
    // The process id keeps this pipe apart from that of any other test run on the same machine.
    options.pipeName = QStringLiteral("vemo_drops_%1").arg(QCoreApplication::applicationPid());
    options.program = office;

    const struct
    {
        const char *name;
        bool onlyOnce;
        int connections;
    } cases[] = {
        {"drops every connection", false, 3},
        {"drops the first and is gone", true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DroppingPipe pipe(options.pipeName, c.onlyOnce);
        ASSERT_TRUE(pipe.listening());
        try {
            platform::OfficeWorkbook::bind(path, options);
            ADD_FAILURE() << "bound to an office that drops its connections";
        } catch (const platform::OfficeError &e) {
            EXPECT_EQ(e.kind(), platform::OfficeError::Kind::NotReached) << e.message().toStdString();
        }
        EXPECT_EQ(pipe.connections(), c.connections);
        // Gives a launched script time to create its file before the check.
        QThread::msleep(300);
        EXPECT_FALSE(QFile::exists(started));
    }
}

TEST(WorkbookExportTest, OfficeThatStartsSlowlyCanBeCancelledWhileTheWindowPaints)
{
    TestDatabase db;
    Module2::InstallFolder = db.folder();
    writeFile(db.folder() + "/Gst.xls", "exists");
    const QString office = db.folder() + "/slow-office";
    // An office that never listens, so only its start's limit or a Cancel can end the wait.
    writeFile(office, "#!/bin/sh\nsleep 5\n");
    QFile::setPermissions(office, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const platform::OfficeOptions saved = shell::officeOptions();
    shell::officeOptions().pipeName = QStringLiteral("vemo_slow_%1").arg(QCoreApplication::applicationPid());
    shell::officeOptions().program = office;
    // A 60 s limit, well above the 30 s bound checked below, so a quick end can only come from
    // Cancel.
    shell::officeOptions().reachTimeoutMs = 60000;
    const int savedShowAfter = LongWork::showAfter();
    // Lowered so the progress dialog shows up almost at once; it is restored at the end.
    LongWork::showAfter() = 100;
    int turns = 0;
    QTimer ticker;
    // Each 50 ms tick counts a turn, which shows the event loop keeps running while the export
    // waits. After more than 10 turns, about half a second, the tick cancels any visible progress
    // dialog.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++turns;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QProgressDialog *>(w); box && box->isVisible() && turns > 10)
                box->cancel();
        }
    });
    ticker.start(50);
    FlexGrid grid;
    fillRegister(grid);
    QElapsedTimer clock;
    clock.start();
    const Told told = exportTold(registerLayout(grid));
    EXPECT_LT(clock.elapsed(), 30000); // ended by Cancel, not by the start's limit
    EXPECT_FALSE(told.ok);
    EXPECT_TRUE(told.prompts.isEmpty()); // a cancelled export is not told
    EXPECT_GT(turns, 10);
    LongWork::showAfter() = savedShowAfter;
    shell::officeOptions() = saved;
}

TEST(WorkbookExportTest, ExportsIntoRealWorkbookOneSheetEachTimeUnsaved)
{
    TestOffice office;
    ASSERT_TRUE(office.ready());
    TestDatabase db;
    Module2::InstallFolder = db.folder();
    const QString path = db.folder() + "/Gst.xls";
    // The size of the fresh workbook is recorded so the test can show that the exports never store
    // the file.
    platform::OfficeWorkbook::createEmpty(path, office.options());
    const qint64 size = QFileInfo(path).size();

    FlexGrid grid;
    fillRegister(grid);
    MsgBoxScript::start();
    EXPECT_TRUE(shell::exportWorkbook(registerLayout(grid)));
    // The second export finds the workbook open (with the first sheet) and adds to it.
    EXPECT_TRUE(shell::exportWorkbook(registerLayout(grid)));
    const auto records = MsgBoxScript::records();
    MsgBoxScript::stop();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].prompt, "Exported to Excell Sucessfully");
    EXPECT_EQ(records[0].icon(), vbInformation);

    auto book = platform::OfficeWorkbook::bind(path, office.options());
    const int sheets = book->sheetCount();
    // At least the sheet of the fresh workbook plus the two added by the exports.
    ASSERT_GE(sheets, 3);
    EXPECT_EQ(book->activeSheet(), sheets - 1); // the new sheet is the one shown
    for (int s : {sheets - 2, sheets - 1}) {
        // Reads a 4 by 7 block, so the empty seventh column and the empty row after the data are
        // checked too.
        const auto cells = sheetCells(*book, s, 4, 7);
        EXPECT_EQ(cells[0], (QVariantList{"GSTIN", "Name", "Invoice", "Date", "Value", "Type", {}}));
        EXPECT_EQ(cells[1], (QVariantList{"01ABCDE1234F1Z5", "TRADER 1", "0041A", "01/Jan/2024", 1000.68, "Regular", {}}));
        EXPECT_EQ(cells[2][0].toString(), "03ABCDE1234F1Z5");
        EXPECT_EQ(cells[3], (QVariantList{{}, {}, {}, {}, {}, {}, {}}));
        EXPECT_EQ(book->numberFormat(s, 1, 4), "0.00");
    }
    book->close();
    // Closing without storing leaves the file at its original size.
    EXPECT_EQ(QFileInfo(path).size(), size); // never stored
}

TEST(WorkbookExportTest, HeaderAloneBeforeAnyViewAndLeadingZerosStayText)
{
    TestOffice office;
    ASSERT_TRUE(office.ready());
    TestDatabase db;
    Module2::InstallFolder = db.folder();
    const QString path = db.folder() + "/HSN.xls";
    platform::OfficeWorkbook::createEmpty(path, office.options());

    FlexGrid empty; // a grid holding its heading row and one empty row
    FlexGrid hsn;
    hsn.setCols(2);
    hsn.setRows(2);
    hsn.setTextMatrix(1, 1, QStringLiteral("0401"));
    // The aggregate order is grid, headings, cells. The grid is never filled, so the sheet gets
    // only the heading and an empty cell.
    shell::SheetBlock a{&empty, {"HSN"}, {SheetCell::textOf(1)}};
    shell::SheetBlock b{&hsn, {"HSN"}, {SheetCell::textOf(1)}};
    MsgBoxScript::start();
    EXPECT_TRUE(shell::exportWorkbook({"HSN.xls", {a}}));
    // The third layout member replaces the default success prompt.
    EXPECT_TRUE(shell::exportWorkbook({"HSN.xls", {b}, "Records Exported Sucessfully"}));
    const auto records = MsgBoxScript::records();
    MsgBoxScript::stop();
    EXPECT_EQ(records.at(1).prompt, "Records Exported Sucessfully");
    auto book = platform::OfficeWorkbook::bind(path, office.options());
    const int last = book->sheetCount() - 1;
    EXPECT_EQ(sheetCells(*book, last - 1, 2, 1), (QList<QVariantList>{{"HSN"}, {QVariant()}}));
    // The text cell keeps "0401" with its leading zero instead of turning it into the number 401.
    EXPECT_EQ(sheetCells(*book, last, 2, 1), (QList<QVariantList>{{"HSN"}, {"0401"}}));
    book->close();
}

// An export into workbooks of a temporary folder, through a headless office of its own,
// from the register grid.
class OfficeExport : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body. The office, the database and the grid are
    // constructed before SetUp runs.
    void SetUp() override
    {
        ASSERT_TRUE(office.ready());
        Module2::InstallFolder = db.folder();
        fillRegister(grid);
    }
    TestOffice office;
    TestDatabase db;
    FlexGrid grid;
};

TEST_F(OfficeExport, FilesThatAreNotWorkbooksAreRefusedByName)
{

    // A fixed seed with a linear step yields the same 4096 bytes on every run; each byte is the
    // top 8 bits of the state.
    QByteArray noise;
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char(seed >> 24));
    }
    // Files with a workbook extension whose bytes are no workbook: plain text, a rich-text-like
    // string, random bytes, an .xlsx name over a short header followed by noise, and an empty
    // file.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } refused[] = {
        {"text.xls", "Bill No,Amount\n0041,1000.68\n"},
        {"letter.xls", "{\\rtf1\\ansi {\\b Bill} 0041\\par}"},
        {"noise.xls", noise},
        {"broken.xlsx", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + noise.left(300)},
        {"empty.xls", {}},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const QString path = db.folder() + "/" + c.name;
        writeFile(path, c.bytes);
        const Told told = exportTold(registerLayout(grid, c.name));
        EXPECT_FALSE(told.ok);
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_TRUE(told.prompts[0].contains(path + " is not a spreadsheet workbook")) << told.prompts[0].toStdString();
        EXPECT_FALSE(told.prompts[0].contains("Sucessfully"));
        // The refused file must stay byte for byte as it was.
        EXPECT_EQ(contents(path), c.bytes);
    }

    // The other formats of a workbook are taken.
    for (const char *name : {"Gst.xlsx", "Gst.ods"}) {
        SCOPED_TRACE(name);
        // Workbooks written by the office in the other two formats must be accepted.
        platform::OfficeWorkbook::createEmpty(db.folder() + "/" + name, office.options());
        const Told told = exportTold(registerLayout(grid, name));
        EXPECT_TRUE(told.ok);
        EXPECT_EQ(told.prompts, QStringList{"Exported to Excell Sucessfully"});
    }
}

TEST_F(OfficeExport, StaleLockOfACrashedOfficeIsClearedAndALiveOneNamed)
{
    // The office's own lock of a workbook it has open is what a crash leaves behind.
    const QString held = db.folder() + "/Held.xls";
    platform::OfficeWorkbook::createEmpty(held, office.options());
    // Keeping the workbook open keeps the office's own lock file on disk, so its real contents can
    // be copied.
    auto open = platform::OfficeWorkbook::bind(held, office.options());
    const QByteArray ownLock = contents(db.folder() + "/.~lock.Held.xls#");
    ASSERT_FALSE(ownLock.isEmpty());

    const QString path = db.folder() + "/SGST.xls";
    const QString lock = db.folder() + "/.~lock.SGST.xls#";
    platform::OfficeWorkbook::createEmpty(path, office.options());
    // A copy of this machine's own lock, with no office holding the workbook open, stands for what
    // a crash leaves; the export must clear it and succeed.
    writeFile(lock, ownLock);
    EXPECT_EQ(exportTold(registerLayout(grid, "SGST.xls")).prompts, QStringList{"Exported to Excell Sucessfully"});
    // Closes the workbook the export left open, so the next export has to open it again.
    platform::OfficeWorkbook::bind(path, office.options())->close();

    // Another computer's lock is left alone and named.
    QByteArray foreign = ownLock;
    // Swaps this host's name, between its commas, for another. The ASSERT_NE checks that the name
    // was found, since otherwise the lock would still read as this machine's own.
    foreign.replace("," + QSysInfo::machineHostName().toUtf8() + ",", ",TILL-2,");
    ASSERT_NE(foreign, ownLock);
    writeFile(lock, foreign);
    const Told told = exportTold(registerLayout(grid, "SGST.xls"));
    EXPECT_FALSE(told.ok);
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_TRUE(told.prompts[0].contains("TILL-2")) << told.prompts[0].toStdString();
    EXPECT_TRUE(told.prompts[0].contains(lock));
    EXPECT_EQ(contents(lock), foreign);
    // The test removes the foreign lock itself, because the export leaves it in place.
    QFile::remove(lock);
}

TEST_F(OfficeExport, OfficeThatStopsAnsweringOrDiesFailsInTimeWhileTheWindowPaints)
{
    platform::OfficeWorkbook::createEmpty(db.folder() + "/Gst.xls", office.options());
    const qint64 pid = office.officePid();
    ASSERT_GT(pid, 0);

    // A short answer limit, so that a frozen office fails within seconds.
    shell::officeOptions().answerTimeoutMs = 1500;
    const int savedShowAfter = LongWork::showAfter();
    LongWork::showAfter() = 100;
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(50);

    ::kill(pid_t(pid), SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    const Told stopped = exportTold(registerLayout(grid));
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.prompts,
              QStringList{"LibreOffice does not answer. The export to " + db.folder() + "/Gst.xls did not complete."});
    // Bounded by the step's limit, and not left waiting on the frozen office.
    EXPECT_LT(took, 15000); // the step's limit, not forever
    EXPECT_GT(turns, 0);    // painted while it waited

    // Killed while the export waits on it: told that the export did not complete.
    QTimer::singleShot(300, [pid] { ::kill(pid_t(pid), SIGKILL); });
    const Told died = exportTold(registerLayout(grid));
    EXPECT_FALSE(died.ok);
    ASSERT_EQ(died.prompts.size(), 1);
    // The message for an office that dies starts with the export's failure, unlike the frozen
    // case, which starts with the office.
    EXPECT_TRUE(died.prompts[0].startsWith("The export to " + db.folder() + "/Gst.xls did not complete. LibreOffice"))
        << died.prompts[0].toStdString();
    LongWork::showAfter() = savedShowAfter;
}

TEST(WorkbookExportTest, VisibleOfficeShowsTheNewSheetWideEnoughAndTheFileStaysAsItWas)
{
    TestOffice office(TestOffice::Kind::Visible);
    ASSERT_TRUE(office.ready()) << "needs Xvfb and a LibreOffice that can show windows";
    TestDatabase db;
    Module2::InstallFolder = db.folder();
    const QString path = db.folder() + "/Gst.xls";
    platform::OfficeWorkbook::createEmpty(path, office.options());
    const QByteArray before = contents(path);
    FlexGrid grid;
    fillRegister(grid);

    const Told told = exportTold(registerLayout(grid));
    EXPECT_TRUE(told.ok);
    EXPECT_EQ(told.prompts, QStringList{"Exported to Excell Sucessfully"});

    auto book = platform::OfficeWorkbook::bind(path, office.options());
    const int last = book->sheetCount() - 1;
    ASSERT_GE(last, 1);
    EXPECT_EQ(book->activeSheet(), last);
    EXPECT_EQ(book->cell(last, 1, 0).toString(), "01ABCDE1234F1Z5");
    // The GSTINs and dates need more than a fresh sheet's column.
    EXPECT_GT(book->columnWidth(last, 0), book->columnWidth(0, 0));
    EXPECT_GT(book->columnWidth(last, 3), book->columnWidth(0, 3));
    // Showing the sheet in a visible office must not write anything to the file.
    EXPECT_EQ(contents(path), before);
}

// Under a window manager, with another program's window in front (the program's own,
// just clicked), each export brings its workbook's window to the front with the focus:
// into an office already running, with the workbook not yet open, open, open and
// minimized, and into an office that the program starts again after a crash.
TEST(WorkbookExportTest, EachExportBringsItsWorkbookToTheFrontOfAnOfficeAlreadyRunning)
{
    TestOffice office(TestOffice::Kind::Desktop);
    ASSERT_TRUE(office.ready()) << "needs Xvfb, openbox, xdotool and a LibreOffice that can show windows";
    TestDatabase db;
    Module2::InstallFolder = db.folder();
    for (const char *book : {"Gst.xls", "HSN.xls"})
        platform::OfficeWorkbook::createEmpty(db.folder() + "/" + book, office.options());
    FlexGrid grid;
    fillRegister(grid);
    // An office that the program starts itself shows on the same display, and keeps its
    // temporary files where the test's office does.
    const struct Environment
    {
        QByteArray display = qgetenv("DISPLAY"), plugin = qgetenv("SAL_USE_VCLPLUGIN"), temporary = qgetenv("TMPDIR");
        ~Environment()
        {
            qputenv("DISPLAY", display);
            qputenv("SAL_USE_VCLPLUGIN", plugin);
            if (temporary.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", temporary);
        }
    } saved;
    qputenv("DISPLAY", office.display().toLatin1());
    qputenv("SAL_USE_VCLPLUGIN", "gen");
    qputenv("TMPDIR", QFile::encodeName(office.temporaryFolder()));

    int turn = 0;
    // Turn 1 opens Gst.xls and turn 2 opens HSN.xls. Turn 3 minimizes Gst.xls and exports into it
    // again. Turn 4 kills the office first, so the export must start a new one.
    for (const char *book : {"Gst.xls", "HSN.xls", "Gst.xls", "HSN.xls"}) {
        SCOPED_TRACE(book);
        if (++turn == 3) {
            ASSERT_TRUE(office.minimizeWindows(QStringLiteral("Gst.xls")));
        }
        if (turn == 4)
            ::kill(pid_t(office.officePid()), SIGKILL);
        const QString program = QStringLiteral("PROGRAM %1").arg(turn);
        ASSERT_TRUE(office.coverWithOtherWindow(program));
        // The success box takes the front for the program, and the user clicks its OK.
        MsgBoxScript::start();
        bool covered = false;
        // While the success box is up, another window is activated, as a user's click would;
        // covered records whether that worked.
        MsgBoxScript::whileShown([&](const MsgBoxScript::Record &) { covered = office.activateWindow(program); });
        EXPECT_TRUE(shell::exportWorkbook(registerLayout(grid, QString::fromLatin1(book))));
        MsgBoxScript::stop();
        ASSERT_TRUE(covered);
        // The window manager acts on its own time.
        QElapsedTimer clock;
        clock.start();
        // Polls every 100 ms for up to 5 s, because the window manager's activation happens
        // asynchronously.
        while (!office.activeWindowTitle().startsWith(QString::fromLatin1(book)) && clock.elapsed() < 5000)
            QThread::msleep(100);
        EXPECT_TRUE(office.activeWindowTitle().startsWith(QString::fromLatin1(book)))
            << office.activeWindowTitle().toStdString();
    }
}
