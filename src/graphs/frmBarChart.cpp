#include "graphs/frmBarChart.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include "db/Connection.h"
#include "graphs/ChartQueries.h"
#include "platform/MsgBox.h"
#include "shell/Module2.h"
#include "shell/SaveFile.h"
#include "shell/WindowRegistry.h"

namespace graphs {

namespace {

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
    cmdSave = inputs().addButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), [this] { cmdSave_Click(); });
    setPeriodLimit(PeriodUnit::Months, 12, QStringLiteral("Please Select Graph for One Year Only"));
    setChartLabels(QStringLiteral("Sales for a Period"), false);
}

void frmBarChart::setSaveDialog(SaveDialog dialog)
{
    saveDialog() = std::move(dialog);
}

QList<ChartPoint> frmBarChart::ReadPoints(LongWork &work)
{
    db::Connection &c = Module2::DbConnection;
    {
        // Emptied and refilled together: a failure leaves the last chart's rows.
        db::Transaction t(c);
        const db::Query clear = YearChartClear();
        c.execute(clear.sql, clear.params);
        const db::Query fill = YearChartFill(c.dialect(), DTP1->date(), DTP2->date());
        c.execute(fill.sql, fill.params);
        t.commit();
    }
    const GridTable rows = ReadRows(YearChartQuery(),
                                    {CellType::text(), CellType::number(), CellType::number(), CellType::number()},
                                    work);
    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r) {
        const double value = rows.column(3).number(r);
        points.append({rows.text(r, 0).trimmed() + QLatin1Char(' ') + rows.text(r, 2), value, AmountText(value)});
    }
    return points;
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
    MSChart1->EditCopy();
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull() || !picture.save(file, "BMP"))
        MsgBox(QStringLiteral("The picture could not be written to %1.").arg(QFileInfo(file).absoluteFilePath()),
               vbOKOnly);
}

REGISTER_WINDOW(frmBarChart)

} // namespace graphs
