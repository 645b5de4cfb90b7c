#pragma once

#include <memory>
#include <QMainWindow>

#include "report/ReportDocument.h"

class QAction;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QStackedWidget;

// The report viewer: a top-level window of its own that shows the report named by
// Module2::ReportFile over the rows of its query box `tsql`, and lets the user page
// through it, zoom, print it and save it as PDF. It prepares the report when it is
// first shown, from ReportFile and tsql as they stand then.
class form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit form1(QWidget *parent = nullptr);
    ~form1() override;

    QLineEdit *tsql = nullptr;
    QPrintPreviewWidget *CRViewer1 = nullptr;

    // The message shown in place of the report when it could not be shown; empty
    // while a report is shown.
    QString failureText() const { return m_failure; }
    int pageCount() const;
    int currentPage() const;
    // The template file the shown report came from.
    QString reportFile() const { return m_reportFile; }

    // Writes the report to a PDF file; false (and a message) when it could not.
    bool saveAsPdf(const QString &file);
    // Prints on a printer that is set up already.
    bool printOn(QPrinter *printer);

    void setVisible(bool visible) override;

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
    void paintReport(QPrinter *printer);
    void updatePageLabel();

private:
    void prepareReport();
    void showFailure(const QString &message);
    QAction *addCommand(const QString &objectName, const QString &text, const QString &tip, void (form1::*slot)());

    std::unique_ptr<QPrinter> m_printer;  // the preview's page device; outlives CRViewer1
    report::ReportDocument m_report;
    bool m_prepared = false;
    QString m_failure;
    QString m_reportFile;
    QString m_paintError;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<QAction *> m_reportCommands;
};
