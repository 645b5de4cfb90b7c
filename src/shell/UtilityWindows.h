#pragma once

#include <QIcon>
#include <QWidget>

class QListWidget;
class QPushButton;

// Three windows that are part of the program but that nothing opens: a table-creation
// window, a bill list and the holder of the program's icon. None is registered with
// the window registry, so no menu, button or other window can reach them.
namespace shell {

// A child window with no caption, opening maximized.
class frmCreatT : public QWidget
{
    Q_OBJECT

public:
    explicit frmCreatT(QWidget *parent = nullptr);

    void CmdTable_Click();
    void cmdClose_Click();
    void Command1_Click() {}

private:
    QPushButton *CmdTable = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *Command1 = nullptr;
};

// A child window with no caption: a list of every bill, appended again on each click.
class frmList : public QWidget
{
    Q_OBJECT

public:
    explicit frmList(QWidget *parent = nullptr);

    void Command1_Click();
    QListWidget *list() const { return List1; }

private:
    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr;
};

// A top-level window with no caption and no controls that holds the program's icon:
// a 32 x 32 picture in two colours and one in sixteen colours.
class frmIcon1 : public QWidget
{
    Q_OBJECT

public:
    explicit frmIcon1(QWidget *parent = nullptr);

    static QIcon programIcon();
};

} // namespace shell
