/*
 * Builds the year chart window: net sales per month within a 12-month limit. It adds a Save button
 * that writes the chart as a BMP file. Save asks for a file name through a dialog that tests can
 * replace. It then copies the chart to the clipboard, reads the image back and writes that image,
 * so the file holds what was copied.
 */
#include "graphs/frmBarChart.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include "graphs/ChartQueries.h"
#include "platform/MsgBox.h"
#include "shell/SaveFile.h"
#include "shell/WindowRegistry.h"

namespace graphs {

namespace {

// A function-local static, so tests can set it before any window exists; an empty function means
// the real file dialog is used.
frmBarChart::SaveDialog &saveDialog()
{
    static frmBarChart::SaveDialog dialog;
    return dialog;
}

QString askSaveFile(QWidget *parent)
{
    if (saveDialog())
        return saveDialog()(parent);
    return shell::askSaveFile(parent, QStringLiteral("Save"), QStringLiteral("chart.bmp"),
                              QStringLiteral("Pictures (*.bmp)"), QStringLiteral("bmp"));
}

} // namespace

frmBarChart::frmBarChart() : ChartWindow(QStringLiteral("frmBarChart"), QStringLiteral(" GRAPH FOR A YEAR"))
{
    addChartInputs();
    // Added after addChartInputs, so Save stands after View in the panel and is not part of the
    // Enter chain.
    cmdSave = inputs().addButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), [this] { cmdSave_Click(); });
    setPeriodLimit(PeriodUnit::Months, 12, QStringLiteral("Please Select Graph for One Year Only"));
    setChartLabels(QStringLiteral("Sales for a Period"), false);
}

void frmBarChart::setSaveDialog(SaveDialog dialog)
{
    saveDialog() = std::move(dialog);
}

QList<ChartPoint> frmBarChart::readPoints(db::Connection &c, const Progress &progress)
{
    return yearChartPoints(c, DTP1->date(), DTP2->date(), progress);
}

void frmBarChart::cmdSave_Click()
{
    // Any failure ends the save with its description in a plain box under the
    // program's own title; nothing is written.
    const QString file = askSaveFile(this);
    if (file.isEmpty()) {
        MsgBox(QStringLiteral("Cancel was selected."), vbOKOnly);
        return;
    }
    // The clipboard keeps the picture after the save, whether or not writing succeeds.
    MSChart1->EditCopy();
    const QImage picture = QGuiApplication::clipboard()->image();
    // An empty clipboard image and a failed write both end in the same message, which names the
    // file by its absolute path.
    if (picture.isNull() || !picture.save(file, "BMP"))
        MsgBox(QStringLiteral("The picture could not be written to %1.").arg(QFileInfo(file).absoluteFilePath()),
               vbOKOnly);
}

REGISTER_WINDOW(frmBarChart)

} // namespace graphs
