#include "db/sqlite/statement_adapter.h"

#include "db/error.h"
#include "db/reserved_words.h"
#include "db/sql_lexer.h"
#include "db/sqlite/session_routines.h"
#include "db/sqlite/sql_functions.h"

#include <vector>

namespace db::sqlite {

namespace {

using Tokens = std::vector<Token>;
constexpr size_t npos = size_t(-1);

// The tokens of a statement with what the rewrites look up again and again, found once: the
// nearest non-blank token on either side of each token, and the partner of each bracket and
// of each CASE and END. Each look-up is then constant, so a rewrite stays linear in the
// statement's length however deeply it nests.
class TokenIndex {
public:
    explicit TokenIndex(const Tokens &t)
        : t_(t), next_(t.size()), prev_(t.size()), partner_(t.size(), npos)
    {
        for (size_t i = t.size(); i-- > 0;)
            next_[i] = i + 1 >= t.size() ? t.size() : !t[i + 1].isBlank() ? i + 1 : next_[i + 1];
        for (size_t i = 0; i < t.size(); ++i)
            prev_[i] = i == 0 ? npos : !t[i - 1].isBlank() ? i - 1 : prev_[i - 1];
        pair(u"(", u")");
        pair(u"CASE", u"END");
    }

    const Tokens &tokens() const { return t_; }
    size_t size() const { return t_.size(); }
    size_t next(size_t i) const { return next_[i]; } // size() when none
    size_t prev(size_t i) const { return prev_[i]; } // npos when none
    // The close (or open) that belongs to the bracket, CASE or END at i.
    size_t partner(size_t i) const
    {
        if (partner_[i] == npos)
            throw Error(
                QStringLiteral("Unbalanced '%1' in statement").arg(t_[i].text.toString().toUpper()));
        return partner_[i];
    }

private:
    static bool is(const Token &t, QStringView what) { return t.isSymbol(what) || t.isWord(what); }

    void pair(QStringView open, QStringView close)
    {
        std::vector<size_t> opened;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (is(t_[i], open)) {
                opened.push_back(i);
            } else if (is(t_[i], close) && !opened.empty()) {
                partner_[i] = opened.back();
                partner_[opened.back()] = i;
                opened.pop_back();
            }
        }
    }

