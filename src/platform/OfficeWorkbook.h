#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// What the office said, word for word, when a step failed: for the log, never for the user.
Q_DECLARE_LOGGING_CATEGORY(lcOffice)

// Where LibreOffice listens, and how it is started when nothing listens there.
struct OfficeOptions
{
    QString pipeName = QStringLiteral("vemo_office");
    QString program = QStringLiteral("soffice");
    // Further start arguments (tests add --headless and a profile of their own).
    QStringList arguments = {};
    // How long a started office may take before it answers on the pipe.
    int reachTimeoutMs = 45000;
    // How long one step of an office that runs (a connect, a load, a block of cells)
    // may take before the office is taken as not answering.
    int answerTimeoutMs = 30000;
    // Whether show() makes the office's windows visible; a headless office (tests,
    // benchmarks) has no windows to show and must not be asked to.
    bool showWindows = true;
};

// A failure of the office, worded for the user.
class OfficeError : public std::runtime_error
{
public:
    enum class Kind {
        NotReached,     // the office could not be started or did not answer in time
        Lost,           // the office went away (closed, crashed) during the work
        Refused,        // the office answered but refused a step (load, sheet, cells)
        NotSpreadsheet, // the file is not a spreadsheet workbook (xls, xlsx, ods)
        Locked,         // another office holds the workbook's lock file
        Stopped,        // the work was ended from outside (OfficeWatch::stop)
    };
    OfficeError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// The office work of one task as another thread sees it: each step tells when it began
// and how long it may take, and stop() ends the work from outside: a start that waits
// gives up, and a call blocked on an office that does not answer returns at once with
// OfficeError::Kind::Stopped (its connection is cut). Thread-safe.
class OfficeWatch
{
public:
    OfficeWatch() { m_clock.start(); }
    // A step begins that may take up to `limitMs` (office layer).
    void begin(int limitMs);
    // Whether the running step has outlasted its limit.
    bool overdue() const;
    // Ends the work; what cuts the connection runs once, here or when it is attached.
    void stop();
    bool stopped() const;
    // How to cut the connection the work runs over (office layer).
    void attach(std::function<void()> cut);

private:
    mutable std::mutex m_mutex;
    QElapsedTimer m_clock;
    qint64 m_deadline = -1;
    bool m_stopped = false;
    std::function<void()> m_cut;
};

// One spreadsheet document in a running LibreOffice, reached through UNO over a pipe.
// Every operation throws OfficeError on failure. Rows and columns count from 0.
class OfficeWorkbook
{
public:
    // Binds to the workbook at `path` (absolute): a document that the office already
    // has open from this file is taken as it stands; otherwise the file is loaded,
    // hidden until show(). Connects to the office on the pipe and starts it when
    // nothing answers there. Never creates the file. A file that the office does not
    // load as an xls, xlsx or ods workbook is refused (NotSpreadsheet); a lock file
    // left by an office that no longer runs is removed, one that a running office may
    // hold is named (Locked). With a watch, every step tells it when it begins.
    static std::unique_ptr<OfficeWorkbook> bind(const QString &path, const OfficeOptions &options,
                                                std::shared_ptr<OfficeWatch> watch = nullptr);
    // Stores a new, empty workbook at `path`, in the format its suffix names (.xls as
    // Excel 97, .xlsx, .ods) (setup, tests).
    static void createEmpty(const QString &path, const OfficeOptions &options);
    // Makes the local UNO runtime ready. Call it on the main thread before office work
    // runs on another: its set-up changes the process environment, which no other
    // thread may read meanwhile. Failures are left for the work itself to report.
    static void prepare();
    // Whether an office on the pipe answers a call of its desktop now (no start).
    static bool isListening(const OfficeOptions &options);
    // Asks the office on the pipe to end (tests, benchmarks).
    static void terminate(const OfficeOptions &options);

    ~OfficeWorkbook();
    OfficeWorkbook(const OfficeWorkbook &) = delete;
    OfficeWorkbook &operator=(const OfficeWorkbook &) = delete;

    int sheetCount() const;
    // Inserts a new sheet after the last; returns its index.
    int addSheet();
    // Writes a rectangle of values with its top-left cell at (row, column), in one call
    // to the office: a QString goes in as text exactly as given (never parsed, so
    // "0401" keeps its zero), a double as a number; any other value (an invalid
    // QVariant) leaves the cell empty. Short rows are padded with empty cells.
    void writeBlock(int sheet, int row, int column, const QList<QVariantList> &values);
    // Gives a rectangle of cells a number format such as "0.00".
    void setNumberFormat(int sheet, int row1, int column1, int row2, int column2, const QString &format);
    // What a cell holds: a QString for text, a double for a number, an invalid
    // QVariant when empty.
    QVariant cell(int sheet, int row, int column) const;
    // The number format code of a cell (for example "0.00").
    QString numberFormat(int sheet, int row, int column) const;
    // Widens the columns of a sheet to their contents (columns 0 to columns - 1).
    void fitColumns(int sheet, int columns);
    // The width of a column, in hundredths of a millimetre.
    int columnWidth(int sheet, int column) const;
    // Makes `sheet` the one the document's window shows, then makes the office and the
    // document's window visible, in front (the window only when the options say the
    // office has windows). Throws when the window stays unseen.
    void show(int sheet);
    // Brings the window of the workbook at `path`, if the office on the pipe has it
    // open, to the front with the focus again (after the program's own window took
    // it); false when no office answers on the pipe or it no longer has the workbook
    // open (the user closed it meanwhile). Never starts an office.
    static bool bringToFront(const QString &path, const OfficeOptions &options,
                             std::shared_ptr<OfficeWatch> watch = nullptr);
    // The sheet the document's window shows.
    int activeSheet() const;
    // Closes the document without storing it (tests).
    void close();

private:
    struct Impl;
    explicit OfficeWorkbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
