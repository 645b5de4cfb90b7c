#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>

#include "shell/Module2.h"
#include "shell/ProgramStart.h"
#include "shell/Settings.h"
#include "shell/UtilityWindows.h"

namespace {

// The program shows windows: without a display server to show them on, Qt would abort
// with a core dump. A platform named in the environment or on the command line is
// taken as it stands (offscreen, for instance).
bool hasGraphicalSession(int argc, char **argv)
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (!hasGraphicalSession(argc, argv)) {
        std::fprintf(stderr, "vemo-backoffice: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start it from the desktop.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vemo-backoffice"));
    QApplication::setWindowIcon(shell::frmIcon1::programIcon());

    // The sign-in window opens the connection and the main window. The program ends
    // with the toolbar's Exit, with CANCEL or a failed connection at sign-in, or when
    // its last window (the main window, then an open report viewer) is closed.
    shell::startProgram(Settings::filePath());
    const int exitCode = app.exec();

    Module2::CloseRecordset();
    Module2::DbConnection.close();
    return exitCode;
}
