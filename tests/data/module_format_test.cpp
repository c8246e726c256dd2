#include "data/global_library.h"
#include "data/module_format.h"
#include "plaintext/module_locale.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

QString withDecimalPoint(const char *intPart, const char *fraction)
{
    return QString::fromLatin1(intPart) + QLocale::system().decimalPoint() +
           QString::fromLatin1(fraction);
}

TEST(DefaultCompany, ReadsADecimalNumberOrZero)
{
    EXPECT_EQ(data::companyFromText(QStringLiteral("12")), 12.0);
    EXPECT_EQ(data::companyFromText(withDecimalPoint("1", "5")), 1.5);
    EXPECT_EQ(data::companyFromText(QStringLiteral("-3")), -3.0);
    EXPECT_EQ(data::companyFromText(QString()), 0.0);
    EXPECT_EQ(data::companyFromText(QStringLiteral("Empresa")), 0.0);
    EXPECT_EQ(data::companyFromText(QStringLiteral("12x")), 0.0);
    EXPECT_EQ(data::companyFromText(QStringLiteral("1") + QLocale::system().groupSeparator() +
                                    QStringLiteral("234")),
              0.0);
}

TEST(ModuleFormat, ShortDateIsDayMonthFourDigitYear)
{
    data::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    const QString sep = plaintext::dateSeparator();
    EXPECT_EQ(data::formatShortDate(QDate(2025, 2, 4)), "04" + sep + "02" + sep + "2025");
}

TEST(ModuleFormat, FieldTextOfValues)
{
    data::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    const QString sep = plaintext::dateSeparator();
    EXPECT_EQ(data::asText(db::Value::int32(7)), u"7");
    EXPECT_EQ(data::asText(db::Value::real(2.5)), withDecimalPoint("2", "5"));
    EXPECT_EQ(data::asText(db::Value::real(3.0)), u"3");
    EXPECT_EQ(data::asText(db::Value::text(QStringLiteral("MI"))), u"MI");
    EXPECT_EQ(data::asText(db::Value::null()), QString());
    EXPECT_EQ(data::asText(db::Value::date(QDate(2025, 2, 24))), "24" + sep + "02" + sep + "2025");
    EXPECT_EQ(data::asText(db::Value::dateTime(
                  db::DateTime::fromQDateTime(QDateTime(QDate(2025, 2, 24), QTime(13, 4, 5))))),
              "24" + sep + "02" + sep + "2025 13" + plaintext::timeSeparator() + "04" +
                  plaintext::timeSeparator() + "05");
}

} // namespace
