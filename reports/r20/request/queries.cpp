#include "reports/r20/request/queries.h"

#include "data/statement_files.h"

namespace r20::queries {

QString statement(const QString &name)
{
    return data::statementFile(QStringLiteral(":/r20/queries"), name);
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
