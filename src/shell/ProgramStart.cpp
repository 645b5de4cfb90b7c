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

// The settings tool beside the program when it is there (a build folder, an
// installation), else by its name.
QString settingsTool()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vemo-settings"));
    return QFileInfo(beside).isExecutable() ? QDir::toNativeSeparators(beside) : QStringLiteral("vemo-settings");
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
                                 "    sudo chown %1 %2\n")
                      .arg(qEnvironmentVariable("USER", QStringLiteral("$USER")), file);
    prompt += QStringLiteral("To mend it, set the owner and the two passwords again:\n"
                             "    %1 --owner NAME --full-password --restricted-password\n"
                             "and any other setting you had changed (%1 --help lists them), "
                             "or remove the file to start from the defaults.")
                  .arg(settingsTool());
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
