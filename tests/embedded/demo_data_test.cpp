#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"
#include "embedded/database_creator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using db::sqlite::Database;
using namespace embedded;

namespace {

const QDate kBase(2024, 5, 6);

// All five schema files attached to one connection, as the backend sees them.
std::unique_ptr<Database> openAll(const QString &folder)
{
    auto database = std::make_unique<Database>(QString());
    for (const QString &schema : db::sqlite::schemaNames()) {
        auto attach = database->prepare(QStringLiteral("ATTACH ? AS ") + schema);
        attach.bind(1, db::Value::text(db::sqlite::schemaFilePath(folder, schema)));
        attach.step();
    }
    return database;
}

qint64 count(Database &database, const QString &sql)
{
    auto st = database.prepare(sql);
    st.step();
    return st.column(0).toInt64();
}

// A digest of every row of the tables the generator fills most.
QByteArray checksum(const QString &folder)
{
    auto database = openAll(folder);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *table : {"TULMO_PCP.LOTE_ENTRADA", "TULMO_PCP.ITEM_TABELA_PCP",
                              "TULMO_PEC.PESAGEM_DESOSSA", "TULMO_PEC.REGISTRO_ABATE",
                              "TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "TULMO_FIS.EMPRESA"}) {
        auto st =
            database->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        while (st.step())
            for (int c = 0; c < st.columnCount(); ++c)
                hash.addData(st.column(c).toBytes() + '|');
    }
    return hash.result();
}

class DemoDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        created_ = new CreatedDatabase(
            createDatabase(dir_->filePath(QStringLiteral("demo")), {DataSize::Demo, 7, kBase}));
    }
    static void TearDownTestSuite()
    {
        delete created_;
        delete dir_;
    }
    static QString folder() { return created_->folder; }
    static QString day(int offset)
    {
        return kBase.addDays(offset).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    }

    static QTemporaryDir *dir_;
    static CreatedDatabase *created_;
};

QTemporaryDir *DemoDatabase::dir_ = nullptr;
CreatedDatabase *DemoDatabase::created_ = nullptr;

} // namespace

TEST_F(DemoDatabase, SameSeedGivesSameRowsAndOtherSeedOtherRows)
{
    QTemporaryDir dir;
    const auto again = createDatabase(dir.filePath(QStringLiteral("a")), {DataSize::Demo, 7, kBase});
    const auto other = createDatabase(dir.filePath(QStringLiteral("b")), {DataSize::Demo, 8, kBase});
    EXPECT_EQ(again.rows, created_->rows);
    EXPECT_EQ(checksum(again.folder), checksum(folder()));
    EXPECT_NE(checksum(other.folder), checksum(folder()));
    // Secrets are drawn anew for every database, whatever the seed.
    EXPECT_NE(again.rolePassword, created_->rolePassword);
}

TEST_F(DemoDatabase, DemoSizeMatchesItsDescription)
{
    const auto &rows = created_->rows;
    EXPECT_EQ(count(*openAll(folder()),
                    QStringLiteral(
                        "SELECT COUNT(*) FROM TULMO_PCP.TABELA_PCP t JOIN TULMO_PCP.LINHA_PRODUCAO l"
                        " ON l.ID_LINHA_PRODUCAO = t.ID_LINHA_PRODUCAO WHERE l.TIPO_PROCESSO = 'D'")),
              40);
    const qint64 boxes = count(
        *openAll(folder()),
        QStringLiteral("SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l JOIN TULMO_PCP.LINHA_PRODUCAO lp"
                       " ON lp.ID_LINHA_PRODUCAO = l.ID_LINHA_PRODUCAO"
                       " WHERE lp.TIPO_PROCESSO = 'D' AND l.ESPECIE_MOVIMENTO = 'PRO'"));
    EXPECT_GT(boxes, 2000);
    EXPECT_LT(boxes, 4000);
    EXPECT_EQ(rows.at(QStringLiteral("TULMO_FIS.EMPRESA")), 3);
}

