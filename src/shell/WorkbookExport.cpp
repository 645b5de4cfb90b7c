#include "shell/WorkbookExport.h"

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "shell/DbWork.h"
#include "shell/Module2.h"

namespace shell {

namespace {

const QStringList MonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QVariant cellValue(const SheetCell &cell, const FlexGrid &grid, int row)
{
    switch (cell.kind) {
    case SheetCell::Kind::Constant:
        return cell.text;
    case SheetCell::Kind::Text:
        return grid.textMatrix(row, cell.column) + cell.text;
    case SheetCell::Kind::Name:
        return grid.textMatrix(row, cell.column).trimmed();
    case SheetCell::Kind::Date: {
        const QDate d = grid.date(row, cell.column);
        if (!d.isValid())
            return grid.textMatrix(row, cell.column);
        return QStringLiteral("%1/%2/%3")
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(MonthAbbreviations[d.month() - 1])
            .arg(d.year(), 4, 10, QLatin1Char('0'));
    }
    case SheetCell::Kind::Empty:
        return {};
    case SheetCell::Kind::PerRow:
        if (row - 1 < cell.texts.size())
            return cell.texts[row - 1];
        return {};
    case SheetCell::Kind::Amount:
        // The figure as the grid shows it, to the paisa (the decimal rounding of Format).
        return Format(grid.number(row, cell.column), QStringLiteral("0.00")).toDouble();
    }
    return {};
}

} // namespace

SheetContent sheetContent(const WorkbookLayout &layout)
{
    SheetContent content;
    for (const SheetBlock &block : layout.blocks) {
        for (int i = 0; i < block.gapBefore; ++i)
            content.rows.append(QVariantList{});
        if (!block.title.isEmpty())
            content.rows.append(QVariantList{block.title});
        QVariantList header;
        for (const QString &h : block.headers)
            header.append(h);
        content.rows.append(header);
        const int firstData = int(content.rows.size());
        if (block.grid) {
            const FlexGrid &grid = *block.grid;
            for (int r = 1; r < grid.rows(); ++r) {
                if (grid.textMatrix(r, block.keyColumn).isEmpty())
                    continue;
                QVariantList values;
                values.reserve(block.cells.size());
                for (const SheetCell &cell : block.cells)
                    values.append(cellValue(cell, grid, r));
                content.rows.append(values);
            }
        }
        const int lastData = int(content.rows.size()) - 1;
        if (lastData >= firstData) {
            for (int c = 0; c < block.cells.size(); ++c) {
                if (block.cells[c].kind == SheetCell::Kind::Amount)
                    content.amountRanges.append({firstData, c, lastData, c});
            }
        }
    }
    return content;
}

QString workbookPath(const QString &fileName)
{
    return QDir(Module2::InstallFolder).filePath(fileName);
}

platform::OfficeOptions &officeOptions()
{
    static platform::OfficeOptions options;
    return options;
}

namespace {

// What the office work of an export leaves for the thread that waits on it.
struct OfficeRun
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<platform::OfficeError> error;
};

enum class RunEnd { Done, Failed, NoAnswer, Cancelled };

// The office work still running on its own threads (a cancelled or overdue export's
// thread ends by itself once its connection is cut). The program waits a little for
// them at exit: a thread still inside the office libraries while their statics are torn
// down corrupts the heap. Never freed, so that it outlives every static.
struct OfficeThreads
{
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

void waitForOfficeThreads();

OfficeThreads &officeThreads()
{
    static OfficeThreads *threads = [] {
        std::atexit(waitForOfficeThreads);
        return new OfficeThreads;
    }();
    return *threads;
}

void waitForOfficeThreads()
{
    OfficeThreads &t = officeThreads();
    std::unique_lock lock(t.mutex);
    t.idle.wait_for(lock, std::chrono::seconds(5), [&] { return t.running == 0; });
}

using OfficeWork = std::function<void(const std::shared_ptr<platform::OfficeWatch> &)>;

// Runs the office work on a thread of its own while this thread shows progress with
// Cancel and stays painted. A step that outlasts its limit, or Cancel, stops the
// watch: the work's connection is cut and its thread ends on its own, owning all it
// uses.
RunEnd runOfficeWork(QWidget *owner, const QString &label, OfficeWork work, std::optional<platform::OfficeError> &error)
{
    auto watch = std::make_shared<platform::OfficeWatch>();
    auto run = std::make_shared<OfficeRun>();
    platform::OfficeWorkbook::prepare();
    OfficeThreads &threads = officeThreads();
    {
        std::lock_guard lock(threads.mutex);
        ++threads.running;
    }
    std::thread([watch, run, work = std::move(work), &threads] {
        std::optional<platform::OfficeError> failure;
        // Nothing may leave the thread: that would end the program.
        const auto unexpected = [](const char *what) {
            qCWarning(platform::lcOffice) << "unexpected failure:" << what;
            return platform::OfficeError(platform::OfficeError::Kind::Lost,
                                         QStringLiteral("LibreOffice failed unexpectedly."));
        };
        try {
            work(watch);
        } catch (const platform::OfficeError &e) {
            failure = e;
        } catch (const std::exception &e) {
            failure = unexpected(e.what());
        } catch (...) {
            failure = unexpected("of an unknown kind");
        }
        {
            std::lock_guard lock(run->mutex);
            run->done = true;
            run->error = failure;
            run->finished.notify_all();
        }
        std::lock_guard lock(threads.mutex);
        --threads.running;
        threads.idle.notify_all();
    }).detach();

    DbWork progress(owner ? owner : QApplication::activeWindow(), label);
    std::unique_lock lock(run->mutex);
    while (!run->finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return run->done; })) {
        lock.unlock();
        const bool goOn = progress.tick();
        const bool overdue = watch->overdue();
        lock.lock();
        if (run->done)
            break;
        if (!goOn || overdue) {
            lock.unlock();
            watch->stop();
            return overdue ? RunEnd::NoAnswer : RunEnd::Cancelled;
        }
    }
    error = run->error;
    return error ? RunEnd::Failed : RunEnd::Done;
}

