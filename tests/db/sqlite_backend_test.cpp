#include "sqlite_fixture.h"

#include "db/error.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace db;

namespace {

QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

QStringList column(DataSet ds, const char *field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << (ds.value(QString::fromLatin1(field)).isNull()
                    ? QStringLiteral("<null>")
                    : ds.value(QString::fromLatin1(field)).toString());
    return out;
}

} // namespace

// A wrong user or password and a wrong role password are part of the backend contract
// (sqlite_contract_test.cpp); here what only the embedded backend shows.
TEST(SqliteBackend, LoginChecksUserPasswordAndRoleWithoutRevealingThem)
{
    SqliteFixture fx;
    const QString denied = "ORA-01017: invalid username/password; logon denied";
    EXPECT_EQ(errorOf([&] { fx.connect(false, "DEMO", ""); }), denied);
    auto c = fx.connect(false, "demo"); // user names are not case-sensitive
    const QString roleError = errorOf([&] { c->execute("SET ROLE TULMO_USER IDENTIFIED BY WRONG99"); });
    EXPECT_EQ(roleError, "ORA-01979: missing or invalid password for role 'TULMO_USER'");
    EXPECT_FALSE(roleError.contains("WRONG99"));
    EXPECT_TRUE(c->isOpen());
    // Without the role the schemas are not readable.
    EXPECT_THROW(c->query("SELECT * FROM TULMO_PCP.LINHA_PRODUCAO"), Error);
    c->execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + SqliteFixture::kRolePassword);
    EXPECT_EQ(c->query("SELECT * FROM TULMO_PCP.LINHA_PRODUCAO").recordCount(), 3);
    EXPECT_EQ(errorOf([] {
                  Connection x;
                  x.setDatabase("sqlite:/nonexistent/folder");
                  x.setUserName("DEMO");
                  x.setPassword("pw");
                  x.open();
              }).left(9),
              "ORA-12154");
}

TEST(SqliteBackend, SchemaFilesAreReadOnly)
{
    SqliteFixture fx;
    auto c = fx.connect();
    EXPECT_THROW(c->execute("DELETE TULMO_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = 1"), Error);
    EXPECT_EQ(c->query("SELECT * FROM TULMO_PCP.LINHA_PRODUCAO").recordCount(), 3);
}

TEST(SqliteBackend, CompaniesOfTheUserAndThePackageState)
{
    SqliteFixture fx;
    auto demo = fx.connect();
    auto other = fx.connect(true, "OTHER", "other-pw");
    EXPECT_EQ(column(demo->query("select codigo_empresa from tulmo.empresas_permitidas order by 1"),
                     "CODIGO_EMPRESA"),
              (QStringList{"1", "2"}));
    EXPECT_EQ(other->query("select * from tulmo.empresas_permitidas").recordCount(), 1);
    demo->execute("BEGIN TULMO.SET_NLS_PARAMETERS; END;");
    demo->execute("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:empresa); END;", {{"empresa", Value::real(12)}});
    EXPECT_EQ(
        demo->query("select TULMO.PKG_TULMO.Get_Empresa EMPRESA from dual").value(u"empresa").toInt32(),
        12);
    EXPECT_TRUE(other->query("select TULMO.PKG_TULMO.Get_Empresa EMPRESA from dual")
                    .value(u"EMPRESA")
                    .isNull());
    EXPECT_EQ(demo->query("select USER from dual").value(0).toString(), "DEMO");
}

