#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"
#include "embedded/database_creator.h"
#include "embedded/schema.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::sqlite::Database;
using namespace embedded;

namespace {

// Declared types of a table's columns, by column name.
std::map<QString, QString> columnTypes(Database &database, const QString &table)
{
    std::map<QString, QString> types;
    auto st = database.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    st.bind(1, db::Value::text(table));
    while (st.step())
        types[st.column(0).toString().toUpper()] = st.column(1).toString();
    return types;
}

} // namespace

TEST(SchemaDdl, DecimalsBecomeRealForSqliteAndIntegersStay)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"PESO NUMBER(12,3),", "PESO REAL,"},
        {"X number ( 8 , 2 ))", "X REAL)"},
        {"ID NUMBER(10) NOT NULL", "ID NUMBER(10) NOT NULL"},
        {"Q NUMBER(5,0)", "Q NUMBER(5,0)"},
        {"T VARCHAR2(12), D DATE", "T VARCHAR2(12), D DATE"},
        {"A NUMBER(4,1), B NUMBER(6), C NUMBER(9,4)", "A REAL, B NUMBER(6), C REAL"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toSqliteDdl(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(SchemaDdl, SplitsStatementsAndDropsComments)
{
    const QStringList statements =
        splitStatements(QStringLiteral("-- heading; with a semicolon\nCREATE TABLE A (X NUMBER(1));\n\n"
                                       "CREATE INDEX I ON A (X); -- trailing\n"));
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE A (X NUMBER(1))"));
    EXPECT_EQ(statements[1], QStringLiteral("CREATE INDEX I ON A (X)"));
}

TEST(SchemaDdl, UnknownSchemaIsRefused)
{
    EXPECT_THROW(schemaDdl(QStringLiteral("TULMO_XYZ")), std::runtime_error);
}

// The same files build an Oracle test database: names must fit Oracle's 30 characters and
// carry no schema prefix.
TEST(SchemaDdl, FilesSuitOracle)
{
    static const QRegularExpression created(
        QStringLiteral("CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX)\\s+([A-Z0-9_$#.]+)"));
    static const QRegularExpression word(QStringLiteral("\\b[A-Z][A-Z0-9_$#]*\\b"));
    for (const QString &schema : db::sqlite::schemaNames()) {
        const QString ddl = schemaDdl(schema);
        for (const QString &statement : splitStatements(ddl)) {
            const auto m = created.match(statement);
            ASSERT_TRUE(m.hasMatch()) << statement.toStdString();
            EXPECT_FALSE(m.captured(1).contains(QLatin1Char('.'))) << statement.toStdString();
            auto words = word.globalMatch(statement);
            while (words.hasNext()) {
                const QString name = words.next().captured();
                EXPECT_LE(name.size(), 30) << name.toStdString();
            }
        }
    }
}

class SchemaFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.filePath(QStringLiteral("db"));
        createEmptyDatabase(folder_);
    }
    Database open(const QString &schema)
    {
        return Database(db::sqlite::schemaFilePath(folder_, schema));
    }

    QTemporaryDir dir_;
    QString folder_;
};

