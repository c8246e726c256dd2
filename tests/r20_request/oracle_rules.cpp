#include "tests/r20_request/oracle_rules.h"

#include "db/sql_lexer.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace oraclerules {

namespace {

struct Tok {
    db::TokenType type;
    QString text; // upper case, except for the binds made from literals
};
using Toks = std::vector<Tok>;

// Blanks and comments dropped, names upper-cased, every literal a bind of its own.
Toks forced(const QString &sql)
{
    Toks out;
    int literal = 0;
    for (const db::Token &t : db::tokenize(sql)) {
        if (t.isBlank())
            continue;
        if (t.type == db::TokenType::String || t.type == db::TokenType::Number)
            out.push_back({db::TokenType::Parameter, QStringLiteral(":SYS_B_%1").arg(literal++)});
        else
            out.push_back({t.type, t.text.toString().toUpper()});
    }
    return out;
}

bool isWord(const Tok &t, const char *w)
{
    return t.type == db::TokenType::Word && t.text == QLatin1String(w);
}
bool isSym(const Tok &t, const char *s)
{
    return t.type == db::TokenType::Symbol && t.text == QLatin1String(s);
}

QString text(const Toks &t, std::size_t from, std::size_t to)
{
    QStringList parts;
    for (std::size_t i = from; i < to; ++i)
        parts << t[i].text;
    return parts.join(u' ');
}

// Paren depth before each token.
std::vector<int> depths(const Toks &t)
{
    std::vector<int> d(t.size());
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (isSym(t[i], ")"))
            --depth;
        d[i] = depth;
        if (isSym(t[i], "("))
            ++depth;
    }
    return d;
}

// The end of what starts at `from` at depth `depth`: the first token at that depth for which
// `stop` holds, or the first token below it.
template <typename Stop>
std::size_t endAt(const Toks &t, const std::vector<int> &d, std::size_t from, int depth, Stop stop)
{
    std::size_t i = from;
    while (i < t.size() && d[i] >= depth && !(d[i] == depth && stop(i)))
        ++i;
    return i;
}

std::vector<Toks> splitCommas(const Toks &t, const std::vector<int> &d, std::size_t from,
                              std::size_t to, int depth)
{
    std::vector<Toks> items(1);
    for (std::size_t i = from; i < to; ++i) {
        if (d[i] == depth && isSym(t[i], ","))
            items.emplace_back();
        else
            items.back().push_back(t[i]);
    }
    return items;
}

const QSet<QString> &keywords()
{
    static const QSet<QString> words{
        "CASE", "WHEN", "THEN",    "ELSE",     "END",  "AND",     "OR", "NOT",    "IS",    "NULL",
        "IN",   "LIKE", "BETWEEN", "DISTINCT", "USER", "SYSDATE", "AS", "EXISTS", "ESCAPE"};
    return words;
}

bool isAggregate(const Tok &t)
{
    static const QSet<QString> names{"SUM", "COUNT", "AVG", "MIN", "MAX"};
    return t.type == db::TokenType::Word && names.contains(t.text);
}

// An item of a select list without its alias.
Toks withoutAlias(Toks item)
{
    if (item.size() < 2)
        return item;
    const Tok &last = item.back();
    const Tok &before = item[item.size() - 2];
    const bool name = last.type == db::TokenType::QuotedName ||
                      (last.type == db::TokenType::Word && !keywords().contains(last.text));
    if (name && !isSym(before, ".") && !isSym(before, "(")) {
        item.pop_back();
        if (!item.empty() && isWord(item.back(), "AS"))
            item.pop_back();
    }
    return item;
}

// The item with its aggregate calls left out: their arguments may hold anything.
Toks withoutAggregates(const Toks &item)
{
    Toks out;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (isAggregate(item[i]) && i + 1 < item.size() && isSym(item[i + 1], "(")) {
            int depth = 0;
            std::size_t j = i + 1;
            for (; j < item.size(); ++j) {
                depth += isSym(item[j], "(") ? 1 : isSym(item[j], ")") ? -1 : 0;
                if (depth == 0)
                    break;
            }
            out.push_back({db::TokenType::Number, QStringLiteral("AGG")});
            i = j;
            continue;
        }
        out.push_back(item[i]);
    }
    return out;
}

bool sameAt(const Toks &item, std::size_t at, const Toks &expr)
{
    if (at + expr.size() > item.size())
        return false;
    for (std::size_t k = 0; k < expr.size(); ++k)
        if (item[at + k].type != expr[k].type || item[at + k].text != expr[k].text)
            return false;
    return true;
}

