#pragma once

#include <functional>

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include "db/DbError.h"
#include "db/Query.h"
#include "platform/MsgBox.h"
#include "shell/EnterChain.h"
#include "shell/FooterTotals.h"
#include "shell/PrintRoad.h"
#include "shell/QueryFailure.h"
#include "shell/ReportGrid.h"
#include "shell/ReportInputs.h"

class FlexGrid;
class LongWork;

namespace shell {

// The frame of every report window: a panel of inputs and buttons at the top, the
// result grid MSHF over typed report data, a panel of footer boxes at the bottom.
// It loads defaults, closes and refreshes, runs the Enter chain, the View pipeline,
// the stripes, the totals, the bill hand-over and the print road, each through a
// collaborator of its own (ReportInputs, EnterChain, ReportGrid, FooterTotals,
// PrintRoad).
//
// A window derives from it and states in its constructor its inputs (in screen
// order), buttons, columns, totals, fill mode, stripes, Enter chain and print
// mapping; it gives its checks (checkInputs) and its query (viewQuery, a free
// function of the inputs), and where it needs them the other steps of View:
//
//     check the inputs    checkInputs()        false ends the click
//     run the queries     runQueries()         typed rows, not yet on screen
//     refuse the result   acceptResult()       false ends the click (too many rows)
//     clear and fill      (the frame)          the grid shows the rows
//     after the fill      afterFill()          count labels
//     totals, headings, stripes   (the frame)
//
// A failed query goes to queryFailed(). Dates reach queries as QDate parameters; a
// period is periodFilter("BillDate") with periodParams(): the first day and the day
// after the last, so the last day is included for date and date-time columns alike.
class ReportWindow;

// The order a window lists in: its normal order, or the one a sort button asked for,
// which holds for that button's View only (ReportWindow::viewInOrder).
template <typename Order>
class ViewOrder
{
public:
    explicit ViewOrder(Order normal) : m_normal(normal), m_current(normal) {}
    Order current() const { return m_current; }
    operator Order() const { return m_current; }

private:
    friend class ReportWindow;
    Order m_normal;
    Order m_current;
};

class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    using FillMode = ReportGrid::FillMode;
    using TotalRows = FooterTotals::TotalRows;
    using CounterReading = ReportInputs::CounterReading;
    using Column = ReportGrid::Column;
    using Total = FooterTotals::Total;
    using Query = db::Query;
    static constexpr int AllCounters = ReportInputs::AllCounters;
    static constexpr int NoCounter = ReportInputs::NoCounter;

    ReportWindow(const QString &className, const QString &caption, QWidget *parent = nullptr);
    ~ReportWindow() override;

    QString className() const { return m_className; }

    // Runs Form_Load once (the registry calls it when it opens the window; a window
    // shown directly loads on its first show).
    void ensureLoaded();

    // The frame's operations, public so that other windows and tests can run them as
    // the user would.
    void cmdView_Click();
    virtual void cmdprint_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    virtual void MSHF_DblClick();

    FlexGrid *MSHF() const { return m_grid.grid(); }
    QPushButton *viewButton() const { return m_viewButton; }
    QPushButton *printButton() const { return m_printButton; }
    const QList<Total> &totals() const { return m_totals.totals(); }

    // The period and selection of the last successful View (a print carries them).
    bool hasViewed() const { return m_viewed; }
    QDate viewedFrom() const { return m_viewedFrom; }
    QDate viewedTo() const { return m_viewedTo; }
    // The text an input held at the last successful View; its present text when no
    // View has run yet.
    QString viewedText(const QWidget *input) const;

    static QColor stripeOdd() { return ReportGrid::stripeOdd(); }
    static QColor stripeEven() { return ReportGrid::stripeEven(); }
    static QString periodFilter(const QString &column) { return db::periodFilter(column); }
    static QVariantList periodParams(const QDate &from, const QDate &to) { return db::periodParams(from, to); }

    // The design size when set, else the layout's (at least a page of rows tall).
    QSize sizeHint() const override;

    // The hand-over of a bill number: ViewBillNo := billNo, then FrmBillView is shown
    // from its slot and brought to the front (an open viewer keeps the bill it shows).
    static void handOverBill(qint32 billNo);

protected:
    // ---- Load -------------------------------------------------------------------
    // Load defaults: pickers at today, column widths, RowHeading, the counter lists
    // and loadLists. Placement is done by the registry before.
    virtual void Form_Load();
    // Lists filled from the database at load (fillListFromQuery).
    virtual void loadLists() {}

