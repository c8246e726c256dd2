// The OCI backend against a real Oracle test database (embedded/oracle/README.md). Runs only
// when R20_ORACLE_DSN, R20_ORACLE_USER and R20_ORACLE_PASSWORD name one; the tests that enable
// the role also need R20_ROLE_PASSWORD. Skipped otherwise.

#include "db/connection.h"
#include "db/error.h"
#include "db/sqlite/database_folder.h"
#include "db/sqlite/session_routines.h"
#include "embedded/schema.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace db;

namespace {

QString env(const char *name) { return qEnvironmentVariable(name); }

class OracleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (env("R20_ORACLE_DSN").isEmpty() || env("R20_ORACLE_USER").isEmpty()
            || env("R20_ORACLE_PASSWORD").isEmpty())
            GTEST_SKIP() << "no Oracle test database: set R20_ORACLE_DSN, R20_ORACLE_USER and "
                            "R20_ORACLE_PASSWORD (see embedded/oracle/README.md)";
        conn = connect();
    }

    static std::unique_ptr<Connection> connect()
    {
        auto c = std::make_unique<Connection>();
        c->setDatabase(env("R20_ORACLE_DSN"));
        c->setUserName(env("R20_ORACLE_USER"));
        c->setPassword(env("R20_ORACLE_PASSWORD"));
        c->open();
        return c;
    }

    // The module's session set-up: role, national-language settings, company.
    static void setUpSession(Connection &c, double company)
    {
        c.execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + env("R20_ROLE_PASSWORD"));
        c.execute(QStringLiteral("BEGIN TULMO.SET_NLS_PARAMETERS; END;"));
        c.execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:empresa); END;"),
                  {{QStringLiteral("empresa"), Value::real(company)}});
    }

    void requireRole()
    {
        if (env("R20_ROLE_PASSWORD").isEmpty())
            GTEST_SKIP() << "R20_ROLE_PASSWORD is not set: the role TULMO_USER cannot be enabled";
        setUpSession(*conn, 12);
    }

    std::unique_ptr<Connection> conn;
};

} // namespace

TEST_F(OracleDatabase, SessionSetUpEnablesTheRoleAndSetsTheCompany)
{
    requireRole();
    DataSet ds = conn->query(QStringLiteral("select TULMO.PKG_TULMO.Get_Empresa EMPRESA from dual"));
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"EMPRESA").toInt32(), 12);
    ds = conn->query(QStringLiteral("SELECT TO_CHAR(1.5) N, COUNT(*) R FROM SESSION_ROLES WHERE ROLE = 'TULMO_USER'"));
    EXPECT_EQ(ds.value(u"N").toString(), "1.5");
    EXPECT_EQ(ds.value(u"R").toInt32(), 1);
}

TEST_F(OracleDatabase, WrongRolePasswordFailsWithTheOraCodeAndNoSecret)
{
    try {
        conn->execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY WRONGROLEPASSWORD7"));
        FAIL() << "the role was enabled with a wrong password";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1979) << e.what();
        EXPECT_FALSE(e.message().contains(u"WRONGROLEPASSWORD7"));
    }
}

TEST_F(OracleDatabase, WrongUserPasswordFailsWithOra01017)
{
    Connection c;
    c.setDatabase(env("R20_ORACLE_DSN"));
    c.setUserName(env("R20_ORACLE_USER"));
    c.setPassword(QStringLiteral("Not-The-Password-31"));
    try {
        c.open();
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1017) << e.what();
        EXPECT_FALSE(e.message().contains(u"Not-The-Password-31"));
    }
}

