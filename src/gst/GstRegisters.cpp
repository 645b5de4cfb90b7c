#include "gst/GstRegisters.h"

#include "platform/MsgBox.h"
#include "shell/Module2.h"
#include "shell/PlaceOfSupply.h"
#include "shell/WindowRegistry.h"

namespace gst {

using shell::SheetCell;

namespace {

const QString Amount2 = QStringLiteral("######0.00");
const QString Amount10 = QStringLiteral("##########0.00");

// The nine columns of the B2B and GST purchase registers; `name` is the last heading.
QList<shell::ReportWindow::Column> rateRegisterColumns(const QString &name)
{
    return {{.heading = "S. No", .width = 800, .number = true},
            {.heading = "GST No", .width = 2300},
            {.heading = "Bill No", .width = 1200},
            {"Bill Date", 1200, "DD/MM/YYYY"},
            {"VALUE", 1200, Amount2},
            {"GST %", 1000, "######0"},
            {"TAXABLE", 1200, Amount2},
            {"TAX AMT", 1200, Amount2},
            {.heading = name, .width = 4600}};
}

} // namespace

frmBtoB::frmBtoB() : GstWindow(QStringLiteral("frmBtoB"), QStringLiteral("B to B REPORT"))
{
    addPeriodAndButtons();
    setColumns(rateRegisterColumns(QStringLiteral("CUSTOMER NAME")));
    setSerialColumn(true);
    addTotal(QStringLiteral("tIgst"), QStringLiteral("TAXABLE"), 6, Amount10);
    addTotal(QStringLiteral("tCgst"), QStringLiteral("TAX "), 7, Amount10);
}

bool frmBtoB::checkExport()
{
    // The place of supply goes into every invoice of the return: a value of another
    // form would be refused by the GST portal, or taken for another state.
    const QString problem = shell::placeOfSupplyProblem(Module2::ShopPlaceOfSupply);
    if (!problem.isEmpty()) {
        MsgBox(QStringLiteral("The setting ShopPlaceOfSupply %1. It must be %2: set it with "
                              "vemo-settings --set ShopPlaceOfSupply=32-Kerala (your state's code and name) "
                              "before exporting.")
                   .arg(problem, shell::placeOfSupplyForm()),
               vbCritical, Module2::ShopTitle);
        return false;
    }
    return true;
}

shell::WorkbookLayout frmBtoB::workbookLayout() const
{
    return {QStringLiteral("Gst.xls"),
            {gridBlock({"GSTIN", "Receiver Name", "Invoice Number", "Invoice date", "Invoice Value", "Place Of Supply",
                        "Reverse Charge", "Invoice Type", "E-Commerce GSTIN", "Rate", "Taxable Value", "Tax Amount"},
                       {SheetCell::textOf(1), SheetCell::nameOf(8), SheetCell::textOf(2, "A"), SheetCell::dateOf(3),
                        SheetCell::amountOf(4),
                        SheetCell::constant(shell::placeOfSupply(Module2::ShopPlaceOfSupply).value_or(QString())),
                        SheetCell::constant("N"), SheetCell::constant("Regular"), SheetCell::constant({}),
                        SheetCell::amountOf(5), SheetCell::amountOf(6), SheetCell::amountOf(7)})}};
}

frmPurchaseReport::frmPurchaseReport()
    : GstWindow(QStringLiteral("frmPurchaseReport"), QStringLiteral("PURCHASE REPORT - GST"))
{
    addPeriodAndButtons();
    setColumns(rateRegisterColumns(QStringLiteral("SUPPLIER NAME")));
    setSerialColumn(true);
    addTotal(QStringLiteral("tIgst"), QStringLiteral("TAXABLE"), 6, Amount10);
    addTotal(QStringLiteral("tCgst"), QStringLiteral("TAX "), 7, Amount10);
}

shell::WorkbookLayout frmPurchaseReport::workbookLayout() const
{
    return {QStringLiteral("Gst.xls"),
            {gridBlock({"GSTIN", "Invoice Number", "Invoice date", "Invoice Value", "Place Of Supply", "Reverse Charge",
                        "Invoice Type", "E-Commerce GSTIN", "Rate", "Taxable Value", "Tax Amount", "Supplier Name"},
                       {SheetCell::textOf(1), SheetCell::textOf(2), SheetCell::dateOf(3), SheetCell::amountOf(4),
                        SheetCell::none(), SheetCell::constant("N"), SheetCell::constant("Regular"),
                        SheetCell::constant({}), SheetCell::amountOf(5), SheetCell::amountOf(6),
                        SheetCell::amountOf(7), SheetCell::nameOf(8)})}};
}

TaxTypePurchases::TaxTypePurchases(const QString &className, const QString &caption, TaxType type)
    : GstWindow(className, caption), m_type(type)
{
    addPeriodAndButtons();
    QList<Column> columns{{.heading = "S. No", .width = 700, .number = true},
                          {.heading = "GST No", .width = 2600},
                          {.heading = "Bill No", .width = 1000},
                          {"Bill Date", 1200, "DD/MM/YYYY"},
                          {"VALUE", 1200, Amount10},
                          {"TAXABLE", 1200, Amount10}};
    if (type == TaxType::SGST)
        columns << Column{"CGST", 1000, Amount10} << Column{"SGST", 1000, Amount10};
    else
        columns << Column{"IGST", 1000, Amount10};
    columns << Column{.heading = "SUPPLIER NAME", .width = 4000};
    setColumns(columns);
    setSerialColumn(true);
    addTotal(QStringLiteral("tTotal"), QStringLiteral("TOTAL"), 4, QStringLiteral("########0.00"));
    addTotal(QStringLiteral("tBasicAmount"), QStringLiteral("TAXABLE"), 5, QStringLiteral("#########0.00"));
    if (type == TaxType::SGST) {
        addTotal(QStringLiteral("tCgst"), QStringLiteral("CGST"), 6, QStringLiteral("#########0.00"));
        addTotal(QStringLiteral("tSgst"), QStringLiteral("SGST"), 7, QStringLiteral("#########0.00"));
    } else {
        addTotal(QStringLiteral("tCgst"), QStringLiteral("IGST"), 6, QStringLiteral("#########0.00"));
    }
}

shell::WorkbookLayout TaxTypePurchases::workbookLayout() const
{
    QStringList headers{"S.No.", "GST No", "Bill No", "Bill Date", "VALUE", "TAXABLE"};
    QList<SheetCell> cells{SheetCell::textOf(0), SheetCell::textOf(1), SheetCell::textOf(2), SheetCell::dateOf(3),
                           SheetCell::amountOf(4), SheetCell::amountOf(5), SheetCell::amountOf(6)};
    if (m_type == TaxType::SGST) {
        headers << "CGST" << "SGST" << "SUPPLIER NAME";
        cells << SheetCell::amountOf(7) << SheetCell::nameOf(8);
        return {QStringLiteral("SGST.xls"), {gridBlock(headers, cells)}};
    }
    headers << "IGST" << "SUPPLIER NAME";
    cells << SheetCell::nameOf(7);
    return {QStringLiteral("IGST.xls"), {gridBlock(headers, cells)}};
}

frmSgstPurchase::frmSgstPurchase()
    : TaxTypePurchases(QStringLiteral("frmSgstPurchase"), QStringLiteral("SGST PURCHASE REPORT"), TaxType::SGST)
{
}

frmIgstPurchase::frmIgstPurchase()
    : TaxTypePurchases(QStringLiteral("frmIgstPurchase"), QStringLiteral("IGST PURCHASE REPORT"), TaxType::IGST)
{
}

REGISTER_WINDOW(frmBtoB)
REGISTER_WINDOW(frmPurchaseReport)
REGISTER_WINDOW(frmSgstPurchase)
REGISTER_WINDOW(frmIgstPurchase)

} // namespace gst
