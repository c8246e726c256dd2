#include "reports/r20/request/search_statements.h"

#include "reports/r20/request/day_bounds.h"

namespace r20 {

// The dates and the line are binds: one statement text for every value, none written into it.
SearchStatement orderSearchStatement(const QDate &from, const QDate &to, int line)
{
    SearchStatement statement;
    statement.sql = QStringLiteral(
        "select /*PRG #7867*/ 0 SEL, t.Id_Tabela_Pcp \"Ordem de Produção\", t.descricao \"Descrição\"\n"
        "  from tulmo_pcp.tabela_pcp t\n"
        " where t.origem = 'P'\n"
        "   and t.Data_Programacao between :data_programacao_inicial and :data_programacao_final\n"
        "   and t.id_linha_producao in (select l.id_linha_producao from tulmo_pcp.linha_producao l\n"
        "                                where l.codigo_empresa in (select codigo_empresa\n"
        "                                                             from "
        "tulmo.empresas_permitidas))\n");
    statement.params.set(QStringLiteral("data_programacao_inicial"), dayStart(from));
    statement.params.set(QStringLiteral("data_programacao_final"), dayEnd(to));
    if (line != 0) {
        statement.sql += QStringLiteral("   and t.id_linha_producao = :ID_LINHA_PRODUCAO\n");
        statement.params.set(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::int32(line));
    }
    statement.sql +=
        QStringLiteral("   and t.Id_Tabela_Pcp not in (select c.numero from tulmo.clausula_in c\n"
                       "                                where c.chave = 1 and c.numero is not null)");
    return statement;
}

QString destinationSearchStatement()
{
    return QStringLiteral("select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo\n"
                          "  from tulmo_pec.destino_abate d\n"
                          " where d.tipo_destino = 'D'\n"
                          "   and d.sigla not in (select c.caracter from tulmo.clausula_in c\n"
                          "                        where c.chave = 3 and c.caracter is not null)\n"
                          " order by d.sigla");
}

QString productSearchStatement()
{
    return QStringLiteral("select p.codigo_produto \"Código\", p.descricao \"Descrição\"\n"
                          "  from tulmo_ven.produto p\n"
                          " order by p.codigo_produto");
}

} // namespace r20
