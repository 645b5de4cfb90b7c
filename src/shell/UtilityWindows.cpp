/*
 * Builds three small shell windows in code, each placed and sized in twips: frmCreatT with its
 * buttons, frmList with a list of bills, and frmIcon1, which carries the program's icon drawn at
 * run time. Each constructor wires its buttons' clicks to handlers that work on Module2's shared
 * DbConnection and report failures by message box or through reported.
 */
#include "shell/UtilityWindows.h"

#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

#include "db/Batch.h"
#include "db/Connection.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"
#include "shell/ShellQueries.h"

namespace shell {

namespace {

void closeFrameOf(QWidget *w)
{
    // Inside an MDI area the window is the content of a QMdiSubWindow, so that frame is what gets
    // closed; closing the widget alone would leave the frame standing.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

void setBackColour(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // A plain QWidget paints its palette's Window colour behind itself only with autofill on.
    w->setAutoFillBackground(true);
}

QFont bigButtonFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    return f;
}

} // namespace

frmCreatT::frmCreatT(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCreatT"));
    setWindowTitle(QString());
    setBackColour(this, QColor(0xAC, 0xCA, 0xE1)); // &H00E1CAAC, BGR
    resize(twipsToPixels(8160), twipsToPixels(5625));
    // The window is maximized after the resize, so the twips size is its normal geometry, the one
    // it takes when restored.
    setWindowState(Qt::WindowMaximized);

    // Created in tab order: cmdClose first.
    cmdClose = new QPushButton(QStringLiteral("&CLOSE"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(2280, 3480, 3135, 1215));
    cmdClose->setFont(bigButtonFont());

    CmdTable = new QPushButton(QStringLiteral("CREATE &TABLE"), this);
    CmdTable->setObjectName(QStringLiteral("CmdTable"));
    CmdTable->setGeometry(twipsRect(2280, 2040, 3135, 1215));
    CmdTable->setFont(bigButtonFont());

    Command1 = new QPushButton(QStringLiteral("REPORT TABLES"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(5760, 2520, 2055, 975));

    setTabOrder(cmdClose, CmdTable);
    setTabOrder(CmdTable, Command1);

    connect(CmdTable, &QPushButton::clicked, this, [this] { CmdTable_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmCreatT::CmdTable_Click()
{
    // An empty transaction: the window creates nothing, and says it did.
    try {
        db::executeAll(Module2::DbConnection, {});
    } catch (const db::DbError &e) {
        // On a DbError the message box shows the error under Module2::ShopTitle, and the return
        // keeps the success box from following it.
        MsgBox(e.message(), vbCritical, Module2::ShopTitle);
        return;
    }
    MsgBox(QStringLiteral("TABLE CREATED - OK"), vbOKOnly + vbInformation);
}

void frmCreatT::cmdClose_Click()
{
    closeFrameOf(this);
}

frmList::frmList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QString());
    setBackColour(this, QColor(0xE0, 0xE0, 0xE0));
    resize(twipsToPixels(12315), twipsToPixels(8880));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(600, 1080, 10335, 6810));

    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(9120, 240, 1815, 735));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmList::Command1_Click()
{
    QStringList items;
    // Lines are gathered into a local list and added only when reported returns true, so a query
    // that fails part-way adds nothing to List1.
    const bool read = reported([&] {
        const QList<BillAndDate> bills = billsByDate(Module2::DbConnection);
        items.reserve(bills.size());
        // Dates take the system locale's short format, so they read as the user's own system shows
        // dates.
        const QLocale locale = QLocale::system();
        for (const BillAndDate &b : bills) {
            const QDate date = asDate(b.billDate);
            // A billDate that asDate cannot make a valid date is shown as its variant text, so no
            // bill is dropped. For example, bill 12 with a valid date reads "12", two spaces, then
            // that date in short form.
            const QString dateText = date.isValid() ? locale.toString(date, QLocale::ShortFormat) : b.billDate.toString();
            items << b.billNo.toString() + QStringLiteral("  ") + dateText;
        }
    });
    if (read)
        List1->addItems(items);
}

frmIcon1::frmIcon1(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmIcon1"));
    setWindowTitle(QString());
    resize(twipsToPixels(4680), twipsToPixels(3090));
    setWindowIcon(programIcon());
}

QIcon frmIcon1::programIcon()
{
    // Two pictures of 32 x 32: two colours, and sixteen (the classic VGA palette).
    QIcon icon;
    {
        // In this mono image index 0 is white and index 1 is black. fill(0) clears it to white,
        // and Qt::color1 draws the outline in black.
        QImage mono(32, 32, QImage::Format_Mono);
        mono.setColor(0, qRgb(255, 255, 255));
        mono.setColor(1, qRgb(0, 0, 0));
        mono.fill(0);
        QPainter p(&mono);
        p.setPen(Qt::color1);
        // With a one-pixel pen, drawRect(2, 8, 27, 17) outlines x 2 to 29 and y 8 to 25, the same
        // box the colour picture fills. The two lines meet at (16, 22) to make a V.
        p.drawRect(2, 8, 27, 17);
        p.drawLine(6, 12, 16, 22);
        p.drawLine(16, 22, 26, 12);
        p.end();
        icon.addPixmap(QPixmap::fromImage(mono));
    }
    {
        QImage colour(32, 32, QImage::Format_Indexed8);
        const QList<QRgb> vga = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                 qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                                 qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                 qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
        colour.setColorTable(vga);
        // Index 15, white, is the background. The box's edge rows and columns take index 4, its
        // inside index 14, and the V index 12.
        colour.fill(15);
        for (int y = 8; y < 26; ++y)
            for (int x = 2; x < 30; ++x)
                colour.setPixel(x, y, (y == 8 || y == 25 || x == 2 || x == 29) ? 4 : 14);
        // i runs from 0 to 9, so the two diagonals start at (6, 12) and (26, 12) and end at (15,
        // 21) and (17, 21).
        for (int i = 0; i < 10; ++i) {
            colour.setPixel(6 + i, 12 + i, 12);
            colour.setPixel(26 - i, 12 + i, 12);
        }
        icon.addPixmap(QPixmap::fromImage(colour));
    }
    return icon;
}

} // namespace shell