TEST_F(DemoDatabase, ReferencesPointAtExistingRows)
{
    auto db = openAll(folder());
    const char *orphans[] = {
        // production orders, items, lots
        "SELECT COUNT(*) FROM TULMO_PCP.TABELA_PCP t WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.LINHA_PRODUCAO l WHERE l.ID_LINHA_PRODUCAO = t.ID_LINHA_PRODUCAO) OR (t.ID_FAMILIA "
        "IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TULMO_PCP.FAMILIA f WHERE f.ID_FAMILIA = "
        "t.ID_FAMILIA))",
        "SELECT COUNT(*) FROM TULMO_PCP.ORDEM_PRODUCAO o WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.TABELA_PCP t WHERE t.ID_TABELA_PCP = o.ID_TABELA_PCP) OR NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.PROCEDENCIA p WHERE p.ID_PROCEDENCIA = o.ID_PROCEDENCIA)",
        "SELECT COUNT(*) FROM TULMO_PCP.ITEM_TABELA_PCP i WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.TABELA_PCP t WHERE t.ID_TABELA_PCP = i.ID_TABELA_PCP) OR NOT EXISTS (SELECT 1 FROM "
        "TULMO_VEN.PRODUTO p WHERE p.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO) OR (i.ID_ORDEM_VENDA "
        "IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TULMO_VEN.ORDEM_VENDA o WHERE o.ID_ORDEM_VENDA = "
        "i.ID_ORDEM_VENDA))",
        "SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l WHERE l.ID_TABELA_PCP IS NOT NULL AND NOT "
        "EXISTS (SELECT 1 FROM TULMO_PCP.TABELA_PCP t WHERE t.ID_TABELA_PCP = l.ID_TABELA_PCP)",
        "SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l LEFT JOIN TULMO_PCP.ITEM_TABELA_PCP i ON "
        "i.ID_ITEM_TABELA_PCP = l.ID_ITEM_TABELA_PCP WHERE l.ID_ITEM_TABELA_PCP IS NOT NULL AND "
        "(i.ID_TABELA_PCP IS NULL OR i.ID_TABELA_PCP <> l.ID_TABELA_PCP OR i.SEQUENCIAL_PRODUTO <> "
        "l.SEQUENCIAL_PRODUTO)",
        "SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.LINHA_PRODUCAO p WHERE p.ID_LINHA_PRODUCAO = l.ID_LINHA_PRODUCAO) OR NOT EXISTS "
        "(SELECT 1 FROM TULMO_VEN.PRODUTO p WHERE p.SEQUENCIAL_PRODUTO = l.SEQUENCIAL_PRODUTO)",
        "SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l WHERE (l.PROCEDENCIA IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM TULMO_PEC.DESTINO_ABATE d WHERE d.ID_DESTINO_ABATE = l.PROCEDENCIA)) OR "
        "(l.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
        "TULMO_VEN.ITEM_RECEPCAO_PRODUTO r WHERE r.ID_ITEM_RECEPCAO_PRODUTO = "
        "l.ID_ITEM_RECEPCAO_PRODUTO))",
        "SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l WHERE l.PESO <= 0 OR l.QUANTIDADE <= 0 OR "
        "l.DATA_PRODUCAO NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] 00:00:00'",
        // separation lots
        "SELECT COUNT(*) FROM TULMO_PCP.PRODUCAO_AUTOMATICA a WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.PRE_ETIQUETA e JOIN TULMO_PCP.LOTE_SEPARACAO s ON s.ID_LOTE_SEPARACAO = "
        "e.ID_LOTE_SEPARACAO WHERE e.ID_PRE_ETIQUETA = a.ID_PRE_ETIQUETA) OR NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.LOTE_ENTRADA l WHERE l.ID_LOTE_ENTRADA = a.ID_LOTE_ENTRADA)",
        // weighings: their run, lot, carcass and product; each lot weighed once, as its own product
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA d WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.ORDEM_PRODUCAO o WHERE o.ID_ORDEM_PRODUCAO = d.ID_ORDEM_PRODUCAO) OR "
        "(d.ID_REGISTRO_ABATE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TULMO_PEC.REGISTRO_ABATE r "
        "WHERE r.ID_REGISTRO_ABATE = d.ID_REGISTRO_ABATE))",
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA d LEFT JOIN TULMO_PCP.LOTE_ENTRADA l ON "
        "l.ID_LOTE_ENTRADA = d.ID_LOTE_ENTRADA WHERE d.ID_LOTE_ENTRADA IS NOT NULL AND "
        "(l.SEQUENCIAL_PRODUTO IS NULL OR l.SEQUENCIAL_PRODUTO <> d.SEQUENCIAL_PRODUTO)",
        "SELECT COUNT(*) FROM (SELECT ID_LOTE_ENTRADA FROM TULMO_PEC.PESAGEM_DESOSSA WHERE "
        "ID_LOTE_ENTRADA IS NOT NULL GROUP BY ID_LOTE_ENTRADA HAVING COUNT(*) > 1)",
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA d JOIN TULMO_PCP.QUARTEIO q ON "
        "q.ID_LOTE_ENTRADA = d.ID_LOTE_ENTRADA WHERE q.ID_REGISTRO_ABATE <> d.ID_REGISTRO_ABATE",
        // the family of every weighed material, the same through its group
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA d JOIN TULMO_VEN.PRODUTO p ON "
        "p.SEQUENCIAL_PRODUTO = d.SEQUENCIAL_PRODUTO LEFT JOIN TULMO_PCP.FAMILIA_MATERIA_PRIMA f ON "
        "f.CODIGO_MATERIAL = p.CODIGO_MATERIAL LEFT JOIN TULMO_PCP.GRUPO_MATERIA_PRIMA gm ON "
        "gm.SEQUENCIAL_PRODUTO = p.SEQUENCIAL_PRODUTO LEFT JOIN TULMO_PCP.GRUPO g ON g.ID_GRUPO = "
        "gm.ID_GRUPO WHERE f.ID_FAMILIA IS NULL OR g.ID_FAMILIA IS NULL OR g.ID_FAMILIA <> "
        "f.ID_FAMILIA",
        // slaughter, quartering, chamber history
        "SELECT COUNT(*) FROM TULMO_PEC.REGISTRO_ABATE r WHERE (r.ID_LOTE_ABATE IS NOT NULL AND NOT "
        "EXISTS (SELECT 1 FROM TULMO_PEC.LOTE_ABATE l WHERE l.ID_LOTE_ABATE = r.ID_LOTE_ABATE)) OR "
        "(r.PROCEDENCIA_FINAL IS "
        "NOT NULL AND NOT EXISTS (SELECT 1 FROM TULMO_PEC.DESTINO_ABATE d WHERE d.ID_DESTINO_ABATE = "
        "r.PROCEDENCIA_FINAL)) OR (r.PROCEDENCIA_FINAL_B IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
        "TULMO_PEC.DESTINO_ABATE d WHERE d.ID_DESTINO_ABATE = r.PROCEDENCIA_FINAL_B))",
        "SELECT COUNT(*) FROM TULMO_PEC.LOTE_ABATE l WHERE l.ID_DESTINO_ABATE IS NOT NULL AND NOT "
        "EXISTS (SELECT 1 FROM TULMO_PEC.DESTINO_ABATE d WHERE d.ID_DESTINO_ABATE = "
        "l.ID_DESTINO_ABATE)",
        "SELECT COUNT(*) FROM TULMO_PCP.QUARTEIO q WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.LOTE_ENTRADA l WHERE l.ID_LOTE_ENTRADA = q.ID_LOTE_ENTRADA) OR (q.ID_REGISTRO_ABATE "
        "IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TULMO_PEC.REGISTRO_ABATE r WHERE "
        "r.ID_REGISTRO_ABATE = q.ID_REGISTRO_ABATE))",
        "SELECT COUNT(*) FROM TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM i WHERE NOT EXISTS (SELECT 1 "
        "FROM TULMO_PEC.HISTORICO_ABERTURA_CAMARA h WHERE h.ID_HISTORICO_ABERTURA_CAMARA = "
        "i.ID_HISTORICO_ABERTURA_CAMARA) OR NOT EXISTS (SELECT 1 FROM TULMO_PEC.REGISTRO_ABATE r WHERE "
        "r.ID_REGISTRO_ABATE = i.ID_REGISTRO_ABATE)",
        // goods received from other plants
        "SELECT COUNT(*) FROM TULMO_VEN.ITEM_RECEPCAO_PRODUTO i WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_PCP.RECEPCAO_ITEM_RASTREADO r JOIN TULMO_VEN.RECEPCAO_PRODUTO p ON "
        "p.ID_RECEPCAO_PRODUTO = r.ID_RECEPCAO_PRODUTO JOIN TULMO_PEC.DESTINO_ABATE d ON "
        "d.ID_DESTINO_ABATE = p.ID_DESTINO_ABATE WHERE r.ID_RECEPCAO_ITEM_RASTREADO = "
        "i.ID_RECEPCAO_ITEM_RASTREADO)",
        // catalogue and sales
        "SELECT COUNT(*) FROM TULMO_VEN.PRODUTO p WHERE NOT EXISTS (SELECT 1 FROM TULMO_PCP.GRUPO g "
        "JOIN TULMO_PCP.FAMILIA f ON f.ID_FAMILIA = g.ID_FAMILIA WHERE g.ID_GRUPO = p.ID_GRUPO) OR NOT "
        "EXISTS (SELECT 1 FROM TULMO_VEN.TIPO_CONSERVACAO t WHERE t.ID_TIPO_CONSERVACAO = "
        "p.ID_TIPO_CONSERVACAO) OR NOT EXISTS (SELECT 1 FROM TULMO_MAT.MATERIAL m WHERE "
        "m.CODIGO_MATERIAL = p.CODIGO_MATERIAL)",
        "SELECT COUNT(*) FROM TULMO_VEN.ORDEM_VENDA o WHERE (o.ID_DESTINO_ABATE IS NOT NULL AND NOT "
        "EXISTS (SELECT 1 FROM TULMO_PEC.DESTINO_ABATE d WHERE d.ID_DESTINO_ABATE = "
        "o.ID_DESTINO_ABATE)) OR (o.PAIS_DESTINO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
        "TULMO_FIS.PAIS p WHERE p.ID_PAIS = o.PAIS_DESTINO))",
        "SELECT COUNT(*) FROM TULMO_PCP.LINHA_PRODUCAO l WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_FIS.EMPRESA e WHERE e.CODIGO_EMPRESA = l.CODIGO_EMPRESA)",
    };
    for (const char *sql : orphans)
        EXPECT_EQ(count(*db, QString::fromLatin1(sql)), 0) << sql;
}

