#include "json/udedadosparajson.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace udedadosparajson;
using enum TJSONTipoCampo;

namespace {

struct Esperado {
    std::size_t lista; // 1 to 8
    const char *chave;
    const char *campoAPI;
    TJSONTipoCampo tipo;
};

// The service's field map, list by list, in insertion order.
const Esperado esperados[] = {
    {1, "NUMERO_ORDEM_PRODUCAO", "nr_op", tpString},
    {1, "DATA_ABATE", "dt_abate", tpDate},
    {1, "CNPJ_FRIGORIFICO", "cnpj_emp_destino", tpString},
    {1, "PROPRIEDADE_RURAL", "faz_nome", tpString},
    {1, "NUMERO_CAR", "faz_num_car", tpString},
    {1, "INCRA", "faz_num_incra", tpString},
    {1, " ", "faz_num_lar_lau", tpString},
    {1, " ", "faz_num_licenca_ambiental", tpString},
    {1, " ", "faz_num_licenca_operacao", tpString},
    {1, "NIRF", "faz_num_nirf", tpString},
    {1, " ", "faz_num_sisbov", tpString},
    {1, "PROPRIEDADE_ENDERECO", "faz_endereco", tpString},
    {1, "PROPRIEDADE_CIDADE", "faz_cidade", tpString},
    {1, "PROPRIEDADE_ESTADO", "faz_estado", tpString},
    {1, "PROPRIEDADE_CEP", "faz_cep", tpString},
    {1, "ID_LOTE_ECOTRACE", "nr_lote_abate", tpString},
    {1, "SEQUENCIA", "nr_escala_abate", tpString},
    {1, "SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", tpString},
    {1, "CURRAIS", "nr_currais", tpString},
    {1, "SIGLA", "mercado", tpString},
    {1, "QUANTIDADE", "qtde", tpInteger},
    {1, "ESPECIE", "tipo_animal", tpString},
    {1, "GTAS", "gtas", tpString},
    {1, "NOME_PRODUTOR", "prod_nome_razaosocial", tpString},
    {1, "CNPJ_PROPRIEDADE", "prod_cpf_cnpj", tpString},
    {1, "INSCRICAO_PRODUTOR", "prod_num_ie", tpString},
    {1, "NUMERO_RG", "prod_rg", tpString},
    {1, "RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", tpString},
    {1, "DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", tpDate},
    {1, "ENDERECO", "prod_endereco", tpString},
    {1, "CIDADE", "prod_cidade", tpString},
    {1, "UF", "prod_estado", tpString},
    {1, "CEP", "prod_cep", tpString},
    {1, "E_MAIL", "prod_email", tpString},
    {1, " ", "dt_alteracao_escala", tpDate},
    {1, "NUMERO_MONITORAMENTO_TAC", "id_monitoramento", tpString},
    {2, "CHAVE_ACESSO", "chave", tpString},
    {2, "NUMERO_NOTA_FISCAL_PRODUTOR", "numero", tpString},
    {2, "SERIE", "serie", tpString},
    {3, "id_acabamento", "in_id_acabamento", tpInteger},
    {3, "id_conformacao", "in_id_conformacao", tpInteger},
    {3, "id_contusao", "in_flag_contusao", tpInteger},
    {3, "data_abate", "in_dt_abate", tpDate},
    {3, "id_destino_abate", "in_id_destino_abate", tpInteger},
    {3, "id_destino_mercado", "in_id_destino_mercado", tpNumeric},
    {3, "st_genero_animal", "in_st_genero_animal", tpString},
    {3, "st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", tpString},
    {3, "id_escala_abate", "in_nr_escala_abate", tpInteger},
    {3, "id_empresa_abate", "in_id_empresa_abate", tpString},
    {3, "st_forn_ie", "in_st_forn_ie", tpString},
    {3, "id_status_integracao", "in_id_status_integracao", tpInteger},
    {3, "nr_banda", "in_nr_banda", tpInteger},
    {3, "id_maturidade", "in_id_maturidade", tpInteger},
    {3, "nr_lote_abate", "in_nr_lote_abate", tpString},
    {3, "id_raca", "in_id_raca", tpInteger},
    {3, "nr_sequencial", "in_nr_sequencial", tpInteger},
    {3, "nr_sequencial_final", "in_nr_sequencial_final", tpInteger},
    {3, "st_sisbov", "in_st_sisbov", tpString},
    {3, "st_chip", "in_st_chip", tpString},
    {3, "peso", "in_peso", tpNumeric},
    {3, "in_dif", "in_dif", tpString},
    {3, "cod_barra_ind", "in_cod_barra_ind", tpString},
    {4, "DATA_ABATE", "in_dt_abate", tpDate},
    {4, "SEQUENCIA", "in_nr_sequencial", tpInteger},
    {4, "CARCACA", "in_nr_banda", tpInteger},
    {4, "PESO", "in_peso", tpNumeric},
    {4, "ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
    {5, "DATA_ABATE", "in_dt_abate", tpDate},
    {5, "SEQUENCIA", "in_nr_sequencial", tpInteger},
    {5, "CARCACA", "in_nr_banda", tpInteger},
    {5, "PESO", "in_peso", tpNumeric},
    {6, "DATA_ABATE", "in_dt_abate", tpDate},
    {6, "SEQUENCIA", "in_nr_sequencial", tpInteger},
    {6, "CARCACA", "in_nr_banda", tpInteger},
    {6, "ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
    {7, "data_abate", "v_dt_abate", tpDate},
    {7, "st_forn_cpf_cnpj", "v_forn_cpf_cnpj", tpString},
    {7, "st_forn_ie", "v_forn_ie", tpString},
    {7, "forn_nfs", "v_forn_nfes", tpString},
    {7, "nr_lote_abate", "v_nr_lote_abate", tpString},
    {7, "nr_sequencial", "v_nr_sequencial", tpInteger},
    {7, "nr_sequencial_final", "v_nr_sequencial_final", tpInteger},
    {7, "id_escala_abate", "v_nr_escala_abate", tpInteger},
    {8, "dt_abate", "in_dt_abate", tpDate},
    {8, "nr_sequencial", "in_nr_sequencial", tpInteger},
    {8, "nr_lote_abate", "in_nr_lote_abate", tpString},
    {8, "nr_lado", "in_nr_lado", tpInteger},
};

const TListaCamposJSON &lista(std::size_t numero)
{
    return ListasCamposJSON().at(numero - 1);
}

} // namespace

TEST(FieldMap, ListsHoldEveryEntryInOrder)
{
    std::vector<std::size_t> tamanhos;
    for (const TListaCamposJSON &l : ListasCamposJSON())
        tamanhos.push_back(l.size());
    EXPECT_EQ(tamanhos, (std::vector<std::size_t>{36, 3, 23, 5, 4, 4, 8, 4}));
    ASSERT_EQ(std::size(esperados), 87u);

    std::array<std::size_t, lcQuantidade> posicao{};
    for (const Esperado &e : esperados) {
        const std::size_t i = posicao[e.lista - 1]++;
        SCOPED_TRACE(testing::Message() << "list " << e.lista << ", entry " << i + 1);
        ASSERT_LT(i, lista(e.lista).size());
        const TParCampoJSON &par = lista(e.lista)[i];
        ASSERT_NE(par.campo, nullptr);
        EXPECT_EQ(par.chave, QString::fromLatin1(e.chave));
        EXPECT_EQ(par.campo->NomeColunaDataSet(), QString::fromLatin1(e.chave));
        EXPECT_EQ(par.campo->NomeColunaAPI(), QString::fromLatin1(e.campoAPI));
        EXPECT_EQ(par.campo->TipoDoCampoJSON(), e.tipo);
    }
}

TEST(FieldMap, EveryEntryIsItsOwnObject)
{
    std::set<const TDeDadosParaJSON *> campos;
    for (const TListaCamposJSON &l : ListasCamposJSON())
        for (const TParCampoJSON &par : l)
            campos.insert(par.campo.get());
    EXPECT_EQ(campos.size(), 87u);
    EXPECT_EQ(campos.count(nullptr), 0u);
}

TEST(FieldMap, SingleSpaceKeysMarkFieldsWithoutColumnInListOneOnly)
{
    std::vector<std::size_t> semColuna;
    for (std::size_t n = 1; n <= lcQuantidade; ++n)
        for (std::size_t i = 0; i < lista(n).size(); ++i)
            if (lista(n)[i].chave == u" ")
                semColuna.push_back(n * 100 + i + 1); // list * 100 + position
    EXPECT_EQ(semColuna, (std::vector<std::size_t>{107, 108, 109, 111, 135}));
    EXPECT_EQ(lista(1)[34].campo->NomeColunaAPI(), u"dt_alteracao_escala");
    EXPECT_EQ(lista(1)[34].campo->TipoDoCampoJSON(), tpDate);
}

TEST(FieldMap, SameColumnMapsToDifferentFieldsInDifferentLists)
{
    const auto campoDe = [](std::size_t n, QStringView coluna) -> QString {
        for (const TParCampoJSON &par : lista(n))
            if (par.chave == coluna)
                return par.campo->NomeColunaAPI();
        return {};
    };
    EXPECT_EQ(campoDe(1, u"DATA_ABATE"), u"dt_abate");
    for (std::size_t n : {4, 5, 6})
        EXPECT_EQ(campoDe(n, u"DATA_ABATE"), u"in_dt_abate") << "list " << n;
    // Keys are matched as written: list 3 uses the lower-case column.
    EXPECT_EQ(campoDe(3, u"DATA_ABATE"), QString());
    EXPECT_EQ(campoDe(3, u"data_abate"), u"in_dt_abate");
    EXPECT_EQ(campoDe(7, u"data_abate"), u"v_dt_abate");
}

TEST(FieldMap, BuiltOnceAndKeptUntilUnload)
{
    const TListasCamposJSON *antes = &ListasCamposJSON();
    const TDeDadosParaJSON *primeiro = antes->front().front().campo.get();
    EXPECT_EQ(&ListasCamposJSON(), antes);
    EXPECT_EQ(ListasCamposJSON().front().front().campo.get(), primeiro);
}

TEST(FieldMap, TypeOrdinalsFollowTheirDeclaration)
{
    const TJSONTipoCampo emOrdem[] = {tpString, tpNumeric,  tpInteger, tpBoolean,
                                      tpDate,   tpDateTime, tpMoney};
    for (int i = 0; i < int(std::size(emOrdem)); ++i)
        EXPECT_EQ(static_cast<int>(emOrdem[i]), i);
}
