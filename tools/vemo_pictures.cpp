// Renders the whole program offscreen into one folder of PNG files, so that anyone
// can look at every window and report at once: the sign-in, the main window with
// each button panel, every window after its View on a demo database, and the first
// page of every report its print buttons open. Message boxes are not shown; what
// they said is listed in messages.txt beside the pictures.
//
//     vemo-pictures --out DIR [--db DEMO.db] [--templates DIR]
//
// Without --db a month of a busy shop is generated in a temporary folder. The View
// covers the last 30 days up to the last day of trade. Export buttons are left alone
// (they need an office); everything else prints into the viewer, and a reprinted
// receipt into a scratch file.
//
// The main window stands at 1366 x 768, the smallest desktop the program is made for.
// Every window must open within its area, its grids' columns within the window's edge,
// with no figure cut short (nor, in a report, set below its readable size), and no text
// cut short while its grid has room for it elsewhere; every report shows, with no texts
// drawn over one another or past the printable edge on its first page, nor in its
// headers and footers with every field they print at its longest (a supplier's name of
// 40 characters): what breaks this is listed in messages.txt and the tool fails.

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include "db/Recordset.h"
#include "demo/DemoData.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "report/PageText.h"
#include "report/ReportDocument.h"
#include "report/ReportViewer.h"
#include "report/form1.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/UtilityWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmownerpassword.h"
#include "tour/WindowTour.h"

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool save(QWidget *w, const QString &file)
{
    settle();
    if (w->grab().save(file))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    return false;
}

QDate lastDayOfTrade()
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT max(BillDate) FROM salestemp"), Module2::DbConnection);
    const QDate last = rs.atEOF() ? QDate() : QDate::fromString(rs.text(0).left(10), Qt::ISODate);
    return last.isValid() ? last : QDate::currentDate();
}

