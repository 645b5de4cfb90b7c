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

// The file that stands where `folder`, or a folder above it, belongs; empty when there
// is none.
QString fileInPlaceOf(const QString &folder)
{
    // Walks from the folder up through its parents, stopping before the root. The first entry that
    // exists decides: a folder means nothing stands in the way, a file is the answer. For
    // /home/u/.config/vemo where /home/u/.config is a file, that file's path is returned.
    for (QFileInfo info(folder); !info.isRoot(); info.setFile(info.absolutePath()))
        if (info.exists())
            return info.isDir() ? QString() : QDir::toNativeSeparators(info.absoluteFilePath());
    return QString();
}

// The last text told of the settings, so that a reading while the program runs tells
// only what it has not told yet.
QString &lastTold()
{
    // Shared by tellSettings and settingsToldAlready. It starts empty, so a first reading with
    // nothing to tell shows nothing, even when only new texts are told.
    static QString text;
    return text;
}

} // namespace

QString settingsPrompt(const QString &settingsFile)
{
    const QString fault = Settings::loadFault();
    const bool noOwner = Module2::OwnerUserName.isEmpty();
    // A missing full-access password counts only once an owner is named; with no owner, the
    // no-owner texts cover it.
    const bool noFullPassword = !noOwner && Module2::FullAccessPasswordHash.isEmpty();
    if (fault.isEmpty() && !noOwner && !noFullPassword)
        return {};
    const QString file = QDir::toNativeSeparators(settingsFile);
    const bool unreadable = Settings::loadFaultUnreadable();
    QString prompt;
    // A load fault takes the first place; the missing-password, missing-file and no-owner openings
    // are used only when the file was read whole.
    if (!fault.isEmpty()) {
        const QString effect = Settings::loadFaultEffect();
        prompt = QStringLiteral("The settings file %1 cannot be read whole: %2.\n%3")
                     .arg(file, fault, effect.isEmpty() ? QStringLiteral("The rest of it is read as it stands.") : effect);
        if (noOwner && !Settings::loadFaultInHand())
            prompt += QStringLiteral(" Thus no owner's user name is set, and the sign-in accepts no one.");
        if (const QString connection = Settings::connectionFault(); !connection.isEmpty())
            prompt += QStringLiteral("\nThe sign-in opens no database until %1 %2 mended: neither the built-in "
                                     "database nor any other is opened in the place of the one the settings name.")
                          .arg(connection, Settings::connectionFaultLines() > 1 ? QStringLiteral("are")
                                                                                 : QStringLiteral("is"));
        prompt += QStringLiteral("\n\n");
    } else if (noFullPassword) {
        prompt = QStringLiteral("The settings file %1 names the owner %2 but sets no full-access password, so the "
                                "sign-in refuses every password of %2.\n\n")
                     .arg(file, Module2::OwnerUserName);
    } else if (!QFileInfo::exists(settingsFile)) {
        prompt = QStringLiteral("The settings file %1 does not exist, so no owner's user name is set and the "
                                "sign-in accepts no one.\n\n")
                     .arg(file);
    } else {
        prompt = QStringLiteral("The settings file %1 sets no owner's user name, so the sign-in accepts no one.\n\n")
                     .arg(file);
    }
    // For an unreadable file, one cause is named: a file standing where a folder belongs, then an
    // entry that is neither file nor folder, otherwise a change of owner.
    if (unreadable) {
        const QString folder = QFileInfo(settingsFile).absolutePath();
        if (const QString inPlace = fileInPlaceOf(folder); !inPlace.isEmpty())
            prompt += QStringLiteral("%1 is a file where a folder belongs: move it away first.\n").arg(inPlace);
        else if (const QFileInfo info(settingsFile); info.exists() && !info.isFile() && !info.isDir())
            prompt += QStringLiteral("Move it out of the way first (mv %1 %1.old).\n").arg(file);
        else
            prompt += QStringLiteral("If it or its folder belongs to another user (after sudo vemo-settings), "
                                     "give them back first:\nsudo chown -R %1 %2\n")
                          .arg(Settings::userName(),
                               QDir::toNativeSeparators(folder));
    }
    const QString command = Settings::ownerCommand();
    const QString notText = Settings::loadFaultNotText();
    // The first matching case gives the single mend: no fault, then an unreadable file, then lines
    // that are not text, then the fault's own mend with any sign-in mend added.
    if (fault.isEmpty() && noFullPassword)
        prompt += QStringLiteral("To set the full-access password:\nvemo-settings --full-password");
    else if (fault.isEmpty())
        prompt += QStringLiteral("To set the owner and the two passwords:\n%1").arg(command);
    else if (unreadable && Settings::loadFaultInHand())
        prompt += QStringLiteral("To mend it, make it readable again.");
    else if (unreadable)
        prompt += QStringLiteral("To mend it, set the owner and the two passwords again:\n%1\n"
                                 "and any other setting you had changed (vemo-settings --help lists them).")
                      .arg(command);
    else if (!notText.isEmpty())
        prompt += Settings::loadFaultMend();
    else {
        // What the sign-in would lack though the lines were mended; nothing where the
        // line that would set it stands under another header, which its mend puts right.
        const QStringList elsewhere = Settings::loadFaultElsewhere();
        QString signInMend;
        // A key listed under another header is put right by the fault's mend, so no separate
        // sign-in mend is added for it.
        if (noOwner && !elsewhere.contains(QLatin1String("OwnerUserName")))
            signInMend = QStringLiteral("To set the owner and the two passwords:\n%1").arg(command);
        else if (noFullPassword && !elsewhere.contains(QLatin1String("FullAccessPasswordHash")))
            signInMend = QStringLiteral("The owner %1 has no full-access password, so the sign-in refuses every "
                                        "password of %1. To set it:\nvemo-settings --full-password")
                             .arg(Module2::OwnerUserName);
        prompt += Settings::loadFaultMend(signInMend);
    }
    // The tool's place and the closing line are added to every non-empty prompt.
    prompt += Settings::toolWhere();
    prompt += QStringLiteral("\n\nThe sign-in takes the settings again at each key or click.");
    return prompt;
}

void tellSettings(const QString &settingsFile, bool onlyNew)
{
    const QString prompt = settingsPrompt(settingsFile);
    // lastTold is updated even with an empty prompt, so a later fault is told, and the same fault
    // returning after a clean reading is told again.
    if (onlyNew && prompt == lastTold())
        return;
    lastTold() = prompt;
    if (!prompt.isEmpty())
        MsgBox(prompt, vbExclamation, Module2::ShopTitle);
}

void settingsToldAlready(const QString &settingsFile)
{
    lastTold() = settingsPrompt(settingsFile);
}

frmownerpassword *startProgram(const QString &settingsFile)
{
    // The settings must be loaded first: settingsPrompt reads the load fault and the owner fields
    // that this call sets.
    Settings::loadFrom(settingsFile);
    tellSettings(settingsFile, false);

    auto *signIn = new frmownerpassword;
    // The window deletes itself when closed; the caller does not delete it.
    signIn->setAttribute(Qt::WA_DeleteOnClose);
    signIn->show();
    return signIn;
}

} // namespace shell
