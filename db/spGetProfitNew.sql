-- spGetProfitNew: the profit of every item sold in a period, for the profit band
-- window (SQL Server). Run once on a shop database that lacks the procedure.
--
-- Arguments: the first and the last day of the period as text "dd/mmm/yyyy"
-- (05/Jan/2020), both days included.
-- Result, ten columns in the order of the work table ProfitPercent: item code,
-- item name, MRP, sale rate, purchase rate, net quantity, sale value, purchase value,
-- profit, and the profit percent: the plain mean of the lines' percents. One row per
-- item code, name, MRP, sale rate and purchase rate; returned lines subtract.
--
-- A line's percent is its markup on cost: a returned line with a cost its markup with
-- the sign turned, a returned line without a cost -100, a sold line without a cost
-- 100, a line of quantity 0 counts 0.
IF OBJECT_ID('dbo.spGetProfitNew', 'P') IS NOT NULL
    DROP PROCEDURE dbo.spGetProfitNew;
GO
CREATE PROCEDURE dbo.spGetProfitNew
    @FromDate varchar(11),
    @ToDate   varchar(11)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @From date = CONVERT(date, REPLACE(@FromDate, '/', ' '), 106);
    DECLARE @DayAfterTo date = DATEADD(day, 1, CONVERT(date, REPLACE(@ToDate, '/', ' '), 106));

    SELECT iCode,
           LTRIM(RTRIM(iName)),
           Mrp,
           SaleRate,
           PurRate,
           SUM(Qty),
           SUM(Qty * SaleRate),
           SUM(Qty * PurRate),
           SUM((Qty * SaleRate) - (Qty * PurRate)),
           AVG(CASE WHEN Qty < 0 AND PurRate > 0
                        THEN ((Qty * SaleRate) - (Qty * PurRate)) * 100.0 / (Qty * PurRate) * -1
                    WHEN Qty < 0 AND PurRate = 0 THEN -100
                    WHEN Qty > 0 AND PurRate = 0 THEN 100
                    WHEN Qty = 0 THEN 0
                    ELSE ((Qty * SaleRate) - (Qty * PurRate)) * 100.0 / (Qty * PurRate) END)
    FROM sales
    WHERE BillDate >= @From AND BillDate < @DayAfterTo
    GROUP BY iCode, iName, Mrp, SaleRate, PurRate;
END
GO
