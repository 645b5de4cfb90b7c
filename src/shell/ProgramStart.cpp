#include "shell/ProgramStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/MsgBox.h"
#include "shell/Module2.h"
#include "shell/Settings.h"
#include "shell/frmownerpassword.h"

namespace shell {

namespace {

// The folder of the settings tool when it lies beside the program (a build folder, an
// installation); empty when it is found by its name alone.
QString settingsToolFolder()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return QFileInfo(QDir(folder).filePath(QStringLiteral("vemo-settings"))).isExecutable()
        ? QDir::toNativeSeparators(folder)
        : QString();
}

// The owner would otherwise meet a sign-in that refuses the owner's name without a word:
// the file, why it was not taken, and how to mend it.
void tellUnreadableSettings(const QString &settingsFile)
{
    const QString fault = Settings::loadFault();
    if (fault.isEmpty())
        return;
    const QString file = QDir::toNativeSeparators(settingsFile);
    QString prompt = QStringLiteral("The settings file %1 cannot be read whole: %2.\n"
                                    "The built-in settings stand in for what it lacks")
                         .arg(file, fault);
    prompt += Module2::OwnerUserName.isEmpty()
        ? QStringLiteral(", so no owner's user name is set and the sign-in accepts no one.\n\n")
        : QStringLiteral(".\n\n");
    if (fault.startsWith(QLatin1String("it cannot be read")))
        prompt += QStringLiteral("If it belongs to another user (after sudo vemo-settings), give it back first:\n"
                                 "sudo chown %1 %2\n")
                      .arg(qEnvironmentVariable("USER", QStringLiteral("$USER")), file);
    // Each command on a line of its own, short enough that the box does not break it
    // at one of its hyphens.
    prompt += QStringLiteral("To mend it, set the owner and the two passwords again:\n"
                             "vemo-settings --owner NAME --full-password --restricted-password\n"
                             "and any other setting you had changed (vemo-settings --help lists them), "
                             "or remove the file to start from the defaults.");
    if (const QString folder = settingsToolFolder(); !folder.isEmpty())
        prompt += QStringLiteral("\nvemo-settings lies in the folder\n%1").arg(folder);
    MsgBox(prompt, vbExclamation, Module2::ShopTitle);
}

} // namespace

frmownerpassword *startProgram(const QString &settingsFile)
{
    Settings::loadFrom(settingsFile);
    tellUnreadableSettings(settingsFile);

    auto *signIn = new frmownerpassword;
    signIn->setAttribute(Qt::WA_DeleteOnClose);
    signIn->show();
    return signIn;
}

} // namespace shell
