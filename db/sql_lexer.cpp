#include "db/sql_lexer.h"

namespace db {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Length of the token of the given type starting at i.
qsizetype quotedLength(QStringView s, qsizetype i, QChar quote)
{
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == quote) {
            if (j + 1 < s.size() && s[j + 1] == quote) { // doubled quote inside
                j += 2;
                continue;
            }
            return j + 1 - i;
        }
        ++j;
    }
    return s.size() - i;
}

qsizetype numberLength(QStringView s, qsizetype i)
{
    qsizetype j = i;
    while (j < s.size() && s[j].isDigit())
        ++j;
    // The fraction of "1.5", or the whole of ".5".
    const bool fraction = j < s.size() && s[j] == u'.' && j + 1 < s.size() && s[j + 1].isDigit();
    if (fraction || j == i) {
        ++j;
        while (j < s.size() && s[j].isDigit())
            ++j;
    }
    if (j < s.size() && (s[j] == u'e' || s[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < s.size() && (s[k] == u'+' || s[k] == u'-'))
            ++k;
        if (k < s.size() && s[k].isDigit()) {
            while (k < s.size() && s[k].isDigit())
                ++k;
            j = k;
        }
    }
    return j - i;
}

qsizetype symbolLength(QStringView s, qsizetype i)
{
    static const char16_t *pairs[] = {u"||", u"<>", u"<=", u">=", u"!=", u":=", u"=>", u"::"};
    if (i + 1 < s.size())
        for (const char16_t *p : pairs)
            if (s[i] == p[0] && s[i + 1] == p[1])
                return 2;
    return 1;
}

} // namespace

std::vector<Token> tokenize(QStringView s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        TokenType type;
        qsizetype len;
        if (c.isSpace()) {
            type = TokenType::Space;
            len = 1;
            while (i + len < s.size() && s[i + len].isSpace())
                ++len;
        } else if (c == u'-' && next == u'-') {
            type = TokenType::Comment;
            len = 2;
            while (i + len < s.size() && s[i + len] != u'\n' && s[i + len] != u'\r')
                ++len;
        } else if (c == u'/' && next == u'*') {
            type = TokenType::Comment;
            const qsizetype end = s.indexOf(u"*/", i + 2);
            len = end < 0 ? s.size() - i : end + 2 - i;
        } else if (c == u'\'') {
            type = TokenType::String;
            len = quotedLength(s, i, c);
        } else if (c == u'"' || c == u'`') {
            type = TokenType::QuotedName;
            len = quotedLength(s, i, c);
        } else if (c == u'[') {
            // SQLite's [name] has no escape: it ends at the first ']'.
            type = TokenType::QuotedName;
            const qsizetype end = s.indexOf(u']', i + 1);
            len = end < 0 ? s.size() - i : end + 1 - i;
        } else if (isWordStart(c)) {
            type = TokenType::Word;
            len = 1;
            while (i + len < s.size() && isWordPart(s[i + len]))
                ++len;
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            type = TokenType::Number;
            len = numberLength(s, i);
        } else if (c == u':' && (isWordStart(next) || next.isDigit())) {
            type = TokenType::Parameter;
            len = 1;
            while (i + len < s.size() && isWordPart(s[i + len]))
                ++len;
        } else {
            type = TokenType::Symbol;
            len = symbolLength(s, i);
        }
        out.push_back({type, s.mid(i, len)});
        i += len;
    }
    return out;
}

} // namespace db
