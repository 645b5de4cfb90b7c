#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include "shell/Module2.h"

// Copies the templates of the repository into the test's template folder.
inline void copyTemplates()
{
    QDir().mkpath(Module2::AppFolder);
    const QDir source(QStringLiteral(VEMO_SOURCE_DIR "/reports"));
    for (const QString &name : source.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        QFile::remove(QDir(Module2::AppFolder).filePath(name));
        ASSERT_TRUE(QFile::copy(source.filePath(name), QDir(Module2::AppFolder).filePath(name))) << name.toStdString();
    }
}

// The text of a PDF as pdftotext lays it out; pages end with a form feed.
inline QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << file.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString &text)
{
    return int(text.count(QLatin1Char('\f')));
}
