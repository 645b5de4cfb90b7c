/*
 * Builds the main window: four fixed-width button panels on the left, the MDI area stretched over
 * the rest, seven menus made from a static table, and a five-button toolbar. Menu items and panel
 * buttons open windows by class name through WindowRegistry and are enabled only when the registry
 * knows that name. The toolbar's sales and purchase keys show one panel and hide the others, each
 * panel's exit button hides them all, and load starts with all of them hidden. The constructor
 * builds the panels, area, menus and toolbar before load, since load hides the panels and sets the
 * caption.
 */
#include "shell/MDIReport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

#include "db/DbError.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "shell/Module2.h"
#include "shell/ReceiptSettings.h"
#include "shell/ProgramStart.h"
#include "shell/Settings.h"
#include "shell/WindowRegistry.h"

namespace shell {

namespace {

// A menu item: its name, caption and the window class it opens. `opens` empty: the
// item does nothing; `procedure`: it runs a registered procedure instead.
struct MenuItem
{
    const char *name;
    const char *caption;
    const char *opens;
    // An item switched off stays disabled even when its window is registered, as Cost Veriation
    // is.
    bool switchedOff = false;
    // When set, opens names a procedure for WindowRegistry::runProcedure rather than a window
    // class.
    bool procedure = false;
};

// A top-level menu; switchedOff disables the whole menu, whatever its items' own states.
struct MenuSpec
{
    const char *name;
    const char *caption;
    bool switchedOff;
    std::initializer_list<MenuItem> items;
};

// Built once on first use; its order is the menu bar's order from left to right, and each item's
// order within its menu.
const std::initializer_list<MenuSpec> &menuSpecs()
{
    static const std::initializer_list<MenuSpec> specs = {
        {"SalesReport", "SALES REPORT", false, {
            {"DailySalesReport", "DAILY SALES REPORT", "frmDailyS_R"},
            {"MonthlySalesReport", "MONTHLY SALES REPORT", "frmmonthlySR"},
            {"CounterWiseSales", "COUNTER WISE SALES", "frmDetailSales1"},
            {"DailyItemwiseSReport", "DAILY ITEMWISE SALES REPORT", "frmdailyIwiseSR"},
            {"MonthlyItemwiseSReport", "MONTHLY ITEMWISE SALES REPORT", "frmItemSalesReport"},
            {"UserWiseReport", "USER WISE REPORT", "frmUserReport"},
            {"CatagorySales", "CATAGORY WISE SALES", "FrmCatagorysale"},
            {"SupplierWiseSales", "SUPPLIER WISE SALES", "frmSupplierSales"},
            {"DailyCashSalesReport", "DAILY CASH SALES REPORT", "frmDailyCashsales"},
            {"MonthlyCashSalesReport", "MONTHLY CASH SALES REPORT", "frmMonthlyCashSales"},
            {"MonthlyCrSales", "MONTHLY CREDIT SALES REPORT", "frmMonthlyCreditSales"},
            {"BillToBillReport", "Bill To Bill Report", "fBillToBill"},
            {"SaleReturnReport", "Sale Return Report", "frmSaleReturn"},
            {"SaleByValue", "Sales By Value", "frmSalesByValue"},
            {"MobilePayDetails", "Mobile Pay Details", "frmMobilePayDetails"},
        }},
        {"ProfitReport", "PROFIT REPORT", false, {
            {"MonthlyProfitReport", "MONTHLY PROFIT REPORT", "frmMonthlyProfit"},
            {"CatagoryWiseProfit", "Catagory Wise Profit", "frmCatagoryProfit"},
            {"ProfitPercentWise", "Profit Percent Wise", "frmProfitPercent"},
            {"SaleProfit", "SALE PROFIT", "FrmSaleProfit"},
            {"BillWiseProfit", "Bill Wise Profit", "frmBillWiseProfit"},
            {"TotPurchaseReport", "TOT Purchase Report", "frmTotPurchaseReport"},
            {"TotSalesReport", "TOT Sales Report", "frmTotSales"},
            {"ProductEditReport", "Product Edit Report", "frmProductEditReport"},
            {"StockAdjustReport", "Stock Adjust Report", "frmStockAdjustReport"},
            {"StockZeroReport", "Stock Zero Report", "frmStockZero"},
            {"OptimumStock", "Optimum Stock", "frmOptimumStock"},
            {"SaleRateDiff", "Sale Rate Difference", "frmSaleRateDiff"},
            {"StockReport", "Stock Report", "frmStockReport"},
        }},
        {"GraphView", "Graph View", false, {
            {"GrForAMonth", "For A Month", "frmBarChartDay"},
            {"GrForAYear", "For A Year", "frmBarChart"},
            {"GrForACounter", "For A Counter", "frmBarChartCounter"},
            {"GrForaStaff", "For A Staff", "frmBarChartUser"},
            {"GrForCatagory", "For A Catagory", "frmBarChartCatagory"},
            {"CostVeriation", "Cost Veriation", "frmBarChartCost", true},
        }},
        {"PurchaseReport", "PURCHASE REPORT", false, {
            {"MonthlyPurchaseReport", "Monthly Purchase Report", "frmMPreport"},
            {"MonthlyIWpurreport", "Product Purchase Report", "frmItemPurchaseReport"},
            {"MonthlyPaymentReport", "Total Purchase Report", "frmTotalPurchase"},
        }},
        {"Taxreport", "TAX REPORT", false, {
            {"DateWiseSalesReport", "Date Wise Sales Report", "frmDateWise"},
            {"DateWiseGstReport", "Date Wise Gst Report", "frmDateWiseGst"},
            {"HSNSalesTaxReport", "HSN SALES REPORT", "frmHsnSalesReport"},
            {"GstModify", "Gst Modify in Sales", "frmGstModifySales"},
            {"SGSTPurchaseReport", "SGST PURCHASE REPORT", "frmSgstPurchase"},
            {"IGSTPurchaseReport", "IGST PURCHASE REPORT", "frmIgstPurchase"},
            {"PurchaseReportGst", "Purchase Report Gst", "frmPurchaseReport"},
            {"RateOfGst", "RATE OF GST", "frmRateOfTax"},
            {"RateOfIgst", "RATE OF GST IGST", "frmRateOfGstI"},
            {"hsnB2b", "HSN B2B", "frmHsnB2B"},
            {"B2BReport", "B2B Report", "frmBtoB"},
            {"RateOfGstB2B", "Rate Of Gst B2B", "frmRateOfGstB2B"},
        }},
        {"DeleteBills", "DELETE BILLS", true, {
            {"StartDeleteBills", "START DELETE BILLS", "StartDeleteBills", false, true},
            {"CatagorySDelete", "Catagory Sale Delete", "frmCatSaleDelete", true},
            {"CatagoryWSaleDelete", "Catagory Whole Sale Delete", "frmCatWSaleDelete", true},
        }},
        {"Settings", "Settings", false, {
            {"PrinterSettings", "Printer Settings", ""},
            {"Points", "Sale Points", "frmPoints"},
            {"CustomerGift", "Customer Gifts", "frmGiftAndPoints"},
        }},
    };
    return specs;
}

// Menu captions are the program's own texts: an '&' in one would be a mnemonic.
QString plainCaption(const char *caption)
{
    // For example, a caption R&D becomes R&&D, which the menu shows as R&D.
    return QString::fromLatin1(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The square picture at the top of a panel.
QPixmap panelPicture(const QString &letter, const QColor &colour, int size)
{
    // Drawn on a transparent square with sides of length size; the rounded box is inset 2 px so
    // the 2 px white pen is not clipped, and the letter's pixel size is half the side, e.g. 16 px
    // on a 32 px picture.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour.darker(150));
    p.setPen(QPen(Qt::white, 2));
    p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), 8, 8);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size / 2);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    return pm;
}

// A maximised child window is named in the main window's caption. Qt writes it as
// "<caption> - [<child>]"; the caption already ends in "  - ", which gave
// "SHOP  -  - [CHILD]". The caption's own hyphen is the separator: "SHOP  - [CHILD]".
class CaptionTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Only the maximised-caption pattern is rewritten; an empty result for any other text lets
        // Qt fall back to the other translators or the source text.
        if (qstrcmp(context, "QMdiSubWindow") == 0 && qstrcmp(sourceText, "%1 - [%2]") == 0)
            return QStringLiteral("%1[%2]");
        return QString();
    }
    // A QTranslator with no loaded file counts as empty; this one loads none, so it reports itself
    // as not empty.
    bool isEmpty() const override { return false; }
};

