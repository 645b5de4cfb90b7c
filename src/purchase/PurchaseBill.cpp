/*
 * Shows one stored purchase bill (GRN) in boxes around a grid, for windows built on PurchaseBill.
 * The first show runs Form_Load once; it puts Module2::ViewGrnNo in tGrnNo and calls
 * cmdView_Click. That call reads the header and the lines, fills the boxes and the grid, then
 * rewrites the headings, the mean margin and the stripes. A missing bill or a failed statement
 * empties the grid and the boxes instead. NEXT and PREVIOUS move the number by one and view again.
 * Setting tcustcode's text runs the supplier look-up, and m_loading marks the span in which stored
 * figures are being written.
 */
#include "purchase/PurchaseBill.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/TableReader.h"
#include "platform/FlexGrid.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "purchase/PurchaseQueries.h"
#include "shell/Database.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"

namespace purchase {

namespace {

// Headings for columns 0 to 17. Column 18 holds the HSN value and gets no heading.
const char *const kHeadings[] = {"No.",      "CODE",   "ITEM NAME", "QTY.",     "F_Qty",    "MRP",
                                 "RATE",     "DISC%",  "Disc Amt",  "AMOUNT",   "CGST %",   "CGST Amt",
                                 "SGST %",   "SGST Amt", "IGST %",  "IGST Amt", "TOTAL",    "Margin %"};
// Nineteen widths in twips, one for each column including the hidden HSN column. Form_Load reads
// all 19 entries.
const int kWidths[] = {500, 700, 3400, 900, 800, 1000, 1000, 800, 1000, 1000, 800, 1100, 800, 1100, 800, 1000, 1100, 1100, 10};
const QString kAmount = QStringLiteral("########0.00");
// The characters of a supplier's name as the billing program stores it.
constexpr int kSupplierNameWidth = 40;

// The width a box needs to show `chars` characters of capitals and digits whole (its
// frame and margins included).
int boxWidthFor(const QLineEdit *box, int chars)
{
    // 'W' stands for the widest capital, and 12 pixels cover the frame and margins. If a 'W' is 10
    // pixels wide, 15 characters need 162 pixels.
    return box->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('W'))) + 12;
}

} // namespace