// The column references left once every grouped expression in the item is taken out.
QStringList ungroupedColumns(Toks item, std::vector<Toks> grouped)
{
    std::sort(grouped.begin(), grouped.end(),
              [](const Toks &a, const Toks &b) { return a.size() > b.size(); });
    for (const Toks &expr : grouped) {
        if (expr.empty())
            continue;
        for (std::size_t i = 0; i < item.size();) {
            if (sameAt(item, i, expr)) {
                item.erase(item.begin() + std::ptrdiff_t(i),
                           item.begin() + std::ptrdiff_t(i + expr.size()));
                item.insert(item.begin() + std::ptrdiff_t(i),
                            {db::TokenType::Number, QStringLiteral("GROUPED")});
            }
            ++i;
        }
    }
    QStringList columns;
    for (std::size_t i = 0; i < item.size(); ++i) {
        const Tok &t = item[i];
        const bool call = i + 1 < item.size() && isSym(item[i + 1], "(");
        const bool qualifier = i + 1 < item.size() && isSym(item[i + 1], ".");
        if ((t.type == db::TokenType::Word || t.type == db::TokenType::QuotedName) && !call &&
            !qualifier && !keywords().contains(t.text))
            columns << (i >= 2 && isSym(item[i - 1], ".") ? item[i - 2].text + u'.' + t.text : t.text);
    }
    return columns;
}

void checkGroupedBlock(const Toks &t, const std::vector<int> &d, std::size_t select, QStringList &out)
{
    const int depth = d[select];
    auto atDepth = [&](std::size_t i, std::initializer_list<const char *> words) {
        return std::any_of(words.begin(), words.end(), [&](const char *w) { return isWord(t[i], w); });
    };
    const std::size_t from =
        endAt(t, d, select + 1, depth, [&](std::size_t i) { return atDepth(i, {"FROM"}); });
    const std::size_t blockEnd = endAt(t, d, from, depth, [&](std::size_t i) {
        return atDepth(i, {"UNION", "INTERSECT", "MINUS"}) || isSym(t[i], ";");
    });
    std::size_t group = from;
    while (group + 1 < blockEnd &&
           !(d[group] == depth && isWord(t[group], "GROUP") && isWord(t[group + 1], "BY")))
        ++group;
    if (group + 1 >= blockEnd)
        return;
    const std::size_t groupEnd = endAt(t, d, group + 2, depth, [&](std::size_t i) {
        return atDepth(i, {"HAVING", "ORDER", "UNION", "INTERSECT", "MINUS"}) || isSym(t[i], ";");
    });
    const std::vector<Toks> grouped = splitCommas(t, d, group + 2, std::min(groupEnd, blockEnd), depth);
    for (const Toks &expr : grouped)
        if (std::any_of(expr.begin(), expr.end(),
                        [](const Tok &x) { return x.type == db::TokenType::Parameter; }))
            out << QStringLiteral("bind in GROUP BY: %1").arg(text(expr, 0, expr.size()));

    std::size_t listStart = select + 1;
    if (listStart < from && (isWord(t[listStart], "DISTINCT") || isWord(t[listStart], "UNIQUE")))
        ++listStart;
    for (const Toks &raw : splitCommas(t, d, listStart, from, depth)) {
        const Toks item = withoutAlias(raw);
        if (std::any_of(item.begin(), item.end(),
                        [](const Tok &x) { return isWord(x, "SELECT") || isSym(x, "*"); }))
            continue;
        const QStringList left = ungroupedColumns(withoutAggregates(item), grouped);
        if (!left.isEmpty())
            out << QStringLiteral("not a GROUP BY expression: %1 (%2)")
                       .arg(text(item, 0, item.size()), left.join(u", "));
    }
}

// A bare column reference ending at `end` (exclusive) or starting at `begin`: its last name.
QString columnBefore(const Toks &t, std::size_t eq)
{
    if (eq == 0 || t[eq - 1].type != db::TokenType::Word)
        return {};
    return t[eq - 1].text;
}

QString columnAfter(const Toks &t, std::size_t eq)
{
    std::size_t i = eq + 1;
    if (i >= t.size() || t[i].type != db::TokenType::Word)
        return {};
    while (i + 2 < t.size() && isSym(t[i + 1], ".") && t[i + 2].type == db::TokenType::Word)
        i += 2;
    if (i + 1 < t.size() && isSym(t[i + 1], "("))
        return {}; // a call, not a column
    return t[i].text;
}