    // ---- Building (constructor) ----------------------------------------------------
    QDateEdit *addDatePicker(const QString &name, const QString &caption = {})
    {
        return m_inputs.addDatePicker(name, caption);
    }
    // With `numeric`, the list's text empties itself whenever it stops being a number.
    QComboBox *addList(const QString &name, const QString &caption = {}, bool numeric = false)
    {
        return m_inputs.addList(name, caption, numeric);
    }
    // A numeric box empties itself whenever its text stops being a number
    // (ClearIfNotNumeric). Every text box selects its text on focus.
    QLineEdit *addTextBox(const QString &name, const QString &caption = {}, bool numeric = false)
    {
        return m_inputs.addTextBox(name, caption, numeric);
    }
    // A box the design does not show (a window keeps a value in it).
    QLineEdit *addHiddenBox(const QString &name) { return m_inputs.addHiddenBox(name); }
    QPushButton *addButton(const QString &name, const QString &caption, std::function<void()> onClick)
    {
        return m_inputs.addButton(name, caption, std::move(onClick));
    }
    // A button with the arrow of an ascending or descending sort order.
    QPushButton *addSortButton(const QString &name, bool ascending, const QString &toolTip,
                               std::function<void()> onClick)
    {
        return m_inputs.addSortButton(name, ascending, toolTip, std::move(onClick));
    }
    QPushButton *addViewButton(const QString &name = QStringLiteral("cmdView"),
                               const QString &caption = QStringLiteral("&View"));
    QPushButton *addPrintButton(const QString &name = QStringLiteral("cmdprint"),
                                const QString &caption = QStringLiteral("Previe&w"));
    QPushButton *addRefreshButton(const QString &name = QStringLiteral("cmdRefresh"),
                                  const QString &caption = QStringLiteral("&Refresh"));
    QPushButton *addCloseButton(const QString &name = QStringLiteral("cmdClose"),
                                const QString &caption = QStringLiteral("&Close"));
    // A count label (caption above, value label `name` below) in the top panel, or in
    // the bottom panel.
    QLabel *addCountLabel(const QString &name, const QString &caption, const QString &initial = {})
    {
        return m_inputs.addCountLabel(name, caption, initial);
    }
    QLabel *addFooterCountLabel(const QString &name, const QString &caption, const QString &initial = {})
    {
        return m_inputs.addFooterCountLabel(name, caption, initial);
    }
    // A footer box under its caption, the total of a grid column.
    QLineEdit *addTotal(const QString &name, const QString &caption, int column,
                        const QString &mask = QStringLiteral("#######0.00"),
                        const QString &initial = QStringLiteral("0.00"));
    // A footer box of the sum over the rows of column x factorColumn.
    QLineEdit *addProductTotal(const QString &name, const QString &caption, int column, int factorColumn,
                               const QString &mask = QStringLiteral("#######0.00"),
                               const QString &initial = QStringLiteral("0.00"));
    // A footer box that shows one total less another (profit = sale - purchase).
    QLineEdit *addTotalDifference(const QString &name, const QString &caption, QLineEdit *minuend,
                                  QLineEdit *subtrahend, const QString &mask = QStringLiteral("#######0.00"),
                                  const QString &initial = QStringLiteral("0.00"));
    // A read-only footer box under its caption that the window writes itself (no total).
    QLineEdit *addFooterBox(const QString &name, const QString &caption,
                            const QString &initial = QStringLiteral("0.00"));
    QLabel *addLabel(const QString &text) { return m_inputs.addLabel(text); }
    void newInputRow() { m_inputs.newInputRow(); }
    // Design size in twips (the window opens at this size).
    void setDesignSize(int widthTwips, int heightTwips);

