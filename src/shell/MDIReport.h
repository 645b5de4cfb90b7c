#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;
class QMdiArea;
class QMenu;
class QPushButton;
class QToolBar;

namespace shell {

// The main window: the MDI frame in which every report window opens, with the seven
// menus, the toolbar and the four button panels. Its load reads the receipt's
// closing lines (tword) and the receipt-printer settings (PrinterSet) into Module2.
class MDIReport : public QMainWindow
{
    Q_OBJECT

public:
    explicit MDIReport(QWidget *parent = nullptr);
    ~MDIReport() override;

    QMdiArea *mdiArea() const { return m_area; }

    // The restricted sign-in switches the menu "PROFIT REPORT" off.
    void setProfitMenuEnabled(bool enabled);

    // A menu (by its name, e.g. "ProfitReport") or a menu item (e.g. "DailySalesReport").
    QMenu *menu(const QString &name) const;
    QAction *menuItem(const QString &name) const;
    // A toolbar button by its key ("sales", "purchase", "tax", "printer", "exit").
    QAction *toolbarButton(const QString &key) const;
    // A panel (Picture1 .. Picture4).
    QFrame *panel(const QString &name) const;

    // Event procedures.
    void Toolbar1_ButtonClick(const QString &key);
    void CmdExit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void MDIForm_Load();
    // The caption: ShopTitle as the settings now hold it (they are refreshed at each
    // press while the main window lives, Settings::refreshAtEachPress).
    void showShopTitle();
    void buildMenus();
    void buildToolbar();
    void buildPanels();
    QFrame *addPanel(const QString &name, int widthTwips, const QColor &colour);
    QPushButton *addPanelButton(QFrame *panel, const QString &name, const QString &caption, const QString &opens);
    void showOnly(QFrame *panel);

    QMdiArea *m_area = nullptr;
    QToolBar *m_toolbar = nullptr;
    QList<QMenu *> m_menus;
    QList<QFrame *> m_panels;
};

} // namespace shell
