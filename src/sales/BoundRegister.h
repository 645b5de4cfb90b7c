#pragma once

#include "sales/BillRegister.h"

namespace sales {

// The two registers that select bills by a typed range, from Text1 to Text2 (bill
// numbers, or bill totals): both bounds must be at least 1 and in order; the footer
// adds up only the rows that hold a bill; Preview refills BilltoBillRep first and
// then asks whether to show it.
class BoundRegister : public BillRegister
{
    Q_OBJECT

public:
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;

protected:
    struct Messages
    {
        QString emptyBound;    // a bound below 1 (information icon)
        QString viewOrder;     // start above end at View
        QString previewOrder;  // start above end at Preview
    };

    BoundRegister(const QString &className, const QString &caption, const Messages &messages);

    // The bound boxes, the buttons and the footer, after the window's own inputs.
    void addBounds(const QString &caption1, const QString &caption2);
    void addBoundButtons(bool withClose);
    void finishBoundShape();

    bool checkInputs() override;
    bool checkPrint() override;

private:
    Messages m_messages;
    QVariant m_printedLow, m_printedHigh; // the bounds of the print in hand, as its rows keep them
};

} // namespace sales
