// The request's data steps: the session filter keys and flags it writes, its errors, its
// number of statements; the list insert and the order-line conversion it is built on.

#include "data/shared_queries.h"
#include "plant.h"

#include "db/error.h"
#include "db/params.h"
#include "reports/r20/request/queries.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/request_keys.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Orders with lots: 100 (line 10, D, slaughtered S), 101 (line 11, D-1, S-1), 102 (line 10,
// D+1, S). Orders with weighings and no lots: 300 (line 10, run on D, slaughtered S) and
// 301 (line 11, run on D-1, slaughtered S-2).
void buildPlant(Plant &p)
{
    p.order(100);
    p.item(1000, 100, 101);
    p.lot(1, 1000, kD, 1, 1);
    p.order(101, 11);
    p.item(1010, 101, 101);
    p.lot(2, 1010, kD.addDays(-1), 1, 1, {{"DATA_ABATE", kS.addDays(-1)}});
    p.order(102);
    p.item(1020, 102, 101);
    p.lot(3, 1020, kD.addDays(1), 1, 1);
    p.order(300, 10, 1, kD);
    p.order(301, 11, 1, kD.addDays(-1));
    Piece piece;
    piece.order = 300;
    p.piece(piece);
    piece.order = 301;
    piece.slaughterDay = kS.addDays(-2);
    p.piece(piece);
}

class RequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        buildPlant(*plant_);
        plant_->connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    static r20::FormFlags run(const r20::ReportFilters &filters)
    {
        return r20::runRequest(plant_->connection(), filters).flags();
    }
    static QStringList sortedKey(int chave)
    {
        QStringList k = plant_->key(chave);
        k.sort();
        return k;
    }

    static Plant *plant_;
};

Plant *RequestTest::plant_ = nullptr;

template <typename F>
r20::ReportFilters with(F change, QDate from = kD, QDate to = kD)
{
    r20::ReportFilters f = filtersFor(from, to);
    change(f);
    return f;
}

} // namespace

