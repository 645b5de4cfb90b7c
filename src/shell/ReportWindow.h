#pragma once

#include <functional>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include "db/DbError.h"
#include "db/Recordset.h"
#include "platform/MsgBox.h"

class QGridLayout;
class QHBoxLayout;
class FlexGrid;

namespace shell {

// The frame of every report window: a panel of inputs and buttons at the top, the
// result grid MSHF, a panel of total boxes at the bottom; load defaults, Close,
// Refresh, the Enter chain, the View skeleton, stripes, totals, the bill hand-over,
// the print question and the print-table road.
//
// A window derives from it and, in its constructor, states its Part: inputs (in
// screen order), buttons, columns, totals, fill mode, stripes, Enter chain and print
// mapping. It overrides CheckInputs() and ViewQuery() (or RunQueries() for several
// queries), and AfterFill() for its count labels. Everything else is the frame's.
//
//     frmDailyS_R::frmDailyS_R() : ReportWindow("frmDailyS_R", " DAILY SALES REPORT")
//     {
//         DTPicker1 = addDatePicker("DTPicker1", "SELECT THE DATE");
//         Combo1 = addList("Combo1", "SELECT THE COUNTER");
//         addViewButton(); addPrintButton(); addRefreshButton();
//         setPeriod(DTPicker1);
//         setCounterList(Combo1, 5);
//         setColumns({{"BILL NO", 900}, {"BILL DATE", 1200, "DD/MM/YYYY"}, ...});
//         addTotal("Text1", " TOTAL CASH", 6);
//         setEnterChain({DTPicker1, Combo1});
//         setEnterRunsView(Combo1);
//         setBillColumn(0);
//         setPrint({.question = "DO YOU WANT TO PREVIEW THE RECORD- (OK To Print, Cancel To Exit ) ",
//                   .table = "SalesPrint", .templateFile = "SalesReport.rpt",
//                   .rowValues = [this](int r) { return QVariantList{...}; }});
//     }
//
// Dates reach queries as QDate parameters; a period is periodFilter("BillDate") with
// periodParams(): "BillDate >= ? AND BillDate < ?" with the first day and the day
// after the last, so the last day is included for date and date-time columns alike.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    // How FillGrid copies the recordset into the grid.
    enum class FillMode {
        ByRecordCount, // rows := records + 1, one row per record
        Append,        // an empty row appended per record after the prepared empty row:
                       // n records give n + 2 rows, the last one empty
    };
    // Which rows TotalAll adds up.
    enum class TotalRows {
        All,         // every data row (an entirely empty row adds nothing)
        PositiveKey, // only rows whose key cell reads as a number greater than 0
    };
    // How a counter list's text is read.
    enum class CounterReading {
        LastCharacter, // "ALL COUNTER" = all; otherwise the text's last character is the number
        FixedTexts,    // exactly "ALL COUNTER" or "COUNTER-1".."COUNTER-n"; anything else refused
    };
    static constexpr int AllCounters = 0;
    static constexpr int NoCounter = -1;

    // One grid column. The cell is the recordset field `field` (by default the column
    // index, less one when the grid has a serial column 0) written through `mask`
    // (platform Format: number or date masks; empty = the value as read), or through
    // `format` when given.
    struct Column
    {
        QString heading = {};
        int width = 1000; // twips
        QString mask = {};
        std::function<QString(const QVariant &)> format = {};
        int field = -1;
    };

    // One footer box: the sum of a grid column, written through its mask once.
    struct Total
    {
        QLineEdit *box = nullptr;
        int column = 0;
        QString mask = {};
    };

    // The window's side of the print road.
    struct PrintSpec
    {
        QString question = {};     // OK/Cancel question asked first; empty = none
        bool askAfterWriting = false; // ask only once the table is written, before the viewer
        QString table = {};        // print table, emptied then refilled
        QString templateFile = {}; // template the viewer opens
        int keyColumn = 0;    // a row prints when this cell reads as a number > 0
        std::function<bool(int row)> rowPrints = {};         // replaces the key test when set
        std::function<QVariantList(int row)> rowValues = {}; // the table's values, in its column order
    };

