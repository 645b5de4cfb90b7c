#pragma once

#include <functional>

#include <QDate>
#include <QDateEdit>
#include <QString>

// The date box of the program: a QDateEdit that shows "dd/MM/yyyy" and keeps its
// calendar pop-up, but reads what is typed as a form field would.
//
// - Typing overwrites digits from the cursor and steps over the slashes; typed over a
//   selection, the selected digits are blanked first, so selecting all and typing
//   "01/12/2026" gives 01/12/2026. A slash after one digit of the day or month makes
//   it "0d".
// - A whole date that exists and lies in range replaces the value at once.
// - When the typing ends (Enter, leaving the box, a click elsewhere in it, a step key,
//   the pop-up) a text that is no date, or an incomplete one, is refused with a
//   message, and the box shows its value again.
// - Dates run from 01/01/1900 to 31/12/9998, so the day after the last one is still a
//   four-digit year that the database compares correctly as text.
class DateBox : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);
    explicit DateBox(const QDate &date, QWidget *parent = nullptr);

    static QDate firstDate();   // 01/01/1900
    static QDate lastDate();    // 31/12/9998

    // The title of the box's messages (the program sets the shop's title); an empty
    // provider leaves the message box's default title.
    static void setMessageTitle(std::function<QString()> title);

    // True while the box shows typed text that is not yet its value.
    bool typing() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Ends the typing: a good date becomes the value; anything else is refused with a
    // message and the value shown again. Returns false when refused.
    bool settle();
    void typeDigit(QChar digit);
    void typeSeparator();
    void erase(bool backwards);
    // Blanks the digits of the selected part of `text`; the selection's start.
    int blankSelection(QString &text) const;
    QString valueText() const;
    QString editText() const;
    void showEditText(const QString &text, int cursor);
    // A complete text in range that names a date: the date; otherwise invalid.
    QDate dateOf(const QString &text) const;
    QString refusal(const QString &text) const;
};
