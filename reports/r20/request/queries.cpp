#include "reports/r20/request/queries.h"

#include "errors/error.h"

#include <QFile>
#include <QHash>

namespace r20::queries {

QString statement(const QString &name)
{
    // Read once per process.
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QFile file(QStringLiteral(":/r20/queries/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw errors::ModuleError(errors::Message::StatementMissing, {name});
    QString text = QString::fromUtf8(file.readAll());
    cache.insert(name, text);
    return text;
}

QString relatorio()
{
    return statement(QStringLiteral("q_relatorio"));
}
QString relEntradas()
{
    return statement(QStringLiteral("q_rel_entradas"));
}
QString relEntrTotalPorHabilit()
{
    return statement(QStringLiteral("q_rel_entr_total_por_habilit"));
}
QString relEntradasSecoes()
{
    return statement(QStringLiteral("q_rel_entradas_secoes"));
}
QString relEntrTotalPorHabilitSecoes()
{
    return statement(QStringLiteral("q_rel_entr_total_por_habilit_secoes"));
}
QString entradasSemSaidas()
{
    return statement(QStringLiteral("q_entradas_sem_saidas"));
}
QString ordensDoPeriodo()
{
    return statement(QStringLiteral("q_ordens_do_periodo"));
}
QString dataEmissao()
{
    return statement(QStringLiteral("q_data_emissao"));
}
QString linhaProducao()
{
    return statement(QStringLiteral("q_linha_producao"));
}
QString linhasDasOrdens()
{
    return statement(QStringLiteral("q_linhas_das_ordens"));
}

} // namespace r20::queries
