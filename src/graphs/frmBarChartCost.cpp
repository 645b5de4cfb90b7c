#include "graphs/frmBarChartCost.h"

#include <QEvent>

#include "db/Recordset.h"
#include "graphs/ChartQueries.h"
#include "platform/Format.h"
#include "shell/EnterChain.h"
#include "shell/Module2.h"
#include "shell/WindowRegistry.h"

namespace graphs {

namespace {

// Drops the connection's rate table when the View ends, whichever way it ends, so
// that the next View can create it again.
class CostCompareTable
{
public:
    explicit CostCompareTable(db::Connection &c) : m_c(c) {}
    ~CostCompareTable()
    {
        if (!m_dropped) {
            try {
                drop();
            } catch (...) {
            }
        }
    }
    CostCompareTable(const CostCompareTable &) = delete;
    CostCompareTable &operator=(const CostCompareTable &) = delete;

    void drop()
    {
        m_dropped = true;
        db::Transaction t(m_c);
        m_c.execute(CostCompareDrop(m_c.dialect()));
        t.commit();
    }

private:
    db::Connection &m_c;
    bool m_dropped = false;
};

} // namespace

frmBarChartCost::frmBarChartCost()
    : ChartWindow(QStringLiteral("frmBarChartCost"), QStringLiteral("COST VERIATION FOR A PERIOD"))
{
    Text1 = inputs().addTextBox(QStringLiteral("Text1"), QStringLiteral("CODE"), /*numeric*/ true);
    Text2 = inputs().addTextBox(QStringLiteral("Text2"), QStringLiteral("PRODUCT NAME"), false);
    Text2->setReadOnly(true);
    Text2->setMinimumWidth(260);
    addChartInputs();
    setChartLabels(QStringLiteral("Cost Comparision"), true);

    // The numeric box empties itself first (connected before), then the look-up runs.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    Text1->installEventFilter(this);
    keys().onEnter(Text1, [this] {
        if (!Text2->text().isEmpty())
            DTP1->setFocus(Qt::TabFocusReason);
    });
}

bool frmBarChartCost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut)
        Text1_Change();
    return ChartWindow::eventFilter(watched, event);
}

void frmBarChartCost::Text1_Change()
{
    const QString code = Text1->text().trimmed();
    if (code.isEmpty()) {
        Text2->clear();
        return;
    }
    try {
        const db::Query q = ItemNameQuery(Val(code));
        db::Recordset rs;
        rs.Open(q.sql, Module2::DbConnection, q.params);
        Text2->setText(rs.atEOF() ? QString() : rs.text(0).trimmed());
    } catch (const db::DbError &) {
        // Not told: the name stays as it was.
    }
}

bool frmBarChartCost::checkInputs()
{
    if (Text1->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter The Code No."), Text1);
    if (Text2->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter The Correct Code No."), Text1);
    setPeriodTexts();
    return true; // no period limit
}

QList<ChartPoint> frmBarChartCost::ReadPoints(LongWork &work)
{
    db::Connection &c = Module2::DbConnection;
    CostCompareTable table(c);
    // A table some earlier failure left on the connection must not fail this View.
    c.execute(CostCompareDrop(c.dialect()));
    {
        db::Transaction t(c);
        c.execute(CostCompareCreate(c.dialect()));
        const db::Query fill = CostCompareFill(c.dialect(), Val(Text1->text().trimmed()), DTP1->date(), DTP2->date());
        c.execute(fill.sql, fill.params);
        t.commit();
    }
    const GridTable rows = ReadRows(CostCompareQuery(c.dialect()), {CellType::number()}, work);
    table.drop();

    QList<ChartPoint> points;
    for (int r = 0; r < rows.rows(); ++r) {
        const double rate = rows.column(0).number(r);
        const QString rounded = Format(rate, QStringLiteral("########0"));
        points.append({NumberText(rate), Val(rounded), rounded});
    }
    return points;
}

REGISTER_WINDOW(frmBarChartCost)

} // namespace graphs
