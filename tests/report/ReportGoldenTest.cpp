// The first page of every template in reports/, laid out over a small fixture, against
// the text checked in under tests/report/expected/<template>.txt.
//
// When a template or the layout changes on purpose, write the expected files anew:
//   VEMO_UPDATE_GOLDEN=1 ./tests/test_report --gtest_filter='ReportGolden.*'
// and review the difference before committing it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
        for (const QVariantList &row : fixtures()[table]) {
            QStringList marks;
            for (qsizetype i = 0; i < row.size(); ++i)
                marks << QStringLiteral("?");
            db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))), row);
        }
        doc.setFormula(QStringLiteral("tit"), QStringLiteral("VEMO SUPERMARKET "));
        doc.setFormula(QStringLiteral("add"), QStringLiteral("12 MAIN ROAD, KOCHI"));
        doc.setPrintMoment(QDateTime(QDate(2024, 6, 1), QTime(14, 5)));
        doc.load(Module2::DbConnection);
        const QString text = report::pageTextLines(doc, 1).join(QLatin1Char('\n')) + QLatin1Char('\n');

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

} // namespace
