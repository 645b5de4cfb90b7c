/*
 * Shows one bill from the database, with its item lines in the grid, its header fields in the
 * boxes and totals derived from both. handOverBill passes a number through Module2::ViewBillNo and
 * opens the window, which loads that bill on its first show. View, NEXT and PREVIOUS reload from
 * the number in tSearch through loadBill, the only place where the grid and the boxes are filled.
 * Print rebuilds a receipt from the shown texts through shownBill and sends it to the configured
 * port.
 */
#include "sales/FrmBillView.h"

#include <cmath>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/Recordset.h"
#include "db/TableReader.h"
#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "sales/BillQueries.h"
#include "shell/Database.h"
#include "shell/Module2.h"
#include "shell/ReceiptSettings.h"
#include "shell/WindowRegistry.h"

namespace sales {

namespace {

// One heading and one designed width in twips for each grid column; RowHeading may widen these
// widths later.
const char *const kHeadings[] = {"S.No.", "CODE", "ITEM NAME", "MRP", "Sale Rate", "QTY", "NET AMT"};
const int kWidths[] = {500, 1200, 4800, 1200, 1200, 1000, 1200};

const QString kAmount = QStringLiteral("########0.00");

// The grid's columns: the line number, the item's code and name as read, then MRP,
// sale rate, quantity and amount.
std::vector<CellType> lineTypes(const FlexGrid *grid)
{
    // Copied from the grid so that the table read for it uses the same cell types: numbers in
    // column 0 and masked amounts in columns 3 to 6.
    std::vector<CellType> types;
    for (int c = 0; c < grid->cols(); ++c)
        types.push_back(grid->columnType(c));
    return types;
}

// The bill number of a text as the statements take it: whole numbers as integers.
QVariant billParam(const QString &number)
{
    const double v = Val(number);
    // Example: "1234" binds as the integer 1234 and "12.5" as the double 12.5; the 9e15 bound
    // keeps the conversion within the integers that a double holds exactly.
    if (std::abs(v) < 9.0e15 && v == std::trunc(v))
        return QVariant(qint64(v));
    return QVariant(v);
}

} // namespace

void handOverBill(qint32 billNo)
{
    // The window reads this in Form_Load on its first show, so it must be set before the window
    // opens.
    Module2::ViewBillNo = billNo;
    shell::OpenWindow(QStringLiteral("FrmBillView"));
}

FrmBillView::FrmBillView()
{
    setObjectName(QStringLiteral("FrmBillView"));
    setWindowTitle(QStringLiteral("SPECIAL BILL VIEW"));
    resize(twipsToPixels(12600), twipsToPixels(8400));

    auto box = [this](const char *name, bool readOnly = true) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        return edit;
    };
    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    auto label = [this](const char *text) { return new QLabel(QString::fromLatin1(text), this); };

    tBillNo = box("tBillNo");
    tDate = box("tDate");
    tTime = box("tTime");
    tUser = box("tUser");
    tCounterNo = box("tCounterNo");
    // Seven columns and two rows: the heading row and one empty line.
    MSHF = new FlexGrid(this);
    MSHF->setObjectName(QStringLiteral("MSHF"));
    MSHF->setCols(7);
    MSHF->setColumnType(0, CellType::number());
    for (int c = 3; c <= 6; ++c)
        MSHF->setColumnType(c, CellType::number(kAmount));
    MSHF->setRows(2);
    tBillTo = box("tBillTo");
    tCustomerCode = box("tCustomerCode");
    tSearch = box("tSearch", false);
    tCashPaid = box("tCashPaid");
    tCardPaid = box("tCardPaid");
    tMealsPass = box("tMealsPass");
    tMobilePay = box("tMobilePay");
    tPointsUsed = box("tPointsUsed");
    tTotalPaid = box("tTotalPaid");
    tDiscount = box("tDiscount");
    tCashReturned = box("tCashReturned");
    tMrpTotal = box("tMrpTotal");
    tTotal = box("tTotal");
    tTotalQty = box("tTotalQty");
    tSaved = box("tSaved");
    tBillType = box("tBillType");
    tOpPoints = box("tOpPoints");
    tBillPoints = box("tBillPoints");
    tClPoints = box("tClPoints");
    m_totals.add(tTotalQty, 5, QStringLiteral("##########0.00"));
    m_totals.add(tMrpTotal, 5, QStringLiteral("##########0.00"));
    m_totals.setLastFactor(3);
    // The points boxes stay hidden, but loadBill still fills them.
    for (QLineEdit *hidden : {tOpPoints, tBillPoints, tClPoints})
        hidden->hide();
    cmdprint = button("cmdprint", "&Print");
    cmdView = button("cmdView", "&View");
    CmdPrevious = button("CmdPrevious", "PREVIOUS ");
    cmdNext = button("cmdNext", "&NEXT BILL");
    cmdRefresh = button("cmdRefresh", "&REFRESH");
    cmdClose = button("cmdClose", "E&XIT");