TEST_F(OracleDatabase, ColumnsArriveWithTheTypeMapping)
{
    const DataSet ds = conn->query(QStringLiteral(
        "SELECT CAST(-7 AS NUMBER(2)) A, CAST(1200 AS NUMBER(4)) B, CAST(40123 AS NUMBER(8)) C,"
        " CAST(123456789 AS NUMBER(10)) D, CAST(12.345 AS NUMBER(12,3)) E, CAST(0.5 AS NUMBER) F,"
        " CAST(2.5 AS FLOAT) G, CAST(0.25 AS BINARY_DOUBLE) H, TRUNC(SYSDATE) I,"
        " CAST('Coxão' AS VARCHAR2(20)) J, TO_CLOB('texto longo') K, TO_BLOB(HEXTORAW('424D00')) L,"
        " COUNT(*) OVER () M FROM DUAL"));
    const FieldType expected[] = {FieldType::Int8, FieldType::Int16, FieldType::Int32,
                                  FieldType::Int64, FieldType::Double, FieldType::Double,
                                  FieldType::Double, FieldType::Double, FieldType::DateTime,
                                  FieldType::String, FieldType::String, FieldType::Blob,
                                  FieldType::Double};
    ASSERT_EQ(ds.fieldCount(), int(std::size(expected)));
    for (int i = 0; i < ds.fieldCount(); ++i)
        EXPECT_EQ(ds.fields()[i].type, expected[i]) << qPrintable(ds.fields()[i].name);
    EXPECT_EQ(ds.value(u"A"), Value::int8(-7));
    EXPECT_EQ(ds.value(u"D"), Value::int64(123456789));
    EXPECT_EQ(ds.value(u"E"), Value::real(12.345));
    EXPECT_EQ(ds.value(u"I").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(ds.value(u"J").toString(), QStringLiteral("Coxão"));
    EXPECT_EQ(ds.value(u"K").toString(), "texto longo");
    EXPECT_EQ(ds.value(u"L"), Value::bytes(QByteArray("BM\0", 3)));
}

TEST_F(OracleDatabase, BoundValuesComeBackUnchanged)
{
    const DateTime when = DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    const DataSet ds = conn->query(
        QStringLiteral("SELECT :d D, :t T, :n N, :i I, :nul NUL FROM DUAL WHERE :i = :I"),
        {{QStringLiteral("d"), Value::dateTime(when)}, {QStringLiteral("t"), Value::text(QStringLiteral("Ação"))},
         {QStringLiteral("n"), Value::real(-0.125)}, {QStringLiteral("i"), Value::int64(1LL << 40)},
         {QStringLiteral("nul"), Value::null()}});
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"D").toDateTime().toIso(), "2024-02-29 23:59:58");
    EXPECT_EQ(ds.value(u"T").toString(), QStringLiteral("Ação"));
    EXPECT_EQ(ds.value(u"N").toDouble(), -0.125);
    EXPECT_EQ(ds.value(u"I").toInt64(), 1LL << 40);
    EXPECT_TRUE(ds.value(u"NUL").isNull());
}

