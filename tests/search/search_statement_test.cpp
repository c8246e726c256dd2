// The search line on the embedded database: every operator with every case option, on accented
// and plain words and on a number column, gives the rows Oracle gives.

#include "search/search_text.h"
#include "tests/search/search_fixture.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

#include <vector>

using namespace search;

namespace {

QString codes(db::Connection &connection, const SearchColumn &column, const QString &op,
              CaseOption option, const QString &word)
{
    db::Params params;
    const QString sql = QStringList{QStringLiteral("SELECT T.*  FROM ("),
                                    testsupport::kItemsSingle,
                                    QStringLiteral(") T "),
                                    kWhereMarker,
                                    searchLine(option, column, op, word, params),
                                    kOrderByMarker}
                            .join(u'\n');
    QStringList out;
    db::DataSet rows = connection.query(sql, params);
    for (rows.first(); !rows.eof(); rows.next())
        out << rows.value(0).toString();
    return out.join(u',');
}

struct Row {
    const char *op;
    const char *word;
    const char *upper;
    const char *lower;
    const char *same;
};

void expectRows(db::Connection &connection, const SearchColumn &column, const std::vector<Row> &rows)
{
    for (const Row &r : rows) {
        const QString word = QString::fromUtf8(r.word);
        EXPECT_EQ(codes(connection, column, r.op, CaseOption::Maiusculas, word), r.upper)
            << r.op << " '" << r.word << "' Maiúsculas";
        EXPECT_EQ(codes(connection, column, r.op, CaseOption::Minusculas, word), r.lower)
            << r.op << " '" << r.word << "' Minúsculas";
        EXPECT_EQ(codes(connection, column, r.op, CaseOption::Identico, word), r.same)
            << r.op << " '" << r.word << "' Idêntico";
    }
}

} // namespace

// Items: 1 "Ação bovina", 2 "AÇÃO SUÍNA", 3 "acém", 4 "Picanha 50%", 5 "Picanha 5_0",
// 6 "Fraldinha", 7 null, 8 "Maminha". Text compares in binary order.
TEST(SearchDialogStatement, AccentedWordWithEveryOperatorAndCaseOption)
{
    testsupport::SearchFixture fx;
    // The word changes case as the column does: "ação bovina" is "AÇÃO BOVINA" under Maiúsculas.
    expectRows(fx.connection(), {QStringLiteral("Descrição")},
               {
                   {"Iniciado", "ação bovina", "1", "1", ""},
                   {"Finalizado", "ação bovina", "1", "1", ""},
                   {"Contendo", "ação bovina", "1", "1", ""},
                   {"=", "ação bovina", "1", "1", ""},
                   {"<", "ação bovina", "3", "3", "1,2,3,4,5,6,8"},
                   {"<=", "ação bovina", "1,3", "1,3", "1,2,3,4,5,6,8"},
                   {">", "ação bovina", "2,4,5,6,8", "2,4,5,6,8", ""},
                   {">=", "ação bovina", "1,2,4,5,6,8", "1,2,4,5,6,8", ""},
                   {"<>", "ação bovina", "2,3,4,5,6,8", "2,3,4,5,6,8", "1,2,3,4,5,6,8"},
                   {"Contendo", "AÇÃO", "1,2", "1,2", "2"},
               });
}

TEST(SearchDialogStatement, PlainWordWithEveryOperatorAndCaseOption)
{
    testsupport::SearchFixture fx;
    expectRows(
        fx.connection(), {QStringLiteral("Descrição")},
        {
            {"Iniciado", "pIC", "4,5", "4,5", ""},
            {"Finalizado", "INHA", "6,8", "6,8", ""},
            {"Contendo", "Ha", "4,5,6,8", "4,5,6,8", ""},
            {"=", "fraldinha", "6", "6", ""},
            {"<", "b", "1,2,3", "1,2,3", "1,2,3,4,5,6,8"},
            {"<=", "fraldinha", "1,2,3,6", "1,2,3,6", "1,2,3,4,5,6,8"},
            {">", "m", "4,5,8", "4,5,8", ""},
            {">=", "Maminha", "4,5,8", "4,5,8", "3,4,5,8"},
            {"<>", "acém", "1,2,4,5,6,8", "1,2,4,5,6,8", "1,2,4,5,6,8"},
            // An empty word: LIKE lists every row with a value; a comparison with null lists none.
            {"Contendo", "", "1,2,3,4,5,6,8", "1,2,3,4,5,6,8", "1,2,3,4,5,6,8"},
            {"=", "", "", "", ""},
            // '%' and '_' typed by the user keep their LIKE meaning.
            {"Contendo", "5_0", "5", "5", "5"},
            {"Finalizado", "0%", "4,5", "4,5", "4,5"},
        });
}

TEST(SearchDialogStatement, NumberColumnComparesAsOracleConvertsIt)
{
    testsupport::SearchFixture fx;
    expectRows(fx.connection(), {QStringLiteral("Código"), true},
               {
                   {"=", " 3 ", "3", "3", "3"},
                   {">", "6", "7,8", "7,8", "7,8"},
                   {"<=", "2", "1,2", "1,2", "1,2"},
                   {"Contendo", "1", "1", "1", "1"},
                   {"=", "2.0", "", "", "2"},
                   {">=", "+7", "1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8", "7,8"},
                   {"<", "2E0", "1,2", "1,2", "1"},
                   // Compared as typed, a word that is no number finds nothing (Oracle would
                   // refuse it with ORA-01722); under a case option the column is text.
                   {"=", "3a", "", "", ""},
                   {"<", "abc", "1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8", ""},
                   {">", "1,5", "2,3,4,5,6,7,8", "2,3,4,5,6,7,8", ""},
                   {"<>", "três", "1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8", ""},
                   {"Contendo", "a", "", "", ""},
               });
}