    // ---- Grid ------------------------------------------------------------------
    void setColumns(const QList<Column> &columns) { m_grid.setColumns(columns); }
    const QList<Column> &columns() const { return m_grid.columns(); }
    void setSerialColumn(bool serial) { m_grid.setSerialColumn(serial); }
    void setFillMode(FillMode mode) { m_grid.setFillMode(mode); }
    // Stripes from column firstColumn to lastColumn (-1: the grid's last column).
    void setStripes(int firstColumn, int lastColumn = -1, QColor odd = stripeOdd(), QColor even = stripeEven())
    {
        m_grid.setStripes(firstColumn, lastColumn, odd, even);
    }
    void setNoStripes() { m_grid.setNoStripes(); }
    // The grid shows no headings until its first View.
    void setNoHeadingsBeforeView() { m_grid.setNoHeadingsBeforeView(); }
    void setTotalRows(TotalRows rows, int keyColumn = 0) { m_totals.setRows(rows, keyColumn); }
    // Double-click hand-over of the bill number in this column to FrmBillView; -1 off.
    void setBillColumn(int column) { m_billColumn = column; }
    // The window class the double-click hands the bill to (FrmBillView by default).
    void setBillViewer(const QString &className) { m_billViewer = className; }
    // A window of figures without a list: the grid is not shown.
    void setGridShown(bool shown);
    // The grid is blanked (headings too) before the inputs are checked, so a refused
    // View shows none of the earlier rows.
    void setBlankGridBeforeChecks(bool blank) { m_blankBeforeChecks = blank; }

    // ---- Period and lists --------------------------------------------------------
    void setPeriod(QDateEdit *from, QDateEdit *to = nullptr) { m_inputs.setPeriod(from, to); }
    QDate fromDate() const { return m_inputs.fromDate(); } // the pickers as they stand now
    QDate toDate() const { return m_inputs.toDate(); }     // the one picker's day in a one-day window
    QVariantList periodParams() const { return periodParams(fromDate(), toDate()); }
    // Fills the list at load with "COUNTER-1".."COUNTER-n" and "ALL COUNTER"; no
    // item is selected and the text starts empty.
    void setCounterList(QComboBox *list, int counters) { m_inputs.setCounterList(list, counters); }
    // Reads a counter list: AllCounters (0), the counter number, or NoCounter after a
    // refusal (the message titled ShopTitle, the focus to the list). With
    // `badTextMessage`, a last-character text that ends in no counter digit is refused
    // with that message (and emptyIcon) instead of the frame's own.
    int readCounter(QComboBox *list, CounterReading reading, const QString &emptyMessage, int emptyIcon = vbCritical,
                    const QString &badTextMessage = {});
    // Appends column 0 of every row of a query to a list, in order, and leaves no
    // entry chosen (the text empty); with skipBlank, rows whose text is blank offer
    // nothing to choose.
    void fillListFromQuery(QComboBox *list, const QString &sql, bool skipBlank = false);

    // ---- Enter chain ---------------------------------------------------------------
    void setEnterChain(const QList<QWidget *> &chain) { m_keys->setChain(chain); }
    void setEnterChain(std::initializer_list<QWidget *> chain) { m_keys->setChain(QList<QWidget *>(chain)); }
    // Enter in this input runs View at once (exactly as a click on View).
    void setEnterRunsView(QWidget *input);
    void onEnter(QWidget *from, QWidget *to) { m_keys->onEnter(from, to); }
    void onEnter(QWidget *from, std::function<void()> action) { m_keys->onEnter(from, std::move(action)); }
    void onUpArrow(QWidget *from, QWidget *to) { m_keys->onUpArrow(from, to); }

    // ---- View --------------------------------------------------------------------
    virtual bool checkInputs() { return true; }
    // The window's query (one-query windows).
    virtual Query viewQuery() { return {}; }
    // Default: viewQuery read into typed rows. Windows of several queries read each
    // into the same data (readInto) or into data of their own.
    virtual ViewData runQueries(LongWork &work);
    // A window's refusal of the rows read (its message and what it clears); false
    // ends the click.
    virtual bool acceptResult(const ViewData &data);
    // A View in another order: `order` holds `value` for this View only and is back to
    // its normal order afterwards, however the View ends, so the next plain View lists
    // in the normal order again.
    template <typename Order>
    void viewInOrder(ViewOrder<Order> &order, Order value)
    {
        struct Restore
        {
            ViewOrder<Order> &order;
            ~Restore() { order.m_current = order.m_normal; }
        } restore{order};
        order.m_current = value;
        cmdView_Click();
    }
    // A failed query: by default the driver's text told, the grid and the boxes left
    // as the last successful View left them.
    virtual void queryFailed(const db::DbError &error);
    // Count labels and the like, once the rows are in the grid.
    virtual void afterFill(const ViewData &data);
    // Typed rows of the grid's columns, and a query read into them.
    ViewData newData() const { return m_grid.newData(); }
    void readInto(const Query &query, ViewData &data, LongWork &work);
    // A row of figures the window worked out itself, as readInto lays out a record.
    void appendInto(ViewData &data, const QVariantList &fields) const { m_grid.append(data, fields); }
    // A refused input: the message titled ShopTitle, the focus to `focus`; false.
    bool refuse(const QString &message, QWidget *focus = nullptr, int icon = vbCritical);
    static void reportFailure(const db::DbError &error) { shell::reportFailure(error); }
    // The date-order check: a first day later than the last is refused with the
    // message (critical icon), the focus to the first picker; false then.
    bool checkDateOrder(const QString &message);
    // Empties the grid, headings too, and leaves two rows.
    void blankGrid() { m_grid.clear(); }

