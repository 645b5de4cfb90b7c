#pragma once

#include <functional>

#include <QMainWindow>

#include "report/PageView.h"
#include "report/ReportDocument.h"
#include "report/ReportViewer.h"

class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QStackedWidget;

// The report viewer: a top-level window of its own that shows the report its request
// names over the rows of its query box `tsql`, and lets the user page through it,
// zoom, print it and save it as PDF. It prepares the report when it is first shown,
// from the request and tsql as it stands then: it reads the rows in one
// short read, finds the page breaks without painting, and paints a page only when it
// comes into view. Print and PDF stream the same rows page by page.
class form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit form1(report::ReportRequest request, QWidget *parent = nullptr);
    ~form1() override;

    QLineEdit *tsql = nullptr;
    report::PageView *CRViewer1 = nullptr;

    // The message shown in place of the report when it could not be shown; empty
    // while a report is shown.
    QString failureText() const { return m_failure; }
    int pageCount() const;
    int currentPage() const;
    // The template file the shown report came from, and the report itself.
    QString reportFile() const { return m_request.templateFile; }
    const report::ReportDocument &document() const { return m_report; }

    // Writes the report to a PDF file; false (and a message) when it could not.
    bool saveAsPdf(const QString &file);
    // Prints on a printer that is set up already.
    bool printOn(QPrinter *printer);

    // True once the first page has been painted on the screen; firstPageShown() is
    // emitted then.
    bool isFirstPageShown() const { return m_firstPageShown; }
    // Processes events until the first page is painted or `msecs` have passed; true if
    // it was painted. For whoever must wait for the report to be seen (benchmarks,
    // tests, the window that printed).
    bool waitForFirstPage(int msecs = 10000);

    void setVisible(bool visible) override;

signals:
    void firstPageShown();

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitPage();
    void printReport();     // asks with the system's print dialog
    void saveReportAsPdf(); // asks for the file

private slots:
    void updatePageLabel();
    void pagePainted(int page);

private:
    void prepareReport();
    // Streams the pages through `write` (print or PDF) with progress and Cancel; a
    // failure is told.
    bool streamPages(const QString &label, const std::function<void()> &write);
    void showFailure(const QString &message);
    QAction *addCommand(const QString &objectName, const QString &text, const QString &tip, void (form1::*slot)());

    const report::ReportRequest m_request;
    report::ReportDocument m_report;
    bool m_prepared = false;
    bool m_firstPageShown = false;
    QString m_failure;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<QAction *> m_reportCommands;
};
