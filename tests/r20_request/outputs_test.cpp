// The production outputs (Q_Relatorio) as the request loads them, on one shared plant whose
// production orders each show one case. Expected rows are worked out from the fixture rows.

#include "plant.h"

#include "reports/r20/request/report_request.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

const QDate kD1 = kD.addDays(1);
const QDate kD20 = kD.addDays(20); // day of the deboning run of order 300, which has no lots

class OutputsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        Plant &p = *plant_;
        // 100: three lots on D, one on D+1 slaughtered a day later; a return and a receipt.
        p.order(100);
        p.item(1000, 100, 101);
        p.lot(1, 1000, kD, 10, 21);
        p.lot(2, 1000, kD, 12, 25.5);
        p.lot(3, 1000, kD, 8, 15);
        p.lot(4, 1000, kD1, 4, 10.2, {{"DATA_ABATE", kS.addDays(1)}});
        p.lot(5, 1000, kD, 1, 1, {{"ID_ITEM_LOTE_DEVOLUCAO", 77}});
        p.lot(6, 1000, kD, 1, 1, {{"ID_ITEM_RECEPCAO_PRODUTO", 88}});
        // 110 on the line without SIF: a stored code, no qualification; no conservation.
        p.order(110, 11);
        p.item(1100, 110, 101, 3, std::nullopt, kD, QStringLiteral("011234020524"));
        p.item(1101, 110, 103, 4);
        p.lot(20, 1100, kD, 5, 10);
        p.lot(21, 1101, kD, 5, 12);
        // 120: piece types 1, 3 and a family without reference.
        p.order(120);
        p.item(1200, 120, 101);
        p.item(1201, 120, 102);
        p.item(1202, 120, 104);
        p.lot(30, 1200, kD, 1, 2);
        p.lot(31, 1201, kD, 1, 3);
        p.lot(32, 1202, kD, 1, 4);
        // 130: qualifications UE, CN and none.
        p.order(130);
        p.item(1300, 130, 101, 1);
        p.item(1301, 130, 102, 2);
        p.item(1302, 130, 103, 3);
        p.lot(40, 1300, kD, 1, 1);
        p.lot(41, 1301, kD, 1, 1);
        p.lot(42, 1302, kD, 1, 1);
        // 140: separation lots (D,1) twice, (D,2), (D-1,1), (D,123) and none.
        p.order(140);
        p.item(1400, 140, 101);
        for (int lot = 50; lot <= 55; ++lot)
            p.lot(lot, 1400, kD, 1, 2);
        p.separation(50, 1, kD, 1);
        p.separation(51, 1, kD, 1);
        p.separation(52, 2, kD, 2);
        p.separation(53, 3, kD.addDays(-1), 1);
        p.separation(54, 4, kD, 123);
        // 150: a slaughter line's lots.
        p.order(150, 12);
        p.item(1500, 150, 101);
        p.lot(60, 1500, kD, 1, 1);
        // 300: weighings and no lots; its items are planned for D-2 and D.
        p.order(300, 10, 1, kD20);
        p.item(3000, 300, 101, 1, kS, kD);
        p.item(3001, 300, 104, 1, std::nullopt, kD.addDays(-2));
        Piece piece;
        piece.order = 300;
        p.piece(piece);
        p.connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    static db::DataSet run(const r20::ReportFilters &filters)
    {
        return r20::runRequest(plant_->connection(), filters).rows();
    }

    static Plant *plant_;
};

Plant *OutputsTest::plant_ = nullptr;

const QStringList kMain = {"OP",      "DATA_PRODUCAO", "CODIGO_PRODUTO", "HABILITACAO",
                           "DESTINO", "VOLUME",        "PESO",           "QUANTIDADE"};

r20::ReportFilters orders(const QString &text, QDate from = kD, QDate to = kD1)
{
    r20::ReportFilters f = filtersFor(from, to);
    f.ordersText = text;
    return f;
}

template <typename F>
r20::ReportFilters with(r20::ReportFilters f, F change)
{
    change(f);
    return f;
}

} // namespace

