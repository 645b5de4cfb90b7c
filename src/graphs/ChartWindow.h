#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "graphs/ChartQueries.h"
#include "graphs/ChartWidget.h"
#include "shell/ReportInputs.h"

namespace shell {
class EnterChain;
} // namespace shell

namespace graphs {

// The shape the chart windows share: two date pickers for the period, the list of
// chart types, a View button and the chart, which View fills from the window's query
// with one series per result record. A window states its particulars (period limit,
// row label, upright value labels, the reading of its records) and, where it has
// them, its own inputs and buttons.
//
// It is built of the report frame's pieces (ReportInputs, the Enter chain, the View's
// refusal and reading steps) but has no grid, print or footer.
class ChartWindow : public QWidget
{
    Q_OBJECT

public:
    enum class PeriodUnit { None, Months, Days };

    ChartWindow(const QString &className, const QString &caption);
    ~ChartWindow() override;

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdView = nullptr;
    ChartWidget *MSChart1 = nullptr;

    void cmdView_Click();
    // The list's text, matched exactly, sets the chart's type; any other text does nothing.
    void Combo1_Change();

protected:
    // The pickers, the chart-type list and View, after any inputs of the window's own
    // that come first; the Enter chain DTP1 -> DTP2 -> Combo1 -> View (focus only).
    void addChartInputs();
    void setPeriodLimit(PeriodUnit unit, int limit, const QString &message);
    void setChartLabels(const QString &rowLabel, bool upright);
    shell::ReportInputs &inputs() { return m_inputs; }
    shell::EnterChain &keys() { return *m_keys; }

    // FromDateText and ToDateText, then the period check (an information box with the
    // window's message when the period is longer than its limit). False ends View.
    virtual bool checkInputs();
    // The chart's series, from the window's statements and query. Throws DbError.
    virtual QList<ChartPoint> readPoints(db::Connection &c, const Progress &progress) = 0;

    // A refused input: an information box titled ShopTitle, the focus to `focus`; false.
    bool refuse(const QString &message, QWidget *focus);
    void setPeriodTexts();

private:
    shell::EnterChain *m_keys;
    shell::ReportInputs m_inputs;
    PeriodUnit m_unit = PeriodUnit::None;
    int m_limit = 0;
    QString m_message;
    QString m_rowLabel;
    bool m_upright = false;
};

} // namespace graphs