    // A query with its bound values.
    struct Query
    {
        QString sql = {};
        QVariantList params = {};
    };

    ReportWindow(const QString &className, const QString &caption, QWidget *parent = nullptr);
    ~ReportWindow() override;

    QString className() const { return m_className; }

    // Runs Form_Load once (the registry calls it when it opens the window; a window
    // shown directly loads on its first show).
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }

    // The frame's operations, public so that other windows and tests can run them as
    // the user would.
    virtual void cmdView_Click();
    virtual void cmdprint_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    virtual void MSHF_DblClick();

    FlexGrid *MSHF() const { return m_grid; }
    QPushButton *viewButton() const { return m_viewButton; }
    QPushButton *printButton() const { return m_printButton; }
    const QList<Total> &totals() const { return m_totals; }

    // The period and selection of the last successful View (a print carries them).
    bool hasViewed() const { return m_viewed; }
    QDate viewedFrom() const { return m_viewedFrom; }
    QDate viewedTo() const { return m_viewedTo; }
    // The text an input held at the last successful View; its present text when no
    // View has run yet.
    QString viewedText(const QWidget *input) const;

    // The standard stripe colours.
    static QColor stripeOdd() { return QColor(255, 255, 255); }
    static QColor stripeEven() { return QColor(146, 170, 216); }

    // "col >= ? AND col < ?" and its values: the first day and the day after the last,
    // so the last day is included for date and date-time columns alike.
    static QString periodFilter(const QString &column);
    static QVariantList periodParams(const QDate &from, const QDate &to);

