#pragma once

#include "shell/ReportWindow.h"
#include "stock/StockQueries.h"

namespace stock {

// The shape of the three change-log windows: a period, a View of the log's rows
// dated in it, and the purge of exactly those rows after a question (LogPurge).
class ChangeLogWindow : public shell::ReportWindow
{
    Q_OBJECT

public:
    struct Purge
    {
        ChangeLog log;
        QString question;
        QString doneMessage;
    };

    ChangeLogWindow(const QString &className, const QString &caption, Purge purge);

    // The question; on OK the period's rows deleted in one transaction, the message,
    // then the View again.
    void LogPurge();

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;

protected:
    // The two pickers under their labels.
    void addPeriod(const QString &fromCaption, const QString &toCaption);
    // A preview button that only tells there is no print.
    void addNoPrintButton(const QString &name, const QString &caption, const QString &message);

private:
    Purge m_purge;
};

} // namespace stock