// Rows that take the report through each of its branches and cases.
TEST_F(DemoDatabase, ReachesEveryCaseOfTheReport)
{
    auto db = openAll(folder());
    const QString boxes = QStringLiteral(
        "TULMO_PCP.LOTE_ENTRADA l JOIN TULMO_PCP.LINHA_PRODUCAO lp ON lp.ID_LINHA_PRODUCAO ="
        " l.ID_LINHA_PRODUCAO AND lp.TIPO_PROCESSO = 'D' AND l.ESPECIE_MOVIMENTO = 'PRO'"
        " AND l.ID_ITEM_RECEPCAO_PRODUTO IS NULL JOIN TULMO_PCP.ITEM_TABELA_PCP i ON"
        " i.ID_ITEM_TABELA_PCP = l.ID_ITEM_TABELA_PCP JOIN TULMO_VEN.PRODUTO p ON"
        " p.SEQUENCIAL_PRODUTO = l.SEQUENCIAL_PRODUTO JOIN TULMO_PCP.GRUPO g ON g.ID_GRUPO = p.ID_GRUPO"
        " JOIN TULMO_PCP.FAMILIA f ON f.ID_FAMILIA = g.ID_FAMILIA LEFT JOIN TULMO_VEN.ORDEM_VENDA o ON"
        " o.ID_ORDEM_VENDA = i.ID_ORDEM_VENDA LEFT JOIN TULMO_PEC.DESTINO_ABATE d ON"
        " d.ID_DESTINO_ABATE = o.ID_DESTINO_ABATE");
    const QString weighed = QStringLiteral(
        "TULMO_PEC.PESAGEM_DESOSSA w JOIN TULMO_PCP.QUARTEIO q ON q.ID_LOTE_ENTRADA = w.ID_LOTE_ENTRADA"
        " LEFT JOIN TULMO_PEC.REGISTRO_ABATE r ON r.ID_REGISTRO_ABATE = w.ID_REGISTRO_ABATE");
    const QString withoutOutputs = QStringLiteral(
        "TULMO_PCP.ORDEM_PRODUCAO op WHERE EXISTS (SELECT 1 FROM TULMO_PEC.PESAGEM_DESOSSA w WHERE"
        " w.ID_ORDEM_PRODUCAO = op.ID_ORDEM_PRODUCAO) AND NOT EXISTS (SELECT 1 FROM"
        " TULMO_PCP.LOTE_ENTRADA l WHERE l.ID_TABELA_PCP = op.ID_TABELA_PCP)");
    const QStringList cases = {
        // outputs of today and yesterday (the window's default dates)
        "SELECT COUNT(*) FROM " + boxes + " WHERE l.DATA_PRODUCAO = '" + day(0) + "'",
        "SELECT COUNT(*) FROM " + boxes + " WHERE l.DATA_PRODUCAO = '" + day(-1) + "'",
        "SELECT COUNT(*) FROM " + boxes + " WHERE l.DATA_ABATE = '" + day(-1) + "'",
        // orders with weighings and no outputs, today and yesterday (branches B, E2, H3)
        "SELECT COUNT(*) FROM " + withoutOutputs + " AND op.DATA = '" + day(0) + "'",
        "SELECT COUNT(*) FROM " + withoutOutputs + " AND op.DATA = '" + day(-1) + "'",
        // an order producing on two days
        "SELECT COUNT(*) FROM (SELECT l.ID_TABELA_PCP FROM " + boxes +
            " GROUP BY l.ID_TABELA_PCP"
            " HAVING COUNT(DISTINCT l.DATA_PRODUCAO) > 1)",
        // qualifications and destinations
        "SELECT COUNT(*) FROM " + boxes + " WHERE o.ID_ORDEM_VENDA IS NULL",
        "SELECT COUNT(*) FROM " + boxes +
            " WHERE o.ID_ORDEM_VENDA IS NOT NULL AND d.ID_DESTINO_ABATE IS NULL",
        "SELECT COUNT(*) FROM " + boxes + " WHERE d.ID_DESTINO_ABATE IS NOT NULL AND d.SIGLA IS NULL",
        "SELECT COUNT(*) FROM " + boxes +
            " WHERE d.ID_DESTINO_ABATE IS NOT NULL AND o.PAIS_DESTINO IS NULL",
        "SELECT COUNT(*) FROM " + boxes + " WHERE d.SIGLA = 'UE'",
        "SELECT COUNT(*) FROM " + boxes + " WHERE d.SIGLA = 'EUA'",
        "SELECT COUNT(*) FROM " + boxes + " WHERE d.SIGLA = 'HILTON'",
        "SELECT COUNT(*) FROM " + boxes + " WHERE d.SIGLA = 'CHI'",
        "SELECT COUNT(*) FROM TULMO_PEC.DESTINO_ABATE WHERE ATIVO = 0",
        // piece types 1, 2, 3 and none
        "SELECT COUNT(*) FROM " + boxes + " WHERE f.REFERENCIA_RASTREABILIDADE = 1",
        "SELECT COUNT(*) FROM " + boxes + " WHERE f.REFERENCIA_RASTREABILIDADE = 2",
        "SELECT COUNT(*) FROM " + boxes + " WHERE f.REFERENCIA_RASTREABILIDADE = 3",
        "SELECT COUNT(*) FROM " + boxes + " WHERE f.REFERENCIA_RASTREABILIDADE IS NULL",
        // separation lots, stored and computed traceability codes
        "SELECT COUNT(*) FROM TULMO_PCP.PRODUCAO_AUTOMATICA",
        "SELECT COUNT(*) FROM " + boxes + " WHERE i.RASTREABILIDADE IS NOT NULL",
        "SELECT COUNT(*) FROM " + boxes + " WHERE i.DATA_ABATE IS NULL",
        // lots left out of the outputs: returns and goods receipt
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over two lines
        "SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA WHERE ESPECIE_MOVIMENTO = 'DEV' AND "
        "ID_ITEM_LOTE_DEVOLUCAO IS NOT NULL",
        "SELECT COUNT(*) FROM " + weighed +
            " JOIN TULMO_PCP.LOTE_ENTRADA le ON le.ID_LOTE_ENTRADA = w.ID_LOTE_ENTRADA WHERE "
            "le.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL",
        "SELECT COUNT(*) FROM TULMO_PCP.RECEPCAO_ITEM_RASTREADO r JOIN TULMO_FIS.EMPRESA e ON e.SIF = "
        "r.SIF",
        "SELECT COUNT(*) FROM TULMO_PCP.RECEPCAO_ITEM_RASTREADO r WHERE NOT EXISTS (SELECT 1 FROM "
        "TULMO_FIS.EMPRESA e WHERE e.SIF = r.SIF)",
        "SELECT COUNT(*) FROM TULMO_PCP.RECEPCAO_ITEM_RASTREADO WHERE MATURACAO_SANITARIA = 1",
        // final origin, bands and chamber history (branches H1, H2)
        "SELECT COUNT(*) FROM " + weighed +
            " WHERE r.ID_REGISTRO_ABATE IS NOT NULL AND r.PROCEDENCIA_FINAL IS NULL",
        "SELECT COUNT(*) FROM " + weighed +
            " WHERE r.PROCEDENCIA_FINAL IS NOT NULL AND q.BANDA = 2 AND r.PROCEDENCIA_FINAL_B <> "
            "r.PROCEDENCIA_FINAL",
        "SELECT COUNT(*) FROM " + weighed +
            " JOIN TULMO_PCP.LOTE_ENTRADA le ON le.ID_LOTE_ENTRADA = w.ID_LOTE_ENTRADA WHERE "
            "le.PROCEDENCIA IS NOT NULL AND r.PROCEDENCIA_FINAL IS NOT NULL",
        "SELECT COUNT(*) FROM " + weighed +
            " WHERE q.BANDA = 2 AND EXISTS (SELECT 1 FROM TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM h "
            "WHERE h.ID_REGISTRO_ABATE = r.ID_REGISTRO_ABATE AND h.BANDA = 2)",
        "SELECT COUNT(*) FROM " + weighed +
            " WHERE q.BANDA = 2 AND r.ID_REGISTRO_ABATE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
            "TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM h WHERE h.ID_REGISTRO_ABATE = "
            "r.ID_REGISTRO_ABATE AND h.BANDA = 2)",
        "SELECT COUNT(*) FROM " + weighed +
            " JOIN TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM h ON h.ID_REGISTRO_ABATE = "
            "r.ID_REGISTRO_ABATE JOIN TULMO_PEC.HISTORICO_ABERTURA_CAMARA c ON "
            "c.ID_HISTORICO_ABERTURA_CAMARA = h.ID_HISTORICO_ABERTURA_CAMARA WHERE c.MATURACAO = 1",
        "SELECT COUNT(*) FROM TULMO_PEC.LOTE_ABATE WHERE ID_DESTINO_ABATE IS NULL",
        "SELECT COUNT(*) FROM TULMO_PEC.PARAMETROS WHERE UTILIZA_DESCLASSIFICACAO_BANDA = 1",
        "SELECT COUNT(*) FROM TULMO_PEC.PARAMETROS WHERE UTILIZA_DESCLASSIFICACAO_BANDA = 0",
        // weighings without a quartering row, a slaughter record, a weight or a lot
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA w WHERE w.ID_LOTE_ENTRADA IS NOT NULL AND NOT "
        "EXISTS (SELECT 1 FROM TULMO_PCP.QUARTEIO q WHERE q.ID_LOTE_ENTRADA = w.ID_LOTE_ENTRADA)",
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA w JOIN TULMO_PCP.QUARTEIO q ON "
        "q.ID_LOTE_ENTRADA = w.ID_LOTE_ENTRADA WHERE w.ID_REGISTRO_ABATE IS NULL AND "
        "q.ID_REGISTRO_ABATE IS NOT NULL",
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA WHERE PESO IS NULL",
        // gaps a trace shows: a weighed carcass without slaughter lot, a run without certificate
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA w JOIN TULMO_PEC.REGISTRO_ABATE r ON "
        "r.ID_REGISTRO_ABATE = w.ID_REGISTRO_ABATE WHERE r.ID_LOTE_ABATE IS NULL",
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA w JOIN TULMO_PCP.ORDEM_PRODUCAO op ON "
        "op.ID_ORDEM_PRODUCAO = w.ID_ORDEM_PRODUCAO WHERE op.NUMERO_CERTIFICADO IS NULL",
        "SELECT COUNT(*) FROM TULMO_PEC.PESAGEM_DESOSSA WHERE ID_LOTE_ENTRADA IS NULL",
        // orders of every family and of none; one not offered by the order search
        "SELECT COUNT(*) FROM TULMO_PCP.TABELA_PCP t JOIN TULMO_PCP.LINHA_PRODUCAO l ON "
        "l.ID_LINHA_PRODUCAO = t.ID_LINHA_PRODUCAO WHERE l.TIPO_PROCESSO = 'D' AND t.ID_FAMILIA IS "
        "NULL",
        "SELECT COUNT(*) FROM TULMO_PCP.TABELA_PCP t JOIN TULMO_PCP.FAMILIA f ON f.ID_FAMILIA = "
        "t.ID_FAMILIA WHERE f.REFERENCIA_RASTREABILIDADE IS NULL",
        "SELECT COUNT(*) FROM TULMO_PCP.TABELA_PCP WHERE ORIGEM <> 'P'",
        "SELECT COUNT(*) FROM TULMO_PCP.ORDEM_PRODUCAO WHERE SIF IS NULL",
        "SELECT COUNT(*) FROM TULMO_PCP.ORDEM_PRODUCAO WHERE SIF IS NOT NULL",
        // lines: with SIF and place, with neither, inactive, slaughter
        "SELECT COUNT(*) FROM " + boxes + " WHERE lp.SIF IS NOT NULL AND lp.LOCAL_PRODUCAO IS NOT NULL",
        "SELECT COUNT(*) FROM " + boxes + " WHERE lp.SIF IS NULL AND lp.LOCAL_PRODUCAO IS NULL",
        "SELECT COUNT(*) FROM " + boxes + " WHERE lp.SIF IS NULL AND lp.LOCAL_PRODUCAO IS NOT NULL",
        "SELECT COUNT(*) FROM TULMO_PCP.LINHA_PRODUCAO WHERE ATIVA = 0",
    };
    for (const QString &sql : cases)
        EXPECT_GT(count(*db, sql), 0) << sql.toStdString();
}

