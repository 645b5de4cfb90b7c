/*
 * Google Test cases for the text and number helpers in Format.h, mostly as tables of input, mask
 * and expected text walked in a loop, with the input printed on failure. Val reads a leading
 * number, while readsAsNumber and numberValue accept only a whole text that is one number. Format
 * writes doubles, QVariants and dates through a mask, and the date and time readers turn text back
 * into values. Mask is a mask read once, which must write what Format writes, and scaledValue
 * counts a value in decimal units. The GermanLocale fixture changes the default QLocale and
 * restores C afterwards, so the output is checked not to follow the locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include <QLocale>

#include "platform/Format.h"

namespace {

struct ValCase
{
    const char *text;
    double value;
};

TEST(Val, ReadsTheLeadingNumberSkippingBlanks)
{
    // Blanks are skipped even inside the number, so " 1 2" gives 12 and "- 5" gives -5. Reading
    // stops at the first character that cannot continue: "12,345.50" stops at the comma for 12,
    // and "1.2.3" gives 1.2. An exponent with no digits is ignored ("1e" gives 1), and no digits
    // at all gives 0.
    const ValCase cases[] = {
        {"12abc", 12},      {" 1 2", 12},        {"", 0},          {"abc", 0},
        {"-3.5", -3.5},     {"1e3", 1000},       {"1E-2", 0.01},   {"1.2.3", 1.2},
        {"- 5", -5},        {".5", 0.5},         {"-.5", -0.5},    {"+7", 7},
        {"--5", 0},         {"1e", 1},           {"2e+", 2},       {"12,345.50", 12},
        {"\t3\n", 3},       {"1234.56  ", 1234.56}, {"0.1", 0.1},  {"-", 0},
        {"05/Jan/2020", 5}, {"100000000.25", 100000000.25},
    };
    for (const ValCase &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << "text: \"" << c.text << '"';
}

TEST(readsAsNumber, AcceptsSignedDecimalsWithExponentAndSurroundingBlanks)
{
    // The whole text must be one number with blanks only around it. A point needs a digit on one
    // side ("5." and ".5" pass, "." fails), and an exponent needs digits on both sides. Thousands
    // separators and inner blanks fail.
    for (const char *yes : {"12", "12.50", " 7 ", ".5", "5.", "-4", "+4", "1e3", "1E-3", "0"})
        EXPECT_TRUE(readsAsNumber(QString::fromUtf8(yes))) << yes;
    for (const char *no : {"", " ", "-", ".", "12a", "1 2", "1e", "e3", "--1", "1.2.3", "1,000", "- 5"})
        EXPECT_FALSE(readsAsNumber(QString::fromUtf8(no))) << '"' << no << '"';
}

// The value of a number box is taken by the reading that checks it: blanks of any kind
// around the number leave it whole, where Val stops at the first blank it does not know.
TEST(numberValue, ReadsWhatReadsAsNumberAndNothingElse)
{
    const ValCase numbers[] = {
        {"12", 12},           {" 7 ", 7},          {"-4.5", -4.5},       {"1e3", 1000},
        {"\u00a018", 18},     {"2.5\u00a0", 2.5},  {"\u200712", 12},     {"\u30007.5\u3000", 7.5},
        {"\v50", 50},         {"\f\u202f-3", -3}, {"\u2028 .5 \u0085", 0.5},
    };
    for (const ValCase &c : numbers) {
        const QString text = QString::fromUtf8(c.text);
        ASSERT_TRUE(readsAsNumber(text)) << c.text;
        // numberValue holds a value exactly when readsAsNumber accepts the text, and is empty
        // otherwise.
        EXPECT_EQ(numberValue(text), std::optional<double>(c.value)) << c.text;
    }
    for (const char *no : {"", "\u00a0", "1\u00a08", "1 8", "7\u3000.5", "12a", "\u200b12"}) {
        EXPECT_FALSE(readsAsNumber(QString::fromUtf8(no))) << no;
        EXPECT_EQ(numberValue(QString::fromUtf8(no)), std::nullopt) << no;
    }
}

struct NumberCase
{
    double value;
    const char *mask;
    const char *expected;
};

TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheDecimalValue)
{
    // 2.675 is stored just below 2.675, so rounding the binary value would give 2.67; the expected
    // 2.68 shows that rounding is done on the decimal value. A result that rounds to zero prints
    // without a minus sign, and 99.995 carries into the integer part.
    const NumberCase cases[] = {
        {2.675, "0.00", "2.68"},   // 2.67499999... in binary
        {1.005, "0.00", "1.01"},   // 1.00499999... in binary
        {0.285, "#######0.00", "0.29"},
        {-2.5, "0", "-3"},
        {2.5, "#####0", "3"},
        {0.4, "#####0", "0"},
        {-0.005, "0.00", "-0.01"},
        {-0.001, "0.00", "0.00"},  // no "-0.00"
        {-0.0, "0.00", "0.00"},
        {99.995, "0.00", "100.00"},
        {2.0005, "##0.000", "2.001"},
        {0.125, "##0.000", "0.125"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.mask;
}

TEST(FormatNumber, MaskShapes)
{
    // Integer digits are never cut, even past the mask's width. A '#' drops a zero that a '0'
    // keeps, so 0 with "#" gives empty text and ".00" gives ".50". "000" pads 5 to "005", and
    // "0.0#" shows a second decimal only when it is not zero.
    const NumberCase cases[] = {
        {0, "#######0.00", "0.00"},
        {1234.5, "#########0.00", "1234.50"},
        {-1234.5, "#########0.00", "-1234.50"},
        {1234567890123.456, "#######0.00", "1234567890123.46"}, // more digits than the mask
        {1e20, "0.00", "100000000000000000000.00"},
        {123456789, "0", "123456789"},
        {0.5, "0.000", "0.500"},
        {7, "#", "7"},
        {0, "#", ""},
        {0.5, ".00", ".50"},
        {5, "000", "005"},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1, "0.0#", "1.0"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.mask;
}

TEST(FormatNumber, EveryCentAndEveryHalfThousandthExactly)
{
    // Exact expectations built with integer arithmetic, against values that are only
    // approximations in binary.
    for (int k = 0; k < 200000; ++k) {
        // Example: k = 12345 gives "123.45", which 123.45 must produce; its negative adds '-',
        // except at k = 0 where no minus is written. Val must read the text back to the same
        // double.
        const QString cents = QStringLiteral("%1.%2").arg(k / 100).arg(k % 100, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(Format(k / 100.0, QStringLiteral("#######0.00")), cents);
        ASSERT_EQ(Format(-k / 100.0, QStringLiteral("#######0.00")), k == 0 ? cents : u'-' + cents);
        ASSERT_DOUBLE_EQ(Val(cents), k / 100.0);

        // x.xxx5 rounds up to the next thousandth.
        const int up = k + 1;
        const QString half = QStringLiteral("%1.%2").arg(up / 1000).arg(up % 1000, 3, 10, QLatin1Char('0'));
        // Example: k = 12345 gives 24691 / 2000 = 12.3455 and up = 12346, so "12.346" is expected.
        // The largest k, 199999, gives 199.9995, expected as "200.000".
        ASSERT_EQ(Format((2 * k + 1) / 2000.0, QStringLiteral("0.000")), half) << k;
    }
}

TEST(FormatNumber, VariantValues)
{
    // A null variant, and a null double such as one read from a NULL database field, both give
    // empty text rather than "0.00".
    EXPECT_EQ(Format(QVariant(), QStringLiteral("0.00")), QString());
    EXPECT_EQ(Format(QVariant(QMetaType::fromType<double>()), QStringLiteral("0.00")), QString()); // SQL NULL
    EXPECT_EQ(Format(QVariant(5), QStringLiteral("0.00")), QStringLiteral("5.00"));
    EXPECT_EQ(Format(QVariant(2.675), QStringLiteral("0.00")), QStringLiteral("2.68"));
    // Integers beyond the exact range of a double keep every digit.
    EXPECT_EQ(Format(QVariant(qlonglong(9007199254740993LL)), QStringLiteral("0")), QStringLiteral("9007199254740993"));
    // A numeric text is formatted as the number it spells; other text passes unchanged.
    EXPECT_EQ(Format(QVariant(QStringLiteral(" 1234.5 ")), QStringLiteral("0.00")), QStringLiteral("1234.50"));
    // Numeric text is rounded as the decimal it spells, like the double, and a text that rounds to
    // zero drops its sign. Text with anything after the number is not numeric and is returned
    // unchanged.
    EXPECT_EQ(Format(QVariant(QStringLiteral("2.675")), QStringLiteral("0.00")), QStringLiteral("2.68"));
    EXPECT_EQ(Format(QVariant(QStringLiteral("-0.004")), QStringLiteral("0.00")), QStringLiteral("0.00"));
    EXPECT_EQ(Format(QVariant(QStringLiteral("abc")), QStringLiteral("0.00")), QStringLiteral("abc"));
    EXPECT_EQ(Format(QVariant(QStringLiteral("12a")), QStringLiteral("#######0.00")), QStringLiteral("12a"));
    EXPECT_EQ(Format(QVariant(QString()), QStringLiteral("0.00")), QString());
    // The plain form.
    EXPECT_EQ(numberText(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(numberText(-2), QStringLiteral("-2"));
    EXPECT_EQ(numberText(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(numberText(1.5e-7), QStringLiteral("0.00000015"));
}

struct DateCase
{
    QVariant value;
    const char *mask;
    const char *expected;
};

TEST(FormatDate, DateAndTimeMasks)
{
    const QDate jan5(2020, 1, 5);
    // Mask letters are read in either case, and MMM gives the English short month name. After HH,
    // MM stands for minutes. Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 01 PM. Text in ISO form,
    // with an optional time and fraction, is read first. An impossible date like 30 February, or a
    // time through a date mask, is returned unchanged, and a null variant gives empty text.
    const DateCase cases[] = {
        {jan5, "DD/MM/YYYY", "05/01/2020"},
        {jan5, "dd/mm/yyyy", "05/01/2020"},
        {jan5, "dd/mmm/yyyy", "05/Jan/2020"},
        {jan5, "DD/MMM/YYYY", "05/Jan/2020"},
        {jan5, "DD/mm/yyyy", "05/01/2020"},
        {jan5, "DD/MM/YY", "05/01/20"},
        {QDate(2019, 12, 31), "dd/mmm/yyyy", "31/Dec/2019"},
        {QStringLiteral("2020-01-05"), "dd/mmm/yyyy", "05/Jan/2020"},
        {QStringLiteral("2020-01-05 13:45:10"), "DD/MM/YYYY", "05/01/2020"},
        {QDateTime(jan5, QTime(13, 45, 10)), "dd/mmm/yyyy", "05/Jan/2020"},
        // 12-hour clock edges.
        {QTime(0, 5), "HH:MM AM/PM", "12:05 AM"},
        {QTime(11, 59), "HH:MM AM/PM", "11:59 AM"},
        {QTime(12, 30), "HH:MM AM/PM", "12:30 PM"},
        {QTime(13, 7), "hh:mm AM/PM", "01:07 PM"},
        {QTime(23, 59, 59), "HH:MM:SS AM/PM", "11:59:59 PM"},
        {QStringLiteral("00:05:00"), "HH:MM AM/PM", "12:05 AM"},
        {QStringLiteral("2020-01-05 13:45:10"), "HH:MM AM/PM", "01:45 PM"},
        {QStringLiteral("2020-01-05T07:08:09"), "HH:MM:SS", "07:08:09"},
        {QStringLiteral("2020-01-05 07:08:09.250"), "HH:MM:SS", "07:08:09"},
        {jan5, "HH:MM AM/PM", "12:00 AM"}, // a date alone is midnight
        // What is not a date passes unchanged, and so does a time through a date mask.
        {QStringLiteral("not a date"), "dd/mmm/yyyy", "not a date"},
        {QStringLiteral("2020-02-30"), "dd/mmm/yyyy", "2020-02-30"},
        {QStringLiteral("10:30:00"), "dd/mm/yyyy", "10:30:00"},
        {QVariant(), "dd/mmm/yyyy", ""},
    };
    for (const DateCase &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " with " << c.mask;
}

class GermanLocale : public ::testing::Test
{
protected:
    // The default locale is put back to C in TearDown so later tests do not run under German.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(GermanLocale, DatesKeepEnglishMonthsAndNumbersKeepThePoint)
{
    // dateText writes dd/MMM/yyyy with English month names whatever the default locale is. Val
    // reads only a point as the decimal mark, so "1234,50" stops at the comma for 1234. An invalid
    // date gives empty text.
    EXPECT_EQ(dateText(QDate(2020, 3, 5)), QStringLiteral("05/Mar/2020")); // not "Mär"
    EXPECT_EQ(dateText(QDate(2021, 10, 1)), QStringLiteral("01/Oct/2021")); // not "Okt"
    EXPECT_EQ(dateText(QDate(2021, 5, 31)), QStringLiteral("31/May/2021")); // not "Mai"
    EXPECT_EQ(Format(QDate(2021, 12, 24), QStringLiteral("dd/mmm/yyyy")), QStringLiteral("24/Dec/2021"));
    EXPECT_EQ(Format(1234.5, QStringLiteral("#######0.00")), QStringLiteral("1234.50"));
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1234,50")), 1234);
    EXPECT_EQ(dateText(QDate()), QString());
}

TEST(DateReading, ToDateAndTimeText)
{
    const QDate jan5(2020, 1, 5);
    // asDate reads ISO dates with or without a time, joined by a space or T, day/month-name/year
    // in any case, and numeric day/month with a four or two digit year. Single digits are read,
    // and surrounding blanks are ignored.
    for (const char *text : {"2020-01-05", "2020-01-05 10:00:00", "2020-01-05T10:00:00", "05/Jan/2020",
                             "05/JAN/2020", "05/01/2020", "05/01/20", " 5/1/2020 "})
        EXPECT_EQ(asDate(QString::fromUtf8(text)), jan5) << text;
    EXPECT_EQ(asDate(QDateTime(jan5, QTime(23, 0))), jan5);
    EXPECT_EQ(asDate(jan5), jan5);
    EXPECT_EQ(asDate(QStringLiteral("05/01/95")), QDate(1995, 1, 5));
    // Impossible days, unknown month names, a bare time and trailing text after a date all give an
    // invalid date, as does a non-date variant such as an int.
    for (const char *bad : {"", "abc", "2020-02-30", "32/Jan/2020", "05/Foo/2020", "10:30:00", "2020-01-05 junk"})
        EXPECT_FALSE(asDate(QString::fromUtf8(bad)).isValid()) << bad;
    EXPECT_FALSE(asDate(QVariant(42)).isValid());

    // timeText always writes 24-hour HH:mm:ss. It reads 12-hour AM/PM text, takes the time from a
    // date-time, and treats a bare date as midnight. An out-of-range hour or non-time text gives
    // empty text.
    EXPECT_EQ(timeText(QTime(7, 8, 9)), QStringLiteral("07:08:09"));
    EXPECT_EQ(timeText(QStringLiteral("2020-01-05 13:45:10")), QStringLiteral("13:45:10"));
    EXPECT_EQ(timeText(QStringLiteral("01:45 PM")), QStringLiteral("13:45:00"));
    EXPECT_EQ(timeText(QStringLiteral("12:05:00 AM")), QStringLiteral("00:05:00"));
    EXPECT_EQ(timeText(QDateTime(jan5, QTime(23, 59, 58))), QStringLiteral("23:59:58"));
    EXPECT_EQ(timeText(jan5), QStringLiteral("00:00:00"));
    EXPECT_EQ(timeText(QStringLiteral("25:00:00")), QString());
    EXPECT_EQ(timeText(QStringLiteral("abc")), QString());
    EXPECT_EQ(timeText(QVariant()), QString());
}

} // namespace

namespace {

// A mask read once writes every value exactly as Format() does: the grid formats
// painted cells through it, the footer and the reports through Format().
TEST(Mask, WritesWhatFormatWrites)
{
    const char *masks[] = {"#######0.00", "########0.00", "#####0", "0.00", "##0.000", "###", "#.##", "0.0000",
                           "DD/MM/YYYY", "dd/mmm/yyyy", "HH:MM AM/PM", "", "yyyy-mm-dd hh:nn:ss"};
    const double values[] = {0,         0.005,      -0.005,   2.675,     1.005,          -2.675,     0.4,
                             123456789.5, 999.995, -999.995, 1e15,       12345678901234.5, 0.125,   -0.0000001,
                             100000000.25, 1e-7,     42,        -42.5,     7.0000000001, 3.14159265358979};
    for (const char *m : masks) {
        // Each mask, including an empty one and date and time masks, must agree with Format over
        // the listed values, a sweep and some variants.
        const Mask mask{QString::fromUtf8(m)};
        for (double v : values)
            EXPECT_EQ(mask.format(v), Format(v, QString::fromUtf8(m))) << m << " " << v;
        // A sweep over the cents of a few ranges, where the quick rounding must agree.
        for (int cents = -300000; cents <= 300000; cents += 7) {
            // v runs from -300 to 300 in steps of 0.007, so the sweep passes through many values
            // whose rounding digit is 5.
            const double v = cents / 1000.0;
            ASSERT_EQ(mask.format(v), Format(v, QString::fromUtf8(m))) << m << " " << v;
        }
        for (const QVariant &v : {QVariant(QDate(2024, 3, 10)), QVariant(QTime(15, 45, 0)),
                                  QVariant(QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7))),
                                  QVariant(QStringLiteral("2024-03-10")), QVariant(QStringLiteral("N/A")), QVariant()})
            EXPECT_EQ(mask.format(v), Format(v, QString::fromUtf8(m))) << m << " " << v.toString().toStdString();
    }
    // format(date, time) takes the parts separately. A time mask uses only the time and a date
    // mask only the date, so the other part may be null.
    EXPECT_EQ(Mask(QStringLiteral("HH:MM AM/PM")).format(QDate(), QTime(15, 45)), QStringLiteral("03:45 PM"));
    EXPECT_EQ(Mask(QStringLiteral("DD/MM/YYYY")).format(QDate(2024, 3, 10), QTime()), QStringLiteral("10/03/2024"));
    EXPECT_TRUE(Mask(QStringLiteral("##0.000")).isNumber());
    // decimals counts the digits after the point: "##0.000" has 3.
    EXPECT_EQ(Mask(QStringLiteral("##0.000")).decimals(), 3);
    EXPECT_TRUE(Mask(QStringLiteral("DD/MM/YYYY")).isDate());
}

TEST(scaledValue, CountsTheValueShownInUnitsRoundingOnTheDecimal)
{
    // scaledValue sets units to value times 10 to the power of places, rounded half away from zero
    // on the decimal value. For example, 2.675 at 2 places gives 268 and 0.125 gives 13. It
    // returns false when the value is not finite, or when the result, such as 1e19 scaled to 1e21,
    // is beyond qint64.
    struct Case
    {
        double value;
        int places;
        qint64 units;
    };
    const Case cases[] = {{2.675, 2, 268},    {1.005, 2, 101},      {-2.675, 2, -268},     {0.4, 0, 0},
                          {0.5, 0, 1},        {-0.5, 0, -1},        {123456789.5, 2, 12345678950},
                          {0.125, 2, 13},     {1e15, 2, 100000000000000000}, {0.1, 6, 100000}};
    for (const Case &c : cases) {
        qint64 units = 0;
        ASSERT_TRUE(scaledValue(c.value, c.places, units)) << c.value;
        EXPECT_EQ(units, c.units) << c.value << " at " << c.places;
    }
    qint64 units = 0;
    EXPECT_FALSE(scaledValue(1e19, 2, units));
    EXPECT_FALSE(scaledValue(std::numeric_limits<double>::infinity(), 2, units));
    EXPECT_FALSE(scaledValue(std::nan(""), 2, units));
}

} // namespace
