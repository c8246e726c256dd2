#pragma once
// A small lexer for Oracle SQL and PL/SQL text. It splits the text into tokens that,
// concatenated, give back the text unchanged, so a caller can rewrite a few tokens and
// leave literals, comments and quoted names exactly as they were. It also knows SQLite's
// `name` and [name]: the embedded backend runs the text on SQLite, where a quote inside one
// of those is part of a name, not the start of a literal.

#include <QStringView>

#include <vector>

namespace db {

enum class TokenType {
    Space,      // blanks and line breaks
    Comment,    // -- to end of line, or /* ... */
    String,     // '...' with '' inside
    QuotedName, // "...", `...` or [...]
    Word,       // identifier or keyword: letters, digits, _, $, #
    Number,     // 12, 1.5, .5, 1e3
    Parameter,  // :name or :1
    Symbol,     // any other character or operator: ( ) , . ; || <> <= >= != := etc.
};

struct Token {
    TokenType type;
    QStringView text;

    bool isWord(QStringView word) const
    {
        return type == TokenType::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView s) const { return type == TokenType::Symbol && text == s; }
    bool isBlank() const { return type == TokenType::Space || type == TokenType::Comment; }
};

// An unterminated literal, quoted name or comment runs to the end of the text.
std::vector<Token> tokenize(QStringView sql);

} // namespace db