TEST_F(OutputsTest, EveryColumnOfAnOutputRow)
{
    const db::DataSet &data = run(orders("100"));
    QStringList names;
    for (const db::Field &f : data.fields())
        names << f.name;
    EXPECT_EQ(names, QStringList({"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE",
                                  "VOLUME", "PESO", "MEDIA_VOLUME", "MEDIA_PECAS", "DATA_PRODUCAO",
                                  "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CONSERVACAO", "HABILITACAO",
                                  "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO", "QUANTIDADE", "OP",
                                  "DESTINO", "ID_LOTE_SEPARACAO"}));
    EXPECT_EQ(rows(data, names),
              QStringList({"Serviço de Inspeção Federal - SIF 4321 - SALA 1|014321010524|1|3|61.5|"
                           "20.5|2,05|2024-05-06|1001|PICANHA|RESFRIADO|UNIAO EUROPEIA|D|"
                           "Rastreabilidade - Síntese de Produção (Desossa)|TESTE|30|100|ALEMANHA|-",
                           "Serviço de Inspeção Federal - SIF 4321 - SALA 1|014321010524|1|1|10.2|"
                           "10.2|2,55|2024-05-07|1001|PICANHA|RESFRIADO|UNIAO EUROPEIA|D|"
                           "Rastreabilidade - Síntese de Produção (Desossa)|TESTE|4|100|ALEMANHA|-"}));
}

TEST_F(OutputsTest, LineWithoutInspectionNumberAndItemsWithoutQualification)
{
    // The company's SIF and city stand in for the line's; MI (priority 0) sorts before UE.
    EXPECT_EQ(rows(run(orders("110")), {"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE",
                                        "CONSERVACAO", "HABILITACAO", "DESTINO"}),
              QStringList({"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE-MS|01.1234.020524|1|"
                           "RESFRIADO|MI|MERCADO INTERNO",
                           "Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE-MS|011234010524|2|"
                           "-|UNIAO EUROPEIA|MERCADO INTERNO"}));
}

TEST_F(OutputsTest, OrdersWithoutOutputsGiveOneZeroRowPerPlannedProduct)
{
    // No lots from D+20: key 1 is empty and branch B reports order 300 (key 4) alone.
    const db::DataSet &data = run(filtersFor(kD20, kD20));
    EXPECT_EQ(plant_->key(1), QStringList());
    EXPECT_EQ(plant_->key(4), QStringList({"300"}));
    EXPECT_EQ(
        rows(data, {"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE", "VOLUME", "PESO",
                    "MEDIA_VOLUME", "MEDIA_PECAS", "DATA_PRODUCAO", "CODIGO_PRODUTO", "CONSERVACAO",
                    "HABILITACAO", "TIPO_PROCESSO", "PROCESSO", "QUANTIDADE", "OP", "DESTINO",
                    "ID_LOTE_SEPARACAO"}),
        QStringList({"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE-MS|-|-|0|0|0|0,00|"
                     "2024-05-04|1004|-|MI|-|Rastreabilidade - Síntese de Produção (Desossa)|0|"
                     "300|MERCADO INTERNO|-",
                     "Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE-MS|011234010524|1|0|0|"
                     "0|0,00|2024-05-06|1001|-|MI|-|Rastreabilidade - Síntese de Produção (Desossa)|"
                     "0|300|MERCADO INTERNO|-"}));
}

