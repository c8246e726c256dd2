#pragma once
// Oracle's rules for the module's statements, checked without Oracle. A plant may run with
// CURSOR_SHARING=FORCE, which turns every literal into a bind of its own before the statement
// is parsed; the check does the same and then reports:
// - a select expression of a grouped query that matches no GROUP BY expression and is not
//   built from grouped expressions only (ORA-00979 under FORCE, when a grouped expression
//   holds a literal);
// - a bind inside a GROUP BY expression (after FORCE, so a literal counts too);
// - a DATE column compared with = to a bind or to another DATE column: a day compared that
//   way loses the rows whose date carries a time of day;
// - an optimizer hint that Oracle would ignore: a /*+ ... */ comment that does not follow a
//   SELECT, a hint it does not know, a hint's parentheses or arguments out of form, or an alias
//   that is no table or view of the hinted query block;
// - a query block that joins a view of the WITH clause marked INLINE without pushing the join
//   into it (PUSH_PRED): inlined alone, Oracle may still build the whole view first.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace oraclerules {

// The findings for one statement, each a short text naming the rule and the expression.
QStringList findings(const QString &sql, const QSet<QString> &dateColumns);

// The hints of each query block, in order, as "NAME(ARG ARG)" in upper case.
QStringList hints(const QString &sql);

// The names of the DATE columns declared in the DDL files (upper case).
QSet<QString> dateColumnsOf(const QStringList &ddlFiles);

// The DATE columns of the embedded schema and of the session objects, as Oracle has them.
QSet<QString> schemaDateColumns();

// Every bind name of the statements, by its upper-case form, with each spelling it has.
QMap<QString, QSet<QString>> bindSpellings(const QStringList &statements);

} // namespace oraclerules