// withCess decides whether the cess box is shown and placed among the figures. cmdView_Click
// writes it either way.
PurchaseBill::PurchaseBill(const QString &className, const QString &caption, bool withCess)
    : m_className(className)
{
    setObjectName(className);
    setWindowTitle(caption);
    resize(twipsToPixels(16000), twipsToPixels(8800));

    auto box = [this](const char *name, bool readOnly) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        return edit;
    };
    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // These buttons do not take part in default-button handling. Return in the watched boxes
        // is handled by eventFilter.
        b->setAutoDefault(false);
        return b;
    };
    auto captionLabel = [this](const char *text) { return new QLabel(QString::fromLatin1(text), this); };

    Text1 = box("Text1", false);
    // The date starts at today. ClearAllT and a bill with no valid date return it to today.
    DTPicker1 = new QDateEdit(QDate::currentDate(), this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    tcustcode = box("tcustcode", false);
    tcustname = box("tcustname", true);
    tMobileNo = box("tMobileNo", true);
    tGstNo = box("tGstNo", true);
    tGST_Type = box("tGST_Type", true);
    tCreditDays = box("tCreditDays", true);
    tGrnNo = box("tGrnNo", false);
    tHSN = box("tHSN", true);
    tStock = box("tStock", true);
    tSerialNo = box("tSerialNo", true);
    // tSerialNo, lInternalNo and lGLCode are hidden holders. lInternalNo takes header field 0 and
    // lGLCode takes supplier field 2.
    tSerialNo->hide();
    cmdView = button("cmdView", "&VIEW");
    lTotalRows = label("lTotalRows", "1");
    lInternalNo = label("lInternalNo", "");
    lGLCode = label("lGLCode", "");
    lInternalNo->hide();
    lGLCode->hide();

    MSHF = new FlexGrid(this);
    MSHF->setObjectName(QStringLiteral("MSHF"));
    // Eighteen shown columns plus the HSN column at index 18.
    MSHF->setCols(19);
    MSHF->setColumnType(0, CellType::number());
    MSHF->setColumnType(1, CellType::number());
    // A line's missing amount or tax shows as 0; a missing margin shows nothing.
    for (int c = 3; c <= 16; ++c)
        MSHF->setColumnType(c, CellType::number(kAmount, true));
    MSHF->setColumnType(17, CellType::number(kAmount));
    // Column 0, the serial number, stays fixed when the grid scrolls sideways.
    MSHF->setFixedCols(1);
    // Two rows: the heading row and one empty line.
    MSHF->setRows(2);
    // The HSN column is carried, not shown (its design width of 10 twips). A refilled grid
    // resets its model, and with it the header's hidden sections: hide it again each time.
    connect(MSHF->model(), &QAbstractItemModel::modelReset, this, [this] { MSHF->setColumnHidden(18, true); });

    lblTotalQty = label("lblTotalQty", "0.00");
    tSaleValue = box("tSaleValue", true);
    tSchemeAmount = box("tSchemeAmount", true);
    tAfterDiscount = box("tAfterDiscount", true);
    tTotalCGST_Amt = box("tTotalCGST_Amt", true);
    tTotalSGST_Amt = box("tTotalSGST_Amt", true);
    tTotalIGST_Amt = box("tTotalIGST_Amt", true);
    LTotal = box("LTotal", true);
    tCessAmt = box("tCessAmt", false);
    TSdiscper = box("TSdiscper", false);
    TsDiscAmt = box("TsDiscAmt", false);
    tTotalMargin = box("tTotalMargin", true);
    LNetrate = box("LNetrate", true);
    // The figure boxes start at 0.00 and align right like amounts.
    for (QLineEdit *b : {tSaleValue, tSchemeAmount, tAfterDiscount, tTotalCGST_Amt, tTotalSGST_Amt, tTotalIGST_Amt, LTotal,
                         tCessAmt, TSdiscper, TsDiscAmt, tTotalMargin, LNetrate}) {
        b->setText(QStringLiteral("0.00"));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!withCess)
        tCessAmt->hide();
    Command1 = button("Command1", "PREVIO&US");
    cmdNext = button("cmdNext", "&NEXT");
    cmdClose = button("cmdClose", "&CLOSE");

    auto *outer = new QVBoxLayout(this);
    // The bill's boxes in two bands, each a row of captions over a row of boxes. In one
    // row the supplier's name could not hold the 40 characters its column holds without
    // widening the window past a screen: in the first band it takes the spare room beside
    // the bill number, date, code and cell number. The GSTIN holds its 15 characters.
    auto *firstBand = new QGridLayout;
    auto *secondBand = new QGridLayout;
    // put writes a widget pair into the current band at column col, caption in row 0 and box in
    // row 1, then advances col. Because it captures band and col by reference, switching to the
    // second band means resetting col.
    QGridLayout *band = firstBand;
    int col = 0;
    auto put = [&](QWidget *top, QWidget *bottom) {
        band->addWidget(top, 0, col);
        if (bottom)
            band->addWidget(bottom, 1, col);
        ++col;
    };
    put(captionLabel(" BILL  No."), Text1);
    put(captionLabel("DATE :"), DTPicker1);
    put(captionLabel("Code"), tcustcode);
    put(captionLabel("Supplier Name"), tcustname);
    put(captionLabel("CELL NUMBER"), tMobileNo);
    // Column 3, the supplier name, takes the spare width of the first band.
    firstBand->setColumnStretch(3, 1);
    band = secondBand;
    col = 0;
    put(captionLabel("GST NUMBER"), tGstNo);
    put(captionLabel("GST Type"), tGST_Type);
    put(captionLabel("Cr Days"), tCreditDays);
    put(captionLabel(" GRN No. "), tGrnNo);
    put(captionLabel("HSN Code"), tHSN);
    put(captionLabel("Stock"), tStock);
    put(cmdView, lTotalRows);
    // col is 7 here. Stretching this empty column keeps the second band's boxes packed to the
    // left.
    secondBand->setColumnStretch(col, 1);
    tGstNo->setMinimumWidth(boxWidthFor(tGstNo, 15));
    tcustname->setMinimumWidth(boxWidthFor(tcustname, kSupplierNameWidth));
    outer->addLayout(firstBand);
    outer->addLayout(secondBand);
    outer->addWidget(MSHF, 1);

    auto *figures = new QGridLayout;
    // Seven captions over their boxes fill columns 0 to 6, which leaves c at 7 for the pairs that
    // follow.
    const struct { const char *caption; QWidget *box; } over[] = {
        {"TOTAL QTY.  ", lblTotalQty},       {"Purchase Value ", tSaleValue}, {"Total Discount ", tSchemeAmount},
        {"After Discount", tAfterDiscount},  {"Total CGST", tTotalCGST_Amt},  {"Total SGST", tTotalSGST_Amt},
        {"Total IGST", tTotalIGST_Amt}};
    int c = 0;
    for (const auto &f : over) {
        figures->addWidget(captionLabel(f.caption), 0, c);
        figures->addWidget(f.box, 1, c);
        ++c;
    }
    // Captions sit beside their boxes from here on. Amount goes in column 7 and LTotal in column
    // 8, with cess below them when shown. Cash discount sits in columns 9 and 10, and the margin
    // stacks in column 11.
    figures->addWidget(captionLabel("Amount "), 0, c);
    figures->addWidget(LTotal, 0, c + 1);
    if (withCess) {
        figures->addWidget(captionLabel("CESS Amount "), 1, c);
        figures->addWidget(tCessAmt, 1, c + 1);
    }
    figures->addWidget(captionLabel("Cash Discount % "), 0, c + 2);
    figures->addWidget(TSdiscper, 0, c + 3);
    figures->addWidget(captionLabel("Discount Amt  "), 1, c + 2);
    figures->addWidget(TsDiscAmt, 1, c + 3);
    figures->addWidget(captionLabel("MARGIN "), 0, c + 4);
    figures->addWidget(tTotalMargin, 1, c + 4);
    outer->addLayout(figures);

    // Column 2 stretches to push the buttons right. Column 5 is left empty between NEXT and CLOSE.
    m_footer = new QGridLayout;
    m_footer->addWidget(captionLabel("NET AMOUNT "), 0, 0);
    m_footer->addWidget(LNetrate, 0, 1);
    m_footer->setColumnStretch(2, 1);
    m_footer->addWidget(Command1, 0, 3);
    m_footer->addWidget(cmdNext, 0, 4);
    m_footer->addWidget(cmdClose, 0, 6);
    outer->addLayout(m_footer);

    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Each change to the GRN box goes through Module2::ClearIfNotNumeric.
    connect(tGrnNo, &QLineEdit::textChanged, this, [this] { Module2::ClearIfNotNumeric(tGrnNo); });
    // The look-up runs on every text change, including the one cmdView_Click makes, and again when
    // editing finishes.
    connect(tcustcode, &QLineEdit::textChanged, this, [this] { tcustcode_LostFocus(); });
    connect(tcustcode, &QLineEdit::editingFinished, this, [this] { tcustcode_LostFocus(); });
    // These boxes are watched for select-all on focus and for the Return chain Text1 → date →
    // code, and Return in the GRN box runs View.
    for (QWidget *w : {static_cast<QWidget *>(tGrnNo), static_cast<QWidget *>(tcustcode),
                       static_cast<QWidget *>(DTPicker1), static_cast<QWidget *>(Text1)})
        w->installEventFilter(this);
}

