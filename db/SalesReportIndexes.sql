-- Optional indexes on the bill lines (sales) for the year reports (SQL Server).
--
-- The item profit, profit band, item-wise sales, optimum stock, HSN summary, rate of
-- tax and day-wise GST reports group a whole period of bill lines. Without these
-- indexes the server reads and sorts every line of the period; with them it reads the
-- lines from an index that holds every column the report reads, a year in a fraction
-- of the time.
--
-- SQL Server seeks only along an index's first column (it cannot skip over it as
-- SQLite does), so the GST reports read from indexes that lead with the bill date: a
-- year's View reads that year's entries whether the table holds one year or five, and
-- can group them in a hash, with no sort. The item reports' index leads with the item
-- code, which an item's stock as on a date seeks on; a year's item report reads all of
-- it.
--
-- They have a cost, paid by the tills: every bill line the billing program writes
-- goes into each index too. Measured on SQLite with the demo year (README, "Speed of
-- the year reports"), a till's commit of an 8-line bill took about a third longer and
-- the file of a year nearly doubled. Add them when the back office's year reports
-- matter more than the last millisecond at the counters, and outside shop hours:
-- building them reads every line once and holds the table meanwhile.
--
--   sqlcmd -S shop-pc -d VemoData -U sa -i db/SalesReportIndexes.sql
--
-- Run again at any time: an index that exists is left as it is. To take them away,
-- DROP INDEX <name> ON dbo.sales for each name below. The indexes of earlier versions
-- without the cess (ix_sales_BillDate_BillNo_iIGst, ix_sales_BillDate_BillNo_iCGst,
-- ix_sales_iHSNcode), and the HSN summary's earlier one that led with the HSN code
-- (ix_sales_iHSNcode_Cess), are replaced by those below: drop them the same way.

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_sales_BillDate_BillNo_iIGst_Cess' AND object_id = OBJECT_ID('dbo.sales'))
    CREATE INDEX ix_sales_BillDate_BillNo_iIGst_Cess ON dbo.sales (BillDate, BillNo, iIGst, CessPercent) INCLUDE (Amount);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_sales_BillDate_BillNo_iCGst_Cess' AND object_id = OBJECT_ID('dbo.sales'))
    CREATE INDEX ix_sales_BillDate_BillNo_iCGst_Cess ON dbo.sales (BillDate, BillNo, iCGst, iSGst, CessPercent, iIGst) INCLUDE (Amount);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_sales_iCode_Rates' AND object_id = OBJECT_ID('dbo.sales'))
    CREATE INDEX ix_sales_iCode_Rates ON dbo.sales (iCode, iName, Mrp, SaleRate, PurRate, BillDate) INCLUDE (Qty);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_sales_BillDate_Hsn' AND object_id = OBJECT_ID('dbo.sales'))
    CREATE INDEX ix_sales_BillDate_Hsn ON dbo.sales (BillDate) INCLUDE (iHSNcode, iCGst, iSGst, CessPercent, Qty, Amount);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_sales_iIGst_CessPercent' AND object_id = OBJECT_ID('dbo.sales'))
    CREATE INDEX ix_sales_iIGst_CessPercent ON dbo.sales (iIGst, CessPercent, BillDate) INCLUDE (Amount);
GO
-- Fresh statistics, so that the server chooses the indexes for long periods.
UPDATE STATISTICS dbo.sales;
GO