bool copyTemplates(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    const QStringList files = source.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    for (const QString &name : files) {
        QFile::remove(QDir(to).filePath(name));
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return !files.isEmpty();
}

bool isExport(const QPushButton *b)
{
    return b->text().contains(QLatin1String("excel"), Qt::CaseInsensitive);
}

QString buttonLabel(const QPushButton *b)
{
    QString text = b->text();
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// What a window shows that its owner cannot read (see the file's head); empty when
// all of it can be read.
QStringList unreadable(const QMdiArea *area, const QWidget *frame, const QWidget *window)
{
    QStringList faults;
    if (qobject_cast<const QMdiSubWindow *>(frame)) {
        const QRect room(QPoint(0, 0), area->viewport()->size());
        const QRect at = frame->geometry();
        if (!room.contains(at))
            faults << QStringLiteral("opens %1 x %2 at (%3, %4), beyond the main window's area of %5 x %6")
                          .arg(at.width()).arg(at.height()).arg(at.x()).arg(at.y())
                          .arg(room.width()).arg(room.height());
    }
    for (const FlexGrid *grid : window->findChildren<FlexGrid *>()) {
        if (!grid->isVisibleTo(window))
            continue;
        const QString name = grid->objectName();
        const int shown = grid->viewport()->width();
        const int length = grid->horizontalHeader()->length();
        if (length > shown) {
            int c = grid->cols() - 1;
            while (c > 0 && (grid->isColumnHidden(c) || grid->columnWidth(c) < 5))
                --c;
            faults << QStringLiteral("%1: columns cut by the window's edge (%2 of %3 pixels shown, last \"%4\")")
                          .arg(name).arg(shown).arg(length).arg(grid->textMatrix(0, c));
        }
        // Cells are painted 3 pixels in from each side; what a column's texts need is
        // measured as the grid does, 8 pixels beyond the widest.
        const QFontMetrics metrics = grid->fontMetrics();
        const QFontMetrics headerMetrics(grid->gridModel()->headerFont());
        int room = std::max(0, shown - length);
        struct Cut { int column, lack; };
        QList<Cut> cutTexts;
        for (int c = 0; c < grid->cols(); ++c) {
            const int width = grid->columnWidth(c);
            if (grid->isColumnHidden(c) || width < 5)
                continue;
            const bool figures = grid->columnType(c).kind != CellKind::Text;
            int need = headerMetrics.horizontalAdvance(grid->textMatrix(0, c)) + 10;
            int firstCut = 0;
            for (int r = 1; r < grid->rows(); ++r) {
                const QString text = grid->textMatrix(r, c);
                if (text.isEmpty())
                    continue;
                const int w = metrics.horizontalAdvance(text);
                need = std::max(need, w + 8);
                if (w > width - 6 && !firstCut)
                    firstCut = r;
            }
            if (firstCut && figures)
                faults << QStringLiteral("%1: the figure \"%2\" of \"%3\" (row %4) is cut short")
                              .arg(name, grid->textMatrix(firstCut, c), grid->textMatrix(0, c)).arg(firstCut);
            else if (firstCut)
                cutTexts.append({c, need - width});
            else
                room += std::max(0, width - need);
        }
        for (const Cut &cut : cutTexts)
            if (cut.lack <= room)
                faults << QStringLiteral("%1: texts of \"%2\" are cut short by %3 pixels while the grid has %4 "
                                         "to spare")
                              .arg(name, grid->textMatrix(0, cut.column)).arg(cut.lack).arg(room);
    }
    return faults;
}

// What the first page of a report shows badly: a figure set too small to fit its field,
// texts drawn over one another or past the edge (in the headers and footers also at the
// longest values of their fields), and texts of a column cut short while the other
// columns have room to spare for them.
QStringList cutOnFirstPage(const report::ReportDocument &document)
{
    const auto millimetres = [](double dots) { return dots * 25.4 / report::ReportDocument::previewResolution; };
    QStringList faults;
    const QList<report::ReportDocument::ColumnFit> fits = document.columnFits(1);
    double room = 0;
    for (const auto &fit : fits)
        if (fit.widest <= fit.width)
            room += fit.width - fit.widest;
    for (const QString &overlap : report::overlappingTexts(document, 1))
        faults << QStringLiteral("texts drawn over one another: %1").arg(overlap);
    try {
        for (const QString &overlap : report::overlappingHeaderTexts(document, Module2::DbConnection))
            faults << QStringLiteral("header texts drawn over one another at the longest values of their fields: %1")
                          .arg(overlap);
    } catch (const report::ReportError &e) {
        faults << QStringLiteral("the headers at the longest values of their fields: %1").arg(e.message());
    }
    for (const auto &fit : fits) {
        // A figure prints whole; one that had to be set below the smallest readable
        // size asks for a wider column in the template.
        if (fit.figures && fit.smallest < report::ReportDocument::figureFloor)
            faults << QStringLiteral("figures of \"%1\" are set at %2 of their size to print whole")
                          .arg(fit.heading)
                          .arg(fit.smallest, 0, 'f', 2);
        if (fit.widest <= fit.width || fit.figures)
            continue;
        if (fit.widest - fit.width <= room)
            faults << QStringLiteral("texts of \"%1\" are cut short by %2 mm while the other columns have %3 mm "
                                     "to spare")
                          .arg(fit.heading)
                          .arg(millimetres(fit.widest - fit.width), 0, 'f', 1)
                          .arg(millimetres(room), 0, 'f', 1);
    }
    return faults;
}

// The offscreen platform notes every raise and size hint it cannot honour.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreenNotes);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vemo-pictures"));
    QApplication::setWindowIcon(shell::frmIcon1::programIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pictures of every window and report of the program."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Demo database (SQLite), not changed."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption templatesOption(QStringLiteral("templates"), QStringLiteral("Report templates folder."),
                                             QStringLiteral("DIR"), QStringLiteral(VEMO_SOURCE_DIR "/reports"));
    parser.addOptions({outOption, dbOption, templatesOption});
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "vemo-pictures: --out DIR is needed\n");
        return 2;
    }
    const QString out = QDir(parser.value(outOption)).absolutePath();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "vemo-pictures: cannot make %s\n", qPrintable(out));
        return 1;
    }

    // A scratch installation folder: a copy of the database (print tables are written
    // into it), the templates, and a receipt port that is a plain file.
    QTemporaryDir install;
    Module2::InstallFolder = install.path();
    Module2::AppFolder = install.filePath(QStringLiteral("Report"));
    if (!copyTemplates(parser.value(templatesOption), Module2::AppFolder)) {
        std::fprintf(stderr, "vemo-pictures: no templates in %s\n", qPrintable(parser.value(templatesOption)));
        return 1;
    }
    const QString dbFile = install.filePath(QStringLiteral("VemoData.db"));
    try {
        if (parser.isSet(dbOption)) {
            if (!QFile::copy(parser.value(dbOption), dbFile)) {
                std::fprintf(stderr, "vemo-pictures: cannot read %s\n", qPrintable(parser.value(dbOption)));
                return 1;
            }
        } else {
            db::DemoOptions month;
            month.days = 30;
            month.billsPerDay = 200;
            db::generateDemoData(dbFile, month);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vemo-pictures: %s\n", e.what());
        return 1;
    }
    if (!Module2::DbConnection.openSqliteFile(dbFile, false)) {
        std::fprintf(stderr, "vemo-pictures: cannot open the database\n");
        return 1;
    }
    // A reprinted receipt goes into a file of the scratch folder, never to the shop's
    // receipt printer that the database names.
    try {
        Module2::DbConnection.execute(QStringLiteral("UPDATE PrinterSet SET PortNo = ?"),
                                      {install.filePath(QStringLiteral("receipt-port"))});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vemo-pictures: %s\n", e.what());
        return 1;
    }
    Module2::ShopTitle = QStringLiteral("VEMO SUPERMARKET");
    Module2::ReportTitle = QStringLiteral("VEMO SUPERMARKET");
    Module2::ShopAddress = QStringLiteral("MAIN ROAD, THRISSUR - 680001");
    Module2::ShopPhone = QStringLiteral("0487 2420000");
    Module2::ShopPlaceOfSupply = QStringLiteral("32-Kerala");

    QFile messagesFile(QDir(out).filePath(QStringLiteral("messages.txt")));
    if (!messagesFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 1;
    QTextStream messages(&messagesFile);
    int failures = 0;
    auto told = [&](const QString &where) {
        for (const auto &record : MsgBoxScript::records())
            messages << where << ": " << record.prompt.simplified() << '\n';
        MsgBoxScript::start();
    };
    MsgBoxScript::start();

    {
        shell::frmownerpassword signIn;
        signIn.show();
        failures += !save(&signIn, QDir(out).filePath(QStringLiteral("00-sign-in.png")));
    }

    shell::MDIReport main;
    main.resize(1366, 768);
    main.show();
    told(QStringLiteral("main window"));
    const QStringList panels = {QStringLiteral("sales"), QStringLiteral("purchase"), QStringLiteral("tax")};
    for (int i = 0; i < panels.size(); ++i) {
        main.Toolbar1_ButtonClick(panels[i]);
        failures += !save(&main, QDir(out).filePath(QStringLiteral("01-main-%1-%2.png").arg(i + 1).arg(panels[i])));
    }

    // No panel is shown as the program starts: the windows have the whole area.
    main.CmdExit_Click();
    settle();

    const QDate to = lastDayOfTrade();
    const QDate from = to.addDays(-29);
    Module2::ViewGrnNo = tour::firstGrn();
    const qint32 firstBill = tour::firstBill();
    int shown = 0, reports = 0;
    for (const QString &name : shell::WindowRegistry::classNames()) {
        // The bill viewers show the bill a register hands them.
        Module2::ViewBillNo = firstBill;
        QWidget *w = shell::OpenWindow(name);
        if (!w) {
            messages << name << ": does not open\n";
            ++failures;
            continue;
        }
        tour::fillInputs(w, from, to);
        if (QPushButton *view = tour::viewButton(w))
            view->click();
        told(name);
        QWidget *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        failures += !save(frame ? frame : w, QDir(out).filePath(name + QStringLiteral(".png")));
        ++shown;
        for (const QString &fault : unreadable(main.mdiArea(), frame ? frame : w, w)) {
            messages << name << ": " << fault << '\n';
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(fault));
            ++failures;
        }

        for (QPushButton *print : tour::printButtons(w)) {
            if (isExport(print) || !print->isEnabled())
                continue;
            print->click();
            const QString where = name + QStringLiteral(" [") + buttonLabel(print) + QStringLiteral("]");
            if (report::viewerIsOpen()) {
                form1 *viewer = report::openViewer();
                viewer->showNormal();
                viewer->resize(1100, 900);
                viewer->fitPage();
                if (!viewer->waitForFirstPage())
                    messages << where << ": the first page was not painted\n";
                if (!viewer->failureText().isEmpty()) {
                    // A report that cannot be shown (a template refused) is a fault too.
                    messages << where << ": " << viewer->failureText() << '\n';
                    std::fprintf(stderr, "%s: %s\n", qPrintable(where), qPrintable(viewer->failureText()));
                    ++failures;
                } else
                    for (const QString &fault : cutOnFirstPage(viewer->document())) {
                        messages << where << ": " << fault << '\n';
                        std::fprintf(stderr, "%s: %s\n", qPrintable(where), qPrintable(fault));
                        ++failures;
                    }
                const QString file = QStringLiteral("%1-report-%2.png")
                                         .arg(name, QFileInfo(viewer->reportFile()).completeBaseName());
                failures += !save(viewer, QDir(out).filePath(file));
                ++reports;
                report::closeViewer();
            }
            told(where);
        }
        shell::closeWindow(name);
        settle();
    }
    messagesFile.close();
    Module2::DbConnection.close();
    std::printf("%d windows and %d reports in %s (messages.txt lists what they said)\n", shown, reports,
                qPrintable(out));
    return failures == 0 ? 0 : 1;
}
