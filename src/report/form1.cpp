/*
 * Shows one report in its own window: the constructor only builds a page view, a message label
 * stacked behind it and a toolbar, and nothing is read until the window is first shown. On that
 * first show, prepareReport opens the template, reads the rows once and hands the document to the
 * page view. Any failure, from preparing or from painting, goes through showFailure, which swaps
 * in the message and sets m_failure. The page count, the page label, printing and PDF all check
 * m_failure before they act. Printing and saving as PDF both pass through streamPages, which adds
 * progress and cancelling.
 */
#include "report/form1.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThread>
#include <QToolBar>
#include <QWidget>

#include "platform/LongWork.h"
#include "platform/MsgBox.h"

namespace {
constexpr double openingZoom = 0.9;
}

// The request is moved into a const member; tsql is left empty here for showReport to fill before
// the window is shown.
form1::form1(report::ReportRequest request, QWidget *parent)
    : QMainWindow(parent)
    , m_request(std::move(request))
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Report"));
    // Its own window: it outlives the window that printed, and the main window.
    setWindowFlags(Qt::Window);
    // Closing deletes the window; the QPointer in ReportViewer.cpp then reads as null, so
    // viewerIsOpen turns false.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(976, 618);  // the design size; it opens maximized

    // The stack holds the page view and the message label; showFailure switches to the label and
    // nothing switches back.
    m_stack = new QStackedWidget(this);
    CRViewer1 = new report::PageView(m_stack);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    m_message = new QLabel(m_stack);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setMargin(40);
    m_stack->addWidget(CRViewer1);
    m_stack->addWidget(m_message);
    setCentralWidget(m_stack);

    QToolBar *bar = addToolBar(QStringLiteral("Report"));
    bar->setObjectName(QStringLiteral("reportToolBar"));
    bar->setMovable(false);
    // The actions are collected so that showFailure can disable every one of them at once.
    m_reportCommands << addCommand(QStringLiteral("firstPage"), QStringLiteral("|<"), QStringLiteral("First page"), &form1::firstPage)
                     << addCommand(QStringLiteral("previousPage"), QStringLiteral("<"), QStringLiteral("Previous page"), &form1::previousPage)
                     << addCommand(QStringLiteral("nextPage"), QStringLiteral(">"), QStringLiteral("Next page"), &form1::nextPage)
                     << addCommand(QStringLiteral("lastPage"), QStringLiteral(">|"), QStringLiteral("Last page"), &form1::lastPage);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    m_reportCommands << addCommand(QStringLiteral("zoomIn"), QStringLiteral("Zoom In"), QStringLiteral("Zoom in"), &form1::zoomIn)
                     << addCommand(QStringLiteral("zoomOut"), QStringLiteral("Zoom Out"), QStringLiteral("Zoom out"), &form1::zoomOut)
                     << addCommand(QStringLiteral("fitPage"), QStringLiteral("Fit"), QStringLiteral("Fit the page in the window"), &form1::fitPage);
    bar->addSeparator();
    m_reportCommands << addCommand(QStringLiteral("printReport"), QStringLiteral("Print..."), QStringLiteral("Print the report"), &form1::printReport)
                     << addCommand(QStringLiteral("saveAsPdf"), QStringLiteral("Save as PDF..."), QStringLiteral("Save the report as a PDF file"), &form1::saveReportAsPdf);
    bar->addSeparator();

    // The query the printing window handed over; shown, not for editing.
    tsql = new QLineEdit(bar);
    tsql->setObjectName(QStringLiteral("tsql"));
    tsql->setReadOnly(true);
    tsql->setFixedWidth(250);
    bar->addWidget(tsql);

    connect(CRViewer1, &report::PageView::currentPageChanged, this, &form1::updatePageLabel);
    connect(CRViewer1, &report::PageView::pagePainted, this, &form1::pagePainted);
    connect(CRViewer1, &report::PageView::paintFailed, this, &form1::showFailure);
}

