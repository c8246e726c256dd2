#include "db/error.h"
#include "tests/support/qt_print.h"
#include "db/sqlite/statement_adapter.h"

#include <gtest/gtest.h>

using namespace db::sqlite;

TEST(StatementAdapter, MapsEachOracleFormAndLeavesTheRestAlone)
{
    struct Case {
        const char *oracle;
        const char *sqlite;
    };
    const Case cases[] = {
        {"select SYSDATE \"Data\" from DUAL", "select ORA_SYSDATE() \"Data\" from DUAL"},
        {"select USER from dual", "select ORA_USER() from dual"},
        {"select t.user, user_name from t", "select t.user, user_name from t"},
        {"select TULMO.PKG_TULMO.Get_Empresa EMPRESA from dual",
         "select TULMO_PKG_TULMO_GET_EMPRESA() EMPRESA from dual"},
        {"BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:empresa); END;",
         "SELECT TULMO_PKG_TULMO_SET_EMPRESA(:EMPRESA)"},
        {"BEGIN TULMO.SET_NLS_PARAMETERS; END;", "SELECT TULMO_SET_NLS_PARAMETERS()"},
        {"select tulmo_pcp.pkg_parametros.formata_cod_rastreabilidade(1, 2, d) from t",
         "select TULMO_PCP_PKG_PARAMETROS_FORMATA_COD_RASTREABILIDADE(1, 2, d) from t"},
        {"DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave",
         "DELETE FROM TULMO.CLAUSULA_IN WHERE CHAVE = :CHAVE"},
        {"delete from t where a = 1", "delete from t where a = 1"},
        {"select a || ' - ' || t.b from t", "select ORA_CONCAT(a, ' - ', t.b) from t"},
        {"select 'x' || nvl(a, 'y') || (b) from t", "select ORA_CONCAT('x', nvl(a, 'y'), (b)) from t"},
        {"select f(a || b) || c from t", "select ORA_CONCAT(f(ORA_CONCAT(a, b)), c) from t"},
        {"select case when a is null then 'n' end || 'x' from t",
         "select ORA_CONCAT(case when a is null then 'n' end, 'x') from t"},
        {"select decode(x, null, '', 'a') from t", "select decode(x, null, NULL, 'a') from t"},
        // Literals, comments and quoted names are never touched.
        {"select 'SYSDATE || USER ''x''' /* SYSDATE */ , \"USER\" from t -- DELETE t\n",
         "select 'SYSDATE || USER ''x''' /* SYSDATE */ , \"USER\" from t -- DELETE t\n"},
        {"select /*PRG #7867*/ a from t where b = :Data_Inicial and c = :data_inicial",
         "select /*PRG #7867*/ a from t where b = :DATA_INICIAL and c = :DATA_INICIAL"},
        // Oracle's hints are comments: SQLite reads past them, and Oracle gets them as written.
        {"select /*+ LEADING(K L) USE_NL(L) PUSH_PRED(ls) */ l.a || k.b from k cross join t l",
         "select /*+ LEADING(K L) USE_NL(L) PUSH_PRED(ls) */ ORA_CONCAT(l.a, k.b) from k cross join t "
         "l"},
        // SQLite's `name` and [name]: a quote inside one starts no literal.
        {"select `a'b` || [c'd], ' || SYSDATE' from t where x = ''",
         "select ORA_CONCAT(`a'b`, [c'd]), ' || SYSDATE' from t where x = NULL"},
        {"select [it's] , `say ``'``` , user from t",
         "select [it's] , `say ``'``` , ORA_USER() from t"},
    };
    for (const Case &c : cases) {
        const AdaptedStatement a = adaptStatement(QString::fromUtf8(c.oracle));
        EXPECT_EQ(a.kind, AdaptedStatement::Kind::Sql) << c.oracle;
        EXPECT_EQ(a.sql, QString::fromUtf8(c.sqlite)) << c.oracle;
    }
}

TEST(StatementAdapter, SetRoleIsTakenApartForTheBackend)
{
    const AdaptedStatement a = adaptStatement("SET ROLE tulmo_user IDENTIFIED BY ABC123");
    EXPECT_EQ(a.kind, AdaptedStatement::Kind::SetRole);
    EXPECT_EQ(a.role, "TULMO_USER");
    EXPECT_EQ(a.password, "ABC123");
    // Quoted, as the module sends it: case and symbols kept, nothing inside read as SQL.
    EXPECT_EQ(adaptStatement("SET ROLE TULMO_USER IDENTIFIED BY \"1a;b --'c/*\"").password,
              "1a;b --'c/*");
    EXPECT_THROW(adaptStatement("SET ROLE TULMO_USER IDENTIFIED BY A; DROP TABLE X"), db::Error);
    EXPECT_THROW(adaptStatement("SET ROLE TULMO_USER"), db::Error);
}

// As on Oracle: an unquoted reserved word is no password (ORA-00988); quoted it is one.
TEST(StatementAdapter, SetRoleRefusesAnUnquotedReservedWordAsOracleDoes)
{
    for (const char *word : {"USER", "table", "SELECT", "Varchar2"}) {
        try {
            adaptStatement(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + QLatin1String(word));
            ADD_FAILURE() << word;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.code(), 988) << word;
        }
    }
    EXPECT_EQ(adaptStatement("SET ROLE TULMO_USER IDENTIFIED BY \"USER\"").password, "USER");
    EXPECT_EQ(adaptStatement("SET ROLE TULMO_USER IDENTIFIED BY USERS1").password, "USERS1");
}

TEST(StatementAdapter, MalformedBlocksAndChainsFailClearly)
{
    for (const char *sql : {"SELECT a ||", "SELECT a || -", "SELECT a || (b"})
        EXPECT_THROW(adaptStatement(sql), db::Error) << sql;
    EXPECT_THROW(adaptStatement("BEGIN f(1); g(2); END;"), db::Error);
    EXPECT_THROW(adaptStatement("BEGIN f(1)"), db::Error);
}

// (((a || b1) || b2) || ...): each level is its own chain around the one before. The adapter
// takes time in proportion to the text (bench/db shows it); here, that the result is right.
TEST(StatementAdapter, DeeplyNestedChainsAreAdaptedLevelByLevel)
{
    const int depth = 3000;
    QString oracle = QStringLiteral("a");
    QString sqlite = QStringLiteral("a");
    for (int i = 1; i <= depth; ++i) {
        oracle = QStringLiteral("(%1 || b%2)").arg(oracle).arg(i);
        sqlite = QStringLiteral("(ORA_CONCAT(%1, b%2))").arg(sqlite).arg(i);
    }
    EXPECT_EQ(adaptStatement("select " + oracle + " from t").sql, "select " + sqlite + " from t");

    QString right = QStringLiteral("z");
    QString rightSqlite = QStringLiteral("z");
    for (int i = 1; i <= depth; ++i) {
        right = QStringLiteral("f%1(c || %2)").arg(i).arg(right);
        rightSqlite = QStringLiteral("f%1(ORA_CONCAT(c, %2))").arg(i).arg(rightSqlite);
    }
    EXPECT_EQ(adaptStatement("select " + right + " from t").sql, "select " + rightSqlite + " from t");
}
