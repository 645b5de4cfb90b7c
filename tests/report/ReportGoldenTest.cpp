// The first page of every template in reports/, laid out over a small fixture, against
// the text checked in under tests/report/expected/<template>.txt, with no text drawn
// over another, nor in the headers and footers at the longest values of their fields.
//
// When a template or the layout changes on purpose, write the expected files anew:
//   VEMO_UPDATE_GOLDEN=1 ./tests/test_report --gtest_filter='ReportGolden.*'
// and review the difference before committing it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRect>

#include <limits>

#include "ReportSupport.h"
#include "TestSupport.h"
#include "report/PageText.h"
#include "report/ReportDocument.h"
#include "shell/Module2.h"

namespace {

// Two rows for each print table that a template reads.
const QHash<QString, QList<QVariantList>> &fixtures()
{
    static const QHash<QString, QList<QVariantList>> rows{
        {QStringLiteral("SalesPrint"),
         {{"01/Mar/2024", "31/Mar/2024", "COUNTER-3", 4711, "02/Mar/2024", 123456.78, 1.5, 123455.28, 100000.0,
           20000.0, 3000.0, 400.0, 55.28},
          {"01/Mar/2024", "31/Mar/2024", "COUNTER-3", 4712, "03/Mar/2024", 0.4, 0.0, 0.4, 0.4, 0.0, 0.0, 0.0, 0.0}}},
        {QStringLiteral("BilltoBillRep"),
         {{100, 250, 180, "09/Feb/2024", 990.5, 10.5, 980.0, 500.0, 480.0, 0.0, 0.0, 0.0},
          {100, 250, 181, "09/Feb/2024", 12.25, 0.0, 12.25, 12.25, 0.0, 0.0, 0.0, 0.0}}},
        {QStringLiteral("fDailyCashS"),
         {{"07/Apr/2024", "ALL COUNTER", 1, 3301, "07/Apr/2024", "14:05:00", 250.0, 5.0, 245.0, 245.0},
          {"07/Apr/2024", "ALL COUNTER", 2, 3302, "07/Apr/2024", "09:00:00", 10.0, 0.0, 10.0, 10.0}}},
        {QStringLiteral("MonthCashSales"),
         {{"01/May/2024", "15/May/2024", "COUNTER-2", 1, 5120, "03/May/2024", "09:30:00", 75.25, 0.25, 75.0, 75.0},
          {"01/May/2024", "15/May/2024", "COUNTER-2", 2, 5121, "04/May/2024", "18:45:00", 1000.0, 0.0, 1000.0,
           1000.0}}},
        {QStringLiteral("StockRepPrint"),
         {{"01/Jan/2020", "31/Jan/2020", 1, 101, "BASMATI RICE 5KG", 10.0, 2.5, 5.0, -1.0, 11.5},
          {"01/Jan/2020", "31/Jan/2020", 2, 102, "SUNFLOWER OIL 1L", 123456789.5, 0.0, 0.0, 0.0, 123456789.5}}},
        {QStringLiteral("StockAdjRep"),
         {{"01/Jan/2020", "31/Jan/2020", 1, 101, "BASMATI RICE 5KG", 12.0, -3.0, 9.0, "05/Jan/2020"},
          {"01/Jan/2020", "31/Jan/2020", 2, 102, "SUNFLOWER OIL 1L", 0.0, 123456789.5, 123456789.5,
           "06/Jan/2020"}}},
        {QStringLiteral("ItemsSales"),
         {{1001, "BASMATI RICE 5KG", 650.0, 612.5, 2.5, 1531.25, "01/Mar/2024", "31/Mar/2024", "COUNTER-2"},
          {1002, "SALT 1KG", 22.0, 20.0, -1.0, -20.0, "01/Mar/2024", "31/Mar/2024", "COUNTER-2"}}},
        {QStringLiteral("fSaleReturn"),
         {{"01/Mar/2024", "31/Mar/2024", "ALL COUNTER", 1, 1001, "BASMATI RICE 5KG", 650.0, 612.5, -1.0, -612.5, 4711,
           "05/Mar/2024"},
          {"01/Mar/2024", "31/Mar/2024", "ALL COUNTER", 2, 1002, "SALT 1KG", 22.0, 20.0, -2.0, -40.0, 4712,
           "06/Mar/2024"}}},
        {QStringLiteral("SalesCatagory"),
         {{"01/Mar/2024", "31/Mar/2024", 1001, "BASMATI RICE 5KG", 650.0, 612.5, 3.0, 1837.5, "GROCERY"},
          {"01/Mar/2024", "31/Mar/2024", 1003, "SUGAR 1KG", 48.0, 45.0, 0.4, 18.0, "GROCERY"}}},
        {QStringLiteral("MonthlyProfit"),
         {{"01/Mar/2024", "31/Mar/2024", 1, 1001, "SUNFLOWER OIL 1 LTR POUCH", 165.0, 155.0, 140.0, 12.5, 1937.5, 1750.0,
           187.5},
          {"01/Mar/2024", "31/Mar/2024", 2, 1002, "SOAP", 40.0, 38.0, 30.0, -1.0, -38.0, -30.0, -8.0}}},
        {QStringLiteral("BillProfitPrint"),
         {{"01/Mar/2024", "31/Mar/2024", 1, 4711, "02/Mar/2024", "09:15:00 AM", 3, "ANIL", 1003.0, 910.0, 93.0, 20.0},
          {"01/Mar/2024", "31/Mar/2024", 2, 4712, "02/Mar/2024", "06:30:05 PM", 1, "BINDU", -98.0, -91.0, -7.0,
           11.67}}},
        {QStringLiteral("SaleProfit"),
         {{"01/Mar/2024", "31/Mar/2024", 1000.0, 800.0, 20.0, 50.0, 130.0, 1080.0, 5000.0, 123456789.5}}},
        {QStringLiteral("SupPurRep"),
         {{"01/Jun/2024", "30/Jun/2024", 1, 701, "INV-9", "03/Jun/2024", "KERALA AGENCIES", 1180.0, 2.0, 23.6, 1156.4},
          {"01/Jun/2024", "30/Jun/2024", 2, 702, "A'B/7", "04/Jun/2024", "TOT TRADERS", 500.0, 0.0, 0.0, 500.0}}},
        {QStringLiteral("fItemPurRep"),
         {{"01/Jun/2024", "30/Jun/2024", 1, 10, "SUGAR 1KG", 14.0, 2.0, 16.0, 48.0, 5.0, 70.0, 1.0, 69.0, 3.45, 72.45},
          {"01/Jun/2024", "30/Jun/2024", 2, 11, "TEA 250G", 1.0, 0.0, 1.0, 120.0, 95.5, 95.5, 0.0, 95.5, 0.0, 95.5}}},
        {QStringLiteral("frmIWPurRep"),
         {{"01/Jun/2024", "30/Jun/2024", 10, "SUGAR 1KG", 14.0, 2.0, 16.0, 5.0, 70.0},
          {"01/Jun/2024", "30/Jun/2024", 10, "SUGAR 1KG", 3.0, 0.0, 3.0, 5.25, 15.75}}},
        {QStringLiteral("GrnPrint"),
         {{701, "INV-9", "2024-06-03", "KERALA AGENCIES", "SGST", 10, "SUGAR 1KG", 10.0, 2.0, 48.0, 5.0, 0.0, 0.0, 50.0,
           2.5, 1.25, 2.5, 1.25, 5.0, 0.0, 52.5, 12.5, "1701"},
          {701, "INV-9", "2024-06-03", "KERALA AGENCIES", "SGST", 11, "TEA 250G", 1.0, 0.0, 120.0, 95.5, 1.0, 0.96,
           94.54, 2.5, 2.36, 2.5, 2.36, 5.0, 0.0, 99.26, 20.0, "0902"}}},
        {QStringLiteral("GstDateWisePrint"),
         {{1, 4001, 4399, "01/Apr/2024", 123456.78, 110229.27, 6613.76, 6613.75},
          {2, 4400, 4400, "02/Apr/2024", 105.0, 100.0, 2.5, 2.5}}},
        {QStringLiteral("HSNSalesPrint"),
         {{1, "0401", 12.5, 1050.0, 1000.0, 0.0, 25.0, 25.0},
          {2, "19053100", 3.0, 354.0, 300.0, 0.0, 27.0, 27.0}}},
    };
    return rows;
}

TEST(ReportGolden, FirstPageOfEveryTemplateMatchesItsExpectedText)
{
    TestDatabase db;
    copyTemplates();
    const bool update = qEnvironmentVariableIntValue("VEMO_UPDATE_GOLDEN") == 1;
    const QDir expected(QStringLiteral(VEMO_SOURCE_DIR "/tests/report/expected"));
    const QStringList templates = QDir(Module2::AppFolder).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_FALSE(templates.isEmpty());
    for (const QString &name : templates) {
        SCOPED_TRACE(name.toStdString());
        report::ReportDocument doc;
        doc.open(Module2::AppFolder, name);
        const QString table = doc.layout().tables.first();
        ASSERT_TRUE(fixtures().contains(table)) << "no fixture for the print table " << table.toStdString();
        // Two templates may read one table: each page shows the fixture once.
        db.exec(QStringLiteral("DELETE FROM ") + table);
        for (const QVariantList &row : fixtures()[table]) {
            QStringList marks;
            for (qsizetype i = 0; i < row.size(); ++i)
                marks << QStringLiteral("?");
            db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))), row);
        }
        doc.setFormula(QStringLiteral("tit"), QStringLiteral("VEMO SUPERMARKET "));
        doc.setFormula(QStringLiteral("add"), QStringLiteral("12 MAIN ROAD, KOCHI"));
        doc.setPrintMoment(QDateTime(QDate(2024, 6, 1), QTime(14, 5)));
        // As the viewer does: the period of the window's last View, for a table that
        // does not carry one.
        doc.setFallbackFields({{QStringLiteral("FromDate"), QStringLiteral("01/Apr/2024")},
                               {QStringLiteral("ToDate"), QStringLiteral("30/Apr/2024")}});
        doc.load(Module2::DbConnection);
        const QString text = report::pageTextLines(doc, 1).join(QLatin1Char('\n')) + QLatin1Char('\n');
        // The text above does not show a title run into the period beside it: look at the places.
        EXPECT_EQ(report::overlappingTexts(doc, 1).join(QStringLiteral("; ")).toStdString(), "");
        // Nor do the headers and footers at the longest value each field they print can
        // hold (a supplier's name of 40 characters).
        EXPECT_EQ(report::overlappingHeaderTexts(doc, Module2::DbConnection).join(QStringLiteral("; ")).toStdString(),
                  "");

        QFile file(expected.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".txt")));
        if (update) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << file.fileName().toStdString()
                                                    << " (write it with VEMO_UPDATE_GOLDEN=1)";
        EXPECT_EQ(text.toStdString(), QString::fromUtf8(file.readAll()).toStdString());
    }
}