    // ---- Grid procedures -------------------------------------------------------------
    void RowHeading() { m_grid.RowHeading(); }
    void FillGrid(ViewData &&data) { m_grid.fill(std::move(data)); }
    void TotalAll() { m_totals.TotalAll(*MSHF()); }
    void ChangeCellColour() { m_grid.ChangeCellColour(); }

    // ---- Print -------------------------------------------------------------------
    void setPrint(const PrintSpec &spec) { m_print = spec; }
    // Extra checks after the question (a date-order check); false ends the click.
    virtual bool checkPrint() { return true; }
    // The print road: the question; checkPrint; FromDateText/ToDateText from the last
    // View's period; the print table written in one transaction (a failure: told,
    // rolled back, nothing shown); then the viewer.
    bool runPrint(const PrintSpec &spec);
    QVariant cellText(int row, int column) const { return m_grid.cellText(row, column); }
    QVariant cellNumber(int row, int column) const { return m_grid.cellNumber(row, column); }
    QVariant cellDateText(int row, int column) const { return m_grid.cellDateText(row, column); }

    // The period a print carries: the last View's, or the pickers' when there was none.
    QDate printedFrom() const { return m_viewed ? m_viewedFrom : fromDate(); }
    QDate printedTo() const { return m_viewed ? m_viewedTo : toDate(); }
    // The date-order check of a print, on the period it prints; false after the
    // message (critical icon, the focus to the first picker).
    bool checkPrintedDateOrder(const QString &message);

    // Sets FromDateText and ToDateText (a one-day window: the same day twice).
    void setPeriodTexts() { setPeriodTexts(fromDate(), toDate()); }
    static void setPeriodTexts(const QDate &from, const QDate &to);

    QWidget *topPanel() const { return m_inputs.topPanel(); }
    QWidget *bottomPanel() const { return m_inputs.bottomPanel(); }
    // A caption line above MSHF (a window of several grids names each one).
    QLabel *setGridCaption(const QString &text);
    // A frame captioned `caption` (its blanks as written) around MSHF and the footer
    // panel under it.
    QGroupBox *frameGrid(const QString &name, const QString &caption);
    // A frame captioned `caption` around a grid of the window's own and its footer.
    static QGroupBox *captionedFrame(const QString &name, const QString &caption, QWidget *grid, QWidget *footer);
    // A widget of the window's own below the footer panel (a second grid and its
    // boxes), in the order added.
    void addBelowFooter(QWidget *widget, int stretch = 0);
    // A note in dark red under everything, empty (and so unseen) until a View has
    // something to tell beside the grid, such as rows that no column counts.
    static QLabel *noteLabel(const QString &name);

    void showEvent(QShowEvent *event) override;

private:
    QString m_className;
    QSize m_designSize;
    bool m_loaded = false;

    EnterChain *m_keys;
    ReportInputs m_inputs;
    ReportGrid m_grid;
    FooterTotals m_totals;
    PrintSpec m_print;

    QPushButton *m_viewButton = nullptr;
    QPushButton *m_printButton = nullptr;
    int m_billColumn = -1;
    QString m_billViewer = QStringLiteral("FrmBillView");
    bool m_blankBeforeChecks = false;

    bool m_viewed = false;
    QDate m_viewedFrom;
    QDate m_viewedTo;
    QHash<const QWidget *, QString> m_viewedTexts;
};

} // namespace shell