// Every table and column the report's statements and the shared routines read.
TEST_F(SchemaFilesTest, OffersEveryColumnTheStatementsRead)
{
    const std::map<QString, QStringList> required = {
        {"TULMO_PCP.LINHA_PRODUCAO",
         {"ID_LINHA_PRODUCAO", "DESCRICAO", "ATIVA", "CODIGO_EMPRESA", "TIPO_PROCESSO", "SIF",
          "LOCAL_PRODUCAO"}},
        {"TULMO_PCP.TABELA_PCP",
         {"ID_TABELA_PCP", "DESCRICAO", "ORIGEM", "DATA_PROGRAMACAO", "ID_LINHA_PRODUCAO",
          "ID_FAMILIA"}},
        {"TULMO_PCP.ORDEM_PRODUCAO",
         {"ID_ORDEM_PRODUCAO", "ID_TABELA_PCP", "ID_PROCEDENCIA", "DATA", "NUMERO_CERTIFICADO", "SIF"}},
        {"TULMO_PCP.ITEM_TABELA_PCP",
         {"ID_ITEM_TABELA_PCP", "ID_TABELA_PCP", "SEQUENCIAL_PRODUTO", "ID_ORDEM_VENDA",
          "CODIGO_EMPRESA", "DATA_PRODUCAO", "DATA_ABATE", "RASTREABILIDADE"}},
        {"TULMO_PCP.LOTE_ENTRADA",
         {"ID_LOTE_ENTRADA", "ID_TABELA_PCP", "ID_ITEM_TABELA_PCP", "ID_LINHA_PRODUCAO",
          "SEQUENCIAL_PRODUTO", "DATA_PRODUCAO", "DATA_ABATE", "QUANTIDADE", "PESO",
          "ESPECIE_MOVIMENTO", "CODIGO_SIF", "PROCEDENCIA", "ID_ITEM_LOTE_DEVOLUCAO",
          "ID_ITEM_RECEPCAO_PRODUTO"}},
        {"TULMO_PCP.LOTE_SEPARACAO", {"ID_LOTE_SEPARACAO", "DATA_LOTE", "SEQUENCIA_LOTE"}},
        {"TULMO_PCP.PRE_ETIQUETA", {"ID_PRE_ETIQUETA", "ID_LOTE_SEPARACAO"}},
        {"TULMO_PCP.PRODUCAO_AUTOMATICA", {"ID_PRE_ETIQUETA", "ID_LOTE_ENTRADA"}},
        {"TULMO_PCP.FAMILIA", {"ID_FAMILIA", "REFERENCIA_RASTREABILIDADE"}},
        {"TULMO_PCP.GRUPO", {"ID_GRUPO", "ID_FAMILIA"}},
        {"TULMO_PCP.FAMILIA_MATERIA_PRIMA", {"CODIGO_MATERIAL", "ID_FAMILIA"}},
        {"TULMO_PCP.GRUPO_MATERIA_PRIMA", {"SEQUENCIAL_PRODUTO", "ID_GRUPO"}},
        {"TULMO_PCP.PROCEDENCIA", {"ID_PROCEDENCIA", "DESCRICAO"}},
        {"TULMO_PCP.QUARTEIO", {"ID_QUARTEIO", "ID_LOTE_ENTRADA", "BANDA"}},
        {"TULMO_PCP.RECEPCAO_ITEM_RASTREADO",
         {"ID_RECEPCAO_ITEM_RASTREADO", "ID_RECEPCAO_PRODUTO", "SIF", "MATURACAO_SANITARIA"}},
        {"TULMO_PEC.REGISTRO_ABATE",
         {"ID_REGISTRO_ABATE", "ID_LOTE_ABATE", "DATA_ABATE", "SEQUENCIA_ABATE", "PROCEDENCIA_FINAL",
          "PROCEDENCIA_FINAL_B"}},
        {"TULMO_PEC.LOTE_ABATE", {"ID_LOTE_ABATE", "ID_DESTINO_ABATE"}},
        {"TULMO_PEC.PESAGEM_DESOSSA",
         {"ID_PESAGEM_DESOSSA", "ID_ORDEM_PRODUCAO", "ID_LOTE_ENTRADA", "ID_REGISTRO_ABATE",
          "SEQUENCIAL_PRODUTO", "PESO", "DATA_MOVIMENTO"}},
        {"TULMO_PEC.DESTINO_ABATE",
         {"ID_DESTINO_ABATE", "DESCRICAO", "SIGLA", "PRIORIDADE", "TIPO_DESTINO", "ATIVO",
          "CLASSIFICADO_ABATE", "CLASSIFICACAO_RASTREABILIDADE"}},
        {"TULMO_PEC.PARAMETROS",
         {"CODIGO_EMPRESA", "DATA_EMISSAO_RELATORIO", "UTILIZA_DESCLASSIFICACAO_BANDA"}},
        {"TULMO_PEC.HISTORICO_ABERTURA_CAMARA", {"ID_HISTORICO_ABERTURA_CAMARA", "MATURACAO"}},
        {"TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM",
         {"ID_HISTORICO_ABERTURA_CAMARA", "ID_REGISTRO_ABATE", "BANDA"}},
        {"TULMO_VEN.PRODUTO",
         {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "ID_GRUPO", "ID_TIPO_CONSERVACAO",
          "CODIGO_MATERIAL"}},
        {"TULMO_VEN.ORDEM_VENDA", {"ID_ORDEM_VENDA", "ID_DESTINO_ABATE", "PAIS_DESTINO"}},
        {"TULMO_VEN.TIPO_CONSERVACAO", {"ID_TIPO_CONSERVACAO", "DESCRICAO"}},
        {"TULMO_VEN.RECEPCAO_PRODUTO", {"ID_RECEPCAO_PRODUTO", "ID_DESTINO_ABATE"}},
        {"TULMO_VEN.ITEM_RECEPCAO_PRODUTO",
         {"ID_ITEM_RECEPCAO_PRODUTO", "ID_RECEPCAO_ITEM_RASTREADO", "SIF"}},
        {"TULMO_FIS.EMPRESA", {"CODIGO_EMPRESA", "CIDADE", "UF", "SIF", "LOGOTIPO"}},
        {"TULMO_FIS.PAIS", {"ID_PAIS", "DESCRICAO"}},
        {"TULMO_MAT.MATERIAL", {"CODIGO_MATERIAL"}},
    };
    for (const auto &[qualified, columns] : required) {
        const QString schema = qualified.section(QLatin1Char('.'), 0, 0);
        const QString table = qualified.section(QLatin1Char('.'), 1);
        Database database = open(schema);
        const auto types = columnTypes(database, table);
        EXPECT_FALSE(types.empty()) << qualified.toStdString();
        for (const QString &column : columns)
            EXPECT_TRUE(types.count(column)) << qualified.toStdString() << "." << column.toStdString();
    }
}