protected:
    // ---- Load -------------------------------------------------------------------
    // Load defaults: pickers at today, column widths, RowHeading, lists filled
    // (LoadLists). Placement is done by the registry before. Override to add a
    // window's own steps after calling the base.
    virtual void Form_Load();
    // Fills the lists at load: the counter list set by setCounterList, then this hook
    // (for lists filled from the database: use fillListFromQuery).
    virtual void LoadLists() {}

    // ---- Building (constructor) ----------------------------------------------------
    // Inputs go into the top panel left to right, each with its caption label above.
    QDateEdit *addDatePicker(const QString &name, const QString &caption = {});
    QComboBox *addList(const QString &name, const QString &caption = {});
    // A text box; a numeric one empties itself whenever its text stops being a
    // number (ClearIfNotNumeric). Every text box selects its text on focus.
    QLineEdit *addTextBox(const QString &name, const QString &caption = {}, bool numeric = false);
    // A box the design does not show (a window keeps a value in it).
    QLineEdit *addHiddenBox(const QString &name);
    // Buttons, in the top panel after the inputs.
    QPushButton *addButton(const QString &name, const QString &caption, std::function<void()> onClick);
    QPushButton *addViewButton(const QString &name = QStringLiteral("cmdView"),
                               const QString &caption = QStringLiteral("&View"));
    QPushButton *addPrintButton(const QString &name = QStringLiteral("cmdprint"),
                                const QString &caption = QStringLiteral("Previe&w"));
    QPushButton *addRefreshButton(const QString &name = QStringLiteral("cmdRefresh"),
                                  const QString &caption = QStringLiteral("&Refresh"));
    QPushButton *addCloseButton(const QString &name = QStringLiteral("cmdClose"),
                                const QString &caption = QStringLiteral("&Close"));
    // A count label (caption above, value label `name` below) in the top panel.
    QLabel *addCountLabel(const QString &name, const QString &caption, const QString &initial = {});
    // A footer box under its caption in the bottom panel, summing a grid column.
    QLineEdit *addTotal(const QString &name, const QString &caption, int column,
                        const QString &mask = QStringLiteral("#######0.00"),
                        const QString &initial = QStringLiteral("0.00"));
    // Starts a new row of inputs in the top panel.
    void newInputRow();
    QWidget *topPanel() const { return m_topPanel; }
    QWidget *bottomPanel() const { return m_bottomPanel; }
    QGridLayout *topLayout() const { return m_topLayout; }
    QHBoxLayout *bottomLayout() const { return m_bottomLayout; }
    // Design size in twips (the window opens at this size).
    void setDesignSize(int widthTwips, int heightTwips);

    // ---- Grid ------------------------------------------------------------------
    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }
    // Column 0 holds the serial number RowIndex; result fields start at column 1.
    void setSerialColumn(bool serial);
    void setFillMode(FillMode mode);
    // Clearing the grid before the query (step 3 of View); on by default.
    void setClearBeforeView(bool clear);
    // Stripes: from column firstColumn to lastColumn (-1: the grid's last column).
    void setStripes(int firstColumn, int lastColumn = -1, QColor odd = stripeOdd(), QColor even = stripeEven());
    void setTotalRows(TotalRows rows, int keyColumn = 0);
    // Double-click hand-over of the bill number in this column to FrmBillView; -1 off.
    void setBillColumn(int column);
    // The hand-over itself: ViewBillNo := billNo, then FrmBillView is shown from its
    // slot and brought to the front (an open viewer keeps the bill it shows).
    static void HandOverBill(qint32 billNo);

    // ---- Period and lists --------------------------------------------------------
    // The period pickers: from and to, or one picker for a one-day window.
    void setPeriod(QDateEdit *from, QDateEdit *to = nullptr);
    QDate fromDate() const; // the pickers as they stand now
    QDate toDate() const;   // the one picker's day in a one-day window
    // periodParams(from, to) of the pickers as they stand now.
    QVariantList periodParams() const;

    // Fills the list at load with "COUNTER-1".."COUNTER-n" and "ALL COUNTER"; no
    // item is selected and the text starts empty.
    void setCounterList(QComboBox *list, int counters);
    // Reads a counter list: AllCounters (0), the counter number, or NoCounter (-1)
    // after a refusal: an empty text shows emptyMessage; a text naming no counter
    // shows "PLEASE SELECT THE COUNTER" (fixed texts) or a message naming the text
    // (last character). The focus goes to the list on a refusal.
    int ReadCounter(QComboBox *list, CounterReading reading, const QString &emptyMessage,
                    int emptyIcon = vbCritical);
    // Appends column 0 of every row of a query (no values) to a list, in order.
    void fillListFromQuery(QComboBox *list, const QString &sql);

    // ---- Enter chain ---------------------------------------------------------------
    // Enter in each input moves the focus to the next one in the list (the last entry
    // may be the View button). Up arrow in a text box of the chain goes to the input
    // before it.
    void setEnterChain(const QList<QWidget *> &chain);
    void setEnterChain(std::initializer_list<QWidget *> chain) { setEnterChain(QList<QWidget *>(chain)); }
    // Enter in this input runs View at once (exactly as a click on View).
    void setEnterRunsView(QWidget *input);
    // Enter / Up arrow in `from` moves the focus to `to` (overrides the chain).
    void onEnter(QWidget *from, QWidget *to);
    void onEnter(QWidget *from, std::function<void()> action);
    void onUpArrow(QWidget *from, QWidget *to);

    // ---- View --------------------------------------------------------------------
    // The View skeleton (cmdView_Click): period texts; CheckInputs; grid cleared and
    // set to 2 rows; RunQueries (a failure: message titled ShopTitle, the click
    // ends); TotalAll, RowHeading, ChangeCellColour; the viewed period and inputs
    // remembered for Print.
    virtual bool CheckInputs() { return true; }
    // The window's query (one query windows).
    virtual Query ViewQuery() { return {}; }
    // Default: ViewQuery into DbRecordset, FillGrid, AfterFill, CloseRecordset.
    virtual void RunQueries();
    // Count labels and the like, with the recordset still open after the fill.
    virtual void AfterFill(const db::Recordset &rs) { Q_UNUSED(rs); }
    // A refused input: the message titled ShopTitle, the focus to `focus`; false.
    bool Refuse(const QString &message, QWidget *focus = nullptr, int icon = vbCritical);
    // Reports a failed statement (message titled ShopTitle, critical icon).
    static void ReportFailure(const db::DbError &error);
    // The date-order check: a first day later than the last is refused with the
    // message (critical icon), the focus to the first picker; false then.
    bool CheckDateOrder(const QString &message);

    // ---- Grid procedures -------------------------------------------------------------
    void RowHeading();
    // Copies the open DbRecordset into MSHF in the fill mode (FillingGrid is the same).
    void FillGrid();
    void FillingGrid() { FillGrid(); }
    // Writes one record into a grid row; default: the columns' fields and masks.
    virtual void FillRow(const db::Recordset &rs, int row);
    // Footer totals: the sum of each box's column over the counted rows, written
    // through the box's mask once at the end; "0" when no row counts.
    void TotalAll();
    void ChangeCellColour();
    // The same procedures for any grid (windows with a second grid).
    static void StripeGrid(FlexGrid *grid, int firstColumn, int lastColumn, QColor odd, QColor even);
    static void FillGridFrom(FlexGrid *grid, db::Recordset &rs, FillMode mode,
                             const std::function<void(const db::Recordset &, int)> &fillRow);
    static void WriteHeadings(FlexGrid *grid, const QList<Column> &columns);
    static void SetColumnWidths(FlexGrid *grid, const QList<Column> &columns);
    // The cell text of a column for the record's current row.
    QString cellFor(const db::Recordset &rs, int column) const;

    // ---- Print -------------------------------------------------------------------
    void setPrint(const PrintSpec &spec);
    // Extra checks after the question (a date-order check); false ends the click.
    virtual bool CheckPrint() { return true; }
    // The print road: the question; CheckPrint; FromDateText/ToDateText from the last
    // View's period; one transaction: "DELETE FROM table", one positional insert per
    // printing row; a failure: message, rollback, nothing shown. Then the viewer.
    bool RunPrint(const PrintSpec &spec);
    // Empties the print table and inserts one positional row for each grid row that
    // prints, in one transaction; a failure is reported, rolled back, and false.
    bool WritePrintTable(const PrintSpec &spec);
    // Values for rowValues: a cell as text (trimmed), as the number it spells (a
    // cell that spells no number fails the print), a date cell as "dd/mmm/yyyy".
    QVariant cellText(int row, int column) const;
    QVariant cellNumber(int row, int column) const;
    QVariant cellDateText(int row, int column) const;

    // Sets FromDateText and ToDateText from the pickers as they stand now (a one-day
    // window sets ToDateText to the same day).
    void SetPeriodTexts();
    void SetPeriodTexts(const QDate &from, const QDate &to);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    // The design size when set, else the layout's.
    QSize sizeHint() const override;