void installCaptionTranslator()
{
    // The QPointer notices when the translator has been deleted with its application, so a later
    // application gets a new one, while a second main window does not install it twice.
    static QPointer<CaptionTranslator> installed;
    // Without an application object there is nothing to parent the translator to or install it
    // into.
    if (installed || !QCoreApplication::instance())
        return;
    installed = new CaptionTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}

} // namespace

MDIReport::MDIReport(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIReport"));
    installCaptionTranslator();

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    // Zero margins and spacing let the panels and the area meet each other and the window's edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    buildPanels();
    // The panels go into the row before the area, so they stand to its left in the order
    // buildPanels made them.
    for (QFrame *p : std::as_const(m_panels))
        layout->addWidget(p);

    m_area = new QMdiArea(central);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    // &H00F3E8C5 is a BGR colour.
    m_area->setBackground(QColor(0xC5, 0xE8, 0xF3));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stretch 1: the area takes all the width left after the panels' fixed widths.
    layout->addWidget(m_area, 1);
    setMainArea(m_area);

    buildMenus();
    buildToolbar();
    // The window's starting size, given in twips and turned into pixels.
    resize(twipsToPixels(14640), twipsToPixels(9270));

    // Load runs after the panels and menus exist, since it hides the panels.
    MDIForm_Load();
    settingsToldAlready(Settings::loadedPath());
    Settings::refreshAtEachPress(this, [this] { showShopTitle(); },
                                 [] { tellSettings(Settings::loadedPath(), true); });
}

