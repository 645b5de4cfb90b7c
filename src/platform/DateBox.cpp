#include "platform/DateBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include "platform/MsgBox.h"

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");
constexpr QChar kBlank = u'_';
constexpr int kLength = 10;   // "dd/MM/yyyy"

bool isSlashAt(int pos)
{
    return pos == 2 || pos == 5;
}

// "dd/MM/yyyy" with digits or blanks: the box's own text while the user types.
bool hasBoxShape(const QString &text)
{
    if (text.size() != kLength)
        return false;
    for (int i = 0; i < kLength; ++i) {
        const QChar c = text.at(i);
        if (isSlashAt(i) ? c != u'/' : !(c == kBlank || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// The first position of the section that holds `pos` (0 day, 3 month, 6 year).
int sectionStart(int pos)
{
    return pos < 3 ? 0 : pos < 6 ? 3 : 6;
}

std::function<QString()> &titleProvider()
{
    static std::function<QString()> provider;
    return provider;
}

} // namespace

DateBox::DateBox(QWidget *parent)
    : DateBox(QDate::currentDate(), parent)
{
}

DateBox::DateBox(const QDate &date, QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(kFormat);
    setCalendarPopup(true);
    setDateRange(firstDate(), lastDate());
    setDate(date);
    lineEdit()->installEventFilter(this);
}

QDate DateBox::firstDate()
{
    return QDate(1900, 1, 1);
}

QDate DateBox::lastDate()
{
    return QDate(9998, 12, 31);
}

void DateBox::setMessageTitle(std::function<QString()> title)
{
    titleProvider() = std::move(title);
}

QString DateBox::valueText() const
{
    return date().toString(kFormat);
}

QString DateBox::editText() const
{
    const QString t = lineEdit()->text();
    // Anything but the box's own shape starts again from the value.
    return hasBoxShape(t) ? t : valueText();
}

QValidator::State DateBox::validate(QString &input, int &pos) const
{
    // The spin box's own reading mends what it is given (31/02 becomes 28/02): typed
    // text of the box's shape is judged here and never changed.
    if (hasBoxShape(input))
        return dateOf(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DateBox::fixup(QString &input) const
{
    if (!hasBoxShape(input))
        QDateEdit::fixup(input);
}

bool DateBox::typing() const
{
    return lineEdit()->text() != valueText();
}

void DateBox::showEditText(const QString &text, int cursor)
{
    // The spin box must not read the half-typed text: it would put its value back
    // without a word, or take a wrong date from it.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}

QDate DateBox::dateOf(const QString &text) const
{
    if (text.size() != kLength || text.contains(kBlank))
        return {};
    // Read by hand: QDate::fromString turns 31/02 into the last day of February.
    bool dayOk = false, monthOk = false, yearOk = false;
    const QDate d(text.mid(6, 4).toInt(&yearOk), text.mid(3, 2).toInt(&monthOk), text.left(2).toInt(&dayOk));
    if (!dayOk || !monthOk || !yearOk || !d.isValid() || d < firstDate() || d > lastDate())
        return {};
    return d;
}

QString DateBox::refusal(const QString &text) const
{
    const QString kept = QStringLiteral(" The date stays %1.").arg(valueText());
    if (text.contains(kBlank))
        return QStringLiteral("%1 is not a whole date: type the day, the month and the year, as in 05/01/2026.")
                   .arg(text)
               + kept;
    const int day = text.left(2).toInt();
    const int month = text.mid(3, 2).toInt();
    const int year = text.mid(6).toInt();
    if (month < 1 || month > 12)
        return QStringLiteral("%1 is not a date: there is no month %2.").arg(text, text.mid(3, 2)) + kept;
    const int days = QDate(year, month, 1).daysInMonth();
    if (year > 0 && (day < 1 || day > days))
        return QStringLiteral("%1 is not a date: %2 %3 has %4 days.")
                   .arg(text, QLocale::c().monthName(month))
                   .arg(year)
                   .arg(days)
               + kept;
    return QStringLiteral("%1 is outside the dates the program can use, %2 to %3.")
               .arg(text, firstDate().toString(kFormat), lastDate().toString(kFormat))
           + kept;
}

bool DateBox::settle()
{
    if (!typing())
        return true;
    const QString text = editText();
    const QDate d = dateOf(text);
    if (d.isValid()) {
        setDate(d);
        return true;
    }
    const QString message = refusal(text);
    // The value is shown again before the message, which takes the focus.
    showEditText(valueText(), 0);
    MsgBox(message, vbCritical, titleProvider() ? titleProvider()() : QString());
    return false;
}

int DateBox::blankSelection(QString &text) const
{
    const QLineEdit *edit = lineEdit();
    const int from = edit->selectionStart();
    const int to = from + int(edit->selectedText().size());
    for (int i = from; i < to && i < kLength; ++i) {
        if (!isSlashAt(i))
            text[i] = kBlank;
    }
    return from;
}

void DateBox::typeDigit(QChar digit)
{
    QLineEdit *edit = lineEdit();
    QString t = editText();
    int pos = edit->cursorPosition();
    if (edit->hasSelectedText())
        pos = blankSelection(t);
    if (isSlashAt(pos))
        ++pos;
    if (pos >= kLength)
        return;
    t[pos] = digit;
    ++pos;
    if (isSlashAt(pos))
        ++pos;
    showEditText(t, pos);

    // A whole, good date is the value at once; the last digit of the year ends the typing.
    const QDate d = dateOf(t);
    if (d.isValid()) {
        setDate(d);
        showEditText(valueText(), pos);
    } else if (pos >= kLength) {
        settle();
    }
}

void DateBox::typeSeparator()
{
    QLineEdit *edit = lineEdit();
    QString t = editText();
    int pos = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    // Just stepped over the slash after a section's second digit: nothing more to do.
    if (pos > 0 && isSlashAt(pos - 1) && !edit->hasSelectedText())
        return;
    const int start = sectionStart(pos);
    if (start == 6)
        return;
    // One digit typed of the day or the month: "5/" means 05.
    QString digits;
    for (int i = start; i < start + 2; ++i) {
        if (t.at(i) != kBlank)
            digits += t.at(i);
    }
    if (digits.size() == 1) {
        t[start] = u'0';
        t[start + 1] = digits.at(0);
    }
    showEditText(t, start + 3);
    if (const QDate d = dateOf(t); d.isValid() && typing()) {
        setDate(d);
        showEditText(valueText(), start + 3);
    }
}

void DateBox::erase(bool backwards)
{
    QLineEdit *edit = lineEdit();
    QString t = editText();
    int pos = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        pos = blankSelection(t);
    } else if (backwards) {
        --pos;
        if (isSlashAt(pos))
            --pos;
        if (pos < 0)
            return;
        t[pos] = kBlank;
    } else {
        if (isSlashAt(pos))
            ++pos;
        if (pos >= kLength)
            return;
        t[pos] = kBlank;
    }
    showEditText(t, pos);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers commands = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (!commands && text.size() == 1) {
        const QChar c = text.at(0);
        if (c >= u'0' && c <= u'9') {
            typeDigit(c);
            event->accept();
            return;
        }
        if (c == u'/' || c == u'.' || c == u'-') {
            typeSeparator();
            event->accept();
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        erase(true);
        event->accept();
        return;
    case Qt::Key_Delete:
        erase(false);
        event->accept();
        return;
    case Qt::Key_Escape:
        if (typing()) {
            showEditText(valueText(), 0);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (typing()) {
            // Moving about in half-typed text is not the end of the typing.
            const QSignalBlocker block(lineEdit());
            QCoreApplication::sendEvent(lineEdit(), event);
            return;
        }
        break;
    default:
        if (!commands && !text.isEmpty() && text.at(0).isPrint()) {
            event->accept();   // letters have no place in a date
            return;
        }
        settle();
        break;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    settle();
    QDateEdit::focusOutEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    settle();
    QDateEdit::mousePressEvent(event);
}

void DateBox::wheelEvent(QWheelEvent *event)
{
    settle();
    QDateEdit::wheelEvent(event);
}

bool DateBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        settle();
    return QDateEdit::eventFilter(watched, event);
}