void checkDateEquality(const Toks &t, const QSet<QString> &dateColumns, QStringList &out)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!isSym(t[i], "="))
            continue;
        const QString left = columnBefore(t, i);
        const QString right = columnAfter(t, i);
        const bool leftBind = i > 0 && t[i - 1].type == db::TokenType::Parameter;
        const bool rightBind = i + 1 < t.size() && t[i + 1].type == db::TokenType::Parameter;
        const bool leftDate = dateColumns.contains(left);
        const bool rightDate = dateColumns.contains(right);
        if ((leftDate && (rightBind || rightDate)) || (rightDate && leftBind))
            out << QStringLiteral("DATE column compared with =: %1")
                       .arg(text(t, i >= 3 ? i - 3 : 0, std::min(t.size(), i + 4)));
    }
}

// The table and view aliases of the FROM clause of the query block opened by `select` (a table
// or view named without an alias answers to its own name).
QSet<QString> blockAliases(const Toks &t, const std::vector<int> &d, std::size_t select)
{
    static const QSet<QString> joinWords{"ON",    "USING", "LEFT",    "RIGHT", "FULL",
                                         "INNER", "CROSS", "NATURAL", "JOIN",  "OUTER"};
    const int depth = d[select];
    const std::size_t from =
        endAt(t, d, select + 1, depth, [&](std::size_t i) { return isWord(t[i], "FROM"); });
    const std::size_t end = endAt(t, d, from + 1, depth, [&](std::size_t i) {
        return isWord(t[i], "WHERE") || isWord(t[i], "GROUP") || isWord(t[i], "ORDER") ||
               isWord(t[i], "HAVING") || isWord(t[i], "UNION") || isWord(t[i], "INTERSECT") ||
               isWord(t[i], "MINUS") || isSym(t[i], ";");
    });
    QSet<QString> aliases;
    bool condition = false; // within ON or USING, up to the next table
    for (std::size_t i = from + 1; i < end; ++i) {
        if (d[i] != depth)
            continue;
        if (isWord(t[i], "ON") || isWord(t[i], "USING"))
            condition = true;
        else if (isSym(t[i], ",") ||
                 (t[i].type == db::TokenType::Word && joinWords.contains(t[i].text)))
            condition = false;
        if (condition || t[i].type != db::TokenType::Word || joinWords.contains(t[i].text))
            continue;
        std::size_t next = i + 1;
        while (next < end && d[next] != depth)
            ++next;
        if (next == end || isSym(t[next], ",") ||
            (t[next].type == db::TokenType::Word && joinWords.contains(t[next].text)))
            aliases.insert(t[i].text);
    }
    return aliases;
}

struct Hint {
    QString name;
    QStringList args;
};

// The hints of one /*+ ... */ comment; false when its text is out of form.
bool parseHints(const QString &body, std::vector<Hint> *out)
{
    static const QRegularExpression one(QStringLiteral(R"(\G\s*([A-Za-z_]+)(?:\s*\(([^()]*)\))?)"));
    qsizetype at = 0;
    for (;;) {
        const QRegularExpressionMatch m = one.match(body, at);
        if (!m.hasMatch())
            break;
        const QString args = m.captured(2).simplified().toUpper();
        out->push_back({m.captured(1).toUpper(), args.isEmpty() ? QStringList() : args.split(u' ')});
        at = m.capturedEnd();
    }
    return body.mid(at).trimmed().isEmpty();
}

// Each hint the module uses, and whether its arguments are aliases of the block (INDEX: its
// first argument only).
enum class Args { None, Aliases, AliasFirst };
const QHash<QString, Args> &knownHints()
{
    static const QHash<QString, Args> known{
        {"INLINE", Args::None},          {"MATERIALIZE", Args::None}, {"LEADING", Args::Aliases},
        {"USE_NL", Args::Aliases},       {"USE_HASH", Args::Aliases}, {"PUSH_PRED", Args::Aliases},
        {"NO_PUSH_PRED", Args::Aliases}, {"NO_MERGE", Args::Aliases}, {"FULL", Args::Aliases},
        {"INDEX", Args::AliasFirst},
    };
    return known;
}

void checkHint(const Hint &h, const QSet<QString> &aliases, QStringList &out)
{
    const auto known = knownHints().constFind(h.name);
    if (known == knownHints().constEnd()) {
        out << QStringLiteral("unknown hint: %1").arg(h.name);
        return;
    }
    if ((*known == Args::None) != h.args.isEmpty()) {
        out << QStringLiteral("hint arguments out of form: %1(%2)").arg(h.name, h.args.join(u' '));
        return;
    }
    const QStringList named = *known == Args::AliasFirst ? h.args.mid(0, 1) : h.args;
    for (const QString &alias : named)
        if (!aliases.contains(alias))
            out << QStringLiteral("hint names no alias of its block: %1(%2)")
                       .arg(h.name, h.args.join(u' '));
}