MDIReport::~MDIReport()
{
    // Clears the registration only if it still names this window's area, so a newer main window's
    // area is left in place.
    if (mainArea() == m_area)
        setMainArea(nullptr);
}

void MDIReport::showShopTitle()
{
    // The caption ends in two spaces and a hyphen, which CaptionTranslator's pattern relies on to
    // give "<title>  - [<child>]" for a maximised child.
    setWindowTitle(Module2::ShopTitle + QStringLiteral("  - "));
}

void MDIReport::MDIForm_Load()
{
    using namespace Module2;

    readReceiptSettings();

    showShopTitle();
    // Every panel starts hidden; the toolbar's sales and purchase buttons show one.
    for (QFrame *p : std::as_const(m_panels))
        p->hide();
}

void MDIReport::buildMenus()
{
    for (const MenuSpec &spec : menuSpecs()) {
        // The name goes on both the menu and its action: menu() matches on the QMenu's object
        // name.
        QMenu *m = menuBar()->addMenu(plainCaption(spec.caption));
        m->setObjectName(QString::fromLatin1(spec.name));
        m->menuAction()->setObjectName(QString::fromLatin1(spec.name));
        for (const MenuItem &item : spec.items) {
            QAction *a = m->addAction(plainCaption(item.caption));
            a->setObjectName(QString::fromLatin1(item.name));
            // An empty opens, as for Printer Settings, leaves the item enabled with nothing
            // connected.
            const QString target = QString::fromLatin1(item.opens);
            bool available = true;
            if (item.procedure) {
                available = WindowRegistry::containsProcedure(target);
                // The target is captured by value, so each lambda keeps its own name after the
                // loop moves on.
                connect(a, &QAction::triggered, this, [target] { WindowRegistry::runProcedure(target); });
            } else if (!target.isEmpty()) {
                // No placeholder windows: an item stays off until its window exists.
                available = WindowRegistry::contains(target);
                connect(a, &QAction::triggered, this, [target] { OpenWindow(target); });
            }
            // For example, Cost Veriation stays off even if frmBarChartCost is registered, and an
            // unregistered window's item is off whatever switchedOff says.
            a->setEnabled(available && !item.switchedOff);
        }
        // Disabling the menu action leaves each item's own state as it was; Delete Bills is
        // switched off this way.
        if (spec.switchedOff)
            m->menuAction()->setEnabled(false);
        m_menus << m;
    }
}

