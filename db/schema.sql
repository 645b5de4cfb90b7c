-- Embedded shop database (SQLite). Safe to run on an existing file: every table and
-- index is created only when missing, and the single-row configuration tables get
-- their seed row only while they are empty.
--
-- Types: amounts, quantities and rates REAL; bill, GRN, item, supplier and counter
-- numbers INTEGER; dates ISO text "YYYY-MM-DD", times of day "HH:MM:SS".
-- Text that reports compare, group or join on is COLLATE NOCASE, as SQL Server compares it.

---------------------------------------------------------------------------------------
-- Billing tables (filled by the billing program at the counters)
---------------------------------------------------------------------------------------

-- Retail bill lines; a returned item is a line with a negative Qty.
CREATE TABLE IF NOT EXISTS sales (
    BillNo      INTEGER,
    BillDate    TEXT,
    iCode       INTEGER,
    iName       TEXT COLLATE NOCASE,
    Mrp         REAL,
    SaleRate    REAL,
    PurRate     REAL,
    Qty         REAL,
    Amount      REAL,
    Counter     INTEGER,
    iCGst       REAL,
    iSGst       REAL,
    iIGst       REAL,
    iHSNcode    TEXT COLLATE NOCASE,
    CessPercent REAL
);

-- Retail bill headers. BillNo is not unique: numbering restarts after all bills are deleted.
CREATE TABLE IF NOT EXISTS salestemp (
    BillNo        INTEGER,
    BillDate      TEXT,
    BillTime      TEXT,
    NetAmount     REAL,
    DiscAmount    REAL,
    Total         REAL,
    CashPaid      REAL,
    CardPaid      REAL,
    MealsPaid     REAL,
    MobilePay     REAL,
    PointsUsed    REAL,
    BillType      TEXT COLLATE NOCASE,
    Counter       INTEGER,
    Staff         TEXT COLLATE NOCASE,
    CustCode      INTEGER,
    CustName      TEXT,
    OpPoints      REAL,
    BillPoints    REAL,
    ClPoints      REAL,
    CashRet       REAL,
    UhSaved       REAL,
    MobilePayType TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS items (
    iCode       INTEGER PRIMARY KEY,
    iName       TEXT COLLATE NOCASE,
    iLongName   TEXT,
    Mrp         REAL,
    SaleRate    REAL,
    PurRate     REAL,
    OpStock     REAL,
    MiniStock   REAL,
    Stock       REAL,
    Catagory    TEXT COLLATE NOCASE,
    Supplier    TEXT COLLATE NOCASE,
    CreatedDate TEXT,
    iHSNcode    TEXT COLLATE NOCASE,
    iIGst       REAL
);

CREATE TABLE IF NOT EXISTS supplier (
    Scode      INTEGER,
    Sname      TEXT COLLATE NOCASE,
    GLCode     TEXT,
    Mobile     TEXT,
    TaxType    TEXT COLLATE NOCASE,
    CreditDays INTEGER,
    GstNo      TEXT COLLATE NOCASE
);

-- Purchase (GRN) lines. The column order matters: GrnPrint below receives whole rows
-- of this table by position.
CREATE TABLE IF NOT EXISTS Purchase (
    GrnNo     INTEGER,
    BillNo    TEXT COLLATE NOCASE,
    BillDate  TEXT,
    Sname     TEXT COLLATE NOCASE,
    TaxType   TEXT COLLATE NOCASE,
    iCode     INTEGER,
    iName     TEXT COLLATE NOCASE,
    Qty       REAL,
    FQty      REAL,
    Mrp       REAL,
    PurRate   REAL,
    DiscPer   REAL,
    DiscAmt   REAL,
    Amount    REAL,
    iCGst     REAL,
    iCGstAmt  REAL,
    iSGst     REAL,
    iSGstAmt  REAL,
    iIGst     REAL,
    iIGstAmt  REAL,
    Total     REAL,
    MarginPer REAL,
    iHSNcode  TEXT COLLATE NOCASE
);

-- Purchase bill headers, one per GRN.
CREATE TABLE IF NOT EXISTS PurchaseTemp (
    InternalNo    INTEGER,
    GrnNo         INTEGER,
    BillNo        TEXT COLLATE NOCASE,
    BillDate      TEXT,
    Scode         INTEGER,
    TotalQty      REAL,
    TotalValue    REAL,
    TotalDiscount REAL,
    AfterDiscount REAL,
    TotalCGST     REAL,
    TotalSGST     REAL,
    TotalIGST     REAL,
    GrossAmount   REAL,
    SplDiscount   REAL,
    SplDiscAmt    REAL,
    NetAmount     REAL,
    CessAmount    REAL,
    Sname         TEXT COLLATE NOCASE,
    GstNo         TEXT COLLATE NOCASE,
    TaxType       TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS SupplierCashPay (
    GrnNo      INTEGER,
    InternalNo INTEGER
);

CREATE TABLE IF NOT EXISTS Journal (
    InternalNo  INTEGER,
    TransDate   TEXT,
    TransAmount REAL,
    LedgerType  INTEGER
);

CREATE TABLE IF NOT EXISTS Cust_Trans (
    TransDate TEXT,
    TransType INTEGER,
    Amount    REAL
);

-- B2B invoice lines; Amount is the taxable value.
CREATE TABLE IF NOT EXISTS Sales1 (
    BillNo   INTEGER,
    BillDate TEXT,
    iHSNcode TEXT COLLATE NOCASE,
    Qty      REAL,
    Amount   REAL,
    iIGst    REAL,
    iCGstAmt REAL,
    iSGstAmt REAL,
    iIGstAmt REAL,
    TaxType  TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS SalesTemp1 (
    BillNo    INTEGER,
    BillDate  TEXT,
    NetAmount REAL,
    GstNo     TEXT COLLATE NOCASE,
    Cname     TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS StockAdjust (
    iCode      INTEGER,
    iName      TEXT COLLATE NOCASE,
    OpStock    REAL,
    AdjustQty  REAL,
    ClStock    REAL,
    AdjustDate TEXT
);

CREATE TABLE IF NOT EXISTS ProductEdit (
    iCode        INTEGER,
    iLongName    TEXT,
    Barcode      TEXT,
    Mrp          REAL,
    OldRate      REAL,
    SaleRate     REAL,
    ModifiedDate TEXT,
    ModifiedTime TEXT
);

CREATE TABLE IF NOT EXISTS BillRateChanged (
    BillNo    INTEGER,
    BillDate  TEXT,
    Counter   INTEGER,
    Staff     TEXT,
    iCode     INTEGER,
    iName     TEXT,
    Mrp       REAL,
    SaleRate  REAL,
    SaleRateA REAL
);

-- Filled by "Insert into OptimumStock Select iCode,iName,OpStock from OptimumStockTemp":
-- the column order matters. iCode is not unique.
CREATE TABLE IF NOT EXISTS OptimumStock (
    iCode   INTEGER,
    iName   TEXT,
    OpStock REAL
);

-- The second (wholesale) bill store.
CREATE TABLE IF NOT EXISTS wsales (
    BillNo    INTEGER,
    BillDate  TEXT,
    iCode     INTEGER,
    Amount    REAL,
    NetAmount REAL,
    Mrp       REAL,
    SaleRate  REAL,
    Qty       REAL
);

CREATE TABLE IF NOT EXISTS wsalestemp (
    BillNo    INTEGER,
    NetAmount REAL,
    CashPaid  REAL,
    CardPaid  REAL,
    MealsPaid REAL,
    CashRet   REAL,
    UhSaved   REAL
);

-- Only ever emptied by this program; nothing reads their columns.
CREATE TABLE IF NOT EXISTS salesreturn (
    BillNo   INTEGER,
    BillDate TEXT,
    iCode    INTEGER,
    Qty      REAL,
    Amount   REAL
);

CREATE TABLE IF NOT EXISTS salesreturntemp (
    BillNo   INTEGER,
    BillDate TEXT,
    Total    REAL
);

CREATE TABLE IF NOT EXISTS stockledger (
    iCode     INTEGER,
    TransDate TEXT,
    Qty       REAL
);

CREATE TABLE IF NOT EXISTS bill_no (
    BillNo INTEGER
);

---------------------------------------------------------------------------------------
-- Configuration tables
---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tword (
    tword1 TEXT,
    tword2 TEXT,
    tword3 TEXT
);

-- Read as one row of these six columns, in this order.
CREATE TABLE IF NOT EXISTS PrinterSet (
    PrintNo     INTEGER,
    PrinterType TEXT,
    PortNo      TEXT,
    PrinterName TEXT,
    PrintTop    INTEGER,
    PrintEnd    INTEGER
);

CREATE TABLE IF NOT EXISTS PointsSet (
    PointAmt    REAL,
    CashPoint   INTEGER,
    CreditPoint INTEGER,
    HomePoint   INTEGER
);

-- A new gift is inserted without a column list: exactly these three columns, in this order.
CREATE TABLE IF NOT EXISTS GiftPoints (
    GiftCode   INTEGER,
    GiftName   TEXT,
    NoOfPoints REAL
);

---------------------------------------------------------------------------------------
-- Print tables: emptied and refilled by a print with rows inserted without a column
-- list, then read whole by the report template. Number, order and kind of the columns
-- are the contract; dates here are the printed text "dd/mmm/yyyy".
---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS SalesPrint (
    FromDate   TEXT,
    ToDate     TEXT,
    FilterText TEXT,
    BillNo     INTEGER,
    BillDate   TEXT,
    Amount     REAL,
    Discount   REAL,
    Total      REAL,
    Cash       REAL,
    Card       REAL,
    Pass       REAL,
    MobilePay  REAL,
    Points     REAL
);

CREATE TABLE IF NOT EXISTS BilltoBillRep (
    FromBound REAL,
    ToBound   REAL,
    BillNo    INTEGER,
    BillDate  TEXT,
    Amount    REAL,
    Discount  REAL,
    Total     REAL,
    Cash      REAL,
    Card      REAL,
    Pass      REAL,
    MobilePay REAL,
    Points    REAL
);

CREATE TABLE IF NOT EXISTS fDailyCashS (
    ReportDate  TEXT,
    CounterText TEXT,
    RowNo       INTEGER,
    BillNo      INTEGER,
    BillDate    TEXT,
    BillTime    TEXT,
    Amount      REAL,
    Discount    REAL,
    Total       REAL,
    Cash        REAL
);

CREATE TABLE IF NOT EXISTS MonthCashSales (
    FromDate    TEXT,
    ToDate      TEXT,
    CounterText TEXT,
    RowNo       INTEGER,
    BillNo      INTEGER,
    BillDate    TEXT,
    BillTime    TEXT,
    Amount      REAL,
    Discount    REAL,
    Total       REAL,
    Cash        REAL
);

CREATE TABLE IF NOT EXISTS ItemsSales (
    ICode       INTEGER,
    IName       TEXT,
    Mrp         REAL,
    SaleRate    REAL,
    Qty         REAL,
    Amount      REAL,
    FromDate    TEXT,
    ToDate      TEXT,
    CounterText TEXT
);

CREATE TABLE IF NOT EXISTS fSaleReturn (
    FromDate    TEXT,
    ToDate      TEXT,
    CounterText TEXT,
    SNo         INTEGER,
    ICode       INTEGER,
    IName       TEXT,
    Mrp         REAL,
    SaleRate    REAL,
    Qty         REAL,
    Amount      REAL,
    BillNo      INTEGER,
    BillDate    TEXT
);

CREATE TABLE IF NOT EXISTS SalesCatagory (
    FromDate  TEXT,
    ToDate    TEXT,
    ICode     INTEGER,
    IName     TEXT,
    Mrp       REAL,
    SaleRate  REAL,
    Qty       REAL,
    Amount    REAL,
    GroupName TEXT
);

CREATE TABLE IF NOT EXISTS GstDateWisePrint (
    SNo         INTEGER,
    StartBillNo INTEGER,
    EndBillNo   INTEGER,
    BillDate    TEXT,
    Amount      REAL,
    Taxable     REAL,
    Cgst        REAL,
    Sgst        REAL
);

CREATE TABLE IF NOT EXISTS HSNSalesPrint (
    SNo     INTEGER,
    HsnCode TEXT,
    Qty     REAL,
    Value   REAL,
    Taxable REAL,
    Igst    REAL,
    Cgst    REAL,
    Sgst    REAL
);

CREATE TABLE IF NOT EXISTS SupPurRep (
    FromDate    TEXT,
    ToDate      TEXT,
    SNo         INTEGER,
    GrnNo       INTEGER,
    BillNo      TEXT,
    BillDate    TEXT,
    SName       TEXT,
    GrossAmount REAL,
    SplDiscount REAL,
    SplDiscAmt  REAL,
    NetAmount   REAL
);

CREATE TABLE IF NOT EXISTS fItemPurRep (
    FromDate  TEXT,
    ToDate    TEXT,
    SNo       INTEGER,
    ICode     INTEGER,
    IName     TEXT,
    Qty       REAL,
    FQty      REAL,
    TotalQty  REAL,
    Mrp       REAL,
    PurRate   REAL,
    PurValue  REAL,
    Discount  REAL,
    Amount    REAL,
    TaxAmount REAL,
    NetAmount REAL
);

CREATE TABLE IF NOT EXISTS frmIWPurRep (
    FromDate TEXT,
    ToDate   TEXT,
    ICode    INTEGER,
    IName    TEXT,
    Qty      REAL,
    FQty     REAL,
    TotalQty REAL,
    PurRate  REAL,
    Amount   REAL
);

-- Receives whole Purchase rows (INSERT ... SELECT *): a written-out copy of Purchase's
-- columns, names, types, collations and order included. Keep the two in step.
CREATE TABLE IF NOT EXISTS GrnPrint (
    GrnNo     INTEGER,
    BillNo    TEXT COLLATE NOCASE,
    BillDate  TEXT,
    Sname     TEXT COLLATE NOCASE,
    TaxType   TEXT COLLATE NOCASE,
    iCode     INTEGER,
    iName     TEXT COLLATE NOCASE,
    Qty       REAL,
    FQty      REAL,
    Mrp       REAL,
    PurRate   REAL,
    DiscPer   REAL,
    DiscAmt   REAL,
    Amount    REAL,
    iCGst     REAL,
    iCGstAmt  REAL,
    iSGst     REAL,
    iSGstAmt  REAL,
    iIGst     REAL,
    iIGstAmt  REAL,
    Total     REAL,
    MarginPer REAL,
    iHSNcode  TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS MonthlyProfit (
    FromDate   TEXT,
    ToDate     TEXT,
    SNo        INTEGER,
    ICode      INTEGER,
    IName      TEXT,
    Mrp        REAL,
    SaleRate   REAL,
    PurRate    REAL,
    Qty        REAL,
    SaleAmount REAL,
    PurAmount  REAL,
    Profit     REAL
);

-- The bill-wise profit list: one row per bill, its own layout (a bill row has texts
-- where the item rows of MonthlyProfit have numbers).
CREATE TABLE IF NOT EXISTS BillProfitPrint (
    FromDate      TEXT,
    ToDate        TEXT,
    SNo           INTEGER,
    BillNo        INTEGER,
    BillDate      TEXT,
    BillTime      TEXT,
    Counter       INTEGER,
    Staff         TEXT,
    SaleValue     REAL,
    CostValue     REAL,
    BillProfit    REAL,
    ProfitPercent REAL
);

CREATE TABLE IF NOT EXISTS SaleProfit (
    FromDate      TEXT,
    ToDate        TEXT,
    SaleValue     REAL,
    PurchaseValue REAL,
    Discount      REAL,
    Expenses      REAL,
    SaleProfit    REAL,
    TotalSales    REAL,
    TotalPurchase REAL,
    StockValue    REAL
);

CREATE TABLE IF NOT EXISTS StockRepPrint (
    FromDate TEXT,
    ToDate   TEXT,
    SNo      INTEGER,
    ICode    INTEGER,
    IName    TEXT,
    OpStock  REAL,
    SaleQty  REAL,
    PurQty   REAL,
    AdjQty   REAL,
    ClStock  REAL
);

CREATE TABLE IF NOT EXISTS StockAdjRep (
    FromDate   TEXT,
    ToDate     TEXT,
    SNo        INTEGER,
    ICode      INTEGER,
    IName      TEXT,
    OpStock    REAL,
    AdjustQty  REAL,
    ClStock    REAL,
    AdjustDate TEXT
);

---------------------------------------------------------------------------------------
-- Permanent work tables: emptied and refilled by positional INSERT ... SELECT or row
-- inserts without a column list, then read back by name. The column order is the contract.
---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS DailyGstTable (
    BillNo      INTEGER,
    BillDate    TEXT,
    iCgst       REAL,
    iSgst       REAL,
    Amount      REAL,
    BasicAmount REAL
);

-- Here iCgst and iSgst hold amounts, not rates.
CREATE TABLE IF NOT EXISTS DailyGstTable1 (
    BillNo      INTEGER,
    BillDate    TEXT,
    Amount      REAL,
    BasicAmount REAL,
    iCgst       REAL,
    iSgst       REAL
);

CREATE TABLE IF NOT EXISTS SalesGst (
    BillNo   INTEGER,
    BillDate TEXT,
    Sales0   REAL,
    Sales5   REAL,
    Sales12  REAL,
    Sales18  REAL,
    Sales28  REAL
);

CREATE TABLE IF NOT EXISTS HsnGstReport (
    iHSNcode TEXT COLLATE NOCASE,
    Qty      REAL,
    Amount   REAL,
    Taxable  REAL,
    iCGst    REAL,
    iSGst    REAL
);

CREATE TABLE IF NOT EXISTS TempPurchase (
    SNo          INTEGER,
    iCode        INTEGER,
    IName        TEXT,
    Qty          REAL,
    Fqty         REAL,
    Mrp          REAL,
    PurchaseRate REAL,
    DiscPer      REAL,
    DiscAmt      REAL,
    Amount       REAL,
    TaxPer       REAL,
    TaxAmt       REAL,
    Total        REAL
);

CREATE TABLE IF NOT EXISTS ProfitPercent (
    iCode       INTEGER,
    iName       TEXT,
    Mrp         REAL,
    SaleRate    REAL,
    PurRate     REAL,
    Qty         REAL,
    SaleTotal   REAL,
    PurTotal    REAL,
    ProfitTotal REAL,
    ProfitPer   REAL
);

-- SaleRate and PurRate hold the line's sale value and cost, not rates.
CREATE TABLE IF NOT EXISTS BillWiseProfit (
    BillNo        INTEGER,
    BillDate      TEXT,
    iCode         INTEGER,
    SaleRate      REAL,
    PurRate       REAL,
    Profit        REAL,
    ProfitPercent REAL
);

CREATE TABLE IF NOT EXISTS StkAsOnDate (
    iCode      INTEGER,
    iName      TEXT,
    OpStock    REAL,
    SaleQtyBdt REAL,
    PurQtyBdt  REAL,
    AdjQtyBdt  REAL,
    SaleQty    REAL,
    PurQty     REAL,
    AdjQty     REAL,
    ClStock    REAL
);

CREATE TABLE IF NOT EXISTS OptimumStockTemp (
    iCode   INTEGER,
    iName   TEXT,
    OpStock REAL
);

CREATE TABLE IF NOT EXISTS BarChartYear (
    MonthName   TEXT,
    MonthNumber INTEGER,
    YearNo      INTEGER,
    NetAmount   REAL
);

---------------------------------------------------------------------------------------
-- Indexes on the columns that reports filter, join and group on
---------------------------------------------------------------------------------------

-- The year reports group a year of lines: each index below holds, in its order, the
-- columns one group of reports groups on, then the bill date and the figures they sum,
-- so that a year is read from the index alone, already in its groups, without sorting
-- a million lines. They cost the tills' commits and the file's size (README).
-- Per bill of a period: the day-wise GST slabs, and any period's lines by date.
CREATE INDEX IF NOT EXISTS ix_sales_BillDate_BillNo_iIGst_Cess ON sales (BillDate, BillNo, iIGst, CessPercent, Amount);
-- Per bill and pair of half rates: the day-wise GST summary (with the full rate, for its rate grid).
CREATE INDEX IF NOT EXISTS ix_sales_BillDate_BillNo_iCGst_Cess ON sales (BillDate, BillNo, iCGst, iSGst, CessPercent, iIGst, Amount);
CREATE INDEX IF NOT EXISTS ix_sales_BillNo ON sales (BillNo);
-- Per item, name and rates: item-wise sales, item profit, the profit band, optimum
-- stock, the category chart; and an item's sums of stock as on a date.
CREATE INDEX IF NOT EXISTS ix_sales_iCode_Rates ON sales (iCode, iName, Mrp, SaleRate, PurRate, BillDate, Qty);
-- Per HSN code, pair of half rates and cess: the HSN summary.
CREATE INDEX IF NOT EXISTS ix_sales_iHSNcode_Cess ON sales (iHSNcode, iCGst, iSGst, CessPercent, BillDate, Qty, Amount);
-- Per full rate and cess: the rate-of-tax summary, the day-wise GST rate grid.
CREATE INDEX IF NOT EXISTS ix_sales_iIGst_CessPercent ON sales (iIGst, CessPercent, BillDate, Amount);

CREATE INDEX IF NOT EXISTS ix_salestemp_BillDate_BillNo ON salestemp (BillDate, BillNo);
CREATE INDEX IF NOT EXISTS ix_salestemp_BillNo ON salestemp (BillNo);
-- The staff register filters on a staff member and a period: with the date second,
-- the period is searched in the index too; the staff list groups on its first column.
CREATE INDEX IF NOT EXISTS ix_salestemp_Staff_BillDate ON salestemp (Staff, BillDate);

CREATE INDEX IF NOT EXISTS ix_items_Catagory ON items (Catagory);
CREATE INDEX IF NOT EXISTS ix_items_Supplier ON items (Supplier);
CREATE INDEX IF NOT EXISTS ix_items_Stock ON items (Stock);

CREATE INDEX IF NOT EXISTS ix_Purchase_GrnNo ON Purchase (GrnNo);
CREATE INDEX IF NOT EXISTS ix_Purchase_BillDate ON Purchase (BillDate);
CREATE INDEX IF NOT EXISTS ix_Purchase_iCode_BillDate ON Purchase (iCode, BillDate, Qty, FQty);

CREATE UNIQUE INDEX IF NOT EXISTS ux_PurchaseTemp_GrnNo ON PurchaseTemp (GrnNo);
CREATE INDEX IF NOT EXISTS ix_PurchaseTemp_BillDate ON PurchaseTemp (BillDate);
CREATE INDEX IF NOT EXISTS ix_PurchaseTemp_Sname ON PurchaseTemp (Sname);

CREATE UNIQUE INDEX IF NOT EXISTS ux_supplier_Scode ON supplier (Scode);
CREATE INDEX IF NOT EXISTS ix_supplier_Sname ON supplier (Sname);

CREATE INDEX IF NOT EXISTS ix_Sales1_BillDate ON Sales1 (BillDate);
CREATE INDEX IF NOT EXISTS ix_Sales1_BillNo ON Sales1 (BillNo);
CREATE INDEX IF NOT EXISTS ix_SalesTemp1_BillDate ON SalesTemp1 (BillDate);
CREATE INDEX IF NOT EXISTS ix_SalesTemp1_BillNo ON SalesTemp1 (BillNo);

CREATE INDEX IF NOT EXISTS ix_Cust_Trans_TransDate ON Cust_Trans (TransDate);
CREATE INDEX IF NOT EXISTS ix_Journal_TransDate ON Journal (TransDate);
CREATE INDEX IF NOT EXISTS ix_Journal_InternalNo ON Journal (InternalNo);
CREATE INDEX IF NOT EXISTS ix_SupplierCashPay_GrnNo ON SupplierCashPay (GrnNo);

CREATE INDEX IF NOT EXISTS ix_StockAdjust_AdjustDate ON StockAdjust (AdjustDate);
CREATE INDEX IF NOT EXISTS ix_StockAdjust_iCode_AdjustDate ON StockAdjust (iCode, AdjustDate, AdjustQty);
CREATE INDEX IF NOT EXISTS ix_ProductEdit_ModifiedDate ON ProductEdit (ModifiedDate);
CREATE INDEX IF NOT EXISTS ix_BillRateChanged_BillDate ON BillRateChanged (BillDate);
CREATE INDEX IF NOT EXISTS ix_OptimumStock_iCode ON OptimumStock (iCode);

CREATE INDEX IF NOT EXISTS ix_wsales_BillNo_iCode ON wsales (BillNo, iCode);
CREATE INDEX IF NOT EXISTS ix_wsales_BillDate ON wsales (BillDate);
CREATE INDEX IF NOT EXISTS ix_wsalestemp_BillNo ON wsalestemp (BillNo);

CREATE UNIQUE INDEX IF NOT EXISTS ux_GiftPoints_GiftCode ON GiftPoints (GiftCode);

---------------------------------------------------------------------------------------
-- Seed rows of the single-row tables, only while they are empty. The main window reads
-- the first row of tword and PrinterSet without testing for none, and the points window
-- only ever updates PointsSet.
---------------------------------------------------------------------------------------

INSERT INTO tword (tword1, tword2, tword3)
SELECT 'THANK YOU VISIT AGAIN', 'GOODS ONCE SOLD WILL NOT BE TAKEN BACK', 'HAVE A NICE DAY'
WHERE NOT EXISTS (SELECT 1 FROM tword);

-- A relative PortNo is a plain file in the installation folder.
INSERT INTO PrinterSet (PrintNo, PrinterType, PortNo, PrinterName, PrintTop, PrintEnd)
SELECT 1, 'THERMAL', 'receipt.txt', 'RECEIPT', 2, 4
WHERE NOT EXISTS (SELECT 1 FROM PrinterSet);

INSERT INTO PointsSet (PointAmt, CashPoint, CreditPoint, HomePoint)
SELECT 1.0, 1, 0, 1
WHERE NOT EXISTS (SELECT 1 FROM PointsSet);

INSERT INTO bill_no (BillNo)
SELECT 0
WHERE NOT EXISTS (SELECT 1 FROM bill_no);