TEST_F(OracleDatabase, DatabaseErrorCarriesItsOraCode)
{
    try {
        conn->query(QStringLiteral("SELECT * FROM TULMO.NAO_EXISTE"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 942);
        EXPECT_TRUE(e.message().startsWith(u"ORA-00942")) << e.what();
    }
    EXPECT_EQ(conn->query(QStringLiteral("SELECT 1 X FROM DUAL")).recordCount(), 1);
}

TEST_F(OracleDatabase, EveryTableAndSessionObjectIsReadableThroughTheRole)
{
    requireRole();
    static const QRegularExpression createTable(QStringLiteral("CREATE TABLE (\\w+)"));
    int tables = 0;
    for (const QString &schema : sqlite::schemaNames()) {
        auto it = createTable.globalMatch(embedded::schemaDdl(schema));
        while (it.hasNext()) {
            const QString table = schema + u'.' + it.next().captured(1);
            SCOPED_TRACE(qPrintable(table));
            EXPECT_NO_THROW(conn->query(QStringLiteral("SELECT COUNT(*) N FROM ") + table));
            ++tables;
        }
    }
    EXPECT_GE(tables, 30);
    EXPECT_NO_THROW(conn->query(QStringLiteral("SELECT codigo_empresa FROM tulmo.empresas_permitidas")));
    const DataSet logo = conn->query(QStringLiteral("SELECT LOGOTIPO FROM TULMO_FIS.EMPRESA\n"
                                                    " WHERE CODIGO_EMPRESA = TULMO.PKG_TULMO.GET_EMPRESA"));
    EXPECT_EQ(logo.fields().at(0).type, FieldType::Blob);
}

TEST_F(OracleDatabase, FilterTableKeepsEachSessionsRowsAcrossCommits)
{
    requireRole();
    const QString insert = QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \n"
                                          "VALUES ( :CHAVE , :DADOS )");
    conn->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
                  {{QStringLiteral("Chave"), Value::int32(9)}});
    std::vector<Params> rows;
    for (int i = 1; i <= 300; ++i)
        rows.push_back({{QStringLiteral("CHAVE"), Value::int32(9)}, {QStringLiteral("DADOS"), Value::int32(i)}});
    conn->executeBatch(insert, rows);
    conn->execute(QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )"),
                  {{QStringLiteral("CHAVE"), Value::int32(9)}, {QStringLiteral("DADOS"), Value::date(QDate(2025, 1, 31))}});
    conn->execute(QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \nCARACTER ) \nVALUES ( :CHAVE , :DADOS )"),
                  {{QStringLiteral("CHAVE"), Value::int32(9)}, {QStringLiteral("DADOS"), Value::text(QStringLiteral("MI"))}});

    const DataSet mine = conn->query(QStringLiteral(
        "SELECT COUNT(NUMERO) N, SUM(NUMERO) S, MAX(DATA) D, MAX(CARACTER) C FROM TULMO.CLAUSULA_IN WHERE CHAVE = 9"));
    EXPECT_EQ(mine.value(u"N").toInt32(), 300);
    EXPECT_EQ(mine.value(u"S").toInt64(), 300 * 301 / 2);
    EXPECT_EQ(mine.value(u"D").toDateTime(), DateTime::fromDate(QDate(2025, 1, 31)));
    EXPECT_EQ(mine.value(u"C").toString(), "MI");

    auto other = connect();
    setUpSession(*other, 12);
    EXPECT_EQ(other->query(QStringLiteral("SELECT COUNT(*) N FROM TULMO.CLAUSULA_IN WHERE CHAVE = 9"))
                  .value(u"N").toInt32(), 0);
    conn->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
                  {{QStringLiteral("Chave"), Value::int32(9)}});
}

TEST_F(OracleDatabase, TraceabilityCodesMatchTheEmbeddedDatabase)
{
    requireRole();
    const Value day = Value::dateTime(DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(17, 40))));
    const Value cases[][3] = {
        {Value::int32(1), Value::int32(2557), day},       {Value::int32(123), Value::int32(98765), day},
        {Value::null(), Value::null(), day},              {Value::real(7.5), Value::real(12.4), day},
        {Value::int32(-5), Value::int32(3), day},         {Value::int32(1), Value::int32(2557), Value::null()},
    };
    for (const auto &c : cases) {
        const DataSet ds = conn->query(
            QStringLiteral("SELECT TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(:e, :s, :d) C FROM DUAL"),
            {{QStringLiteral("e"), c[0]}, {QStringLiteral("s"), c[1]}, {QStringLiteral("d"), c[2]}});
        EXPECT_EQ(ds.value(u"C"), sqlite::formatTraceabilityCode(c[0], c[1], c[2]))
            << c[0].toString().toStdString() << " " << c[1].toString().toStdString();
    }
    for (const QString &code : {QStringLiteral("012557050324"), QStringLiteral("ABC"),
                                QStringLiteral("12345"), QString()}) {
        const Value v = code.isNull() ? Value::null() : Value::text(code);
        const DataSet ds = conn->query(
            QStringLiteral("SELECT TULMO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:e, :c) C FROM DUAL"),
            {{QStringLiteral("e"), Value::int32(1)}, {QStringLiteral("c"), v}});
        EXPECT_EQ(ds.value(u"C"), sqlite::reformatTraceabilityCode(Value::int32(1), v)) << qPrintable(code);
    }
}