    auto *outer = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    header->addWidget(label("BILL No."));
    header->addWidget(tBillNo);
    header->addWidget(label("BILL DATE"));
    header->addWidget(tDate);
    header->addWidget(label("TIME"));
    header->addWidget(tTime);
    header->addWidget(label("USER"));
    header->addWidget(tUser);
    header->addWidget(label("COUNTER"));
    header->addWidget(tCounterNo);
    outer->addLayout(header);
    outer->addWidget(MSHF, 1);

    auto *customer = new QHBoxLayout;
    customer->addWidget(label("TO "));
    customer->addWidget(tBillTo, 2);
    customer->addWidget(label("CUSTOMER ID"));
    customer->addWidget(tCustomerCode);
    customer->addWidget(label("SEARCH"));
    customer->addWidget(tSearch);
    outer->addLayout(customer);

    auto *lower = new QGridLayout;
    const struct { const char *caption; QLineEdit *edit; } first[] = {
        {"CASH PAID ", tCashPaid}, {"CREDIT CARD ", tCardPaid}, {"MEALS PASS", tMealsPass},
        {"MOBILE PAYMENT", tMobilePay}, {"POINTS USED", tPointsUsed}};
    const struct { const char *caption; QLineEdit *edit; } second[] = {
        {"TOTAL PAID ", tTotalPaid}, {"DISCOUNT", tDiscount}, {"CASH CHANGE", tCashReturned},
        {"MRP TOTAL", tMrpTotal}, {"TOTAL", tTotal}};
    for (int r = 0; r < 5; ++r) {
        lower->addWidget(label(first[r].caption), r, 0);
        lower->addWidget(first[r].edit, r, 1);
        lower->addWidget(label(second[r].caption), r, 2);
        lower->addWidget(second[r].edit, r, 3);
    }
    lower->addWidget(label("TOTAL QTY"), 1, 4);
    lower->addWidget(tTotalQty, 2, 4);
    lower->addWidget(label("SAVED"), 3, 4);
    lower->addWidget(tSaved, 4, 4);
    lower->addWidget(label("BILL TYPE  "), 4, 5);
    lower->addWidget(tBillType, 4, 6);
    lower->addWidget(cmdprint, 0, 7);
    lower->addWidget(cmdView, 0, 8);
    lower->addWidget(CmdPrevious, 1, 7);
    lower->addWidget(cmdNext, 1, 8);
    lower->addWidget(cmdRefresh, 2, 7);
    lower->addWidget(cmdClose, 2, 8);
    outer->addLayout(lower);

    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(CmdPrevious, &QPushButton::clicked, this, [this] { CmdPrevious_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdprint, &QPushButton::clicked, this, [this] { cmdprint_Click(); });
    // Each edit, including text set in code, goes through Module2::ClearIfNotNumeric.
    connect(tSearch, &QLineEdit::textChanged, this, [this] { Module2::ClearIfNotNumeric(tSearch); });
    connect(tBillNo, &QLineEdit::textChanged, this, [this] { Module2::ClearIfNotNumeric(tBillNo); });
    tBillNo->installEventFilter(this);
}

void FrmBillView::showEvent(QShowEvent *event)
{
    // Loads before the base class shows the widget, and only once through ensureLoaded, since a
    // show event also comes each time a hidden window is shown again.
    ensureLoaded();
    QWidget::showEvent(event);
}

void FrmBillView::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before Form_Load, so a show event that comes during loading does not start a second
    // load.
    m_loaded = true;
    Form_Load();
}

