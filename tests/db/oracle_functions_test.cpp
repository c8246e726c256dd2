#include "db/error.h"
#include "tests/support/qt_print.h"
#include "db/sqlite/oracle_functions.h"

#include <gtest/gtest.h>

using namespace db;
using namespace db::sqlite;

TEST(OracleFunctions, NumberFormats)
{
    struct Case {
        double value;
        const char *format;
        const char *expected;
    };
    const Case cases[] = {
        {1.5, "fm90.90", "1.50"},
        {0.5, "fm90.90", "0.50"},
        {12.345, "fm90.90", "12.35"},
        {0, "fm90.90", "0.00"},
        {-1.5, "fm90.90", "-1.50"},
        {99.994, "fm90.90", "99.99"},
        {99.995, "fm90.90", "######"},
        {100, "fm90.90", "######"},
        {1234.5, "fm90.90", "######"},
        {1.5, "90.90", "  1.50"},
        {0.5, "99.99", "   .50"},
        {1234567, "fm9,999,990", "1,234,567"},
        {5, "fm09", "05"},
        {1.2, "fm90.99", "1.2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(oracleNumberToChar(c.value, c.format), c.expected) << c.value << " " << c.format;
    EXPECT_EQ(oracleNumberText(0.5), ".5");
    EXPECT_EQ(oracleNumberText(-0.25), "-.25");
    EXPECT_EQ(oracleNumberText(12), "12");
}

TEST(OracleFunctions, DatesToAndFromText)
{
    const DateTime d = DateTime::fromQDateTime(QDateTime(QDate(2025, 2, 4), QTime(13, 5, 9)));
    EXPECT_EQ(oracleDateToChar(d, "ddmmyy"), "040225");
    EXPECT_EQ(oracleDateToChar(d, "DD/MM/YYYY HH24:MI:SS"), "04/02/2025 13:05:09");
    EXPECT_EQ(oracleToDate("24/02/2025", "DD/MM/YYYY"), DateTime::fromDate(QDate(2025, 2, 24)));
    EXPECT_EQ(oracleToDate("1/2/2025", "DD/MM/YYYY"), DateTime::fromDate(QDate(2025, 2, 1)));
    EXPECT_THROW(oracleToDate("31/02/2025", "DD/MM/YYYY"), Error);
    EXPECT_THROW(oracleToDate("ab/02/2025", "DD/MM/YYYY"), Error);
    EXPECT_THROW(oracleToDate("24/02/2025x", "DD/MM/YYYY"), Error);
}

TEST(OracleFunctions, LpadPadsOrCuts)
{
    EXPECT_EQ(oracleLpad("5", 2, "0").toString(), "05");
    EXPECT_EQ(oracleLpad("123", 2, "0").toString(), "12");
    EXPECT_EQ(oracleLpad("7", 5, "ab").toString(), "abab7");
    EXPECT_TRUE(oracleLpad("7", 0, "0").isNull());
    EXPECT_TRUE(oracleLpad("", 3, "0").isNull());
    // A text value holds at most 4000 characters, whatever length is asked for.
    EXPECT_EQ(oracleLpad("7", 2'000'000'000, "0").toString().size(), 4000);
}
