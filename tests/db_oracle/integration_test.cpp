// The OCI backend against a real Oracle test database (embedded/oracle/README.md): the backend
// contract (tests/db/backend_contract.h) and what only Oracle shows. Runs only when
// R20_ORACLE_DSN, R20_ORACLE_USER and R20_ORACLE_PASSWORD name one; the tests that enable the
// role also need R20_ROLE_PASSWORD. Skipped otherwise.

#include "db/connection.h"
#include "db/error.h"
#include "db/sqlite/database_folder.h"
#include "db/sqlite/session_routines.h"
#include "embedded/schema.h"
#include "tests/db/backend_contract.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace db;

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

QString missingDatabase()
{
    if (env("R20_ORACLE_DSN").isEmpty() || env("R20_ORACLE_USER").isEmpty() ||
        env("R20_ORACLE_PASSWORD").isEmpty())
        return QStringLiteral("no Oracle test database: set R20_ORACLE_DSN, R20_ORACLE_USER and "
                              "R20_ORACLE_PASSWORD (see embedded/oracle/README.md)");
    return {};
}

QString missingRole()
{
    if (env("R20_ROLE_PASSWORD").isEmpty())
        return QStringLiteral("R20_ROLE_PASSWORD is not set: the role TULMO_USER cannot be enabled");
    return {};
}

std::unique_ptr<Connection> connect()
{
    auto c = std::make_unique<Connection>();
    c->setDatabase(env("R20_ORACLE_DSN"));
    c->setUserName(env("R20_ORACLE_USER"));
    c->setPassword(env("R20_ORACLE_PASSWORD"));
    c->open();
    return c;
}

// The module's session set-up: role, national-language settings, company.
void setUpSession(Connection &c, double company)
{
    c.execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + env("R20_ROLE_PASSWORD"));
    c.execute(QStringLiteral("BEGIN TULMO.SET_NLS_PARAMETERS; END;"));
    c.execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:empresa); END;"),
              {{QStringLiteral("empresa"), Value::real(company)}});
}

class OracleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = missingDatabase(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        conn = connect();
    }

    void requireRole()
    {
        if (const QString why = missingRole(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        setUpSession(*conn, 12);
    }

    std::unique_ptr<Connection> conn;
};

// The backend contract on a real Oracle. Values are written into the statement as literals
// (they are the suite's own constants): Oracle has no table for them.
QString literal(const contract::TypedColumn &c, bool null)
{
    const QString type = QString::fromLatin1(c.oracleType);
    if (null)
        return QStringLiteral("CAST(NULL AS %1)").arg(type);
    const Value &v = c.stored;
    if (v.kind() == db::Kind::DateTime)
        return QStringLiteral("TO_DATE('%1', 'YYYY-MM-DD HH24:MI:SS')").arg(v.toDateTime().toIso());
    if (v.kind() == db::Kind::Bytes)
        return QStringLiteral("TO_BLOB(HEXTORAW('%1'))").arg(QString::fromLatin1(v.toBytes().toHex()));
    if (type == u"CLOB")
        return QStringLiteral("TO_CLOB('%1')").arg(v.toString());
    if (v.isNumeric())
        return QStringLiteral("CAST(%1 AS %2)").arg(v.toString(), type);
    return QStringLiteral("CAST('%1' AS %2)").arg(v.toString(), type);
}

class OracleDriver : public contract::BackendDriver {
public:
    QString unavailable() const override { return missingDatabase(); }
    bool exactTexts() const override { return false; }

    QString cannot(contract::Behaviour b) const override
    {
        if (b == contract::Behaviour::Batches || b == contract::Behaviour::FilterTablePerSession)
            return missingRole();
        return {};
    }

    std::unique_ptr<Connection> connect() override
    {
        auto c = ::connect();
        if (missingRole().isEmpty())
            setUpSession(*c, 12);
        return c;
    }

    std::unique_ptr<Connection> withPassword(const QString &user, const QString &password) override
    {
        auto c = std::make_unique<Connection>();
        c->setDatabase(env("R20_ORACLE_DSN"));
        c->setUserName(user.isEmpty() ? env("R20_ORACLE_USER") : user);
        c->setPassword(password);
        return c;
    }

    QString serveTypedRows(const std::vector<contract::TypedColumn> &columns) override
    {
        QStringList rows;
        for (int k : {1, 2}) {
            QStringList values{QString::number(k) + QStringLiteral(" K")};
            for (const contract::TypedColumn &c : columns)
                values << literal(c, k == 2) + u' ' + QLatin1String(c.name);
            rows << QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM DUAL");
        }
        return QStringLiteral("SELECT * FROM (") + rows.join(QStringLiteral(" UNION ALL ")) +
               QStringLiteral(") ORDER BY K");
    }

    Value received(Connection &c, const QString &sql, const Value &bound) override
    {
        return c.query(sql, {{QStringLiteral("V"), bound}}).value(u"V");
    }
};

} // namespace

