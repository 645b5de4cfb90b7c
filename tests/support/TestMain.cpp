#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // Settings and folders of a test never touch the user's own: the test mode's folders
    // lie in the home folder, so each run of tests has a home of its own, which also
    // keeps the tests that ctest runs side by side from sharing one settings file. The
    // programs a test starts (an office, a window manager) write their caches there too.
    QTemporaryDir home;
    if (!home.isValid())
        qFatal("no temporary home folder: %s", qPrintable(home.errorString()));
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    // Qt's runtime folder too (it would make /tmp/runtime-USER where none is set).
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    if (!QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("no runtime folder in %s", qPrintable(home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // unixODBC finds the user's data sources in the home folder of the user's account,
    // whatever HOME says, and makes that file when it looks a name up.
    qputenv("ODBCINI", QFile::encodeName(home.filePath(QStringLiteral("odbc.ini"))));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