TEST_F(RequestTest, OrdersOfKey1)
{
    const struct {
        const char *name;
        r20::ReportFilters filters;
        QStringList key1; // sorted
    } cases[] = {
        {"\"0\" means none typed: the period's orders",
         with([](auto &f) { f.ordersText = " 0 \n"; }),
         {"100"}},
        {"blank lines mean none typed", with([](auto &f) { f.ordersText = "  \n\t\n"; }), {"100"}},
        {"typed orders whatever line and dates",
         with([](auto &f) {
             f.ordersText = "102\n\n 101";
             f.line = 10;
         }),
         {"101", "102"}},
        {"production range", with([](auto &) {}, kD.addDays(-1), kD.addDays(1)), {"100", "101", "102"}},
        {"line", with([](auto &f) { f.line = 10; }, kD.addDays(-1), kD.addDays(1)), {"100", "102"}},
        {"slaughter range alone",
         with([](auto &f) {
             f.filterProductionDates = false;
             f.filterSlaughterDates = true;
             f.slaughterFrom = f.slaughterTo = kS;
         }),
         {"100", "102"}},
        {"no range, every line: every order with lots",
         with([](auto &f) { f.filterProductionDates = false; }),
         {"100", "101", "102"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const r20::FormFlags flags = run(c.filters);
        EXPECT_EQ(sortedKey(1), c.key1);
        EXPECT_EQ(flags.filtrarOrdemProducao, 1);
    }
}

TEST_F(RequestTest, PieceTypesAndDestinations)
{
    const struct {
        const char *name;
        bool traseiro, ponta, dianteiro;
        const char *destinations;
        QStringList key2, key3;
        int tipoPeca, destino;
    } cases[] = {
        {"defaults", true, true, true, "", {"1", "2", "3"}, {}, 1, 0},
        {"no piece type", false, false, false, "", {}, {}, 0, 0},
        {"one piece type", false, true, false, "", {"2"}, {}, 1, 0},
        {"destinations trimmed, blank lines skipped",
         true,
         false,
         true,
         "UE\r\n\r\n CN \n",
         {"1", "3"},
         {"UE", "CN"},
         1,
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const r20::FormFlags flags = run(with([&](auto &f) {
            f.traseiro = c.traseiro;
            f.pontaAgulha = c.ponta;
            f.dianteiro = c.dianteiro;
            f.destinationsText = c.destinations;
        }));
        EXPECT_EQ(plant_->key(2), c.key2);
        EXPECT_EQ(plant_->key(3), c.key3);
        EXPECT_EQ(flags.filtrarTipoPeca, c.tipoPeca);
        EXPECT_EQ(flags.filtrarDestino, c.destino);
    }
}

TEST_F(RequestTest, OrdersWithoutOutputsOfKey4)
{
    const struct {
        const char *name;
        r20::ReportFilters filters;
        QStringList key4;
    } cases[] = {
        {"run day in the production range", with([](auto &) {}), {"300"}},
        {"refilled when orders are typed", with([](auto &f) { f.ordersText = "100"; }), {"300"}},
        {"the production range applies with its switch off",
         with([](auto &f) { f.filterProductionDates = false; }),
         {"300"}},
        {"wider range", with([](auto &) {}, kD.addDays(-1), kD), {"300", "301"}},
        {"line", with([](auto &f) { f.line = 11; }, kD.addDays(-1), kD), {"301"}},
        {"slaughter range on the slaughter record",
         with(
             [](auto &f) {
                 f.filterSlaughterDates = true;
                 f.slaughterFrom = f.slaughterTo = kS;
             },
             kD.addDays(-1), kD),
         {"300"}},
        {"product of the weighed pieces", with([](auto &f) { f.product = 2001; }), {"300"}},
        {"another product", with([](auto &f) { f.product = 1001; }), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run(c.filters);
        EXPECT_EQ(sortedKey(4), c.key4);
    }
}

TEST_F(RequestTest, IssueDateFlagFollowsTheCurrentCompany)
{
    const auto setting = [](const embedded::Cell &value) {
        auto st = plant_->fixture()
                      .database("TULMO_PEC")
                      .prepare(QStringLiteral(
                          "UPDATE PARAMETROS SET DATA_EMISSAO_RELATORIO = ? WHERE CODIGO_EMPRESA = 1"));
        st.bind(1, value.value);
        st.step();
    };
    EXPECT_TRUE(run(filtersFor()).ImprimiDataEmissao);
    setting(0);
    EXPECT_FALSE(run(filtersFor()).ImprimiDataEmissao);
    setting(nullptr);
    EXPECT_FALSE(run(filtersFor()).ImprimiDataEmissao);
    setting(1);
    // Company 2 has no parameters row.
    plant_->connection().execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:e); END;"),
                                 {{QStringLiteral("e"), db::Value::real(2)}});
    EXPECT_FALSE(run(filtersFor()).ImprimiDataEmissao);
    plant_->connection().execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:e); END;"),
                                 {{QStringLiteral("e"), db::Value::real(1)}});
}

TEST_F(RequestTest, StatementsDoNotGrowWithTheOrders)
{
    db::Connection &c = plant_->connection();
    // The request and the entries of every order section, as the report opens them.
    const auto statements = [&](const r20::ReportFilters &f) {
        const long long before = c.statementCount();
        const r20::ReportResult result = r20::runRequest(c, f);
        for (const r20::OrderSection &s : result.sections())
            result.entries(s.op, s.productionDate);
        return c.statementCount() - before;
    };
    QStringList many;
    for (int i = 1; i <= 200; ++i)
        many << QString::number(i);
    const long long period = statements(with([](auto &) {}, kD.addDays(-1), kD.addDays(1)));
    const long long onePeriod = statements(with([](auto &) {}));
    const long long typed = statements(with([&](auto &f) {
        f.ordersText = many.join(u'\n');
        f.destinationsText = "UE\nCN\nMI";
    }));
    const long long typedOne = statements(with([&](auto &f) {
        f.ordersText = "100";
        f.destinationsText = "UE";
    }));
    EXPECT_EQ(period, onePeriod);
    EXPECT_EQ(typed, typedOne);
    // Clear and insert of keys 1 to 5, company and issue date, main rows, two entries sets, the
    // orders' lines.
    EXPECT_EQ(period, 16);
    EXPECT_EQ(sortedKey(1), QStringList{"100"});
}

TEST_F(RequestTest, InvalidOrderLineStopsTheRequest)
{
    Plant plant;
    buildPlant(plant);
    db::Connection &c = plant.connect();
    r20::ReportFilters f = filtersFor();
    const r20::ReportResult before = r20::runRequest(c, f);
    const int mainRows = before.rows().recordCount();
    ASSERT_GT(mainRows, 0);

    f.ordersText = QStringLiteral("102\n101 \n100");
    f.destinationsText = QStringLiteral("CN");
    try {
        r20::runRequest(c, f);
        FAIL() << "no error";
    } catch (const r20::InvalidOrderNumber &e) {
        EXPECT_STREQ(e.what(), "'101 ' não é um número inteiro válido.");
    }
    // The lines before the bad one are written; nothing after step 1 ran.
    EXPECT_EQ(plant.key(1), QStringList{"102"});
    EXPECT_EQ(plant.key(3), QStringList());
    EXPECT_EQ(before.rows().recordCount(), mainRows); // the earlier result is a value of its own
}

