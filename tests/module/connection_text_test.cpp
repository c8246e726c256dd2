/*
 * Table-driven tests of ConnectionText::fromHost followed by value. Each row parses one text and
 * looks up one name. The rows cover CR, LF and CR LF breaks, case-insensitive names, the first
 * occurrence winning, values that keep later '=' signs, and no trimming on either side. An absent
 * name, an empty text and a null text all read as an empty string.
 */
#include "module/connection_text.h"

#include <gtest/gtest.h>

using r20module::ConnectionText;

namespace {

// The title names the generated test, text is what the host passes, name is the one looked up, and
// expected is the value it must return.
struct ParseCase {
    const char *title;
    const char *text;
    const char *name;
    const char *expected;
};

class ConnectionTextCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionTextCases, FindsTheValue)
{
    const ParseCase &c = GetParam();
    EXPECT_EQ(ConnectionText::fromHost(c.text).value(QString::fromUtf8(c.name)),
              QString::fromUtf8(c.expected));
}

// In MixedBreaks, "\r\r" and "\n\r\n" are each read as breaks, so C=3 still stands on a line of
// its own.
const ParseCase kCases[] = {
    {"CrLf", "SERVER NAME=orcl\r\nUSER NAME=scott\r\nPASSWORD=tiger", "USER NAME", "scott"},
    {"LoneLf", "SERVER NAME=orcl\nUSER NAME=scott\nPASSWORD=tiger", "PASSWORD", "tiger"},
    {"LoneCr", "SERVER NAME=orcl\rUSER NAME=scott\rPASSWORD=tiger", "USER NAME", "scott"},
    {"MixedBreaks", "A=1\r\rB=2\n\r\nC=3", "C", "3"},
    {"CrLfIsOneBreak", "A=1\r\nB=2", "B", "2"},
    {"LowerCaseNames", "server name=orcl\r\nuser name=scott", "SERVER NAME", "orcl"},
    {"MixedCaseLookup", "PASSWORD=x", "Password", "x"},
    {"FirstOccurrenceWins", "PASSWORD=first\r\npassword=second", "PASSWORD", "first"},
    {"ValueKeepsEquals", "PASSWORD=a=b==c", "PASSWORD", "a=b==c"},
    {"NothingTrimmedInValue", "USER NAME= scott \r\n", "USER NAME", " scott "},
    {"NothingTrimmedInName", " USER NAME=scott", "USER NAME", ""},
    {"SpaceBeforeEqualsIsPartOfName", "USER NAME =scott", "USER NAME", ""},
    {"LinesWithoutEqualsIgnored", "garbage\r\nUSER NAME=scott\r\n[section]", "USER NAME", "scott"},
    {"OtherNamesIgnored", "HOST=x\r\nDEFAULT COMPANY=12", "DEFAULT COMPANY", "12"},
    {"MissingNameIsEmpty", "USER NAME=scott", "PASSWORD", ""},
    {"EmptyValue", "DEFAULT COMPANY=\r\n", "DEFAULT COMPANY", ""},
    {"LastLineWithoutBreak", "A=1\r\nB=2", "B", "2"},
    {"EmptyText", "", "A", ""},
    {"EmptyName", "=x\r\nA=1", "", "x"},
};

// The title becomes the test name, so every title must be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Parser, ConnectionTextCases, testing::ValuesIn(kCases),
                         [](const auto &p) { return std::string(p.param.title); });

// A null pointer from the host parses like an empty text.
TEST(ConnectionText, NullTextReadsAsEmpty)
{
    EXPECT_EQ(ConnectionText::fromHost(nullptr).value(u"SERVER NAME"), QString());
}

} // namespace