// vemo-settings takes a report title or address as wide as the room of the header
// settings' table in its font: that is the narrowest template's header line, in the font
// it sets and the printable width of its page, and no template is narrower. At the room's
// worth of the widest letter no template cuts the text, and one letter more runs past the
// edge of the narrowest. (Here the formulas are filled without naming their settings, so
// that nothing is set smaller.)
TEST(ReportGolden, TheHeaderSettingsTableHoldsTheFontAndRoomOfTheNarrowestTemplate)
{
    TestDatabase db;
    copyTemplates();
    const QStringList templates = QDir(Module2::AppFolder).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_FALSE(templates.isEmpty());
    for (const report::HeaderSetting &h : report::headerSettings) {
        SCOPED_TRACE(h.setting);
        const QString field = QStringLiteral("{%1}").arg(QLatin1String(h.formula));
        double narrowest = std::numeric_limits<double>::max();
        QStringList narrowestNames, narrowestFonts;  // the narrowest templates, and the font of the setting's line
        for (const QString &name : templates) {
            SCOPED_TRACE(name.toStdString());
            report::ReportDocument doc;
            doc.open(Module2::AppFolder, name);
            const report::ReportTemplate &t = doc.layout();
            const double room = t.pageLayout().paintRectPixels(report::ReportDocument::previewResolution).width()
                                / (report::ReportDocument::previewResolution / 25.4);
            QStringList fonts;
            for (const QList<report::TextLine> *lines : {&t.reportHeader, &t.pageHeader})
                for (const report::TextLine &l : *lines)
                    if (l.text.contains(field))
                        fonts << QStringLiteral("%1 %2 %3%4")
                                     .arg(t.fontFamily)
                                     .arg(l.size > 0 ? l.size : t.fontSize)
                                     .arg(l.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                                          l.italic ? QStringLiteral(" italic") : QString());
            ASSERT_FALSE(fonts.isEmpty()) << "the template does not print " << field.toStdString();
            if (room < narrowest - 0.05)
                narrowest = room, narrowestNames.clear(), narrowestFonts.clear();
            if (room < narrowest + 0.05)
                narrowestNames << name, narrowestFonts << fonts;
        }
        EXPECT_NEAR(narrowest, h.room, 0.05);
        narrowestFonts.removeDuplicates();
        EXPECT_EQ(narrowestFonts.join(QStringLiteral("; ")).toStdString(),
                  QStringLiteral("%1 %2 %3").arg(QLatin1String(h.family)).arg(h.points)
                      .arg(h.bold ? QStringLiteral("bold") : QStringLiteral("normal")).toStdString());

        const int letters = report::headerLetters(h);
        QStringList cutOne;  // the templates that cut one letter more
        for (const QString &name : templates) {
            SCOPED_TRACE(name.toStdString());
            for (const int n : {letters, letters + 1}) {
                report::ReportDocument doc;
                doc.open(Module2::AppFolder, name);
                doc.setFormula(QStringLiteral("tit"), QStringLiteral("VEMO SUPERMARKET "));
                doc.setFormula(QStringLiteral("add"), QStringLiteral("12 MAIN ROAD, KOCHI"));
                const QString text(n, QLatin1Char('W'));
                doc.setFormula(QLatin1String(h.formula), text);
                const QStringList overlaps = report::overlappingHeaderTexts(doc, Module2::DbConnection);
                if (n == letters)
                    EXPECT_EQ(overlaps.join(QStringLiteral("; ")).toStdString(), "");
                else if (overlaps.contains(text + QStringLiteral(" / the printable edge")))
                    cutOne << name;
            }
        }
        EXPECT_EQ(cutOne.join(QStringLiteral(", ")).toStdString(), narrowestNames.join(QStringLiteral(", ")).toStdString())
            << letters + 1 << " letters W";
    }
}

} // namespace
