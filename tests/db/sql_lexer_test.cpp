#include "db/sql_lexer.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

using namespace db;

TEST(SqlLexer, TokensGiveBackTheTextAndKeepLiteralsWhole)
{
    const QString sql = u"SELECT 'it''s :x', \"Data\", a||b, 1.5e3 /* c */ FROM DUAL -- end"_qs;
    QString joined;
    std::vector<TokenType> types;
    for (const Token &t : tokenize(sql)) {
        joined += t.text;
        if (!t.isBlank() && !t.isSymbol(u","))
            types.push_back(t.type);
    }
    EXPECT_EQ(joined, sql);
    using T = TokenType;
    EXPECT_EQ(types, (std::vector<T>{T::Word, T::String, T::QuotedName, T::Word, T::Symbol, T::Word,
                                     T::Number, T::Word, T::Word}));
}

TEST(SqlLexer, UnterminatedLiteralRunsToTheEnd)
{
    const auto tokens = tokenize(u"select 'abc");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[2].type, TokenType::String);
    EXPECT_EQ(tokens[2].text, u"'abc");
}