// The success box brings the program's window to the front, over the workbook just
// shown: once it is closed, the workbook's window comes back to the front. A failure
// here is told after the success, which stands.
void bringBackToFront(QWidget *owner, const QString &path, const platform::OfficeOptions &options)
{
    std::optional<platform::OfficeError> error;
    const RunEnd end = runOfficeWork(
        owner, QStringLiteral("Showing %1...").arg(QFileInfo(path).fileName()),
        [path, options](const std::shared_ptr<platform::OfficeWatch> &watch) {
            platform::OfficeWorkbook::bringToFront(path, options, watch);
        },
        error);
    const QString where = QDir::toNativeSeparators(path);
    if (end == RunEnd::NoAnswer)
        MsgBox(QStringLiteral("LibreOffice does not answer: %1 could not be brought to the front.").arg(where),
               vbCritical, Module2::ShopTitle);
    else if (end == RunEnd::Failed)
        MsgBox(QStringLiteral("%1 could not be brought to the front. %2").arg(where, error->message()), vbCritical,
               Module2::ShopTitle);
}

} // namespace

bool exportWorkbook(const WorkbookLayout &layout, QWidget *owner)
{
    const QString path = workbookPath(layout.workbook);
    const QString where = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("PLEASE CREATE ") + where, vbInformation, Module2::ShopTitle);
        return false;
    }
    // Everything the office work uses is its own: it may outlive this call.
    auto content = std::make_shared<const SheetContent>(sheetContent(layout));
    const platform::OfficeOptions options = officeOptions();
    std::optional<platform::OfficeError> error;
    const RunEnd end = runOfficeWork(
        owner, QStringLiteral("Exporting to %1...").arg(layout.workbook),
        [path, options, content](const std::shared_ptr<platform::OfficeWatch> &watch) {
            auto book = platform::OfficeWorkbook::bind(path, options, watch);
            const int sheet = book->addSheet();
            book->writeBlock(sheet, 0, 0, content->rows);
            for (const auto &r : content->amountRanges)
                book->setNumberFormat(sheet, r.row1, r.column1, r.row2, r.column2, QStringLiteral("0.00"));
            qsizetype columns = 0;
            for (const auto &row : content->rows)
                columns = std::max(columns, row.size());
            book->fitColumns(sheet, int(columns));
            book->show(sheet);
            // Shown, and the new sheet still there: only now is the export done.
            if (book->sheetCount() <= sheet)
                throw platform::OfficeError(platform::OfficeError::Kind::Lost,
                                            QStringLiteral("The new sheet is no longer in the workbook."));
        },
        error);
    switch (end) {
    case RunEnd::Done:
        MsgBox(layout.successMessage, vbInformation, Module2::ShopTitle);
        bringBackToFront(owner, path, options);
        return true;
    case RunEnd::Cancelled:
        return false;
    case RunEnd::NoAnswer:
        MsgBox(QStringLiteral("LibreOffice does not answer. The export to %1 did not complete.").arg(where), vbCritical,
               Module2::ShopTitle);
        return false;
    case RunEnd::Failed:
        break;
    }
    MsgBox(QStringLiteral("The export to %1 did not complete. %2").arg(where, error->message()), vbCritical,
           Module2::ShopTitle);
    return false;
}

} // namespace shell
