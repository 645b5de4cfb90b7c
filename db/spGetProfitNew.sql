-- spGetProfitNew: the profit of every item sold in a period, for the profit band
-- window (SQL Server 2012 and later).
--
-- Run it once on the shop's database. It creates the procedure only where the
-- database has none, and leaves a procedure of that name that is already there as it
-- is: to put this one in place of an older one, drop that one first
-- (DROP PROCEDURE dbo.spGetProfitNew) and run this again.
--
-- Arguments: the first and the last day of the period, both days included, as dates.
-- The program passes them as ISO text yyyymmdd (20250105), which the server turns into
-- a date the same way whatever the login's language and date format.
--
-- Result, ten columns in the order of the work table ProfitPercent: item code, item
-- name, MRP, sale rate, purchase rate, net quantity, sale value, purchase value,
-- profit, and the profit percent: the plain mean of the lines' percents. One row per
-- item code, name, MRP, sale rate and purchase rate; returned lines subtract. The
-- figures are those the program computes itself on SQLite: the quantity is summed
-- exactly (each line in millionths), and the three amounts are the row's rate (or
-- margin) times that quantity, to the millionth.
--
-- A line's percent is its markup on cost: a returned line with a cost its markup with
-- the sign turned, a returned line without a cost -100, a sold line without a cost
-- 100, a line of quantity 0 counts 0.
IF OBJECT_ID('dbo.spGetProfitNew', 'P') IS NULL
    EXEC ('
CREATE PROCEDURE dbo.spGetProfitNew
    @FromDate date,
    @ToDate   date
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @DayAfterTo date = DATEADD(day, 1, @ToDate);

    SELECT iCode, LTRIM(RTRIM(iName)), Mrp, SaleRate, PurRate,
           (SUM(CAST(ROUND((Qty) * 1000000.0, 0) AS BIGINT)) / 1000000.0),
           (CAST(ROUND(SaleRate * (SUM(CAST(ROUND((Qty) * 1000000.0, 0) AS BIGINT)) / 1000000.0) * 1000000.0, 0)
                 AS BIGINT) / 1000000.0),
           (CAST(ROUND(PurRate * (SUM(CAST(ROUND((Qty) * 1000000.0, 0) AS BIGINT)) / 1000000.0) * 1000000.0, 0)
                 AS BIGINT) / 1000000.0),
           (CAST(ROUND((SaleRate - PurRate) * (SUM(CAST(ROUND((Qty) * 1000000.0, 0) AS BIGINT)) / 1000000.0)
                       * 1000000.0, 0) AS BIGINT) / 1000000.0),
           AVG(CASE WHEN Qty > 0 AND PurRate > 0
                        THEN ((Qty * SaleRate) - (Qty * PurRate)) * 100.0 / (Qty * PurRate)
                    WHEN Qty < 0 AND PurRate > 0
                        THEN ((Qty * SaleRate) - (Qty * PurRate)) * 100.0 / (Qty * PurRate) * -1
                    WHEN Qty < 0 AND PurRate = 0 THEN -100
                    WHEN Qty > 0 AND PurRate = 0 THEN 100
                    WHEN Qty = 0 THEN 0
                    ELSE ((Qty * SaleRate) - (Qty * PurRate)) * 100.0 / (Qty * PurRate) END)
    FROM sales
    WHERE BillDate >= @FromDate AND BillDate < @DayAfterTo
    GROUP BY iCode, iName, Mrp, SaleRate, PurRate;
END
');