namespace contract {
using OracleBackend = ::testing::Types<OracleDriver>;
INSTANTIATE_TYPED_TEST_SUITE_P(Oracle, BackendContract, OracleBackend);
} // namespace contract

TEST_F(OracleDatabase, SessionSetUpEnablesTheRoleAndSetsTheCompany)
{
    requireRole();
    DataSet ds = conn->query(QStringLiteral("select TULMO.PKG_TULMO.Get_Empresa EMPRESA from dual"));
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"EMPRESA").toInt32(), 12);
    ds = conn->query(QStringLiteral(
        "SELECT TO_CHAR(1.5) N, COUNT(*) R FROM SESSION_ROLES WHERE ROLE = 'TULMO_USER'"));
    EXPECT_EQ(ds.value(u"N").toString(), "1.5");
    EXPECT_EQ(ds.value(u"R").toInt32(), 1);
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
    EXPECT_NO_THROW(
        conn->query(QStringLiteral("SELECT codigo_empresa FROM tulmo.empresas_permitidas")));
    const DataSet logo =
        conn->query(QStringLiteral("SELECT LOGOTIPO FROM TULMO_FIS.EMPRESA\n"
                                   " WHERE CODIGO_EMPRESA = TULMO.PKG_TULMO.GET_EMPRESA"));
    EXPECT_EQ(logo.fields().at(0).type, FieldType::Blob);
}

TEST_F(OracleDatabase, TraceabilityCodesMatchTheEmbeddedDatabase)
{
    requireRole();
    const Value day =
        Value::dateTime(DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(17, 40))));
    const Value cases[][3] = {
        {Value::int32(1), Value::int32(2557), day},
        {Value::int32(123), Value::int32(98765), day},
        {Value::null(), Value::null(), day},
        {Value::real(7.5), Value::real(12.4), day},
        {Value::int32(-5), Value::int32(3), day},
        {Value::int32(1), Value::int32(2557), Value::null()},
    };
    for (const auto &c : cases) {
        const DataSet ds = conn->query(
            QStringLiteral(
                "SELECT TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(:e, :s, :d) C FROM DUAL"),
            {{QStringLiteral("e"), c[0]}, {QStringLiteral("s"), c[1]}, {QStringLiteral("d"), c[2]}});
        EXPECT_EQ(ds.value(u"C"), sqlite::formatTraceabilityCode(c[0], c[1], c[2]))
            << c[0].toString().toStdString() << " " << c[1].toString().toStdString();
    }
    for (const QString &code :
         {QStringLiteral("012557050324"), QStringLiteral("ABC"), QStringLiteral("12345"), QString()}) {
        const Value v = code.isNull() ? Value::null() : Value::text(code);
        const DataSet ds = conn->query(
            QStringLiteral(
                "SELECT TULMO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:e, :c) C FROM DUAL"),
            {{QStringLiteral("e"), Value::int32(1)}, {QStringLiteral("c"), v}});
        EXPECT_EQ(ds.value(u"C"), sqlite::reformatTraceabilityCode(Value::int32(1), v))
            << qPrintable(code);
    }
}
