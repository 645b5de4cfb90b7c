#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/MDIReport.h"

class QLineEdit;
class QPushButton;

namespace shell {



// The sign-in window "OWNER PASS WORD": the user name, confirmed with Enter, unlocks
// the password box; a correct password, confirmed with Enter, opens the connection
// and the main window. The restricted password switches "PROFIT REPORT" off.
class frmownerpassword : public QWidget
{
    Q_OBJECT

public:
    explicit frmownerpassword(QWidget *parent = nullptr);
    ~frmownerpassword() override;

    // The main window opened by a successful sign-in (nullptr before).
    MDIReport *mainWindow() const { return m_main; }
    bool signedIn() const { return m_signedIn; }

    // Event procedures.
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    void Text1_Enter();
    void Text2_Enter();
    // 0 = wrong, 1 = full access, 2 = restricted (compared first).
    int passwordKind(const QString &typed) const;
    bool userNameAccepted() const;
    void signIn(bool restricted);

    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPointer<MDIReport> m_main;
    QPointer<QObject> m_settingsRefresh; // until the sign-in closes
    bool m_signedIn = false;
    bool m_ending = false;
};

} // namespace shell