TEST_F(DemoDatabase, CompanyLogosAreBitmaps)
{
    auto db = openAll(folder());
    auto st = db->prepare(
        QStringLiteral("SELECT CODIGO_EMPRESA, LOGOTIPO FROM TULMO_FIS.EMPRESA ORDER BY 1"));
    int withLogo = 0, without = 0;
    while (st.step()) {
        const db::Value logo = st.column(1);
        if (logo.isNull()) {
            ++without;
            continue;
        }
        QImage image;
        EXPECT_TRUE(image.loadFromData(logo.toBytes(), "BMP")) << st.column(0).toInt64();
        EXPECT_EQ(image.size(), QSize(180, 60));
        ++withLogo;
    }
    EXPECT_EQ(withLogo, 2);
    EXPECT_EQ(without, 1);
}

TEST_F(DemoDatabase, WritesUsersRoleAndConnectionTexts)
{
    ASSERT_EQ(created_->connectionFiles.size(), 2);
    EXPECT_EQ(created_->connectionFiles[0], QDir(folder()).filePath(QStringLiteral("connection.txt")));
    QFile file(created_->connectionFiles[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_EQ(lines[0], QStringLiteral("SERVER NAME=sqlite:") + folder());
    EXPECT_TRUE(QDir::isAbsolutePath(folder()));
    EXPECT_EQ(lines[1], QStringLiteral("USER NAME=DEMO"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("PASSWORD=")));
    EXPECT_EQ(lines[3], QStringLiteral("DEFAULT COMPANY=1"));
    EXPECT_EQ(lines[4], QString());
    const QString password = lines[2].mid(9);
    EXPECT_GE(password.size(), 16);

    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9]{28}$"))
                    .match(created_->rolePassword)
                    .hasMatch());
    Database security(db::sqlite::securityFilePath(folder()));
    auto role = security.prepare(
        QStringLiteral("SELECT SALT, HASH, ITERATIONS FROM ROLES WHERE ROLE_NAME = 'TULMO_USER'"));
    ASSERT_TRUE(role.step());
    EXPECT_EQ(role.column(1).toBytes(),
              db::sqlite::hashPassword(created_->rolePassword, role.column(0).toBytes(),
                                       int(role.column(2).toInt64())));
    auto user = security.prepare(
        QStringLiteral("SELECT SALT, HASH, ITERATIONS FROM USERS WHERE USER_NAME = 'DEMO'"));
    ASSERT_TRUE(user.step());
    EXPECT_EQ(user.column(1).toBytes(), db::sqlite::hashPassword(password, user.column(0).toBytes(),
                                                                 int(user.column(2).toInt64())));
    auto grants = security.prepare(QStringLiteral(
        "SELECT USER_NAME || ':' || group_concat(CODIGO_EMPRESA) FROM (SELECT * FROM USER_COMPANIES"
        " ORDER BY USER_NAME, CODIGO_EMPRESA) GROUP BY USER_NAME ORDER BY USER_NAME"));
    QStringList granted;
    while (grants.step())
        granted << grants.column(0).toString();
    EXPECT_EQ(granted, QStringList({QStringLiteral("DEMO:1,2"), QStringLiteral("OPERADOR:1")}));
    EXPECT_EQ(db::sqlite::clockOffset(folder()), 0);
}