    const Tokens &t_;
    std::vector<size_t> next_, prev_, partner_;
};

bool isName(const Token &t)
{
    return t.type == TokenType::Word || t.type == TokenType::QuotedName;
}

// First token of the operand that ends at `end` (inclusive), going back over a qualified
// name, a call, a bracketed group or a CASE ... END.
size_t operandStart(const TokenIndex &ix, size_t end)
{
    const Tokens &t = ix.tokens();
    size_t start = end;
    if (t[end].isSymbol(u")")) {
        start = ix.partner(end);
        const size_t before = ix.prev(start);
        if (before != npos && t[before].type == TokenType::Word)
            start = before; // function name
    } else if (t[end].isWord(u"END")) {
        return ix.partner(end);
    }
    // Qualified names: a.b.c
    while (isName(t[start])) {
        const size_t dot = ix.prev(start);
        if (dot == npos || !t[dot].isSymbol(u"."))
            break;
        const size_t owner = ix.prev(dot);
        if (owner == npos || !isName(t[owner]))
            break;
        start = owner;
    }
    return start;
}

// Last token of the operand that starts at `begin`.
size_t operandEnd(const TokenIndex &ix, size_t begin)
{
    const Tokens &t = ix.tokens();
    size_t i = begin;
    if (i < t.size() && (t[i].isSymbol(u"-") || t[i].isSymbol(u"+")))
        i = ix.next(i);
    if (i >= t.size())
        throw Error(QStringLiteral("Missing operand after '||'"));
    if (t[i].isSymbol(u"(") || t[i].isWord(u"CASE"))
        return ix.partner(i);
    for (;;) {
        const size_t n = ix.next(i);
        if (n < t.size() && t[n].isSymbol(u".") && isName(t[i])) {
            i = ix.next(n);
            if (i >= t.size())
                return n;
            continue;
        }
        if (n < t.size() && t[n].isSymbol(u"(") && t[i].type == TokenType::Word)
            return ix.partner(n);
        return i;
    }
}

// Rewrites every chain a || b || ... into ORA_CONCAT(a, b, ...), chains inside operands too,
// in one pass: each chain only adds "ORA_CONCAT(" before its first operand, ")" after its
// last, and puts ", " in place of each "||" with the blanks around it.
QString rewriteConcatChains(const QString &sql)
{
    const Tokens t = tokenize(sql);
    const TokenIndex ix(t);
    std::vector<int> opens(t.size()), closes(t.size());
    std::vector<bool> between(t.size()), comma(t.size()); // between: dropped for ", "
    for (size_t op = 0; op < t.size(); ++op) {
        if (!t[op].isSymbol(u"||") || between[op])
            continue;
        const size_t leftEnd = ix.prev(op);
        if (leftEnd == npos)
            throw Error(QStringLiteral("Missing operand before '||'"));
        ++opens[operandStart(ix, leftEnd)];
        size_t last = leftEnd;
        for (size_t o = op; o < t.size() && t[o].isSymbol(u"||"); o = ix.next(last)) {
            const size_t begin = ix.next(o);
            const size_t end = operandEnd(ix, begin);
            for (size_t k = last + 1; k < begin; ++k)
                between[k] = true;
            comma[begin] = true;
            last = end;
        }
        ++closes[last];
    }
    QString out;
    out.reserve(sql.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (comma[i])
            out += QStringLiteral(", ");
        for (int k = 0; k < opens[i]; ++k)
            out += QStringLiteral("ORA_CONCAT(");
        if (!between[i])
            out += t[i].text;
        for (int k = 0; k < closes[i]; ++k)
            out += u')';
    }
    return out;
}

// The registered package routine whose dotted name starts at token i (upper case, empty when
// none), and the index of its last token.
QString routineAt(const TokenIndex &ix, size_t i, size_t *last)
{
    const Tokens &t = ix.tokens();
    if (t[i].type != TokenType::Word)
        return {};
    const size_t before = ix.prev(i);
    if (before != npos && t[before].isSymbol(u"."))
        return {};
    QString name = t[i].text.toString().toUpper();
    size_t end = i;
    // A routine's name has at most three parts: SCHEMA.PACKAGE.ROUTINE.
    for (int parts = 1; parts <= 3; ++parts) {
        if (packageRoutineNames().contains(name)) {
            *last = end;
            return name;
        }
        const size_t dot = ix.next(end);
        if (dot >= t.size() || !t[dot].isSymbol(u"."))
            return {};
        const size_t word = ix.next(dot);
        if (word >= t.size() || t[word].type != TokenType::Word)
            return {};
        name += u'.' + t[word].text.toString().toUpper();
        end = word;
    }
    return {};
}

// Token-by-token rewrites that need no look at operands.
QString rewriteTokens(const QString &sql)
{
    const Tokens t = tokenize(sql);
    const TokenIndex ix(t);
    QString out;
    out.reserve(sql.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const Token &tok = t[i];
        const size_t prev = ix.prev(i);
        const size_t next = ix.next(i);
        const bool afterDot = prev != npos && t[prev].isSymbol(u".");
        const bool beforeDotOrCall =
            next < t.size() && (t[next].isSymbol(u".") || t[next].isSymbol(u"("));
        size_t last = 0;
        if (const QString routine = routineAt(ix, i, &last); !routine.isEmpty()) {
            out += QLatin1String(sqlFunctionName(routine.toLatin1().constData()));
            const size_t after = ix.next(last);
            if (after >= t.size() || !t[after].isSymbol(u"("))
                out += QStringLiteral("()");
            i = last;
        } else if (tok.type == TokenType::String && tok.text == u"''") {
            out += QStringLiteral("NULL");
        } else if (tok.type == TokenType::Parameter) {
            out += tok.text.toString().toUpper();
        } else if (!afterDot && !beforeDotOrCall && tok.isWord(u"SYSDATE")) {
            out += QStringLiteral("ORA_SYSDATE()");
        } else if (!afterDot && !beforeDotOrCall && tok.isWord(u"USER")) {
            out += QStringLiteral("ORA_USER()");
        } else if (tok.isWord(u"DELETE") && next < t.size() && !t[next].isWord(u"FROM")) {
            out += tok.text;
            out += QStringLiteral(" FROM");
        } else {
            out += tok.text;
        }
    }
    return out;
}

std::vector<size_t> solidTokens(const Tokens &t)
{
    std::vector<size_t> s;
    for (size_t i = 0; i < t.size(); ++i)
        if (!t[i].isBlank())
            s.push_back(i);
    return s;
}

// SET ROLE role IDENTIFIED BY password
bool parseSetRole(const Tokens &t, AdaptedStatement *out)
{
    const std::vector<size_t> s = solidTokens(t);
    if (s.size() < 2 || !t[s[0]].isWord(u"SET") || !t[s[1]].isWord(u"ROLE"))
        return false;
    const bool wellFormed = s.size() == 6 && t[s[2]].type == TokenType::Word &&
                            t[s[3]].isWord(u"IDENTIFIED") && t[s[4]].isWord(u"BY") &&
                            (t[s[5]].type == TokenType::Word || t[s[5]].type == TokenType::Number ||
                             (t[s[5]].type == TokenType::QuotedName && t[s[5]].text.startsWith(u'"')));
    if (!wellFormed)
        throw Error(QStringLiteral("ORA-00933: SQL command not properly ended (SET ROLE)"), 933);
    // Oracle reads an unquoted password as a name, and refuses a reserved word there.
    if (t[s[5]].type == TokenType::Word && isOracleReservedWord(t[s[5]].text))
        throw Error(QStringLiteral("ORA-00988: missing or invalid password(s)"), 988);
    out->kind = AdaptedStatement::Kind::SetRole;
    out->role = t[s[2]].text.toString().toUpper();
    QString password = t[s[5]].text.toString();
    if (t[s[5]].type == TokenType::QuotedName)
        password = password.mid(1, password.size() - 2);
    out->password = password;
    return true;
}

// BEGIN call; END;  ->  SELECT call
bool unwrapBlock(const Tokens &t, QString *sql)
{
    const std::vector<size_t> s = solidTokens(t);
    if (s.empty() || !t[s[0]].isWord(u"BEGIN"))
        return false;
    // Expect: BEGIN <call tokens> ; END [;]
    size_t endWord = s.size();
    for (size_t k = s.size(); k-- > 1;) {
        if (t[s[k]].isWord(u"END")) {
            endWord = k;
            break;
        }
    }
    if (endWord == s.size() || endWord < 2 || !t[s[endWord - 1]].isSymbol(u";"))
        throw Error(QStringLiteral("PLS-00103: block must be BEGIN call; END;"), 103);
    for (size_t k = endWord + 1; k < s.size(); ++k)
        if (!t[s[k]].isSymbol(u";"))
            throw Error(QStringLiteral("PLS-00103: unexpected text after END"), 103);
    for (size_t k = 1; k + 1 < endWord; ++k)
        if (t[s[k]].isSymbol(u";"))
            throw Error(QStringLiteral("PLS-00103: only one call is supported in a block"), 103);
    *sql = QStringLiteral("SELECT ");
    for (size_t i = s[1]; i < s[endWord - 1]; ++i)
        *sql += t[i].text;
    return true;
}

} // namespace

AdaptedStatement adaptStatement(const QString &oracleSql)
{
    AdaptedStatement out;
    const Tokens tokens = tokenize(oracleSql);
    if (parseSetRole(tokens, &out))
        return out;
    QString sql = oracleSql;
    QString unwrapped;
    if (unwrapBlock(tokens, &unwrapped))
        sql = unwrapped;
    out.sql = rewriteConcatChains(rewriteTokens(sql));
    return out;
}

} // namespace db::sqlite
