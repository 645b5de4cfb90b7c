#pragma once

#include <optional>

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class FlexGrid;

namespace maintenance {

// "SALE POINTS": the value of a loyalty point and the kinds of sale that earn points,
// the one row of PointsSet.
class frmPoints : public QWidget
{
    Q_OBJECT

public:
    frmPoints();

    void Form_Load();
    void cmdModify_Click();

    QLineEdit *Text1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QPushButton *cmdModify = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_loaded = false;
};

// "GIFTS AND POINTS": the gift catalogue (GiftPoints), one gift added, edited or
// deleted at a time. The mode is the buttons' state: ADD NEW disabled is add mode,
// EDIT disabled (ADD NEW enabled) is edit mode.
class frmGiftAndPoints : public QWidget
{
    Q_OBJECT

public:
    frmGiftAndPoints();

    void Form_Load();
    void cmdadd_Click();
    void cmdedit_Click();
    void cmdSave_Click();
    void Command1_Click();
    void cmdClose_Click();
    // The look-up of the code in Text1 (on each change and on leaving the box).
    void lookUpCode();
    void FillGrid();

    QPushButton *cmdadd = nullptr;
    QPushButton *cmdedit = nullptr;
    QPushButton *Command1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;
    FlexGrid *MSHF = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ClearAll();
    void RowHeading();
    bool refuse(const QString &message, QWidget *focus);
    // The code in Text1 when it can be a gift's code (a whole number from 1); the one
    // value that the look-up, SAVE and DELETE use.
    std::optional<qint64> giftCode() const;

    bool m_loaded = false;
};

} // namespace maintenance