// Declared columns are part of the backend contract; an expression has no declared type
// here and is typed from its values.
TEST(SqliteBackend, TypeMappingOfExpressions)
{
    SqliteFixture fx;
    auto c = fx.connect();
    const DataSet ds = c->query(
        "SELECT ID_LINHA_PRODUCAO, ATIVA, CODIGO_EMPRESA, CAPACIDADE, INICIO, DESCRICAO, SIF, PESO,"
        " SUM(PESO) OVER () TOTAL, TRUNC(INICIO) DIA, COUNT(1) OVER () N, SYSDATE \"Data\""
        " FROM TULMO_PCP.LINHA_PRODUCAO ORDER BY 1");
    struct Case {
        const char *field;
        FieldType type;
        Kind kind;
    };
    const Case cases[] = {
        {"TOTAL", FieldType::Double, Kind::Double},
        {"DIA", FieldType::DateTime, Kind::DateTime},
        {"N", FieldType::Double, Kind::Double},
        {"Data", FieldType::DateTime, Kind::DateTime},
    };
    for (const Case &k : cases) {
        const int i = ds.fieldIndex(QString::fromLatin1(k.field));
        ASSERT_GE(i, 0) << k.field;
        EXPECT_EQ(ds.fields()[i].name, QString::fromLatin1(k.field));
        EXPECT_EQ(ds.fields()[i].type, k.type) << k.field;
        EXPECT_EQ(ds.value(i).kind(), k.kind) << k.field;
    }
    EXPECT_EQ(ds.value(u"INICIO").toDateTime().date(), QDate(2025, 2, 24));
}

// A long result arrives a block at a time with query()'s type mapping, an expression's type
// from the first block; the reader stops when asked and leaves no statement open.
TEST(SqliteBackend, RowsArriveInBlocksAndStopWhenAsked)
{
    SqliteFixture fx;
    auto c = fx.connect();
    const QString sql = QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL SELECT I + 1 FROM N WHERE I < 1000)"
        " SELECT I, 'x' || I T FROM N");
    const db::DataSet whole = c->query(sql);
    std::vector<int> sizes;
    std::vector<db::Value> firsts;
    c->queryBlocks(sql, {}, [&](const db::DataSet &block) {
        sizes.push_back(block.recordCount());
        for (int f = 0; f < whole.fieldCount(); ++f) {
            EXPECT_EQ(block.fields()[f].name, whole.fields()[f].name);
            EXPECT_EQ(block.fields()[f].type, whole.fields()[f].type);
        }
        firsts.push_back(block.at(0, 0));
        return true;
    });
    EXPECT_EQ(sizes, (std::vector<int>{256, 256, 256, 232}));
    EXPECT_EQ(firsts.back(), whole.at(768, 0));
    int blocks = 0;
    c->queryBlocks(sql, {}, [&](const db::DataSet &) { return ++blocks < 2; });
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(c->openStatements(), 0);
    // An empty result still gives its fields, once.
    blocks = 0;
    c->queryBlocks(QStringLiteral("SELECT * FROM TULMO_PCP.LINHA_PRODUCAO WHERE 1 = 0"), {},
                   [&](const db::DataSet &block) {
                       EXPECT_EQ(block.fieldCount(), 8);
                       return ++blocks > 0;
                   });
    EXPECT_EQ(blocks, 1);
}

TEST(SqliteBackend, EmptyTextIsNullAndNullsOrderAsWritten)
{
    SqliteFixture fx;
    auto c = fx.connect();
    EXPECT_TRUE(c->query("SELECT NVL('', 'x') || '' V FROM DUAL").value(0).toString() == "x");
    EXPECT_TRUE(c->query("SELECT '' || '' V FROM DUAL").value(0).isNull());
    const char *order = "SELECT DESCRICAO FROM TULMO_PCP.LINHA_PRODUCAO ORDER BY DESCRICAO ";
    EXPECT_EQ(column(c->query(QString::fromLatin1(order) + "NULLS LAST"), "DESCRICAO"),
              (QStringList{"Desossa 1", "Desossa 2", "<null>"}));
    EXPECT_EQ(column(c->query(QString::fromLatin1(order) + "DESC NULLS FIRST"), "DESCRICAO"),
              (QStringList{"<null>", "Desossa 2", "Desossa 1"}));
}

