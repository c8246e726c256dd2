#pragma once
// The statement pieces of the search dialogs. The caller's statement is wrapped in a
// SELECT over it with two marker comments; a search puts its WHERE line after the first
// marker, a sort its ORDER BY line after the second. The word typed by the user never enters
// the text: it travels as the bound parameter :PALAVRA.

#include "db/params.h"

#include <QString>
#include <QStringList>

namespace search {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
inline const QString kWordParameter = QStringLiteral("PALAVRA");

// The operators in the order of the operator box: "Iniciado", "Finalizado", "Contendo",
// "=", "<", "<=", ">", ">=", "<>".
const QStringList &operatorNames();

// The three case options of the radio buttons.
enum class CaseOption { Maiusculas, Minusculas, Identico };

// A name as a double-quoted identifier, inner double quotes doubled.
QString quoteIdentifier(const QString &name);

// Upper("col"), Lower("col") or "col".
QString columnExpression(CaseOption option, const QString &column);
// The word in upper case, lower case (accented letters included) or as typed.
QString searchValue(CaseOption option, const QString &word);

// The comparison of a search line for one operator: "LIKE :PALAVRA" with the value trimmed and
// wrapped in the operator's '%' signs, or "<op> :PALAVRA" with the trimmed value. The value is
// set in `params` under kWordParameter.
QString comparison(const QString &operador, const QString &valor, db::Params &params);

// True when Oracle reads the text as a NUMBER (the session's decimal mark is '.').
bool isNumberText(const QString &text);

struct SearchColumn {
    QString name;
    bool number = false; // a number column: compared as typed, Oracle reads the word as a number
};

// "WHERE <column expression> <comparison>", setting the word's parameter in `params`. On a
// number column compared as typed ("Idêntico", no LIKE), a word that is no number is bound as
// null: it finds nothing, where Oracle would fail the statement with ORA-01722.
QString searchLine(CaseOption option, const SearchColumn &column, const QString &operador,
                   const QString &word, db::Params &params);

// Index of the last line that contains `marker`, -1 when none.
qsizetype lastLineWith(const QStringList &lines, const QString &marker);

} // namespace search
