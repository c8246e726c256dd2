// OracleRules: every statement the report sends keeps the rules Oracle holds it to under
// CURSOR_SHARING=FORCE, and compares dates as days; see oracle_rules.h for the rules.

#include "reports/r20/request/queries.h"
#include "reports/r20/request/search_statements.h"
#include "tests/r20_request/oracle_rules.h"
#include "tests/support/qt_print.h"

#include <QDir>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every statement text of the report: the query files and the statements built in code.
QList<std::pair<QString, QString>> reportStatements()
{
    QList<std::pair<QString, QString>> all;
    for (const QString &file : QDir(QStringLiteral(":/r20/queries")).entryList({"*.sql"})) {
        const QString name = file.chopped(4);
        all.append({name, r20::queries::statement(name)});
    }
    all.append(
        {"order search, all lines", r20::orderSearchStatement({2024, 5, 1}, {2024, 5, 6}, 0).sql});
    all.append(
        {"order search, one line", r20::orderSearchStatement({2024, 5, 1}, {2024, 5, 6}, 10).sql});
    all.append({"destination search", r20::destinationSearchStatement()});
    all.append({"product search", r20::productSearchStatement()});
    return all;
}

TEST(OracleRules, FindsTheDateColumnsOfTheSchema)
{
    const QSet<QString> dates = oraclerules::schemaDateColumns();
    for (const char *name :
         {"DATA_PRODUCAO", "DATA_ABATE", "DATA_PROGRAMACAO", "DATA_MOVIMENTO", "DATA"})
        EXPECT_TRUE(dates.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(dates.contains("ID_TABELA_PCP"));
}

TEST(OracleRules, EveryReportStatementKeepsThem)
{
    const QSet<QString> dates = oraclerules::schemaDateColumns();
    const auto statements = reportStatements();
    ASSERT_GE(statements.size(), 13); // nine query files and the four searches
    for (const auto &[name, sql] : statements)
        EXPECT_EQ(oraclerules::findings(sql, dates), QStringList()) << name.toStdString();
}

// A value is bound under one name in every statement, spelt one way: parameter names ignore
// case, so two spellings would meet by accident and drift apart unseen.
TEST(OracleRules, EveryBindNameIsSpeltOneWay)
{
    QStringList texts;
    for (const auto &statement : reportStatements())
        texts << statement.second;
    const QMap<QString, QSet<QString>> spellings = oraclerules::bindSpellings(texts);
    for (auto it = spellings.cbegin(); it != spellings.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1)
            << QStringList(it.value().begin(), it.value().end()).join(u' ').toStdString();
}

// The lots of the report's orders are read order by order, on the plan the hints give, whatever
// the first parse of the shared cursor would have chosen.
TEST(OracleRules, TheOrdersLotsAreReadOrderByOrder)
{
    const struct {
        const char *statement;
        const char *hint;
        int count;
    } cases[] = {
        {"q_relatorio", "LEADING(K L)", 1},
        {"q_relatorio", "USE_NL(L)", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oraclerules::hints(r20::queries::statement(QString::fromLatin1(c.statement)))
                      .count(QString::fromLatin1(c.hint)),
                  c.count)
            << c.statement << " " << c.hint;
}

// Small statements that show each fault, and their sound forms.
TEST(OracleRules, TellsTheFaultsFromTheirSoundForms)
{
    const QSet<QString> dates{"DATA_PRODUCAO", "DATA"};
    const struct {
        const char *sql;
        bool fault;
    } cases[] = {
        // a literal in a grouped expression: two different binds under FORCE
        {"SELECT NVL(T.DESCRICAO, '-') C, SUM(L.PESO) FROM T, L GROUP BY NVL(T.DESCRICAO, '-')", true},
        {"SELECT NVL(T.DESCRICAO, '-') C, SUM(L.PESO) FROM T, L GROUP BY T.DESCRICAO", false},
        {"SELECT V.C, SUM(V.P) FROM (SELECT NVL(T.DESCRICAO, '-') C, T.P FROM T) V GROUP BY V.C",
         false},
        {"SELECT TO_CHAR(L.D, 'ddmmyy') X FROM L GROUP BY TO_CHAR(L.D, 'ddmmyy')", true},
        // a column that is not grouped
        {"SELECT A.X, A.Y, COUNT(1) FROM A GROUP BY A.X", true},
        {"SELECT A.X, ROUND(SUM(A.Y), 2) S, SUM(A.Y) / NULLIF(SUM(A.Z), 0) M FROM A GROUP BY A.X",
         false},
        // a bind in a grouped expression
        {"SELECT A.X FROM A GROUP BY CASE WHEN :F = 1 THEN A.X END, A.X", true},
        {"SELECT CASE WHEN :F = 1 THEN A.X END C FROM A GROUP BY A.X", false},
        {"SELECT TRUNC(L.DATA_PRODUCAO) D FROM L GROUP BY TRUNC(L.DATA_PRODUCAO)", false},
        // a date compared with =
        {"SELECT 1 FROM L WHERE L.DATA_PRODUCAO = :DATA_PRODUCAO", true},
        {"SELECT 1 FROM L, S WHERE L.DATA_PRODUCAO = S.DATA", true},
        {"SELECT 1 FROM L WHERE :DIA = L.DATA_PRODUCAO", true},
        {"SELECT 1 FROM L, S WHERE L.DATA_PRODUCAO >= S.DATA AND TRUNC(L.DATA_PRODUCAO) = S.DATA",
         false},
        {"SELECT 1 FROM L WHERE L.DATA_PRODUCAO BETWEEN :DE AND :ATE AND L.ID = :ID", false},
        // hints Oracle would ignore
        {"SELECT /*+ LEADING(K L) USE_NL(L) */ 1 FROM (SELECT N FROM C) K CROSS JOIN T L", false},
        {"SELECT /*+ LEADING(K X) */ 1 FROM (SELECT N FROM C) K CROSS JOIN T L", true},
        {"SELECT /*+ PUSH_PRED(V) */ 1 FROM A LEFT JOIN (SELECT B.ID FROM B) V ON V.ID = A.ID", false},
        {"SELECT /*+ PUSH_PRED(ID) */ 1 FROM A LEFT JOIN (SELECT B.ID FROM B) V ON V.ID = A.ID", true},
        {"SELECT /*+ FULL(B) */ 1 FROM A WHERE A.X IN (SELECT B.X FROM B)", true},
        {"SELECT /*+ FULL(TABELA) */ 1 FROM S.TABELA, OUTRA O", false},
        {"SELECT 1 /*+ FULL(A) */ FROM A", true},
        {"SELECT /*+ USE_NLL(A) */ 1 FROM A", true},
        {"SELECT /*+ LEADING(A */ 1 FROM A", true},
        {"SELECT /*+ INLINE(A) */ 1 FROM A", true},
        {"SELECT /*+ PUSH_PRED */ 1 FROM A", true},
        // a view of the WITH clause inlined but not pushed into
        {"WITH V AS (SELECT /*+ INLINE */ B.ID FROM B) SELECT 1 FROM A LEFT JOIN V ON V.ID = A.ID",
         true},
        {"WITH V AS (SELECT /*+ INLINE */ B.ID FROM B) "
         "SELECT /*+ PUSH_PRED(V) */ 1 FROM A LEFT JOIN V ON V.ID = A.ID",
         false},
    };
    for (const auto &c : cases) {
        const QStringList found = oraclerules::findings(QString::fromUtf8(c.sql), dates);
        EXPECT_EQ(!found.isEmpty(), c.fault) << c.sql << "\n" << found.join(u'\n').toStdString();
    }
}

} // namespace
