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

// Index of the next token after i that is not blank, or tokens.size().
size_t nextSolid(const Tokens &t, size_t i)
{
    for (++i; i < t.size(); ++i)
        if (!t[i].isBlank())
            return i;
    return t.size();
}

// Index of the previous non-blank token before i, or npos.
size_t prevSolid(const Tokens &t, size_t i)
{
    while (i-- > 0)
        if (!t[i].isBlank())
            return i;
    return size_t(-1);
}

QString join(const Tokens &t, size_t from, size_t to)   // [from, to)
{
    QString s;
    for (size_t i = from; i < to && i < t.size(); ++i)
        s += t[i].text;
    return s;
}

// The matching close (or open, going back) of the bracket at i.
size_t matchForward(const Tokens &t, size_t i, QStringView open, QStringView close)
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].isSymbol(open) || t[i].isWord(open)) ++depth;
        else if ((t[i].isSymbol(close) || t[i].isWord(close)) && --depth == 0) return i;
    }
    throw Error(QStringLiteral("Unbalanced '%1' in statement").arg(open));
}

size_t matchBackward(const Tokens &t, size_t i, QStringView open, QStringView close)
{
    int depth = 0;
    for (size_t j = i + 1; j-- > 0;) {
        if (t[j].isSymbol(close) || t[j].isWord(close)) ++depth;
        else if ((t[j].isSymbol(open) || t[j].isWord(open)) && --depth == 0) return j;
    }
    throw Error(QStringLiteral("Unbalanced '%1' in statement").arg(close));
}

bool isName(const Token &t) { return t.type == TokenType::Word || t.type == TokenType::QuotedName; }

// First token of the operand that ends at `end` (inclusive), going back over a qualified
// name, a call, a bracketed group or a CASE ... END.
size_t operandStart(const Tokens &t, size_t end)
{
    size_t start = end;
    if (t[end].isSymbol(u")")) {
        start = matchBackward(t, end, u"(", u")");
        const size_t before = prevSolid(t, start);
        if (before != size_t(-1) && t[before].type == TokenType::Word)
            start = before;   // function name
    } else if (t[end].isWord(u"END")) {
        return matchBackward(t, end, u"CASE", u"END");
    }
    // Qualified names: a.b.c
    while (isName(t[start])) {
        const size_t dot = prevSolid(t, start);
        if (dot == size_t(-1) || !t[dot].isSymbol(u"."))
            break;
        const size_t owner = prevSolid(t, dot);
        if (owner == size_t(-1) || !isName(t[owner]))
            break;
        start = owner;
    }
    return start;
}

// Last token of the operand that starts at `begin`.
size_t operandEnd(const Tokens &t, size_t begin)
{
    size_t i = begin;
    if (i < t.size() && (t[i].isSymbol(u"-") || t[i].isSymbol(u"+")))
        i = nextSolid(t, i);
    if (i >= t.size())
        throw Error(QStringLiteral("Missing operand after '||'"));
    if (t[i].isSymbol(u"("))
        return matchForward(t, i, u"(", u")");
    if (t[i].isWord(u"CASE"))
        return matchForward(t, i, u"CASE", u"END");
    for (;;) {
        const size_t n = nextSolid(t, i);
        if (n < t.size() && t[n].isSymbol(u".") && isName(t[i])) {
            i = nextSolid(t, n);
            continue;
        }
        if (n < t.size() && t[n].isSymbol(u"(") && t[i].type == TokenType::Word)
            return matchForward(t, n, u"(", u")");
        return i;
    }
}

// Rewrites the first chain a || b || ... into ORA_CONCAT(a, b, ...). False when none left.
bool rewriteOneConcatChain(QString &sql)
{
    const Tokens t = tokenize(sql);
    size_t op = 0;
    while (op < t.size() && !t[op].isSymbol(u"||")) ++op;
    if (op == t.size())
        return false;
    const size_t leftEnd = prevSolid(t, op);
    if (leftEnd == size_t(-1))
        throw Error(QStringLiteral("Missing operand before '||'"));
    const size_t first = operandStart(t, leftEnd);
    QStringList operands{join(t, first, leftEnd + 1)};
    size_t last = leftEnd;
    while (op < t.size() && t[op].isSymbol(u"||")) {
        const size_t begin = nextSolid(t, op);
        last = operandEnd(t, begin);
        operands << join(t, begin, last + 1);
        op = nextSolid(t, last);
    }
    sql = join(t, 0, first) + QStringLiteral("ORA_CONCAT(") + operands.join(QStringLiteral(", "))
        + u')' + join(t, last + 1, t.size());
    return true;
}

// The registered package routine whose dotted name starts at token i (upper case, empty when
// none), and the index of its last token.
QString routineAt(const Tokens &t, size_t i, size_t *last)
{
    if (t[i].type != TokenType::Word)
        return {};
    const size_t before = prevSolid(t, i);
    if (before != size_t(-1) && t[before].isSymbol(u"."))
        return {};
    QString name = t[i].text.toString().toUpper();
    size_t end = i;
    for (;;) {
        if (packageRoutineNames().contains(name)) {
            *last = end;
            return name;
        }
        const size_t dot = nextSolid(t, end);
        if (dot >= t.size() || !t[dot].isSymbol(u"."))
            return {};
        const size_t word = nextSolid(t, dot);
        if (word >= t.size() || t[word].type != TokenType::Word)
            return {};
        name += u'.' + t[word].text.toString().toUpper();
        end = word;
    }
}

// Token-by-token rewrites that need no look at operands.
QString rewriteTokens(const QString &sql)
{
    const Tokens t = tokenize(sql);
    QString out;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token &tok = t[i];
        const size_t prev = prevSolid(t, i);
        const size_t next = nextSolid(t, i);
        const bool afterDot = prev != size_t(-1) && t[prev].isSymbol(u".");
        const bool beforeDotOrCall = next < t.size() && (t[next].isSymbol(u".") || t[next].isSymbol(u"("));
        size_t last = 0;
        if (const QString routine = routineAt(t, i, &last); !routine.isEmpty()) {
            out += QLatin1String(sqlFunctionName(routine.toLatin1().constData()));
            const size_t after = nextSolid(t, last);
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
    const bool wellFormed = s.size() == 6 && t[s[2]].type == TokenType::Word
        && t[s[3]].isWord(u"IDENTIFIED") && t[s[4]].isWord(u"BY")
        && (t[s[5]].type == TokenType::Word || t[s[5]].type == TokenType::Number
            || t[s[5]].type == TokenType::QuotedName);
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
    *sql = QStringLiteral("SELECT ") + join(t, s[1], s[endWord - 1]);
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
    sql = rewriteTokens(sql);
    while (rewriteOneConcatChain(sql)) {
    }
    out.sql = sql;
    return out;
}

} // namespace db::sqlite
