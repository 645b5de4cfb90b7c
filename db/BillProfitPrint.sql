-- BillProfitPrint: the print table of the bill-wise profit list (SQL Server). Run once
-- on a shop database that lacks it; the SQLite schema (schema.sql) has it already.
-- Rows are inserted without a column list: the order of the twelve columns is the
-- contract with the program, their names are for the template BillProfitPri.rpt.
IF OBJECT_ID('dbo.BillProfitPrint', 'U') IS NULL
CREATE TABLE dbo.BillProfitPrint (
    FromDate      varchar(11),
    ToDate        varchar(11),
    SNo           int,
    BillNo        numeric(18, 0),
    BillDate      varchar(11),
    BillTime      varchar(11),
    Counter       int,
    Staff         varchar(100),
    SaleValue     float,
    CostValue     float,
    BillProfit    float,
    ProfitPercent float
);
