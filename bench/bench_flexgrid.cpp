// Filling and striping a 50 000 x 11 FlexGrid the way a report window does, against
// copying the same strings into a plain std::vector<QString>.
//
//   bench_flexgrid [records]

#include <algorithm>
#include <cstdio>
#include <vector>
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include "platform/FlexGrid.h"
#include "platform/Format.h"

namespace {

constexpr int Cols = 11;
constexpr int Rounds = 5;

// The texts a fill would write: a bill number, a date, a time and eight amounts.
std::vector<QString> makeTexts(int records)
{
    std::vector<QString> texts;
    texts.reserve(std::size_t(records) * Cols);
    const QDate first(2023, 4, 1);
    for (int r = 0; r < records; ++r) {
        texts.push_back(QString::number(100000 + r));
        texts.push_back(dateText(first.addDays(r / 400)));
        texts.push_back(QStringLiteral("%1:%2:00").arg(8 + r % 12, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0')));
        for (int c = 3; c < Cols; ++c)
            texts.push_back(Format((r % 997) * 1.25 + c, QStringLiteral("#########0.00")));
    }
    return texts;
}

// The same steps on a plain vector that keeps its previous contents between rounds,
// as the grid does: emptied, cut to the heading row and one row, sized and written.
double fillVector(std::vector<QString> &cells, const std::vector<QString> &texts, int records)
{
    QElapsedTimer timer;
    timer.start();
    std::fill(cells.begin(), cells.end(), QString());
    cells.resize(2 * Cols);
    cells.resize(std::size_t(records + 1) * Cols);
    for (int r = 1; r <= records; ++r) {
        for (int c = 0; c < Cols; ++c)
            cells[std::size_t(r) * Cols + std::size_t(c)] = texts[std::size_t(r - 1) * Cols + std::size_t(c)];
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (cells.back().isEmpty())
        std::puts("unexpected empty cell");
    return ms;
}

struct GridTimes
{
    double fill = 0;
    double stripe = 0;
    double paint = 0;
};

GridTimes fillGrid(FlexGrid &grid, const std::vector<QString> &texts, int records)
{
    GridTimes t;
    QElapsedTimer timer;

    // A View: clear, size by record count, write every cell with redraw off.
    timer.start();
    grid.setRedraw(false);
    grid.clear();
    grid.setRows(2);
    grid.setRows(records + 1);
    for (int r = 1; r <= records; ++r) {
        for (int c = 0; c < Cols; ++c)
            grid.setTextMatrix(r, c, texts[std::size_t(r - 1) * Cols + std::size_t(c)]);
    }
    grid.setRedraw(true);
    t.fill = double(timer.nsecsElapsed()) / 1e6;

    // ChangeCellColour.
    timer.restart();
    grid.setRedraw(false);
    grid.setFillStyle(FlexGrid::FillStyle::Repeat);
    const QColor stripe(146, 170, 216);
    const QColor white(Qt::white);
    for (int row = 1; row <= grid.rows() - 1; ++row) {
        if (!grid.textMatrix(row, 0).isEmpty()) {
            grid.setRow(row);
            grid.setCol(0);
            grid.setRowSel(row);
            grid.setColSel(Cols - 1);
            grid.setCellBackColor(row % 2 == 0 ? stripe : white);
        }
    }
    grid.setFillStyle(FlexGrid::FillStyle::Single);
    grid.setRedraw(true);
    t.stripe = double(timer.nsecsElapsed()) / 1e6;

    // The one repaint that follows.
    timer.restart();
    QApplication::processEvents();
    grid.repaint();
    t.paint = double(timer.nsecsElapsed()) / 1e6;
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;

    const std::vector<QString> texts = makeTexts(records);
    FlexGrid grid;
    grid.setCols(Cols);
    grid.resize(1000, 600);
    grid.show();
    QApplication::processEvents();

    // Best of a few rounds each, so a noisy machine counts less.
    double vectorMs = 1e300;
    std::vector<QString> cells;
    GridTimes best{1e300, 1e300, 1e300};
    for (int round = 0; round < Rounds; ++round) {
        vectorMs = std::min(vectorMs, fillVector(cells, texts, records));
        const GridTimes t = fillGrid(grid, texts, records);
        best.fill = std::min(best.fill, t.fill);
        best.stripe = std::min(best.stripe, t.stripe);
        best.paint = std::min(best.paint, t.paint);
    }

    const double gridMs = best.fill + best.stripe;
    std::printf("records %d x %d columns, best of %d rounds\n", records, Cols, Rounds);
    std::printf("std::vector<QString> fill      %9.2f ms\n", vectorMs);
    std::printf("FlexGrid fill (redraw off)     %9.2f ms   ratio %.2f\n", best.fill, best.fill / vectorMs);
    std::printf("FlexGrid stripes               %9.2f ms\n", best.stripe);
    std::printf("FlexGrid fill + stripes        %9.2f ms   ratio %.2f\n", gridMs, gridMs / vectorMs);
    std::printf("first repaint after            %9.2f ms\n", best.paint);
    return 0;
}
