#include "reporting/format.h"

#include <gtest/gtest.h>

using reporting::formatDate;
using reporting::formatNumber;
using reporting::formatValue;

namespace {

const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
const QLocale usa(QLocale::English, QLocale::UnitedStates);
const QLocale germany(QLocale::German, QLocale::Germany);

constexpr auto kWhole = u"#,0;-#,0";
constexpr auto kThree = u"#,0.000;-#,0.000";

struct NumberCase {
    double value;
    const char16_t *pattern;
    QLocale locale;
    QString expected;
};

TEST(DisplayFormat, NumbersFollowThePatternAndTheLocaleSeparators)
{
    const NumberCase cases[] = {
        {1234567, kWhole, brazil, "1.234.567"},
        {1234567, kWhole, usa, "1,234,567"},
        {-1234.4, kWhole, brazil, "-1.234"},
        {0, kWhole, brazil, "0"},
        {999, kWhole, brazil, "999"},
        {1234.5, kWhole, brazil, "1.235"}, // half away from zero
        {-2.5, kWhole, brazil, "-3"},
        {-0.4, kWhole, brazil, "0"}, // rounds to zero: no minus sign
        {0, kThree, brazil, "0,000"},
        {12.3455, kThree, brazil, "12,346"}, // 12.34549999... in binary, 12.3455 in 15 digits
        {-1234.5678, kThree, brazil, "-1.234,568"},
        {999.9996, kThree, brazil, "1.000,000"}, // carry into a new group
        {0.0004, kThree, brazil, "0,000"},
        {1234.5, kThree, usa, "1,234.500"},
        {1234567.125, kThree, germany, "1.234.567,125"},
        {-7, u"#,0", brazil, "-7"}, // one section: minus sign in front
        {3.14159, u"0.##", usa, "3.14"},
        {3.1, u"0.##", usa, "3.1"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(formatNumber(c.value, QStringView(c.pattern), c.locale), c.expected)
            << c.value << " " << QString::fromUtf16(c.pattern).toStdString();
}

TEST(DisplayFormat, DatesUseTheModuleFormatWithTheLocaleSeparator)
{
    const QDate date(2024, 3, 5);
    EXPECT_EQ(formatDate(date, brazil), "05/03/2024");
    EXPECT_EQ(formatDate(date, germany), "05.03.2024");
    EXPECT_EQ(formatDate(date, usa), "05/03/2024");
    EXPECT_EQ(formatDate(date, QLocale::c()), "05/03/2024");
    EXPECT_EQ(formatDate(QDate(), brazil), "");
}

TEST(DisplayFormat, DefaultTextOfValues)
{
    EXPECT_EQ(formatValue(db::Value::real(12345.0), {}, brazil), "12345");
    EXPECT_EQ(formatValue(db::Value::real(2.5), {}, brazil), "2,5");
    EXPECT_EQ(formatValue(db::Value::int32(42), {}, brazil), "42");
    EXPECT_EQ(formatValue(db::Value::null(), kWhole, brazil), "");
    EXPECT_EQ(formatValue(db::Value::text("MI"), kWhole, brazil), "MI");
    EXPECT_EQ(formatValue(db::Value::date(QDate(2024, 3, 5)), {}, brazil), "05/03/2024");
    EXPECT_EQ(formatValue(db::Value::dateTime(
                              db::DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(13, 45)))),
                          {}, brazil),
              "05/03/2024 13:45:00");
    EXPECT_EQ(formatValue(db::Value::int32(1234), kWhole, brazil), "1.234");
    EXPECT_EQ(formatValue(db::Value::real(1234.5), kThree, brazil), "1.234,500");
}

} // namespace
