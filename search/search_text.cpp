#include "search/search_text.h"

#include "errors/error.h"

#include <QRegularExpression>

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
    // Every letter changes, accented ones too, one for one, as Upper()/Lower() change the
    // column's text: "ação" must find "AÇÃO" under "Maiúsculas".
    QList<uint> chars = word.toUcs4();
    for (uint &c : chars)
        c = option == CaseOption::Maiusculas ? QChar::toUpper(c) : QChar::toLower(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), chars.size());
}

QString comparison(const QString &operador, const QString &valor, db::Params &params)
{
    // Only the box's own operators reach the statement text.
    if (!operatorNames().contains(operador))
        throw errors::ModuleError(errors::Message::InvalidSearchOperator, {operador});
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

bool isNumberText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString searchLine(CaseOption option, const SearchColumn &column, const QString &operador,
                   const QString &word, db::Params &params)
{
    const QString line = QStringLiteral("WHERE ") + columnExpression(option, column.name) + u' ' +
                         comparison(operador, searchValue(option, word), params);
    const bool readAsNumber = column.number && option == CaseOption::Identico &&
                              !line.endsWith(QStringLiteral("LIKE :") + kWordParameter);
    if (readAsNumber && !isNumberText(params.find(kWordParameter)->toString()))
        params.set(kWordParameter, db::Value::null());
    return line;
}

qsizetype lastLineWith(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

} // namespace search