protected:

private:
    void addInput(QWidget *control, const QString &caption);
    void moveFocusTo(QWidget *target);

    QString m_className;
    QSize m_designSize;
    bool m_loaded = false;

    QWidget *m_topPanel = nullptr;
    QGridLayout *m_topLayout = nullptr;
    int m_topRow = 0;
    int m_topColumn = 0;
    QWidget *m_bottomPanel = nullptr;
    QHBoxLayout *m_bottomLayout = nullptr;
    FlexGrid *m_grid = nullptr;
    QPushButton *m_viewButton = nullptr;
    QPushButton *m_printButton = nullptr;

    QList<Column> m_columns;
    bool m_serial = false;
    FillMode m_fillMode = FillMode::ByRecordCount;
    bool m_clearBeforeView = true;
    int m_stripeFirst = 0;
    int m_stripeLast = -1;
    QColor m_stripeOdd = stripeOdd();
    QColor m_stripeEven = stripeEven();
    TotalRows m_totalRows = TotalRows::All;
    int m_totalKeyColumn = 0;
    QList<Total> m_totals;
    int m_billColumn = -1;

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QList<QDateEdit *> m_pickers;
    QList<QWidget *> m_inputs;
    QList<QPair<QComboBox *, int>> m_counterLists;

    QHash<QWidget *, std::function<void()>> m_enterActions;
    QHash<QWidget *, QWidget *> m_upTargets;

    PrintSpec m_print;
    bool m_viewed = false;
    QDate m_viewedFrom;
    QDate m_viewedTo;
    QHash<const QWidget *, QString> m_viewedTexts;
};

} // namespace shell