void MDIReport::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    struct Button
    {
        const char *caption;
        const char *key;
        const char *letter;
        QColor colour;
    };
    // Each key is both the action's object name and its data; toolbarButton looks it up by data,
    // and Toolbar1_ButtonClick branches on it.
    const Button buttons[] = {
        {"   Sales  ", "sales", "S", QColor(0x4A, 0x6F, 0xA5)},
        {"Purchase", "purchase", "P", QColor(0x8A, 0x5A, 0x8F)},
        {"Tax", "tax", "T", QColor(0x6A, 0x8F, 0x5A)},
        {"Printer", "printer", "Pr", QColor(0x60, 0x60, 0x60)},
        {"Exit", "exit", "\u00D7", QColor(0xB0, 0x40, 0x40)},
    };
    for (const Button &b : buttons) {
        // The colour is lightened here and darkened again inside panelPicture, so the icon's box
        // comes out near the base colour.
        const QIcon picture(panelPicture(QString::fromUtf8(b.letter), b.colour.lighter(150), 32));
        QAction *a = m_toolbar->addAction(picture, QString::fromLatin1(b.caption));
        const QString key = QString::fromLatin1(b.key);
        a->setObjectName(key);
        a->setData(key);
        // The tax and printer keys reach Toolbar1_ButtonClick too, where no branch matches them.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

QFrame *MDIReport::addPanel(const QString &name, int widthTwips, const QColor &colour)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    // The width is fixed, so the layout gives every extra pixel to the MDI area.
    panel->setFixedWidth(twipsToPixels(widthTwips));
    panel->setFrameShape(QFrame::StyledPanel);
    // Auto-fill is needed for the gradient set as the Window brush to be painted.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    QLinearGradient gradient(0, 0, 0, 1);
    // Object mode maps 0..1 onto the panel's own box: lighter at the top and the base colour at
    // the bottom, at any height.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, colour.lighter(130));
    gradient.setColorAt(1, colour);
    pal.setBrush(QPalette::Window, gradient);
    panel->setPalette(pal);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto *picture = new QLabel(panel);
    const int side = twipsToPixels(1200);
    // Picture1 gets S, Picture2 T, Picture3 P and any other name %.
    picture->setPixmap(panelPicture(name == QLatin1String("Picture1")   ? QStringLiteral("S")
                                    : name == QLatin1String("Picture2") ? QStringLiteral("T")
                                    : name == QLatin1String("Picture3") ? QStringLiteral("P")
                                                                        : QStringLiteral("%"),
                                    colour, side));
    picture->setAlignment(Qt::AlignHCenter);
    layout->addWidget(picture);
    // The creation order kept in m_panels is the left-to-right order in the window.
    m_panels << panel;
    return panel;
}

QPushButton *MDIReport::addPanelButton(QFrame *panel, const QString &name, const QString &caption, const QString &opens)
{
    auto *button = new QPushButton(caption, panel);
    button->setObjectName(name);
    button->setMinimumHeight(twipsToPixels(495));
    // The static_cast holds only for panels made by addPanel, whose layout is a QVBoxLayout.
    static_cast<QVBoxLayout *>(panel->layout())->addWidget(button);
    // With no target, the button stays enabled and unconnected; the caller connects it, as it does
    // for the exit buttons.
    if (!opens.isEmpty()) {
        button->setEnabled(WindowRegistry::contains(opens));
        connect(button, &QPushButton::clicked, this, [opens] { OpenWindow(opens); });
    }
    return button;
}