// Members such as m_report are destroyed before the QMainWindow base deletes its children, so
// without this the view would still exist after its report was gone.
form1::~form1()
{
    // The view paints from the report; it goes first.
    delete CRViewer1;
    CRViewer1 = nullptr;
}

// Finds the toolbar by its object name, so it must only be called after that name has been set.
QAction *form1::addCommand(const QString &objectName, const QString &text, const QString &tip, void (form1::*slot)())
{
    QAction *a = new QAction(text, this);
    a->setObjectName(objectName);
    a->setToolTip(tip);
    connect(a, &QAction::triggered, this, slot);
    findChild<QToolBar *>(QStringLiteral("reportToolBar"))->addAction(a);
    return a;
}

// The report is prepared before the base class shows the window, from tsql as it stands at that
// moment.
void form1::setVisible(bool visible)
{
    const bool preparing = visible && !m_prepared;
    if (preparing)
        prepareReport();
    QMainWindow::setVisible(visible);
}

// Only the first paint of page 1 counts; repaints and other pages emit nothing.
void form1::pagePainted(int page)
{
    if (page == 1 && !m_firstPageShown) {
        m_firstPageShown = true;
        emit firstPageShown();
    }
}

// A failure also ends the wait, so a broken report returns false at once instead of after the full
// `msecs`, for example 10000.
bool form1::waitForFirstPage(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    while (!m_firstPageShown && m_failure.isEmpty() && !deadline.hasExpired()) {
        // Each round handles events for at most 20 ms and sleeps 200 µs when the page is still
        // missing, so the loop does not spin.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!m_firstPageShown)
            QThread::usleep(200);
    }
    return m_firstPageShown;
}

void form1::prepareReport()
{
    // Set before anything can fail, so a window that failed is not prepared again when it is shown
    // again.
    m_prepared = true;
    try {
        m_report.open(m_request.templateFolder, m_request.templateFile);
        m_report.setQuery(tsql->text());
        // Named by their settings: one too wide for the page is set smaller or refused
        // naming the setting, never cut.
        m_report.setFormula(QStringLiteral("tit"), m_request.title, QStringLiteral("ReportTitle"));
        m_report.setFormula(QStringLiteral("add"), m_request.address, QStringLiteral("ShopAddress"));
        // A print of no rows still carries the period of the window's last View.
        QHash<QString, QVariant> period;
        // Example: a fromDateText of "01/05/2024" fills both FromDate and ReportDate; an empty one
        // leaves both unset.
        if (!m_request.fromDateText.isEmpty()) {
            period.insert(QStringLiteral("FromDate"), m_request.fromDateText);
            period.insert(QStringLiteral("ReportDate"), m_request.fromDateText);
        }
        if (!m_request.toDateText.isEmpty())
            period.insert(QStringLiteral("ToDate"), m_request.toDateText);
        m_report.setFallbackFields(period);
        // Checked after the template and formulas, so a template problem is reported ahead of a
        // missing connection.
        if (!m_request.connection)
            throw report::ReportError(QStringLiteral("There is no database to read the report's rows from."));
        // One short read; the pages are laid out from the rows it kept.
        m_report.load(*m_request.connection);
        CRViewer1->setDocument(&m_report);
    } catch (const report::ReportError &e) {
        // The return skips the zoom and paging below, leaving the message in view.
        showFailure(e.message());
        return;
    }
    // The top of the first page at 90 per cent.
    CRViewer1->setZoomFactor(openingZoom);
    CRViewer1->setCurrentPage(1);
    CRViewer1->horizontalScrollBar()->setValue(0);
    updatePageLabel();
}

