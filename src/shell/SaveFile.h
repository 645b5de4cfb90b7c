#pragma once

#include <functional>

#include <QString>

class QWidget;

// Where the program saves what the owner asks it to save (a report as PDF, a chart as
// a picture): a save dialog that opens in the folder last saved into, kept in the
// settings, else in the user's documents folder (never the program's working folder).
namespace shell {

struct SaveRequest
{
    QString title;      // the dialog's caption
    QString suggested;  // the file's path the dialog suggests (folder and name)
    QString filter;     // such as "PDF files (*.pdf)"
    QString suffix;     // added to a name typed without it, such as "pdf"
};

// Asks for the file, suggesting `fileName` in saveFolder(); empty when the owner
// cancels. A name without the suffix gets it; the chosen folder is remembered, and
// where it cannot be, a box says why before the file is returned all the same.
QString askSaveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                    const QString &suffix);

// The folder a save dialog opens in.
QString saveFolder();

// Tests answer the dialog themselves (an empty function restores the dialog).
using SaveFileDialog = std::function<QString(QWidget *parent, const SaveRequest &request)>;
void setSaveFileDialog(SaveFileDialog dialog);

} // namespace shell
