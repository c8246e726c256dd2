#include "plaintext/printable.h"

#include <gtest/gtest.h>

// A terminal shows what the text holds: nothing in it moves the cursor, colours the screen,
// starts a line of its own or turns the text around.
TEST(Printable, ControlCharactersAreWrittenAsEscapes)
{
    const struct {
        const char16_t *text;
        const char *shown;
    } cases[] = {
        {u"relatorio.csv", "relatorio.csv"},
        {u"Não há espaço", "Não há espaço"},
        {u"a\nr20 export: written", "a\\nr20 export: written"},
        {u"\x1b[31mred", "\\x1b[31mred"},
        {u"tab\there\r", "tab\\there\\r"},
        {u"del\x7f c1\x9b", "del\\x7f c1\\x9b"},
        {u"fdp.\x202egnp", "fdp.\\u202egnp"},
        {u"back\\slash", "back\\slash"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plaintext::printable(QString::fromUtf16(c.text)), QString::fromUtf8(c.shown))
            << c.shown;
}