void form1::showFailure(const QString &message)
{
    // A non-empty m_failure is what later blocks paging labels, printing and PDF; the view is
    // detached from the document so it paints nothing more.
    m_failure = message;
    CRViewer1->setDocument(nullptr);
    m_message->setText(QStringLiteral("The report cannot be shown.\n\n") + message);
    m_stack->setCurrentWidget(m_message);
    for (QAction *a : std::as_const(m_reportCommands))
        a->setEnabled(false);
    m_pageLabel->clear();
}

int form1::pageCount() const
{
    return m_failure.isEmpty() ? CRViewer1->pageCount() : 0;
}

int form1::currentPage() const
{
    return CRViewer1->currentPage();
}

void form1::updatePageLabel()
{
    // Before preparation or after a failure the label stays as it is, cleared in the failure case.
    if (!m_failure.isEmpty() || !m_prepared)
        return;
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(CRViewer1->currentPage()).arg(CRViewer1->pageCount()));
}

void form1::firstPage()
{
    CRViewer1->setCurrentPage(1);
    updatePageLabel();
}

void form1::previousPage()
{
    // Clamped: previous on page 1 stays on page 1.
    CRViewer1->setCurrentPage(std::max(1, CRViewer1->currentPage() - 1));
    updatePageLabel();
}

void form1::nextPage()
{
    // Clamped: next on the last page stays on the last page.
    CRViewer1->setCurrentPage(std::min(CRViewer1->pageCount(), CRViewer1->currentPage() + 1));
    updatePageLabel();
}

void form1::lastPage()
{
    CRViewer1->setCurrentPage(CRViewer1->pageCount());
    updatePageLabel();
}

void form1::zoomIn()
{
    CRViewer1->zoomIn();
}

void form1::zoomOut()
{
    CRViewer1->zoomOut();
}

void form1::fitPage()
{
    CRViewer1->fitInView();
}

bool form1::printOn(QPrinter *printer)
{
    return streamPages(QStringLiteral("Printing the report..."), [&] { m_report.print(printer); });
}

bool form1::streamPages(const QString &label, const std::function<void()> &write)
{
    if (!m_failure.isEmpty())
        return false;
    // The progress callback is called for each page; a stop by the user reaches this code as
    // ReportCancelled, which returns false without a message.
    LongWork work(this, label);
    m_report.setPageProgress([&work](int, int) { return work.tick(); });
    // The callback holds a reference to the local `work`, so it is removed on every exit, thrown
    // or not, before `work` is destroyed.
    const auto forget = qScopeGuard([this] { m_report.setPageProgress({}); });
    try {
        write();
    } catch (const report::ReportCancelled &) {
        return false;
    } catch (const report::ReportError &e) {
        MsgBox(e.message(), vbOKOnly + vbCritical, m_request.messageTitle);
        return false;
    }
    return true;
}

void form1::printReport()
{
    if (!m_failure.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report.pageLayout());
    printer.setDocName(m_request.title.trimmed());
    QPrintDialog dialog(&printer, this);
    // The report prints whole: the layout streams its rows from the first page on.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() == QDialog::Accepted)
        printOn(&printer);
}

bool form1::saveAsPdf(const QString &file)
{
    return streamPages(QStringLiteral("Saving the report..."), [&] { m_report.printPdf(file); });
}

void form1::saveReportAsPdf()
{
    // Without a file chooser in the request the command does nothing.
    if (!m_failure.isEmpty() || !m_request.askPdfFile)
        return;
    // completeBaseName drops only the last suffix: "SalesReport.rpt" suggests "SalesReport.pdf",
    // and "a.b.rpt" suggests "a.b.pdf".
    const QString file =
        m_request.askPdfFile(this, QFileInfo(m_request.templateFile).completeBaseName() + QStringLiteral(".pdf"));
    // An empty name means the user cancelled; the confirmation appears only after a save that
    // succeeded.
    if (!file.isEmpty() && saveAsPdf(file))
        MsgBox(QStringLiteral("The report was saved as %1").arg(QDir::toNativeSeparators(file)), vbInformation,
               m_request.messageTitle);
}
