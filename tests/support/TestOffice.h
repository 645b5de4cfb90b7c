#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/OfficeWorkbook.h"
#include "shell/WorkbookExport.h"

// A headless LibreOffice of the test's own (own profile, own pipe), which every
// export of the test reaches; stopped at the end.
class TestOffice
{
public:
    TestOffice()
    {
        m_saved = shell::officeOptions();
        m_options.pipeName = QStringLiteral("vemo_test_%1").arg(QCoreApplication::applicationPid());
        m_options.arguments = {QStringLiteral("--headless"), QStringLiteral("--invisible"),
                               QStringLiteral("-env:UserInstallation=file://%1").arg(m_profile.path())};
        m_options.reachTimeoutMs = 60000;
        m_options.showWindows = false; // headless: no windows to show
        m_process.setProgram(QStringLiteral("soffice"));
        QStringList args = m_options.arguments;
        args << QStringLiteral("--accept=pipe,name=%1;urp;").arg(m_options.pipeName) << QStringLiteral("--norestore")
             << QStringLiteral("--nologo") << QStringLiteral("--nodefault");
        m_process.setArguments(args);
        m_process.start();
        QElapsedTimer clock;
        clock.start();
        while (!platform::OfficeWorkbook::isListening(m_options) && clock.elapsed() < m_options.reachTimeoutMs)
            QThread::msleep(200);
        shell::officeOptions() = m_options;
    }
    ~TestOffice()
    {
        shell::officeOptions() = m_saved;
        platform::OfficeWorkbook::terminate(m_options);
        if (!m_process.waitForFinished(15000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool ready() const { return platform::OfficeWorkbook::isListening(m_options); }
    const platform::OfficeOptions &options() const { return m_options; }

private:
    QTemporaryDir m_profile;
    platform::OfficeOptions m_options;
    platform::OfficeOptions m_saved;
    QProcess m_process;
};

// Every cell of a sheet, row by row, up to `columns` columns and until `rows` rows.
inline QList<QVariantList> sheetCells(platform::OfficeWorkbook &book, int sheet, int rows, int columns)
{
    QList<QVariantList> out;
    for (int r = 0; r < rows; ++r) {
        QVariantList line;
        for (int c = 0; c < columns; ++c)
            line << book.cell(sheet, r, c);
        out << line;
    }
    return out;
}
