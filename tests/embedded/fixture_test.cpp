#include "db/connection.h"
#include "db/error.h"
#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"
#include "errors/error.h"
#include "tests/support/embedded_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace embedded;

namespace {

class FixtureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString folder() const { return dir_.filePath(QStringLiteral("fx")); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(FixtureTest, InsertsRowsOfEveryValueKind)
{
    Fixture fx(folder());
    fx.insert(QStringLiteral("TULMO_PCP.LOTE_ENTRADA"),
              {{"ID_LOTE_ENTRADA", 7},
               {"ID_TABELA_PCP", nullptr},
               {"ID_LINHA_PRODUCAO", 1},
               {"SEQUENCIAL_PRODUTO", qint64(3)},
               {"DATA_PRODUCAO", QDate(2024, 5, 6)},
               {"DATA_ABATE", QDateTime(QDate(2024, 5, 5), QTime(13, 4, 5))},
               {"ESPECIE_MOVIMENTO", "PRO"},
               {"PESO", 21.5},
               {"QUANTIDADE", 10},
               {"CODIGO_SIF", db::Value::int32(1234)}});
    fx.insert(QStringLiteral("tulmo_fis.empresa"), {{"CODIGO_EMPRESA", 1},
                                                    {"RAZAO_SOCIAL", QStringLiteral("EMPRESA Ç")},
                                                    {"LOGOTIPO", QByteArray("BM\0\1", 4)}});

    auto st =
        fx.database(QStringLiteral("TULMO_PCP"))
            .prepare(QStringLiteral(
                "SELECT ID_TABELA_PCP, DATA_PRODUCAO, DATA_ABATE, PESO, typeof(QUANTIDADE), CODIGO_SIF"
                " FROM LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 7"));
    ASSERT_TRUE(st.step());
    EXPECT_TRUE(st.column(0).isNull());
    EXPECT_EQ(st.column(1).toString(), QStringLiteral("2024-05-06 00:00:00"));
    EXPECT_EQ(st.column(2).toString(), QStringLiteral("2024-05-05 13:04:05"));
    EXPECT_DOUBLE_EQ(st.column(3).toDouble(), 21.5);
    EXPECT_EQ(st.column(4).toString(), QStringLiteral("real")); // decimal column
    EXPECT_EQ(st.column(5).toInt64(), 1234);

    auto logo = fx.database(QStringLiteral("TULMO_FIS"))
                    .prepare(QStringLiteral("SELECT RAZAO_SOCIAL, LOGOTIPO FROM EMPRESA"));
    ASSERT_TRUE(logo.step());
    EXPECT_EQ(logo.column(0).toString(), QStringLiteral("EMPRESA Ç"));
    EXPECT_EQ(logo.column(1).toBytes(), QByteArray("BM\0\1", 4));
}

TEST_F(FixtureTest, RefusesNamesThatAreNotPlainIdentifiers)
{
    Fixture fx(folder());
    const Row row = {{"ID_FAMILIA", 1}, {"DESCRICAO", "X"}};
    // Refused before the database sees them: an error, but not the database's.
    const auto refused = [&](const QString &table, const Row &r) {
        try {
            fx.insert(table, r);
            ADD_FAILURE() << "inserted";
        } catch (const db::Error &e) {
            ADD_FAILURE() << "reached the database: " << e.what();
        } catch (const errors::Error &) {
        }
    };
    for (const char *table : {"FAMILIA", "TULMO_XYZ.FAMILIA", "TULMO_PCP.FAMILIA; DROP TABLE GRUPO",
                              "TULMO_PCP.\"FAMILIA\"", "TULMO_PCP.FAMILIA.X"}) {
        SCOPED_TRACE(table);
        refused(QString::fromLatin1(table), row);
    }
    refused(QStringLiteral("TULMO_PCP.FAMILIA"), {{"ID_FAMILIA) --", 1}});
    // A well-formed name of a missing table or column is the database's error.
    EXPECT_THROW(fx.insert(QStringLiteral("TULMO_PCP.NO_SUCH_TABLE"), row), db::Error);
    EXPECT_THROW(fx.insert(QStringLiteral("TULMO_PCP.FAMILIA"), {{"NO_SUCH", 1}}), db::Error);
}

TEST_F(FixtureTest, WritesUserRoleAndConnectionText)
{
    FixtureOptions options;
    options.userName = QStringLiteral("ana");
    options.companies = {3};
    Fixture fx(folder(), options);
    EXPECT_EQ(fx.userName(), QStringLiteral("ANA"));
    EXPECT_EQ(fx.rolePassword().size(), 29);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9]{28}$")).match(fx.rolePassword()).hasMatch());
    EXPECT_EQ(fx.connectionText(3),
              QStringLiteral("SERVER NAME=sqlite:%1\r\nUSER NAME=ANA\r\nPASSWORD=%2\r\n"
                             "DEFAULT COMPANY=3\r\n")
                  .arg(fx.folder(), fx.password()));

    db::sqlite::Database security(db::sqlite::securityFilePath(fx.folder()));
    auto st = security.prepare(QStringLiteral(
        "SELECT u.SALT, u.HASH, u.ITERATIONS, c.CODIGO_EMPRESA FROM USERS u"
        " JOIN USER_COMPANIES c ON c.USER_NAME = u.USER_NAME WHERE u.USER_NAME = 'ANA'"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.column(1).toBytes(), db::sqlite::hashPassword(fx.password(), st.column(0).toBytes(),
                                                               int(st.column(2).toInt64())));
    EXPECT_EQ(st.column(3).toInt64(), 3);
    EXPECT_FALSE(st.step());
}

TEST_F(FixtureTest, RefusesAFolderThatHoldsFiles)
{
    QDir().mkpath(folder());
    QFile keep(folder() + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    EXPECT_THROW(Fixture fx(folder()), std::runtime_error);
    EXPECT_TRUE(keep.exists());
}

// The whole road: a fixture database, the embedded backend, the role, a query.
TEST_F(FixtureTest, ConnectsThroughTheEmbeddedBackend)
{
    Fixture fx(folder());
    fx.insert(QStringLiteral("TULMO_PEC.DESTINO_ABATE"), {{"ID_DESTINO_ABATE", 1},
                                                          {"DESCRICAO", "UNIAO EUROPEIA"},
                                                          {"SIGLA", "UE"},
                                                          {"TIPO_DESTINO", "D"}});
    db::Connection connection;
    connection.setDatabase(QStringLiteral("sqlite:") + fx.folder());
    connection.setUserName(fx.userName());
    connection.setPassword(fx.password());
    connection.open();
    connection.execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + fx.rolePassword());
    db::DataSet rows = connection.query(
        QStringLiteral("SELECT SIGLA FROM TULMO_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = 1"));
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.value(u"SIGLA").toString(), QStringLiteral("UE"));
}