bool FrmBillView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tBillNo) {
        if (event->type() == QEvent::FocusIn) {
            Module2::SelectAllText(tBillNo);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter only moves the focus to View, without clicking it, and the event is consumed
            // so nothing else receives it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdView->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmBillView::Form_Load()
{
    for (int c = 0; c < 7; ++c)
        MSHF->setColWidth(c, kWidths[c]);
    // Both boxes get the handed-over number; writeBillNo is false because tBillNo already holds
    // it.
    const QString number = QString::number(Module2::ViewBillNo);
    tSearch->setText(number);
    tBillNo->setText(number);
    loadBill(number, false);
}

void FrmBillView::RowHeading()
{
    for (int c = 0; c < 7; ++c)
        MSHF->setTextMatrix(0, c, QString::fromLatin1(kHeadings[c]));
    // The designed widths were for a smaller font: a column never cuts its heading
    // ("S.No." needs more than its 500 twips here).
    const QHeaderView *header = MSHF->horizontalHeader();
    for (int c = 0; c < 7; ++c) {
        // The header's size hint plus one pixel, converted to twips; columns are only ever
        // widened.
        const int needed = pixelsToTwips(header->sectionSizeHint(c) + 1);
        if (MSHF->colWidth(c) < needed)
            MSHF->setColWidth(c, needed);
    }
}

void FrmBillView::ClearAll()
{
    // The bill number, the search and the derived total boxes are left alone, so the typed number
    // stays and the totals can be rewritten after a load.
    for (QLineEdit *edit : {tDate, tTime, tCounterNo, tUser, tCustomerCode, tBillTo, tOpPoints, tBillPoints, tClPoints,
                            tDiscount, tTotal, tCashPaid, tCardPaid, tMealsPass, tMobilePay, tPointsUsed,
                            tCashReturned, tBillType})
        edit->clear();
}

void FrmBillView::loadBill(const QString &number, bool writeBillNo)
{
    // Emptied first, so a failed or empty read leaves no lines of the previous bill.
    MSHF->clear();
    MSHF->setRows(2);
    const QVariant bill = billParam(number);
    try {
        db::Connection &c = shell::connection();
        GridTable lines(lineTypes(MSHF));
        // Grid column 0 takes a serial number, and the six query columns follow in order: code,
        // name, MRP, rate, quantity and amount.
        readBillLines(c, bill, {{db::TableLayout::Serial, 0, 1, 2, 3, 4, 5}}, lines);
        MSHF->setTable(std::move(lines));

        const db::Recordset head = readBillHeader(c, bill);
        // An unknown bill number gives no header row: the boxes are cleared, while the grid keeps
        // whatever lines were read.
        if (head.atEOF()) {
            ClearAll();
        } else {
            if (writeBillNo)
                tBillNo->setText(head.text(0).trimmed());
            tDate->setText(Format(head.field(1), QStringLiteral("DD/MM/YYYY")));
            tTime->setText(Format(head.field(2), QStringLiteral("HH:MM:SS AM/PM")));
            tCounterNo->setText(head.text(3));
            tUser->setText(head.text(4).trimmed());
            tCustomerCode->setText(head.text(5));
            tBillTo->setText(head.text(6).trimmed());
            tOpPoints->setText(Format(head.field(7), kAmount));
            tBillPoints->setText(Format(head.field(8), kAmount));
            tClPoints->setText(Format(head.field(9), kAmount));
            tDiscount->setText(Format(head.field(10), kAmount));
            tTotal->setText(Format(head.field(11), kAmount));
            tCashPaid->setText(Format(head.field(12), kAmount));
            tCardPaid->setText(Format(head.field(13), kAmount));
            tMealsPass->setText(Format(head.field(14), kAmount));
            tMobilePay->setText(Format(head.field(15), kAmount));
            tPointsUsed->setText(Format(head.field(16), kAmount));
            tCashReturned->setText(Format(head.field(17), kAmount));
            tBillType->setText(head.text(19).trimmed());
        }
    } catch (const db::DbError &e) {
        // A database held by the tills is told as such, not as a missing bill.
        MsgBox(e.busy() ? e.message() : QStringLiteral("No Bill No Found"), vbCritical, Module2::ShopTitle);
        ClearAll();
        return;
    }
    RowHeading();

    // The exact sums, written through the mask once; "0" for a bill without lines.
    m_totals.TotalAll(*MSHF);
    // Example: an MRP total of 120.00 and a total of 100.00 give SAVED 20.00; TOTAL PAID is the
    // sum of the five payment boxes.
    tSaved->setText(Format(Val(tMrpTotal->text()) - Val(tTotal->text()), QStringLiteral("#########0.00")));
    tTotalPaid->setText(Format(Val(tCardPaid->text()) + Val(tCashPaid->text()) + Val(tMealsPass->text())
                                   + Val(tMobilePay->text()) + Val(tPointsUsed->text()),
                               QStringLiteral("######0.00")));
}

void FrmBillView::cmdView_Click()
{
    // A blank search is refused and the focus goes back to tSearch; nothing is cleared.
    if (tSearch->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please Enter The Bill No"), vbCritical, Module2::ShopTitle);
        tSearch->setFocus(Qt::OtherFocusReason);
        return;
    }
    loadBill(tSearch->text(), true);
}

void FrmBillView::step(int delta)
{
    // Example: with "41" in tSearch, NEXT gives 42 and PREVIOUS gives 40; View then loads that
    // bill and rewrites tBillNo from the stored row.
    tSearch->setText(numberText(Val(tSearch->text()) + delta));
    tBillNo->setText(tSearch->text());
    cmdView_Click();
}

void FrmBillView::cmdNext_Click()
{
    step(1);
}

void FrmBillView::CmdPrevious_Click()
{
    step(-1);
}

void FrmBillView::cmdClose_Click()
{
    // Inside an MDI area the window's frame is its parent, and closing the frame removes the
    // window; a top-level window closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void FrmBillView::cmdRefresh_Click()
{
    // The reopened window loads Module2::ViewBillNo in Form_Load, which View and stepping do not
    // change here.
    cmdClose_Click();
    shell::OpenWindow(QStringLiteral("FrmBillView"));
}

Receipt::Bill FrmBillView::shownBill() const
{
    Receipt::Bill b;
    b.date = tDate->text();
    b.time = tTime->text();
    b.billNo = tBillNo->text();
    b.counter = tCounterNo->text();
    b.customerCode = tCustomerCode->text();
    b.customerName = tBillTo->text();
    b.total = tTotal->text();
    b.totalQty = tTotalQty->text();
    b.cashPaid = tCashPaid->text();
    b.cardPaid = tCardPaid->text();
    b.mealsPass = tMealsPass->text();
    b.pointsUsed = tPointsUsed->text();
    b.cashReturned = tCashReturned->text();
    b.saved = tSaved->text();
    b.billType = tBillType->text();
    // Row 0 holds the headings, so the line numbers start at 1.
    for (int r = 1; r < MSHF->rows(); ++r) {
        // A quantity stored as a double goes out as its plain number text instead of the grid's
        // masked text.
        const QVariant qty = MSHF->value(r, 5);
        b.lines.append({r, MSHF->textMatrix(r, 1), MSHF->textMatrix(r, 2), MSHF->textMatrix(r, 3),
                        MSHF->textMatrix(r, 4),
                        qty.typeId() == QMetaType::Double ? numberText(qty.toDouble()) : MSHF->textMatrix(r, 5),
                        MSHF->textMatrix(r, 6)});
    }
    return b;
}

void FrmBillView::cmdprint_Click()
{
    // The answer is also kept in Module2::PrintAnswer.
    Module2::PrintAnswer = MsgBox(QStringLiteral("DO YOU WANT TO PRINT THE LAST BILL- (OK To PRINT, Cancel To EXIT) "),
                                  vbOKCancel, Module2::ShopTitle);
    if (Module2::PrintAnswer != vbOK)
        return;
    // The port and the shop's closing lines as the database holds them now, not as they
    // were at the start (the settings file was refreshed by the press that answered).
    shell::readReceiptSettings();
    const QByteArray receipt = Receipt::buildReceipt(shownBill());
    // An empty receipt is never sent to the port.
    if (receipt.isEmpty())
        return;
    Receipt::sendToPort(receipt, Module2::PortNo);
}

REGISTER_WINDOW(FrmBillView)

} // namespace sales
