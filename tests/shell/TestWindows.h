#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "db/Connection.h"
#include "shell/Module2.h"
#include "shell/ReportWindow.h"

// A small register built on the frame, the way a report window states itself: the
// bills of a period, of one counter or all, above an optional total; two footer
// totals; a print into the fixture's table TestPrint.
class frmTestRegister : public shell::ReportWindow
{
public:
    explicit frmTestRegister(CounterReading reading = CounterReading::LastCharacter,
                             FillMode mode = FillMode::ByRecordCount)
        : ReportWindow(QStringLiteral("frmTestRegister"), QStringLiteral("TEST REGISTER"))
        , m_reading(reading)
    {
        DTP1 = addDatePicker(QStringLiteral("DTP1"), QStringLiteral("FROM"));
        DTP2 = addDatePicker(QStringLiteral("DTP2"), QStringLiteral("TO"));
        Combo1 = addList(QStringLiteral("Combo1"), QStringLiteral("SELECT THE COUNTER"));
        Text1 = addTextBox(QStringLiteral("Text1"), QStringLiteral("ABOVE"), true);
        addViewButton();
        addPrintButton();
        addRefreshButton();
        addCloseButton();
        lTotalBills = addCountLabel(QStringLiteral("lTotalBills"), QStringLiteral("TOTAL BILLS "), QStringLiteral(" "));

        setPeriod(DTP1, DTP2);
        setCounterList(Combo1, 4);
        setFillMode(mode);
        setColumns({{QStringLiteral("BILL NO"), 900},
                    {QStringLiteral("BILL DATE"), 1200, QStringLiteral("DD/MM/YYYY")},
                    {QStringLiteral("TOTAL"), 1100, QStringLiteral("########0.00")},
                    {QStringLiteral("QTY"), 900, QStringLiteral("0.00")}});
        setStripes(0, 3);
        tTotal = addTotal(QStringLiteral("tTotal"), QStringLiteral(" TOTAL AMOUNT"), 2);
        tQty = addTotal(QStringLiteral("tQty"), QStringLiteral(" TOTAL QTY"), 3, QStringLiteral("#####0"));
        setEnterChain({DTP1, DTP2, Combo1, Text1, viewButton()});
        setBillColumn(0);
        setPrint({.question = QStringLiteral("DO YOU WANT TO PRINT - (OK To Print, Cancel To Exit ) "),
                  .table = QStringLiteral("TestPrint"),
                  .templateFile = QStringLiteral("TestReport.rpt"),
                  .rowValues = [this](int r) {
                      return QVariantList{Module2::FromDateText, Module2::ToDateText,
                                          viewedText(Combo1).trimmed(), cellNumber(r, 0), cellDateText(r, 1),
                                          cellNumber(r, 2)};
                  }});
    }

    using ReportWindow::setEnterRunsView;

    // A sort button: the bills by total, largest first, for this View only.
    void viewByTotal() { viewInOrder(m_order, Order::TotalDescending); }

    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *tTotal = nullptr;
    QLineEdit *tQty = nullptr;
    QLabel *lTotalBills = nullptr;
    // A query text that replaces the window's own (to make it fail).
    QString brokenQuery;
    // Queries run, unguarded, by the load and by the input check (to make them fail).
    QString loadQuery;
    QString checkQuery;
    // A statement run before the query in a transaction of its own, as a window fills
    // its work table.
    QString workFill;
    int queries = 0;

protected:
    shell::ViewData runQueries(LongWork &work) override
    {
        if (!workFill.isEmpty()) {
            db::Transaction t(Module2::DbConnection);
            Module2::DbConnection.execute(workFill);
            t.commit();
        }
        return ReportWindow::runQueries(work);
    }

    void loadLists() override
    {
        if (!loadQuery.isEmpty())
            db::Recordset().open(loadQuery, Module2::DbConnection);
    }

    bool checkInputs() override
    {
        if (!checkQuery.isEmpty())
            db::Recordset().open(checkQuery, Module2::DbConnection);
        m_counter = readCounter(Combo1, m_reading, QStringLiteral("Please Select The Counter No."));
        return m_counter != NoCounter;
    }

    Query viewQuery() override
    {
        ++queries;
        if (!brokenQuery.isEmpty())
            return {brokenQuery};
        Query q{QStringLiteral("SELECT BillNo, BillDate, Total, PointsUsed FROM salestemp WHERE ") +
                    periodFilter(QStringLiteral("BillDate")),
                periodParams()};
        if (m_counter != AllCounters) {
            q.sql += QStringLiteral(" AND Counter = ?");
            q.params << m_counter;
        }
        if (!Text1->text().isEmpty()) {
            q.sql += QStringLiteral(" AND Total > ?");
            q.params << Text1->text().toDouble();
        }
        q.sql += m_order == Order::TotalDescending ? QStringLiteral(" ORDER BY Total DESC")
                                                   : QStringLiteral(" ORDER BY BillDate, BillNo");
        return q;
    }

    void afterFill(const shell::ViewData &data) override
    {
        lTotalBills->setText(QString::number(data.records));
    }

private:
    enum class Order { Date, TotalDescending };
    shell::ViewOrder<Order> m_order{Order::Date};
    CounterReading m_reading;
    int m_counter = AllCounters;
};
