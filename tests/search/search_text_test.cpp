#include "db/error.h"
#include "errors/error.h"
#include "search/search_text.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using namespace search;

TEST(SearchDialogText, ComparisonBindsTheTrimmedWordForEveryOperator)
{
    struct Case {
        const char *op;
        const char *word;
        const char *sql;
        const char *bound;
    };
    const Case cases[] = {
        {"Contendo", "  ab ", "LIKE :PALAVRA", "%ab%"},
        {"Iniciado", "ab", "LIKE :PALAVRA", "ab%"},
        {"Finalizado", "ab", "LIKE :PALAVRA", "%ab"},
        {"Contendo", "", "LIKE :PALAVRA", "%%"},
        {"=", " 5 ", "= :PALAVRA", "5"},
        {"<", "5", "< :PALAVRA", "5"},
        {"<=", "5", "<= :PALAVRA", "5"},
        {">", "5", "> :PALAVRA", "5"},
        {">=", "5", ">= :PALAVRA", "5"},
        {"<>", "5", "<> :PALAVRA", "5"},
        {"Contendo", "a%_'\";--", "LIKE :PALAVRA", "%a%_'\";--%"},
    };
    for (const Case &c : cases) {
        db::Params params;
        EXPECT_EQ(comparison(c.op, c.word, params), c.sql) << c.op;
        ASSERT_NE(params.find(u"PALAVRA"), nullptr);
        EXPECT_EQ(params.find(u"PALAVRA")->toString(), c.bound) << c.op << " " << c.word;
    }
    db::Params params;
    EXPECT_THROW(comparison("; DROP", "x", params), errors::ModuleError);
    EXPECT_THROW(comparison("", "x", params), errors::ModuleError);
}

TEST(SearchDialogText, CaseOptionsChangeEveryLetterOfTheWordAsTheColumnsFunctionDoes)
{
    EXPECT_EQ(searchValue(CaseOption::Maiusculas, "ação Bõi"), QString::fromUtf8("AÇÃO BÕI"));
    EXPECT_EQ(searchValue(CaseOption::Minusculas, "AÇÃO bÕI"), QString::fromUtf8("ação bõi"));
    EXPECT_EQ(searchValue(CaseOption::Maiusculas, "straße"),
              QString::fromUtf8("STRAßE")); // one for one
    EXPECT_EQ(searchValue(CaseOption::Identico, "AçãO"), "AçãO");
    EXPECT_EQ(columnExpression(CaseOption::Maiusculas, "Descrição"), "Upper(\"Descrição\")");
    EXPECT_EQ(columnExpression(CaseOption::Minusculas, "X"), "Lower(\"X\")");
    EXPECT_EQ(columnExpression(CaseOption::Identico, "a\"b"), "\"a\"\"b\"");
}

// What Oracle reads as a NUMBER (decimal mark '.'), and what a number column binds for it.
TEST(SearchDialogText, ANumberColumnComparedAsTypedBindsNullForAWordThatIsNoNumber)
{
    const struct {
        const char *word;
        bool number;
    } cases[] = {
        {"12", true},   {"-3", true},   {"+3", true},     {"1.5", true}, {".5", true},
        {"5.", true},   {"1e3", true},  {"2E-1", true},   {"007", true}, {" 4 ", true},
        {"1,5", false}, {"12a", false}, {"abc", false},   {"", false},   {"-", false},
        {".", false},   {"1e", false},  {"1.2.3", false}, {"٣", false},  {"1 000", false},
    };
    for (const auto &c : cases) {
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(isNumberText(word.trimmed()), c.number) << c.word;
        for (const char *op : {"=", "<", "<=", ">", ">=", "<>"}) {
            db::Params params;
            searchLine(CaseOption::Identico, {QStringLiteral("Código"), true}, op, word, params);
            EXPECT_EQ(params.find(u"PALAVRA")->kind() == db::Kind::Null, !c.number)
                << op << " '" << c.word << "'";
            // A text column, a LIKE, or a case option: the word is bound as text, as before.
            searchLine(CaseOption::Identico, {QStringLiteral("Descrição"), false}, op, word, params);
            EXPECT_EQ(params.find(u"PALAVRA")->toString(), word.trimmed()) << op;
            searchLine(CaseOption::Maiusculas, {QStringLiteral("Código"), true}, op, word, params);
            EXPECT_EQ(params.find(u"PALAVRA")->toString(), word.trimmed().toUpper()) << op;
        }
        db::Params params;
        searchLine(CaseOption::Identico, {QStringLiteral("Código"), true}, "Contendo", word, params);
        EXPECT_EQ(params.find(u"PALAVRA")->toString(), u'%' + word.trimmed() + u'%');
    }
}