// The views of the WITH clause marked INLINE.
QSet<QString> inlineViews(const std::vector<std::pair<std::size_t, std::vector<Hint>>> &blocks,
                          const Toks &t)
{
    QSet<QString> views;
    for (const auto &[select, list] : blocks) {
        const bool inlined =
            std::any_of(list.begin(), list.end(), [](const Hint &h) { return h.name == u"INLINE"; });
        // NAME AS ( SELECT
        if (inlined && select >= 3 && isSym(t[select - 1], "(") && isWord(t[select - 2], "AS"))
            views.insert(t[select - 3].text);
    }
    return views;
}

// Each hinted SELECT (its index in the forced tokens) with its hints; comments out of place
// are reported.
std::vector<std::pair<std::size_t, std::vector<Hint>>> hintedBlocks(const QString &sql, const Toks &t,
                                                                    QStringList &out)
{
    std::vector<std::pair<std::size_t, std::vector<Hint>>> blocks;
    std::size_t solid = 0; // forced tokens before this one
    for (const db::Token &raw : db::tokenize(sql)) {
        if (raw.type == db::TokenType::Comment && raw.text.startsWith(u"/*+")) {
            const QString body = raw.text.mid(3, raw.text.size() - 5).toString();
            std::vector<Hint> list;
            if (solid == 0 || !isWord(t[solid - 1], "SELECT"))
                out << QStringLiteral("hint not after SELECT: %1").arg(body.trimmed());
            else if (!parseHints(body, &list))
                out << QStringLiteral("hint out of form: %1").arg(body.trimmed());
            else
                blocks.push_back({solid - 1, std::move(list)});
        }
        if (!raw.isBlank())
            ++solid;
    }
    return blocks;
}

void checkHints(const QString &sql, const Toks &t, const std::vector<int> &d, QStringList &out)
{
    const auto blocks = hintedBlocks(sql, t, out);
    for (const auto &[select, list] : blocks) {
        const QSet<QString> aliases = blockAliases(t, d, select);
        for (const Hint &h : list)
            checkHint(h, aliases, out);
    }
    const QSet<QString> views = inlineViews(blocks, t);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!isWord(t[i], "SELECT"))
            continue;
        const auto hinted =
            std::find_if(blocks.begin(), blocks.end(), [&](const auto &b) { return b.first == i; });
        for (const QString &view : blockAliases(t, d, i)) {
            if (!views.contains(view))
                continue;
            const bool pushed =
                hinted != blocks.end() &&
                std::any_of(hinted->second.begin(), hinted->second.end(), [&](const Hint &h) {
                    return h.name == u"PUSH_PRED" && h.args == QStringList{view};
                });
            if (!pushed)
                out << QStringLiteral("INLINE view joined without PUSH_PRED: %1").arg(view);
        }
    }
}

} // namespace

QStringList findings(const QString &sql, const QSet<QString> &dateColumns)
{
    const Toks t = forced(sql);
    const std::vector<int> d = depths(t);
    QStringList out;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (isWord(t[i], "SELECT"))
            checkGroupedBlock(t, d, i, out);
    checkDateEquality(t, dateColumns, out);
    checkHints(sql, t, d, out);
    return out;
}

QStringList hints(const QString &sql)
{
    const Toks t = forced(sql);
    QStringList ignored, out;
    for (const auto &block : hintedBlocks(sql, t, ignored))
        for (const Hint &h : block.second)
            out << (h.args.isEmpty() ? h.name : h.name + u'(' + h.args.join(u' ') + u')');
    return out;
}

QSet<QString> dateColumnsOf(const QStringList &ddlFiles)
{
    static const QRegularExpression column(QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_$#]*)\s+DATE\b)"),
                                           QRegularExpression::MultilineOption);
    QSet<QString> names;
    for (const QString &path : ddlFiles) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString ddl = QString::fromUtf8(file.readAll());
        for (auto it = column.globalMatch(ddl); it.hasNext();)
            names.insert(it.next().captured(1).toUpper());
    }
    return names;
}

QSet<QString> schemaDateColumns()
{
    const QString root = QStringLiteral(R20_SOURCE_DIR);
    QStringList ddl;
    for (const QString &name : QDir(root + "/embedded/schema").entryList({"*.sql"}))
        ddl << root + "/embedded/schema/" + name;
    ddl << root + "/embedded/oracle/session_objects.sql"; // the filter table's DATA
    return dateColumnsOf(ddl);
}

QMap<QString, QSet<QString>> bindSpellings(const QStringList &statements)
{
    static const QRegularExpression bind(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QMap<QString, QSet<QString>> spellings;
    for (const QString &sql : statements)
        for (const auto &m : bind.globalMatch(sql))
            spellings[m.captured(1).toUpper()].insert(m.captured(1));
    return spellings;
}

} // namespace oraclerules