void MDIReport::buildPanels()
{
    // The panels are made in the order sales, tax, purchase, profit, which is their order from
    // left to right.
    QFrame *sales = addPanel(QStringLiteral("Picture1"), 2925, QColor(0x4A, 0x6F, 0xA5));
    addPanelButton(sales, QStringLiteral("cmdDailySales"), QStringLiteral("DAILY SALES "), QStringLiteral("frmDailyS_R"));
    addPanelButton(sales, QStringLiteral("cmdMonthlySales"), QStringLiteral("MONTHLY SALES "), QStringLiteral("frmmonthlySR"));
    addPanelButton(sales, QStringLiteral("cmdDailyItemWise"), QStringLiteral("DAILY ITEMWISE"), QStringLiteral("frmdailyIwiseSR"));
    addPanelButton(sales, QStringLiteral("cmdMonItemWise"), QStringLiteral("MONTHLY ITEMWISE SALES"), QStringLiteral("frmItemSalesReport"));
    addPanelButton(sales, QStringLiteral("cmdUserWise"), QStringLiteral("USER WISE"), QStringLiteral("frmUserReport"));
    addPanelButton(sales, QStringLiteral("cmdCatWise"), QStringLiteral("CATEGORY WISE"), QStringLiteral("FrmCatagorysale"));
    addPanelButton(sales, QStringLiteral("cmdDailyCashSal"), QStringLiteral("DAILY CASH SALES"), QStringLiteral("frmDailyCashsales"));
    addPanelButton(sales, QStringLiteral("cmdMonCashSal"), QStringLiteral("MONTHLY CASH SALES"), QStringLiteral("frmMonthlyCashSales"));
    addPanelButton(sales, QStringLiteral("Command1"), QStringLiteral("MONTHLY CREDIT SALES"), QStringLiteral("frmMonthlyCreditSales"));
    addPanelButton(sales, QStringLiteral("cmdBillToBill"), QStringLiteral("BILL TO BILL"), QStringLiteral("fBillToBill"));
    addPanelButton(sales, QStringLiteral("CmdSaleRet"), QStringLiteral("SALE RETURN"), QStringLiteral("frmSaleReturn"));

    QFrame *tax = addPanel(QStringLiteral("Picture2"), 2805, QColor(0x6A, 0x8F, 0x5A));
    addPanelButton(tax, QStringLiteral("CmdSalesTax"), QStringLiteral("SALES TAX "), QString());
    addPanelButton(tax, QStringLiteral("CmdPurchaseTax"), QStringLiteral("PURCHASE TAX"), QString());
    addPanelButton(tax, QStringLiteral("CmdSupplierTax"), QStringLiteral("SUPPLIER TAX"), QString());
    addPanelButton(tax, QStringLiteral("CmdItemWise"), QStringLiteral("ITEM WISE"), QString());

    QFrame *purchase = addPanel(QStringLiteral("Picture3"), 2805, QColor(0x8A, 0x5A, 0x8F));
    addPanelButton(purchase, QStringLiteral("CmdMonthlyPurchase"), QStringLiteral("MONTHLY PURCHASE"), QStringLiteral("frmMPreport"));
    addPanelButton(purchase, QStringLiteral("cmdMonthlyIW"), QStringLiteral("MONTHLY ITEM WISE"), QStringLiteral("frmItemPurchaseReport"));
    addPanelButton(purchase, QStringLiteral("CmdMonthlyPayment"), QStringLiteral("TOTAL PURCHASE"), QStringLiteral("frmTotalPurchase"));

    QFrame *profit = addPanel(QStringLiteral("Picture4"), 2805, QColor(0xA5, 0x7A, 0x4A));
    addPanelButton(profit, QStringLiteral("cmdMonthlyProfit"), QStringLiteral("MONTHLY PROFIT"), QStringLiteral("frmMonthlyProfit"));
    addPanelButton(profit, QStringLiteral("CmdSaleProfit"), QStringLiteral("SALE PROFIT"), QStringLiteral("FrmSaleProfit"));

    // One control array of four "EXIT BUTTONS", indexes 0 (sales), 1 (profit), 2
    // (purchase), 3 (tax); the index changes nothing.
    const QList<QPair<QFrame *, int>> exits = {{sales, 0}, {profit, 1}, {purchase, 2}, {tax, 3}};
    // Exit buttons come last in each panel and a stretch follows, so all the buttons pack at the
    // top of the panel.
    for (const auto &[panel, index] : exits) {
        QPushButton *exit = addPanelButton(panel, QStringLiteral("CmdExit"), QStringLiteral("EXIT BUTTONS"), QString());
        // The index is kept only as a property; CmdExit_Click ignores which button was pressed.
        exit->setProperty("index", index);
        connect(exit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });
        static_cast<QVBoxLayout *>(panel->layout())->addStretch(1);
    }
}

