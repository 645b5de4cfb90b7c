#include "shell/frmownerpassword.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"
#include "platform/Twips.h"
#include "shell/MDIReport.h"
#include "shell/Module2.h"
#include "shell/ProgramStart.h"
#include "shell/Settings.h"
#include "shell/WindowRegistry.h"

namespace shell {

namespace {

QFont boxFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

bool isEnterKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

frmownerpassword::frmownerpassword(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmownerpassword"));
    setWindowTitle(QStringLiteral("OWNER PASS WORD"));
    setFixedSize(twipsToPixels(6600), twipsToPixels(3855));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(4080, 1200, 2295, 360));
    Text1->setFont(boxFont());

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(4080, 1920, 2295, 360));
    Text2->setFont(boxFont());
    Text2->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*", whatever the platform's own mask character.
    Text2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    Command1 = new QPushButton(QStringLiteral("O K"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(240, 120, 1455, 735));
    Command1->setAutoDefault(true);

    Command2 = new QPushButton(QStringLiteral("CANCEL"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(4320, 2400, 1455, 735));
    Command2->setAutoDefault(true);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);

    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }

    Form_Load();
    // The owner set with vemo-settings while the sign-in shows (the mend that the box
    // before it gives) holds from the next key or click, as in the main window.
    settingsToldAlready(Settings::loadedPath());
    m_settingsRefresh = Settings::refreshAtEachPress(this, [this] { update(); },
                                                     [] { tellSettings(Settings::loadedPath(), true); });
}

frmownerpassword::~frmownerpassword() = default;

void frmownerpassword::Form_Load()
{
    Command1->setVisible(false);
    Text2->setReadOnly(true);
    Text1->setFocus();
}

bool frmownerpassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Text1 && isEnterKey(key)) {
            Text1_Enter();
            return true;
        }
        if (watched == Text2 && isEnterKey(key)) {
            Text2_Enter();
            return true;
        }
        if (watched == Text2 && key->key() == Qt::Key_Up) {
            Text1->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && (watched == Text1 || watched == Text2)) {
        Module2::SelectAllText(static_cast<QWidget *>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

bool frmownerpassword::userNameAccepted() const
{
    // An owner name that was never set accepts nobody, an empty box included.
    return !Module2::OwnerUserName.isEmpty() && Text1->text() == Module2::OwnerUserName;
}

void frmownerpassword::Text1_Enter()
{
    Text1->setText(Text1->text().toUpper());
    if (userNameAccepted()) {
        Text2->setReadOnly(false);
        Text2->setFocus();
    } else {
        Text1->clear();
        Text1->setFocus();
        // A settings file not read at all sets no owner: the sign-in says so, with the
        // mend, rather than turn every name away in silence.
        const bool notRead = Settings::loadFaultUnreadable() || !Settings::loadFaultNotText().isEmpty();
        if (Module2::OwnerUserName.isEmpty() && notRead)
            MsgBox(settingsPrompt(Settings::loadedPath()), vbExclamation, Module2::ShopTitle);
    }
}

int frmownerpassword::passwordKind(const QString &typed) const
{
    if (PasswordHash::verify(typed, Module2::RestrictedPasswordHash))
        return 2;
    if (PasswordHash::verify(typed, Module2::FullAccessPasswordHash))
        return 1;
    return 0;
}

void frmownerpassword::Text2_Enter()
{
    Text2->setText(Text2->text().toUpper());
    const int kind = passwordKind(Text2->text());
    if (kind == 0) {
        Text2->clear();
        MsgBox(QStringLiteral("Enter the Correct Password"), vbCritical, Module2::ShopTitle);
        Text2->setFocus();
        return;
    }
    signIn(kind == 2);
}

void frmownerpassword::Command1_Click()
{
    const QString typed = Text2->text().toUpper();
    const int kind = passwordKind(typed);
    if (kind == 0) {
        Text2->clear();
        MsgBox(QStringLiteral("Enter the Correct Password"), vbCritical, Module2::ShopTitle);
        Text2->setFocus();
        return;
    }
    signIn(kind == 2);
}

void frmownerpassword::signIn(bool restricted)
{
    // The password box stays open once a user name was accepted, so the name may have
    // been changed since: it must still be the owner's when the password is accepted.
    Text1->setText(Text1->text().toUpper());
    if (!userNameAccepted()) {
        Text1->clear();
        Text2->clear();
        Text2->setReadOnly(true);
        Text1->setFocus();
        return;
    }

    if (!Module2::OpenConnection()) {
        // OpenConnection has told the user. A ConnectionString line of the settings that
        // is not read is mended while the sign-in shows (the box says so): it stays.
        if (!Settings::connectionFault().isEmpty()) {
            Text2->clear();
            Text2->setFocus();
            return;
        }
        // Nothing else can run without the database.
        m_ending = true;
        close();
        endProgram(1);
        return;
    }

    m_signedIn = true;
    // The registry itself keeps the restricted session out of the profit windows,
    // whatever road would open one.
    setRestrictedSession(restricted);
    auto *main = new MDIReport;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->showMaximized();
    if (restricted)
        main->setProfitMenuEnabled(false);
    m_main = main;
    close();
}

void frmownerpassword::Command2_Click()
{
    close();
}

void frmownerpassword::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    delete m_settingsRefresh; // the main window reads the settings from here on
    // Closed before signing in (CANCEL or the close box): the program ends, nothing opened.
    if (!m_signedIn && !m_ending) {
        m_ending = true;
        endProgram(0);
    }
}

void frmownerpassword::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
    gradient.setColorAt(1, QColor(0x5B, 0x86, 0xC5));
    p.fillRect(rect(), gradient);

    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPointSizeF(13);
    p.setFont(title);
    p.setPen(QColor(0xF3, 0xE8, 0xC5));
    p.drawText(twipsRect(1900, 240, 4500, 600), Qt::AlignRight | Qt::AlignVCenter, Module2::ShopTitle);

    QFont label = boxFont();
    p.setFont(label);
    p.setPen(Qt::white);
    p.drawText(twipsRect(1800, 1200, 2160, 360), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("USER NAME"));
    p.drawText(twipsRect(1800, 1920, 2160, 360), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("PASS WORD"));

    // A key, drawn: the window's picture.
    p.setPen(QPen(QColor(0xF3, 0xE8, 0xC5), twipsToPixels(90)));
    p.setBrush(Qt::NoBrush);
    const QRect ring = twipsRect(480, 1560, 720, 720);
    p.drawEllipse(ring);
    const int y = ring.center().y();
    p.drawLine(ring.right(), y, ring.right() + twipsToPixels(1000), y);
    p.drawLine(ring.right() + twipsToPixels(700), y, ring.right() + twipsToPixels(700), y + twipsToPixels(260));
    p.drawLine(ring.right() + twipsToPixels(950), y, ring.right() + twipsToPixels(950), y + twipsToPixels(200));
}

} // namespace shell
