/*
 * Seeds the purchase tables for the register tests: addSuppliers fills the supplier master,
 * addHeader writes one bill header into PurchaseTemp and addLine writes one item line into
 * Purchase. Each record starts from struct defaults that a test overrides with designated
 * initialisers. Headers and lines are written independently, so a GRN can have a header without
 * lines, or lines without a header.
 */
#pragma once

#include "../sales/SalesTestSupport.h"

// Suppliers of each tax type (one without a tax type), GRNs with and without lines,
// NULL margins and tax amounts, supplier payments with journal entries.
struct PurchaseLine
{
    int grn = 0;
    int code = 0;
    QString name = {};
    double qty = 1, fqty = 0, mrp = 10, rate = 5;
    QVariant margin = {};
    QString date = QStringLiteral("2024-06-05");
    QString supplier = QStringLiteral("KERALA AGENCIES");
    QVariant cgstAmt = 0.25, sgstAmt = 0.25, igstAmt = 0.0;
    QString hsn = QStringLiteral("1701");
};

inline void addLine(TestDatabase &db, const PurchaseLine &l)
{
    // Amount is quantity times rate; Total adds a fixed 0.5 whatever the tax amounts are, so a
    // default line of 1 at rate 5 totals 5.5.
    const double amount = l.qty * l.rate;
    db.exec(QStringLiteral("INSERT INTO Purchase (GrnNo, BillNo, BillDate, Sname, TaxType, iCode, iName, Qty, FQty, Mrp, "
                           "PurRate, DiscPer, DiscAmt, Amount, iCGst, iCGstAmt, iSGst, iSGstAmt, iIGst, iIGstAmt, "
                           "Total, MarginPer, iHSNcode) VALUES (?,?,?,?,?,?,?,?,?,?,?,0,0,?,2.5,?,2.5,?,5,?,?,?,?)"),
            {l.grn, QStringLiteral("B%1").arg(l.grn), l.date, l.supplier, QStringLiteral("SGST"), l.code, l.name, l.qty,
             l.fqty, l.mrp, l.rate, amount, l.cgstAmt, l.sgstAmt, l.igstAmt, amount + 0.5, l.margin, l.hsn});
}

struct PurchaseHeader
{
    int grn = 0;
    QString date = QStringLiteral("2024-06-05");
    int scode = 1;
    QString supplier = QStringLiteral("KERALA AGENCIES");
    QString taxType = QStringLiteral("SGST");
    QVariant net = 100.0;
    QVariant internalNo = {};
    QString billNo = {};
};

inline void addHeader(TestDatabase &db, const PurchaseHeader &h)
{
    // Every total except the net is fixed (value 90, CGST and SGST 2.25 each); the internal number
    // defaults to 9000 plus the GRN, the GST number is GST plus the supplier code, and an empty
    // bill number becomes B plus the GRN.
    db.exec(QStringLiteral("INSERT INTO PurchaseTemp (InternalNo, GrnNo, BillNo, BillDate, Scode, TotalQty, TotalValue, "
                           "TotalDiscount, AfterDiscount, TotalCGST, TotalSGST, TotalIGST, GrossAmount, SplDiscount, "
                           "SplDiscAmt, NetAmount, CessAmount, Sname, GstNo, TaxType) "
                           "VALUES (?,?,?,?,?,3,90,0,90,2.25,2.25,0,?,0,0,?,0,?,?,?)"),
            {h.internalNo.isValid() ? h.internalNo : QVariant(9000 + h.grn), h.grn,
             h.billNo.isEmpty() ? QStringLiteral("B%1").arg(h.grn) : h.billNo, h.date, h.scode, h.net, h.net,
             h.supplier, QStringLiteral("GST%1").arg(h.scode), h.taxType});
}

inline void addSuppliers(TestDatabase &db)
{
    // The doubled quote escapes O'BRIEN inside the SQL literal; supplier 5 has every column NULL,
    // giving the nameless row that the monthly register leaves out of its picker.
    db.exec(QStringLiteral("INSERT INTO supplier (Scode, Sname, GLCode, Mobile, TaxType, CreditDays, GstNo) VALUES "
                           "(1, 'KERALA AGENCIES', 'GL1', '9800000001', 'SGST', 30, 'GST1'),"
                           "(2, 'DELHI TRADERS', 'GL2', '9800000002', 'IGST', NULL, 'GST2'),"
                           "(3, 'TOT TRADERS', 'GL3', NULL, 'TOT', 15, 'GST3'),"
                           "(4, 'O''BRIEN FOODS', 'GL4', NULL, NULL, NULL, NULL),"
                           "(5, NULL, NULL, NULL, NULL, NULL, NULL)"));
}
