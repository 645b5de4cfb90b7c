/*
 * Opens a save dialog in a remembered folder and returns the chosen path. saveFolder takes the
 * last folder saved into if it is still a folder, else the documents folder, else home.
 * askSaveFile suggests the name there and asks the test hook or a QFileDialog. It then appends the
 * suffix where needed and stores the chosen folder in the settings. setSaveFileDialog replaces the
 * hook that every askSaveFile call consults.
 */
#include "shell/SaveFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/MsgBox.h"
#include "shell/Module2.h"
#include "shell/Settings.h"

namespace shell {

namespace {

SaveFileDialog &dialogHook()
{
    // A function-local static, so the hook exists on first use; while it is empty, askSaveFile
    // shows the real dialog.
    static SaveFileDialog hook;
    return hook;
}

} // namespace

QString saveFolder()
{
    const QString last = Settings::savedValue(Settings::kLastSaveFolder);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath creates a missing documents folder; if that fails, the home folder is used.
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

QString askSaveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                    const QString &suffix)
{
    const SaveRequest request{title, QDir(saveFolder()).filePath(fileName), filter, suffix};
    QString file;
    if (dialogHook()) {
        file = dialogHook()(parent, request);
    } else {
        QFileDialog dialog(parent, request.title, request.suggested, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.suffix);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().constFirst();
    }
    if (file.isEmpty())
        return {};
    // The suffix test ignores case: with suffix "pdf", "report.PDF" stays as it is, while
    // "report.txt" becomes "report.txt.pdf".
    if (!request.suffix.isEmpty() && QFileInfo(file).suffix().compare(request.suffix, Qt::CaseInsensitive) != 0)
        file += QLatin1Char('.') + request.suffix;
    // A folder not kept costs only where the next dialog opens: the owner is told why,
    // and the save goes on.
    const QString folder = QFileInfo(file).absolutePath();
    if (const QString error = Settings::setValue(Settings::kLastSaveFolder, folder); !error.isEmpty())
        MsgBox(QStringLiteral("The folder %1 was not kept as the folder last saved into, since %2\n\nThe save goes on.")
                   .arg(QDir::toNativeSeparators(folder), error),
               vbExclamation, Module2::ShopTitle);
    return file;
}

void setSaveFileDialog(SaveFileDialog dialog)
{
    dialogHook() = std::move(dialog);
}

} // namespace shell