void MDIReport::showOnly(QFrame *shown)
{
    // A null shown hides every panel.
    for (QFrame *p : std::as_const(m_panels))
        p->setVisible(p == shown);
}

void MDIReport::Toolbar1_ButtonClick(const QString &key)
{
    // Only exit, sales and purchase have a branch; tax and printer do nothing here, and Picture2
    // and Picture4 are never shown from here.
    if (key == QLatin1String("exit"))
        endProgram(0);
    else if (key == QLatin1String("sales"))
        showOnly(panel(QStringLiteral("Picture1")));
    else if (key == QLatin1String("purchase"))
        showOnly(panel(QStringLiteral("Picture3")));
}

void MDIReport::CmdExit_Click()
{
    showOnly(nullptr);
}

void MDIReport::setProfitMenuEnabled(bool enabled)
{
    QMenu *m = menu(QStringLiteral("ProfitReport"));
    if (!m)
        return;
    m->menuAction()->setEnabled(enabled);
    // Its items go with it, so that nothing (a shortcut, a script) reaches them either;
    // switching back on restores what each item was.
    for (QAction *a : m->actions()) {
        // Each disabling records the state the item shows at that moment, so the state restored is
        // the one seen at the latest disabling call.
        if (!enabled) {
            a->setProperty("vemoWasEnabled", a->isEnabled());
            a->setEnabled(false);
        } else if (a->property("vemoWasEnabled").isValid()) {
            a->setEnabled(a->property("vemoWasEnabled").toBool());
        }
    }
}

QMenu *MDIReport::menu(const QString &name) const
{
    // A linear search in build order; the first match wins, and null means there is no such menu.
    for (QMenu *m : m_menus)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

QAction *MDIReport::menuItem(const QString &name) const
{
    // Searches every menu's items in order, so an item name found in two menus returns the first.
    for (QMenu *m : m_menus)
        for (QAction *a : m->actions())
            if (a->objectName() == name)
                return a;
    return nullptr;
}

QAction *MDIReport::toolbarButton(const QString &key) const
{
    // Matches the key stored as action data, not the caption, whose spacing differs.
    for (QAction *a : m_toolbar->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

QFrame *MDIReport::panel(const QString &name) const
{
    // Null for a name not among Picture1 to Picture4.
    for (QFrame *p : m_panels)
        if (p->objectName() == name)
            return p;
    return nullptr;
}

void MDIReport::closeEvent(QCloseEvent *event)
{
    // The report windows close with the main window; the report viewer is a window
    // of its own and stays until the user closes it.
    m_area->closeAllSubWindows();
    QMainWindow::closeEvent(event);
}

} // namespace shell