TEST(SqliteBackend, ParametersMatchWithoutCaseAndServeEveryOccurrence)
{
    SqliteFixture fx;
    auto c = fx.connect();
    const QString sql = "SELECT ID_LINHA_PRODUCAO FROM TULMO_PCP.LINHA_PRODUCAO"
                        " WHERE ID_LINHA_PRODUCAO = DECODE(:Id_Linha, 0, ID_LINHA_PRODUCAO, :ID_LINHA)"
                        " AND ((:filtrar = 1 AND INICIO BETWEEN :de AND :ate) OR :FILTRAR = 0)"
                        " ORDER BY 1";
    Params p{{"id_linha", Value::real(0)},
             {"FILTRAR", Value::int16(1)},
             {"DE", Value::date(QDate(2025, 2, 25))},
             {"ate", Value::date(QDate(2025, 2, 25))}};
    EXPECT_EQ(column(c->query(sql, p), "ID_LINHA_PRODUCAO"), QStringList{"3"});
    p.set("filtrar", Value::int16(0));
    EXPECT_EQ(column(c->query(sql, p), "ID_LINHA_PRODUCAO"), (QStringList{"1", "2", "3"}));
    p.set("ID_LINHA", Value::real(2));
    EXPECT_EQ(column(c->query(sql, p), "ID_LINHA_PRODUCAO"), QStringList{"2"});
}

TEST(SqliteBackend, QuotedUnknownColumnFailsInsteadOfMatchingText)
{
    SqliteFixture fx;
    auto c = fx.connect();
    EXPECT_THROW(c->query("SELECT * FROM TULMO_PCP.LINHA_PRODUCAO WHERE \"DESCRICA\" = 'x'"), Error);
    EXPECT_EQ(c->query("SELECT * FROM TULMO_PCP.LINHA_PRODUCAO WHERE \"DESCRICAO\" = 'Desossa 1'")
                  .recordCount(),
              1);
}

TEST(SqliteBackend, OracleFunctionsInStatements)
{
    SqliteFixture fx;
    auto c = fx.connect();
    const DataSet ds = c->query(
        "SELECT replace(to_char(round(2.5 / 3, 2), 'fm90.90'), '.', ',') A,"
        " DECODE(2, 1, 'um', 2, 'dois', 3, 'tres', 'outro') B,"
        " DECODE(NULL, NULL, 'nulo', 'x') C,"
        " TO_DATE('24/02/2025', 'DD/MM/YYYY') D,"
        " LPAD(7, 2, 0) E,"
        " TO_NUMBER('042') F,"
        " to_char(TO_DATE('24/02/2025', 'DD/MM/YYYY'), 'ddmmyy') || '1234' || lpad(123, 2, 0) G,"
        " TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, 1234, "
        "TO_DATE('24/02/2025','DD/MM/YYYY')) H,"
        " TULMO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, '011234240225') I"
        " FROM DUAL");
    EXPECT_EQ(ds.value(u"A").toString(), "0,83");
    EXPECT_EQ(ds.value(u"B").toString(), "dois");
    EXPECT_EQ(ds.value(u"C").toString(), "nulo");
    EXPECT_EQ(ds.value(u"D").toDateTime().date(), QDate(2025, 2, 24));
    EXPECT_EQ(ds.value(u"E").toString(), "07");
    EXPECT_EQ(ds.value(u"F").toInt32(), 42);
    EXPECT_EQ(ds.value(u"G").toString(), "240225123412");
    EXPECT_EQ(ds.value(u"H").toString(), "011234240225");
    EXPECT_EQ(ds.value(u"I").toString(), "01.1234.240225");
    EXPECT_THROW(c->query("SELECT TO_NUMBER('abc') FROM DUAL"), Error);
}