TEST_F(RequestTest, DatabaseErrorMidwayKeepsTheKeysWrittenBefore)
{
    Plant plant;
    buildPlant(plant);
    db::Connection &c = plant.connect();
    // The orders without outputs cannot be read any more (step 6).
    plant.fixture().database("TULMO_PEC").exec(QStringLiteral("DROP TABLE PESAGEM_DESOSSA"));
    r20::ReportFilters f = filtersFor();
    f.ordersText = QStringLiteral("100\n102");
    f.destinationsText = QStringLiteral("UE");
    f.dianteiro = false;
    try {
        r20::runRequest(c, f);
        FAIL() << "no error";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("PESAGEM_DESOSSA"), Qt::CaseInsensitive))
            << e.what();
    }
    EXPECT_EQ(plant.key(1), QStringList({"100", "102"}));
    EXPECT_EQ(plant.key(3), QStringList{"UE"});
    EXPECT_EQ(plant.key(2), QStringList({"1", "2"}));
}

TEST_F(RequestTest, ProductionLinesOfThePermittedCompanies)
{
    EXPECT_EQ(rows(r20::loadProductionLines(plant_->connection()), {"ID_LINHA_PRODUCAO", "DESCRICAO"}),
              QStringList({"0|<Todas>", "10|10 - DESOSSA A", "11|11 - DESOSSA B", "12|12 - ABATE"}));
}

// Oracle shares a cursor, and its plan, by text: every day of history and a few days must not
// meet in one. The wide text differs by a comment only.
TEST(RequestStatements, ASwitchedOffProductionRangeHasATextOfItsOwn)
{
    for (const QString &sql : {r20::queries::relatorio(), r20::queries::ordensDoPeriodo()}) {
        r20::ReportFilters f = filtersFor(kD, kD);
        EXPECT_EQ(r20::productionRangeText(sql, f), sql);
        f.filterProductionDates = false;
        const QString wide = r20::productionRangeText(sql, f);
        EXPECT_TRUE(wide.startsWith(sql));
        EXPECT_TRUE(wide.endsWith(QStringLiteral("\n/* every production day */")));
        EXPECT_EQ(db::parameterNames(wide), db::parameterNames(sql));
    }
}

TEST(RequestKeys, ListInsertWritesEachKindToItsColumnInOneBatchPerColumn)
{
    Plant plant;
    db::Connection &c = plant.connect();
    const long long before = c.statementCount();
    data::InsereListaClausulaIn(c, 7,
                                {db::Value::int32(5), db::Value::uint8(6), db::Value::text("MI"),
                                 db::Value::ansi("CN"), db::Value::date(kD), db::Value::real(2.5)});
    EXPECT_EQ(c.statementCount() - before, 4);
    const db::DataSet rowsOf7 = c.query(QStringLiteral(
        "SELECT NUMERO, CARACTER, DATA FROM TULMO.CLAUSULA_IN WHERE CHAVE = 7 ORDER BY ROWID"));
    EXPECT_EQ(rows(rowsOf7, {"NUMERO", "CARACTER", "DATA"}),
              QStringList({"5|-|-", "6|-|-", "-|MI|-", "-|CN|-", "-|-|2024-05-06", "2.5|-|-"}));

    for (const db::Value &refused :
         {db::Value::int64(1), db::Value::boolean(true), db::Value::null(), db::Value()}) {
        SCOPED_TRACE(db::kindName(refused.kind()));
        try {
            data::InsereListaClausulaIn(c, 8, {db::Value::int32(1), refused});
            FAIL() << "accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
        EXPECT_EQ(plant.key(8), QStringList());
    }
}

TEST(RequestKeys, OrderLinesReadAsThePlatformReadsIntegers)
{
    const struct {
        const char *line;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"42", 42},
        {"  42", 42},
        {"\t7", 7},
        {"+7", 7},
        {"-3", -3},
        {"0012", 12},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"42 ", std::nullopt},
        {"4 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"١٢", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(r20::parseOrderNumber(QString::fromUtf8(c.line)), c.value);
    }
}