TEST(DemoDatabaseCreation, RefusesAFolderThatHoldsFiles)
{
    QTemporaryDir dir;
    QFile keep(dir.filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    EXPECT_THROW(createDatabase(dir.path(), {}), std::runtime_error);
    EXPECT_TRUE(keep.exists());
    EXPECT_FALSE(QFileInfo::exists(db::sqlite::securityFilePath(dir.path())));
}

TEST(DemoDatabaseCreation, DefaultBaseDateIsTodayAndBenchIsLarger)
{
    QTemporaryDir dir;
    const auto today = createDatabase(dir.filePath(QStringLiteral("t")), {DataSize::Demo, 1, QDate()});
    const auto bench = createDatabase(dir.filePath(QStringLiteral("b")), {DataSize::Bench, 1, kBase});
    auto db = openAll(today.folder);
    EXPECT_GT(
        count(*db,
              QStringLiteral(
                  "SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA WHERE DATA_PRODUCAO = '%1 00:00:00'")
                  .arg(QDate::currentDate().toString(Qt::ISODate))),
        0);
    const QString deboningOrders =
        QStringLiteral("SELECT COUNT(*) FROM TULMO_PCP.TABELA_PCP t JOIN TULMO_PCP.LINHA_PRODUCAO l"
                       " ON l.ID_LINHA_PRODUCAO = t.ID_LINHA_PRODUCAO WHERE l.TIPO_PROCESSO = 'D'");
    EXPECT_EQ(count(*openAll(bench.folder), deboningOrders), 300);
    const qint64 benchBoxes = count(
        *openAll(bench.folder),
        QStringLiteral("SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l JOIN TULMO_PCP.LINHA_PRODUCAO lp"
                       " ON lp.ID_LINHA_PRODUCAO = l.ID_LINHA_PRODUCAO WHERE lp.TIPO_PROCESSO = 'D'"
                       " AND l.ESPECIE_MOVIMENTO = 'PRO'"));
    EXPECT_GT(benchBoxes, 85000);
    EXPECT_LT(benchBoxes, 115000);
}

// Earlier production comes before the demo's eight days at their rate, and none of it produces
// on those days.
TEST(DemoDatabaseCreation, HistoryFillsTheDaysBeforeAtTheSameRate)
{
    QTemporaryDir dir;
    const auto created =
        createDatabase(dir.filePath(QStringLiteral("h")), {DataSize::Demo, 1, kBase, 16});
    auto db = openAll(created.folder);
    const QString first = kBase.addDays(-7).toString(Qt::ISODate);
    const QString deboning =
        QStringLiteral("SELECT COUNT(*) FROM TULMO_PCP.TABELA_PCP t JOIN TULMO_PCP.LINHA_PRODUCAO l"
                       " ON l.ID_LINHA_PRODUCAO = t.ID_LINHA_PRODUCAO WHERE l.TIPO_PROCESSO = 'D'");
    EXPECT_EQ(count(*db, deboning), 40 + 80);
    EXPECT_EQ(count(*db, deboning + QStringLiteral(" AND t.DATA_PROGRAMACAO < '%1'").arg(first)), 80);
    EXPECT_EQ(
        count(*db, QStringLiteral("SELECT COUNT(*) FROM TULMO_PCP.LOTE_ENTRADA l"
                                  " JOIN TULMO_PCP.TABELA_PCP t ON t.ID_TABELA_PCP = l.ID_TABELA_PCP"
                                  " WHERE t.DATA_PROGRAMACAO < '%1' AND l.DATA_PRODUCAO >= '%1'")
                       .arg(first)),
        0);
}

// Generated role passwords are 29 upper-case letters and digits, a letter first, each new.
TEST(Secrets, RolePasswordsAreDrawnAnew)
{
    static const QRegularExpression form(QStringLiteral("^[A-Z][A-Z0-9]{28}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString password = generateRolePassword();
        EXPECT_TRUE(form.match(password).hasMatch()) << password.toStdString();
        seen.insert(password);
    }
    EXPECT_EQ(seen.size(), 200);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9]{20}$")).match(generatePassword()).hasMatch());
}
