/*
 * Implements the typed-range registers on top of BillRegister. View checks that both bounds are at
 * least 1 and in order. Preview checks the bounds of the last View and stores them as the first
 * two values of every print row. finishBoundShape wires the bound boxes and the print after the
 * grid and footer are set.
 */
#include "sales/BoundRegister.h"

#include <QLineEdit>

#include "platform/FlexGrid.h"
#include "platform/Format.h"

namespace sales {

namespace {

// A bound as the print table keeps it: the number of its text, nothing for an empty box.
QVariant boundValue(const QString &text)
{
    // An empty or blank box gives a null double instead of 0, so the print table keeps no bound
    // for it.
    return text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(Val(text));
}

} // namespace

BoundRegister::BoundRegister(const QString &className, const QString &caption, const Messages &messages)
    : BillRegister(className, caption)
    , m_messages(messages)
{
}

void BoundRegister::addBounds(const QString &caption1, const QString &caption2)
{
    Text1 = addTextBox(QStringLiteral("Text1"), caption1, true);
    Text2 = addTextBox(QStringLiteral("Text2"), caption2, true);
}

void BoundRegister::addBoundButtons(bool withClose)
{
    addViewButton();
    addRefreshButton();
    addPrintButton(QStringLiteral("cmdprint"), QStringLiteral("&Preview"));
    if (withClose)
        addCloseButton();
}

void BoundRegister::finishBoundShape()
{
    setBillGrid();
    // Text1 and Text2 are the bound boxes here, so the footer takes other names than
    // standardFooter's.
    addFooter({QStringLiteral("Text3"), QStringLiteral("Text4"), QStringLiteral("Text5"), QStringLiteral("tMobilePay"),
               QStringLiteral("Text6"), QStringLiteral("tTotalAmount")});
    setTotalRows(TotalRows::PositiveKey, 0);
    setQueryFailureMessage(QStringLiteral("Please Select The Valied Records"));
    // Enter moves from the first bound to the second and then to View; the up arrow goes back from
    // the second to the first.
    onEnter(Text1, Text2);
    onEnter(Text2, viewButton());
    onUpArrow(Text2, Text1);
    // A row prints only where the number in its column 1 is above 0.
    setPrint({.question = QStringLiteral("DO YOU WANT TO PRINT THE RECORD - (OK To PRINT, Cancel To EXIT) "),
              .askAfterWriting = true,
              .table = QStringLiteral("BilltoBillRep"),
              .templateFile = QStringLiteral("BilltoBillPri.rpt"),
              .rowPrints = [this](int row) { return MSHF()->number(row, 1) > 0; },
              .rowValues = [this](int row) {
                  QVariantList values;
                  values.reserve(12);
                  // Twelve values: the two bounds, the bill number, the date text and the eight
                  // amounts of columns 3 to 10.
                  values << m_printedLow << m_printedHigh << cellNumber(row, 0) << cellDateText(row, 1);
                  for (int c = 3; c <= 10; ++c)
                      values << cellNumber(row, c);
                  return values;
              }});
}

bool BoundRegister::checkInputs()
{
    selection().low = Val(Text1->text());
    selection().high = Val(Text2->text());
    // Example: 0 or 0.5 in either box is refused here; 5 and 10 pass, while 10 and 5 fail the
    // order check below.
    if (selection().low < 1 || selection().high < 1)
        return refuse(m_messages.emptyBound, nullptr, vbInformation);
    if (selection().high < selection().low)
        return refuse(m_messages.viewOrder, nullptr, vbCritical);
    return true;
}

bool BoundRegister::checkPrint()
{
    // The bounds printed are those of the rows in the grid: the last View's.
    if (Val(viewedText(Text1)) > Val(viewedText(Text2))) {
        // Returning false stops the print; the grid and its rows are left as they are.
        refuse(m_messages.previewOrder, Text1);
        return false;
    }
    // Read by the rowValues of finishBoundShape, so checkPrint must run before any print row is
    // built.
    m_printedLow = boundValue(viewedText(Text1));
    m_printedHigh = boundValue(viewedText(Text2));
    return true;
}

} // namespace sales