void PurchaseBill::showEvent(QShowEvent *event)
{
    // The bill is loaded before the base handles the show.
    ensureLoaded();
    QWidget::showEvent(event);
}

void PurchaseBill::ensureLoaded()
{
    if (m_loaded)
        return;
    // The flag is set first, so Form_Load runs at most once.
    m_loaded = true;
    Form_Load();
}

bool PurchaseBill::eventFilter(QObject *watched, QEvent *event)
{
    // The date picker is watched for Return only. The three line edits select all their text on
    // focus.
    if (event->type() == QEvent::FocusIn && (watched == tGrnNo || watched == tcustcode || watched == Text1)) {
        Module2::SelectAllText(static_cast<QWidget *>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == tGrnNo) {
                cmdView_Click();
                // Returning true consumes the key, so the box never sees the Return.
                return true;
            }
            if (watched == DTPicker1) {
                tcustcode->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (watched == Text1) {
                DTPicker1->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    // Every other event, including Return in tcustcode, goes on to the base.
    return QWidget::eventFilter(watched, event);
}

void PurchaseBill::Form_Load()
{
    // All 19 widths are set, including the 10-twip HSN width, and column 18 is hidden again.
    for (int c = 0; c < 19; ++c)
        MSHF->setColWidth(c, kWidths[c]);
    MSHF->setColumnHidden(18, true);
    RowHeading();
    // ViewGrnNo is read only at the first show. The GRN shown first is the one handed over then.
    tGrnNo->setText(QString::number(Module2::ViewGrnNo));
    cmdView_Click();
}

void PurchaseBill::RowHeading()
{
    // Only the 18 shown columns get a heading.
    for (int c = 0; c < 18; ++c)
        MSHF->setTextMatrix(0, c, QString::fromLatin1(kHeadings[c]));
}

int PurchaseBill::lineCount() const
{
    int n = 0;
    // A line is a row from 1 on whose code (column 1) is above 0. The heading row and the trailing
    // empty row are not counted.
    for (int r = 1; r < MSHF->rows(); ++r)
        if (MSHF->number(r, 1) > 0)
            ++n;
    return n;
}

void PurchaseBill::AverageMargin()
{
    // The plain mean of the margins of the lines that carry one.
    double sum = 0;
    int counted = 0;
    for (int r = 1; r < MSHF->rows(); ++r) {
        // Lines whose margin cell holds no number are left out. Margins 10, blank and 20 give a
        // sum of 30 over 2 lines, so 15.00. With no such line the box shows "0".
        if (MSHF->number(r, 1) > 0 && MSHF->isNumber(r, 17)) {
            sum += MSHF->number(r, 17);
            ++counted;
        }
    }
    tTotalMargin->setText(counted > 0 ? Format(sum / counted, QStringLiteral("######0.00")) : QStringLiteral("0"));
}

void PurchaseBill::ChangeCellColour()
{
    MSHF->stripeRows(1, 17, QColor(255, 255, 255), QColor(128, 255, 128));
}

void PurchaseBill::ClearAllT()
{
    // m_loading is held for the clearing as it is during View. Clearing tcustcode runs the
    // look-up, which on an empty code also empties the supplier boxes and lGLCode.
    m_loading = true;
    for (QLineEdit *b : {Text1, tcustcode, tSaleValue, tSchemeAmount, tAfterDiscount, tTotalCGST_Amt, tTotalSGST_Amt,
                         tTotalIGST_Amt, LTotal, TSdiscper, TsDiscAmt, LNetrate})
        b->clear();
    m_loading = false;
    lInternalNo->clear();
    lblTotalQty->clear();
    DTPicker1->setDate(QDate::currentDate());
    // tCessAmt, tTotalMargin, lTotalRows and tGrnNo keep what they showed.
    m_shownGrn = 0;
}

// Tells the message, then resets the grid to its heading and one empty row and empties the boxes.
void PurchaseBill::showFailure(const QString &message)
{
    MsgBox(message, vbCritical, Module2::ShopTitle);
    MSHF->clear();
    MSHF->setRows(2);
    RowHeading();
    ClearAllT();
}

void PurchaseBill::cmdView_Click()
{
    const qint64 grn = grnNumber(tGrnNo->text());
    // A GRN text that grnNumber turns into 0 is treated as a missing bill, and no query is run.
    if (grn == 0) {
        showFailure(QStringLiteral("NO RECORDS FOUND IN THIS GRN NUMBER"));
        return;
    }
    try {
        db::Connection &c = shell::connection();
        const db::Recordset head = readGrnHeader(c, grn);
        // Without a header row the lines are not read, and the bill counts as missing.
        if (head.atEOF()) {
            showFailure(QStringLiteral("NO RECORDS FOUND IN THIS GRN NUMBER"));
            return;
        }
        // The lines table takes the grid's own column types, so read values show as the grid shows
        // them: missing amounts as 0 and a missing margin blank.
        std::vector<CellType> types;
        for (int col = 0; col < MSHF->cols(); ++col)
            types.push_back(MSHF->columnType(col));
        GridTable lines(types);
        db::TableLayout layout;
        // Grid column 0 takes the serial number, and columns 1 to 18 take fields 0 to 17 of the
        // line query.
        layout.fieldOf.push_back(db::TableLayout::Serial);
        for (int f = 0; f < 18; ++f)
            layout.fieldOf.push_back(f);
        const int n = readGrnLines(c, grn, layout, lines);

        // Both read: the bill goes on screen. A NULL amount shows 0, a NULL text nothing.
        auto amount = [&head](int field, const QString &mask) {
            return Format(head.isNull(field) ? 0.0 : head.number(field), mask);
        };
        // The header figures are written only after both reads succeed, so a failed read leaves
        // the boxes as they were until the catch clears them.
        m_loading = true;
        lInternalNo->setText(head.text(0));
        Text1->setText(head.text(2).trimmed());
        const QDate billDate = asDate(head.field(3));
        // A header date that does not convert to a valid date shows as today.
        DTPicker1->setDate(billDate.isValid() ? billDate : QDate::currentDate());
        tcustcode->setText(head.text(4)); // runs the supplier look-up
        lblTotalQty->setText(amount(5, QStringLiteral("#######0.00")));
        tSaleValue->setText(amount(6, kAmount));
        tSchemeAmount->setText(amount(7, kAmount));
        tAfterDiscount->setText(amount(8, kAmount));
        tTotalCGST_Amt->setText(amount(9, kAmount));
        tTotalSGST_Amt->setText(amount(10, kAmount));
        tTotalIGST_Amt->setText(amount(11, kAmount));
        LTotal->setText(amount(12, kAmount));
        TSdiscper->setText(amount(13, kAmount));
        TsDiscAmt->setText(amount(14, kAmount));
        LNetrate->setText(amount(15, kAmount));
        // The cess is read only when the header carries a 17th field; otherwise it shows 0.00.
        tCessAmt->setText(head.fieldCount() > 16 ? amount(16, kAmount) : QStringLiteral("0.00"));
        m_loading = false;

        // n lines, then one empty row.
        lines.setRows(n + 1);
        // Redraw is off while the grid's table is replaced in one step.
        MSHF->setRedraw(false);
        MSHF->clear();
        MSHF->setTable(std::move(lines));
        MSHF->setRedraw(true);
        // The count includes the trailing empty row, so a bill of 5 lines shows 6.
        lTotalRows->setText(QString::number(n + 1));
        // The number is recorded only once the whole bill is on screen.
        m_shownGrn = grn;
    } catch (const db::DbError &e) {
        // The error may arrive after m_loading was set, so the flag is cleared here before the
        // boxes are emptied.
        m_loading = false;
        // A failed statement is told as itself, not as a missing bill.
        shell::reportFailure(e);
        MSHF->clear();
        MSHF->setRows(2);
        RowHeading();
        ClearAllT();
        return;
    }
    // Reached only when the bill was shown. The headings are rewritten over the new table, then
    // the mean margin and the stripes are set.
    RowHeading();
    AverageMargin();
    ChangeCellColour();
}

void PurchaseBill::step(int delta)
{
    // The step is taken from the text in the box, whatever bill is shown. With "120" in the box,
    // NEXT views 121 and PREVIOUS views 119.
    tGrnNo->setText(numberText(Val(tGrnNo->text()) + delta));
    cmdView_Click();
}

void PurchaseBill::cmdNext_Click()
{
    step(1);
}

void PurchaseBill::Command1_Click()
{
    step(-1);
}

void PurchaseBill::cmdClose_Click()
{
    // Inside an MDI area the sub-window closes; a standalone window closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void PurchaseBill::tcustcode_LostFocus()
{
    const QString code = tcustcode->text();
    QLineEdit *const boxes[] = {tcustname, tMobileNo, tGST_Type, tCreditDays, tGstNo};
    auto empty = [&] {
        for (QLineEdit *b : boxes)
            b->clear();
        lGLCode->clear();
    };
    // A blank code empties the supplier boxes and lGLCode.
    if (code.trimmed().isEmpty()) {
        empty();
        return;
    }
    const double value = Val(code);
    // A code that is not a positive number, such as "abc", leaves the last supplier's details
    // showing.
    if (!(value > 0))
        return;
    // The look-up reports nothing: a code without a supplier empties the boxes.
    try {
        // The conversion truncates, so "12.7" looks up supplier 12.
        const db::Recordset rs = readSupplier(shell::connection(), qint64(value));
        if (rs.atEOF()) {
            empty();
            return;
        }
        // Field 1 is the name, 2 the GL code, 3 the cell number, 4 the GST type, 5 the credit days
        // and 6 the GSTIN.
        tcustname->setText(rs.text(1).trimmed());
        lGLCode->setText(rs.text(2));
        tMobileNo->setText(rs.text(3));
        tGST_Type->setText(rs.text(4).trimmed());
        tCreditDays->setText(rs.text(5));
        tGstNo->setText(rs.text(6).trimmed());
        // A long name shows from its start.
        for (QLineEdit *b : boxes)
            b->setCursorPosition(0);
    } catch (const db::DbError &) {
        // A failed look-up empties the boxes without a message.
        empty();
    }
}

} // namespace purchase
