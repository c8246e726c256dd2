#include "plaintext/lines.h"

#include <gtest/gtest.h>

namespace {

struct LinesCase {
    const char16_t *text;
    QStringList lines;
};

TEST(SplitLines, EveryKindOfBreakStartsALineAndNothingIsTrimmed)
{
    const LinesCase cases[] = {
        {u"", {""}},
        {u"one", {"one"}},
        {u"a\r\nb", {"a", "b"}},
        {u"a\rb", {"a", "b"}},
        {u"a\nb", {"a", "b"}},
        {u"a\n\rb", {"a", "", "b"}},   // LF then CR: two breaks
        {u"a\r\r\nb", {"a", "", "b"}}, // lone CR, then CR LF
        {u"a\r\n\r\nb", {"a", "", "b"}},
        {u"a\n", {"a", ""}}, // a closing break starts an empty last line
        {u"\r\n", {"", ""}},
        {u" a \t\r\n b ", {" a \t", " b "}},
    };
    for (const LinesCase &c : cases)
        EXPECT_EQ(plaintext::splitLines(c.text), c.lines) << QString::fromUtf16(c.text).toStdString();
}

} // namespace