// TRUNC and the traceability code read a stored date ("YYYY-MM-DD[ HH:MM:SS]") straight from
// its text; the result must be the one the date read as a value gives, and text that is no
// such date must still take the general path.
TEST(SqliteBackend, StoredDatesAreTruncatedAndCodedAsDateValues)
{
    SqliteFixture fx;
    auto c = fx.connect();
    const struct {
        const char *stored;
        const char *day;  // TRUNC of it
        const char *code; // the traceability code of company 1, SIF 1234 and it
    } cases[] = {
        {"2025-02-24 13:05:09", "2025-02-24 00:00:00", "011234240225"},
        {"2025-02-24", "2025-02-24 00:00:00", "011234240225"},
        {"2024-02-29 23:59:59", "2024-02-29 00:00:00", "011234290224"},
        {"0999-12-31 00:00:01", "0999-12-31 00:00:00", "011234311299"},
    };
    for (const auto &k : cases) {
        const DataSet ds = c->query(
            QStringLiteral("SELECT TRUNC('%1') D,"
                           " TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, 1234, '%1') C"
                           " FROM DUAL")
                .arg(QLatin1String(k.stored)));
        EXPECT_EQ(ds.value(u"D").toDateTime().toIso(), k.day) << k.stored;
        EXPECT_EQ(ds.value(u"C").toString(), k.code) << k.stored;
    }
    // Numbers keep their last digits, zeros stand for null; a date as a day count takes the
    // general path to the same code.
    const DataSet codes = c->query(
        "SELECT TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(-5, 123456, '2025-02-24') A,"
        " TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(NULL, 12, '2025-02-24 08:00:00') B,"
        " TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(123, NULL, 45712) C"
        " FROM DUAL");
    EXPECT_EQ(codes.value(u"A").toString(), "-53456240225");
    EXPECT_EQ(codes.value(u"B").toString(), "000012240225");
    EXPECT_EQ(codes.value(u"C").toString(), "230000240225");
    // Not a stored date: TRUNC reads a number or fails as before.
    EXPECT_EQ(c->query("SELECT TRUNC('12.7') N FROM DUAL").value(0).toInt32(), 12);
    for (const char *text : {"2025-02-30 00:00:00", "2025-02-24 24:00:00", "2025-02-24T13:05:09"})
        EXPECT_THROW(c->query(QStringLiteral("SELECT TRUNC('%1') FROM DUAL").arg(QLatin1String(text))),
                     Error)
            << text;
}

// A stored value the package routines cannot read ends the statement with an error; it must never
// unwind through SQLite (which would end the host program).
TEST(SqliteBackend, PackageRoutinesFailTheStatementOnValuesTheyCannotRead)
{
    SqliteFixture fx;
    auto c = fx.connect();
    for (const char *args : {"'x', 1234, '2025-02-24 00:00:00'", "1, 'abc', '2025-02-24 00:00:00'",
                             "1, 1234, 'not a date'", "1e300, 1234, '2025-02-24 00:00:00'"}) {
        const QString sql =
            QStringLiteral("SELECT TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(%1) FROM DUAL")
                .arg(QLatin1String(args));
        EXPECT_THROW(c->query(sql), Error) << args;
    }
    // The connection goes on after the errors.
    EXPECT_EQ(
        c->query("SELECT TULMO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, '011234240225') I"
                 " FROM DUAL")
            .value(u"I")
            .toString(),
        "01.1234.240225");
}

// The search dialogs rely on Oracle's case rules: LIKE tells cases apart and UPPER/LOWER
// change accented letters too.
TEST(SqliteBackend, LikeUpperAndLowerFollowOracle)
{
    SqliteFixture fx;
    auto c = fx.connect();
    struct Case {
        const char *expression;
        const char *text;
        const char *pattern;
        bool matches;
    };
    const Case cases[] = {
        {"T LIKE P", "Ação", "A%", true},
        {"T LIKE P", "Ação", "a%", false},
        {"T LIKE P", "AÇÃO", "%ção", false},
        {"T LIKE P", "Ação", "A_ão", true},
        {"T LIKE P", "Ação", "A__o", true},
        {"T LIKE P", "Ação", "A_o", false},
        {"T LIKE P", "50% off", "%0\\%%", false},
        {"T LIKE P ESCAPE '\\'", "50% off", "%0\\%%", true},
        {"T LIKE P ESCAPE '\\'", "5_0", "5\\_0", true},
        {"T LIKE P ESCAPE '\\'", "5x0", "5\\_0", false},
        {"T LIKE P", "abcabd", "%ab_", true},
        {"T LIKE P", "aaa", "%a%a%a%", true},
        {"T LIKE P", "aa", "%a%a%a%", false},
        {"T LIKE P", "x", "%", true},
        {"UPPER(T) LIKE P", "ação", "AÇÃO", true},
        {"LOWER(T) LIKE P", "AÇÃO Ñ", "ação ñ", true},
        {"UPPER(T) = P", "straße", "STRAßE", true},
        {"UPPER(T) LIKE P", "ação", "AçãO", false},
    };
    for (const Case &k : cases) {
        const DataSet ds = c->query(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END M"
                                                   " FROM (SELECT :T T, :P P FROM DUAL)")
                                        .arg(QString::fromUtf8(k.expression)),
                                    {{"T", Value::text(QString::fromUtf8(k.text))},
                                     {"P", Value::text(QString::fromUtf8(k.pattern))}});
        EXPECT_EQ(ds.value(u"M").toInt32(), k.matches ? 1 : 0)
            << k.text << " " << k.expression << " " << k.pattern;
    }
    const DataSet nulls = c->query("SELECT UPPER(NULL) U, NVL2X FROM (SELECT CASE WHEN NULL LIKE '%'"
                                   " THEN 1 ELSE 0 END NVL2X FROM DUAL)");
    EXPECT_TRUE(nulls.value(u"U").isNull());
    EXPECT_EQ(nulls.value(u"NVL2X").toInt32(), 0);
    EXPECT_EQ(c->query("SELECT UPPER(12.5) U FROM DUAL").value(u"U").toString(), "12.5");
}