TEST_F(SchemaFilesTest, DecimalColumnsKeepFractionsInSqlite)
{
    Database pcp = open(QStringLiteral("TULMO_PCP"));
    const auto types = columnTypes(pcp, QStringLiteral("LOTE_ENTRADA"));
    EXPECT_EQ(types.at(QStringLiteral("PESO")), QStringLiteral("REAL"));
    EXPECT_EQ(types.at(QStringLiteral("ID_LOTE_ENTRADA")), QStringLiteral("NUMBER(10)"));
    EXPECT_EQ(types.at(QStringLiteral("DATA_PRODUCAO")), QStringLiteral("DATE"));

    // With numeric affinity 10.0 would be stored as 10 and the average below would be 2.
    pcp.exec(QStringLiteral(
        "INSERT INTO LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_LINHA_PRODUCAO, SEQUENCIAL_PRODUTO,"
        " DATA_PRODUCAO, ESPECIE_MOVIMENTO, PESO, QUANTIDADE)"
        " VALUES (1, 1, 1, '2024-05-06 00:00:00', 'PRO', 10.0, 4)"));
    auto st = pcp.prepare(
        QStringLiteral("SELECT SUM(PESO) / SUM(QUANTIDADE), typeof(PESO) FROM LOTE_ENTRADA"));
    ASSERT_TRUE(st.step());
    EXPECT_DOUBLE_EQ(st.column(0).toDouble(), 2.5);
    EXPECT_EQ(st.column(1).toString(), QStringLiteral("real"));
}

TEST_F(SchemaFilesTest, EmptyDatabaseHasSecurityAndServerSettings)
{
    EXPECT_TRUE(QFileInfo::exists(db::sqlite::securityFilePath(folder_)));
    EXPECT_EQ(db::sqlite::clockOffset(folder_), 0);
    // A second creation over it is refused and changes nothing.
    EXPECT_THROW(createEmptyDatabase(folder_), std::runtime_error);
    EXPECT_TRUE(QFileInfo::exists(db::sqlite::schemaFilePath(folder_, QStringLiteral("TULMO_PCP"))));
}
