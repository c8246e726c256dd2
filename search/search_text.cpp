#include "search/search_text.h"

#include "db/error.h"

namespace search {

const QStringList &operatorNames()
{
    static const QStringList names = {
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return names;
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString columnExpression(CaseOption option, const QString &column)
{
    switch (option) {
    case CaseOption::Maiusculas: return QStringLiteral("Upper(") + quoteIdentifier(column) + u')';
    case CaseOption::Minusculas: return QStringLiteral("Lower(") + quoteIdentifier(column) + u')';
    case CaseOption::Identico: break;
    }
    return quoteIdentifier(column);
}

QString searchValue(CaseOption option, const QString &word)
{
    if (option == CaseOption::Identico)
        return word;
    // Only the unaccented letters change, as the word box's own case conversion does.
    const bool upper = option == CaseOption::Maiusculas;
    QString out = word;
    for (QChar &c : out) {
        if (upper && c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (!upper && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QString comparison(const QString &operador, const QString &valor, db::Params &params)
{
    // Only the box's own operators reach the statement text.
    if (!operatorNames().contains(operador))
        throw db::Error(QStringLiteral("Operador de pesquisa inválido: '%1'").arg(operador));
    const QString value = valor.trimmed();
    QString pattern;
    if (operador == u"Contendo")
        pattern = u'%' + value + u'%';
    else if (operador == u"Iniciado")
        pattern = value + u'%';
    else if (operador == u"Finalizado")
        pattern = u'%' + value;
    const bool like = !pattern.isEmpty();
    params.set(kWordParameter, db::Value::text(like ? pattern : value));
    return (like ? QStringLiteral("LIKE") : operador) + QStringLiteral(" :") + kWordParameter;
}

QString searchLine(CaseOption option, const QString &column, const QString &operador,
                   const QString &word, db::Params &params)
{
    return QStringLiteral("WHERE ") + columnExpression(option, column) + u' '
        + comparison(operador, searchValue(option, word), params);
}

qsizetype lastLineWith(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

} // namespace search