TEST(SqliteBackend, SysdateFollowsTheFolderClockOffsetInWholeSeconds)
{
    SqliteFixture fx;
    db::sqlite::setClockOffset(fx.folder(), qint64(3) * 3600);
    auto c = fx.connect(false);
    const DateTime server = c->query("SELECT SYSDATE \"Data\" FROM DUAL").value(u"Data").toDateTime();
    const double hours = (server.days - DateTime::now().days) * 24;
    EXPECT_NEAR(hours, 3.0, 0.01);
    EXPECT_EQ(server.toQDateTime().time().msec(), 0);
}

TEST(Connection, ParameterChangeClosesAndEachStatementIsCounted)
{
    SqliteFixture fx;
    auto c = fx.connect();
    const long long before = c->statementCount();
    c->query("SELECT 1 FROM DUAL");
    c->executeBatch("INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, :N)",
                    {{{"C", Value::int32(1)}, {"N", Value::real(1)}},
                     {{"C", Value::int32(1)}, {"N", Value::real(2)}}});
    EXPECT_EQ(c->statementCount() - before, 2);
    int hooks = 0;
    c->afterConnect = [&](Connection &) { ++hooks; };
    c->setExtra("DEFAULT COMPANY", "3");
    EXPECT_FALSE(c->isOpen());
    c->setPassword(SqliteFixture::kPassword); // the first connect wiped it
    c->open();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(c->extra("default company"), "3");
    // A new session: the filter rows of the old one are gone.
    c->execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + SqliteFixture::kRolePassword);
    EXPECT_EQ(c->query("SELECT * FROM TULMO.CLAUSULA_IN").recordCount(), 0);
    EXPECT_THROW(Connection().query("SELECT 1 FROM DUAL"), Error);
}

// Cancel from the window: a statement that would run for minutes stops within half a second of
// interrupt() from another thread, a statement sent in between is refused, and the connection
// works again once resumed.
TEST(Connection, InterruptStopsTheRunningStatementFromAnotherThread)
{
    using namespace std::chrono;
    SqliteFixture fx;
    const auto c = fx.connect();
    const QString endless =
        QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL SELECT I + 1 FROM N) "
                       "SELECT COUNT(*) FROM N");
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            c->query(endless);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    std::this_thread::sleep_for(milliseconds(100));
    const auto cancelledAt = steady_clock::now();
    c->interrupt();
    worker.join();
    EXPECT_LT(steady_clock::now() - cancelledAt, milliseconds(500));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        EXPECT_EQ(e.category(), Category::Cancelled) << qPrintable(e.message());
    }
    EXPECT_EQ(c->openStatements(), 0);
    const long long sent = c->statementCount();
    EXPECT_THROW(c->query(QStringLiteral("SELECT 1 FROM DUAL")), Error);
    EXPECT_EQ(c->statementCount(), sent);
    c->resume();
    EXPECT_EQ(c->query(QStringLiteral("SELECT 1 AS X FROM DUAL")).value(0).toInt64(), 1);
}