TEST_F(OutputsTest, FiltersAndOptions)
{
    const QString a = "100|2024-05-06|1001|UNIAO EUROPEIA|ALEMANHA|3|61.5|30";
    const QString b = "100|2024-05-07|1001|UNIAO EUROPEIA|ALEMANHA|1|10.2|4";
    const QString pic = "120|2024-05-06|1001|UNIAO EUROPEIA|ALEMANHA|1|2|1";
    const QString acem = "120|2024-05-06|1002|UNIAO EUROPEIA|ALEMANHA|1|3|1";
    const QString figado = "120|2024-05-06|1004|UNIAO EUROPEIA|ALEMANHA|1|4|1";
    const QString mi = "130|2024-05-06|1003|MI|MERCADO INTERNO|1|1|1";
    const QString ue = "130|2024-05-06|1001|UNIAO EUROPEIA|ALEMANHA|1|1|1";
    const QString cn = "130|2024-05-06|1002|CHINA|CHINA|1|1|1";
    const QString zeroFigado = "300|2024-05-04|1004|MI|MERCADO INTERNO|0|0|0";
    const QString zeroPicanha = "300|2024-05-06|1001|MI|MERCADO INTERNO|0|0|0";
    const struct {
        const char *name;
        r20::ReportFilters filters;
        QStringList expected;
    } cases[] = {
        {"sums per day; returns and receipts left out", orders("100"), {a, b}},
        {"an order typed twice counts once", orders("100\n100\n"), {a, b}},
        {"slaughter range on the lots",
         with(orders("100"),
              [](auto &f) {
                  f.filterSlaughterDates = true;
                  f.slaughterFrom = f.slaughterTo = kS;
              }),
         {a}},
        {"production range switched off",
         with(orders("100", kD, kD), [](auto &f) { f.filterProductionDates = false; }),
         {a, b}},
        {"production range on", orders("100", kD1, kD1), {b}},
        {"product", with(orders("120"), [](auto &f) { f.product = 1002; }), {acem}},
        {"line of the period's orders",
         with(orders("", kD, kD), [](auto &f) { f.line = 11; }),
         {"110|2024-05-06|1001|MI|MERCADO INTERNO|1|10|5",
          "110|2024-05-06|1003|UNIAO EUROPEIA|MERCADO INTERNO|1|12|5"}},
        {"slaughter line not reported", orders("150"), {}},
        {"all piece types: families without reference left out", orders("120"), {pic, acem}},
        {"no piece type: every family",
         with(orders("120"), [](auto &f) { f.traseiro = f.pontaAgulha = f.dianteiro = false; }),
         {pic, acem, figado}},
        {"one piece type",
         with(orders("120"), [](auto &f) { f.pontaAgulha = f.dianteiro = false; }),
         {pic}},
        {"no destination: all, MI first", orders("130"), {mi, ue, cn}},
        {"destination UE", with(orders("130"), [](auto &f) { f.destinationsText = "UE"; }), {ue}},
        {"MI passes only when listed",
         with(orders("130"), [](auto &f) { f.destinationsText = "MI"; }),
         {mi}},
        {"a destination typed with blanks still matches",
         with(orders("130"), [](auto &f) { f.destinationsText = " MI \n"; }),
         {mi}},
        {"two destinations",
         with(orders("130"), [](auto &f) { f.destinationsText = "UE\r\nCN"; }),
         {ue, cn}},
        {"orders without outputs whatever the product",
         with(filtersFor(kD20, kD20), [](auto &f) { f.product = 2001; }),
         {zeroFigado, zeroPicanha}},
        {"no order without outputs for another weighed product",
         with(filtersFor(kD20, kD20), [](auto &f) { f.product = 1001; }),
         {}},
        {"typed orders and orders without outputs",
         orders("100", kD, kD20),
         {a, b, zeroFigado, zeroPicanha}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(run(c.filters), kMain), c.expected);
    }
}

TEST_F(OutputsTest, SeparationLotsSplitRowsAndNameTheUsLot)
{
    const QStringList columns = {"ID_LOTE_SEPARACAO", "VOLUME", "PESO"};
    // Option off: no code, yet each separation lot (date, sequence) is a row of its own.
    QStringList off = rows(run(orders("140")), columns);
    off.sort();
    EXPECT_EQ(off, QStringList({"-|1|2", "-|1|2", "-|1|2", "-|1|2", "-|2|4"}));
    // Option on: ddmmyy, product, two-digit sequence (123 cut to 12); lots without one last.
    EXPECT_EQ(rows(run(with(orders("140"), [](auto &f) { f.breakByUsLot = true; })), columns),
              QStringList({"050524100101|1|2", "060524100101|2|4", "060524100102|1|2",
                           "060524100112|1|2", "-|1|2"}));
}
