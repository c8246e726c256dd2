// The raw-material entries (Q_RelEntradas, Q_RelEntrTotalPorHabilit) for one order and
// production date. One shared plant; each case is a production order with the pieces it
// needs, either with outputs on D (branches E1, H1, H2) or without outputs (key 4: E2, H3).

#include "plant.h"

#include "reports/r20/request/queries.h"
#include "reports/r20/request/report_request.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

const QString kCode = "014321010524"; // company 1, line SIF 4321, slaughter day 2024-05-01
const QStringList kDetailed = {"DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "TOTAL", "PESO", "SIF"};
const QStringList kByQualification = {
    "DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "HABILITACAO", "TOTAL", "PESO", "SIF"};

template <typename F>
Piece piece(F change)
{
    Piece p;
    change(p);
    return p;
}

Piece weighing(double weight)
{
    return piece([&](Piece &p) { p.weight = weight; });
}

struct EntriesCase {
    const char *name;
    std::vector<Piece> pieces;
    QStringList detailed;        // Q_RelEntradas, entries not grouped by qualification
    QStringList byQualification; // Q_RelEntrTotalPorHabilit, entries grouped
    bool withOutputs = true;     // false: an order of key 4
    int bandRule = 0;            // UTILIZA_DESCLASSIFICACAO_BANDA
    std::optional<int> runSif;   // the deboning run's own inspection number
};

// Pieces with a final origin: band 1, band 2 with history, the lot's own origin, band 2 with
// no second origin (slaughter lot CN), band missing, a family without reference.
std::vector<Piece> finalOrigins()
{
    return {piece([](Piece &p) {
                p.weight = 10;
                p.finalOrigin = 1;
                p.finalOriginB = 2;
            }),
            piece([](Piece &p) {
                p.weight = 20;
                p.band = 2;
                p.historyBands = {2};
                p.finalOrigin = 1;
                p.finalOriginB = 2;
            }),
            piece([](Piece &p) {
                p.weight = 30;
                p.lotOrigin = 2;
                p.finalOrigin = 1;
            }),
            piece([](Piece &p) {
                p.weight = 40;
                p.band = 2;
                p.historyBands = {2};
                p.finalOrigin = 1;
                p.slaughterLot = 2;
            }),
            piece([](Piece &p) {
                p.weight = 50;
                p.band.reset();
                p.finalOrigin = 1;
                p.finalOriginB = 2;
            }),
            piece([](Piece &p) {
                p.weight = 60;
                p.product = 203;
                p.finalOrigin = 1;
            })};
}

const std::vector<EntriesCase> &cases()
{
    static const std::vector<EntriesCase> list = {
        {"two weighings of equal printed columns count as two",
         {weighing(100), piece([](Piece &p) {
              p.weight = 110;
              p.sequence = 2;
              p.moved = kD.addDays(-1);
          })},
         {"TRASEIRO|" + kCode + "|2024-05-01|2|210|1234"},
         {"TRASEIRO|" + kCode + "|2024-05-01|UE|2|210|1234"}},
        {"description: product without quartering; family of the order or of the material",
         {piece([](Piece &p) {
              p.weight = 90;
              p.quartered = false;
          }),
          piece([](Piece &p) {
              p.weight = 80;
              p.product = 202;
          })},
         {"2001 - TRASEIRO BOI|" + kCode + "|2024-05-01|1|90|1234",
          "TRASEIRO|" + kCode + "|2024-05-01|1|80|1234"},
         {"DIANTEIRO|" + kCode + "|2024-05-01|UE|1|80|1234",
          "TRASEIRO|" + kCode + "|2024-05-01|UE|1|90|1234"}},
        {"band must match the chamber history; matured chamber",
         {piece([](Piece &p) {
              p.weight = 10;
              p.band = 2;
          }),
          piece([](Piece &p) {
              p.weight = 20;
              p.band = 2;
              p.historyBands = {2};
              p.chamberMaturation = 1;
          }),
          piece([](Piece &p) {
              p.weight = 30;
              p.historyBands = {1, 2};
          }),
          piece([](Piece &p) {
              p.weight = 40;
              p.band.reset();
          })},
         {"TRASEIRO|" + kCode + "|2024-05-01|4|100|1234"},
         {"TRASEIRO|" + kCode + "|2024-05-01|UE|2|70|1234",
          "TRASEIRO MATURADO|" + kCode + "|2024-05-01|UE|1|20|1234"}},
        {"final origin, band rule off",
         finalOrigins(),
         {"TRASEIRO|" + kCode + "|2024-05-01|6|210|1234"},
         {"TRASEIRO|" + kCode + "|2024-05-01|CN|1|30|1234",
          "TRASEIRO|" + kCode + "|2024-05-01|UE|4|120|1234"}},
        {"final origin, band rule on",
         finalOrigins(),
         {"TRASEIRO|" + kCode + "|2024-05-01|6|210|1234"},
         {"TRASEIRO|" + kCode + "|2024-05-01|CN|4|140|1234",
          "TRASEIRO|" + kCode + "|2024-05-01|UE|1|10|1234"},
         true,
         1},
        {"goods received from another plant; the lot's own inspection number",
         {piece([](Piece &p) {
              p.weight = 10;
              p.received = true;
              p.receivedMaturation = 1;
              p.slaughtered = false;
          }),
          piece([](Piece &p) {
              p.weight = 20;
              p.lotSif = 555;
          })},
         {"TRASEIRO|" + kCode + "|2024-05-01|1|20|555", "TRASEIRO|" + kCode + "|2024-05-01|1|10|9999"},
         {"TRASEIRO|" + kCode + "|2024-05-01|UE|1|20|555",
          "TRASEIRO MATURADO|" + kCode + "|2024-05-01|CN|1|10|9999"}},
        {"no slaughter date at all",
         {piece([](Piece &p) {
              p.weight = 10;
              p.slaughtered = false;
              p.lotSlaughterDay.reset();
          }),
          weighing(20)},
         {"TRASEIRO|" + kCode + "|2024-05-01|1|20|1234", "TRASEIRO|-|-|1|10|1234"},
         {"TRASEIRO|" + kCode + "|2024-05-01|UE|1|20|1234"}},
        {"the run's inspection number names the code, except for final origins",
         {weighing(10), piece([](Piece &p) {
              p.weight = 20;
              p.sequence = 2;
              p.finalOrigin = 1;
          })},
         {"TRASEIRO|017777010524|2024-05-01|2|30|1234"},
         {"TRASEIRO|" + kCode + "|2024-05-01|UE|1|20|1234",
          "TRASEIRO|017777010524|2024-05-01|UE|1|10|1234"},
         true,
         0,
         7777},
        {"entries without outputs",
         {weighing(10), piece([](Piece &p) {
              p.weight = 20;
              p.band = 2;
          }),
          piece([](Piece &p) {
              p.weight = 30;
              p.slaughtered = false;
          }),
          piece([](Piece &p) {
              p.weight = 5;
              p.product = 202;
          })},
         {"2001 - TRASEIRO BOI|" + kCode + "|2024-05-01|2|30|1234", "2001 - TRASEIRO BOI|-|-|1|30|1234",
          "2002 - DIANTEIRO BOI|" + kCode + "|2024-05-01|1|5|1234"},
         {"TRASEIRO|" + kCode + "|2024-05-01|UE|2|15|1234"},
         false},
    };
    return list;
}

int orderOf(size_t index)
{
    return 200 + int(index);
}
const int kOutputsOrder = 200; // the first case's order: with outputs on D

class EntriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        for (size_t i = 0; i < cases().size(); ++i) {
            const EntriesCase &c = cases()[i];
            const int op = orderOf(i);
            plant_->order(op, 10, 1, kD, c.runSif);
            if (c.withOutputs) {
                plant_->item(op * 10, op, 101);
                plant_->lot(op * 10, op * 10, kD, 1, 1);
            }
            for (Piece p : c.pieces) {
                p.order = op;
                plant_->piece(p);
            }
        }
        plant_->connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    // Runs the request for the filters, then the per-order statements for one order and day;
    // when that order and day is a section of the request, its entries in the result must be
    // the same rows.
    static r20::EntriesData entries(const r20::ReportFilters &filters, int op, QDate day = kD)
    {
        db::Connection &c = plant_->connection();
        const r20::ReportResult result = r20::runRequest(c, filters);
        const db::Params params = r20::entriesParams(filters, result.flags(), op, day);
        r20::EntriesData perOrder{c.query(r20::queries::relEntradas(), params),
                                  c.query(r20::queries::relEntrTotalPorHabilit(), params)};
        for (const r20::OrderSection &s : result.sections())
            if (s.op == op && s.productionDate == day) {
                const r20::EntriesData read = result.entries(op, day);
                EXPECT_EQ(rows(read.detailed, kDetailed), rows(perOrder.detailed, kDetailed));
                EXPECT_EQ(rows(read.byQualification, kByQualification),
                          rows(perOrder.byQualification, kByQualification));
            }
        return perOrder;
    }

    static Plant *plant_;
};

Plant *EntriesTest::plant_ = nullptr;

r20::ReportFilters typed(int op, bool grouped)
{
    r20::ReportFilters f = filtersFor();
    f.ordersText = QString::number(op);
    f.groupEntriesByQualification = grouped;
    return f;
}

} // namespace

// With outputs, the grouping option chooses the query that answers (E1 or H1/H2); an order
// without outputs is answered by both (E2, H3) whatever the option.
TEST_F(EntriesTest, BranchesByOptionAndOrder)
{
    for (size_t i = 0; i < cases().size(); ++i) {
        const EntriesCase &c = cases()[i];
        SCOPED_TRACE(c.name);
        plant_->setBandRule(c.bandRule);
        for (bool grouped : {false, true}) {
            SCOPED_TRACE(grouped ? "grouped" : "detailed");
            const r20::EntriesData data = entries(typed(orderOf(i), grouped), orderOf(i));
            const bool detailed = !c.withOutputs || !grouped;
            const bool byQualification = !c.withOutputs || grouped;
            EXPECT_EQ(rows(data.detailed, kDetailed), detailed ? c.detailed : QStringList());
            EXPECT_EQ(rows(data.byQualification, kByQualification),
                      byQualification ? c.byQualification : QStringList());
        }
    }
    plant_->setBandRule(0);
}

TEST_F(EntriesTest, ColumnsOfBothDataSets)
{
    EXPECT_EQ(rows(entries(typed(kOutputsOrder, false), kOutputsOrder).detailed,
                   {"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                    "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF"}),
              QStringList({"TRASEIRO|200|" + kCode + "|2024-05-01|2024-05-06|C-200|2|210|1234"}));
    const int withoutOutputs = orderOf(cases().size() - 1);
    const r20::EntriesData data = entries(typed(kOutputsOrder, false), withoutOutputs);
    EXPECT_EQ(data.byQualification.fieldCount(), 9);
    EXPECT_EQ(
        rows(data.byQualification, {"DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                    "CERTIFICADO_SANITARIO", "HABILITACAO", "TOTAL", "PESO", "SIF"}),
        QStringList({"TRASEIRO|" + kCode + "|2024-05-01|2024-05-06|C-208|UE|2|15|1234"}));
}

// The entries of an order with outputs need outputs of a key-1 order on the bound day that
// pass the line, slaughter and destination filters; the product filter is the weighed one.
TEST_F(EntriesTest, OutputCheckOfOrdersWithOutputs)
{
    const QString rowsOnD = "TRASEIRO|" + kCode + "|2024-05-01|2|210|1234";
    const auto filters = [](auto change) {
        r20::ReportFilters f = typed(kOutputsOrder, false);
        change(f);
        return f;
    };
    const struct {
        const char *name;
        r20::ReportFilters filters;
        QDate day;
        bool found;
    } checks[] = {
        {"outputs on the day", typed(kOutputsOrder, false), kD, true},
        {"no outputs on the day", typed(kOutputsOrder, false), kD.addDays(1), false},
        {"order not in key 1", filters([](auto &f) { f.ordersText = "201"; }), kD, false},
        {"other line", filters([](auto &f) { f.line = 11; }), kD, false},
        {"lots outside the slaughter range", filters([](auto &f) {
             f.filterSlaughterDates = true;
             f.slaughterFrom = f.slaughterTo = kS.addDays(1);
         }),
         kD, false},
        {"lots inside the slaughter range", filters([](auto &f) {
             f.filterSlaughterDates = true;
             f.slaughterFrom = f.slaughterTo = kS;
         }),
         kD, true},
        {"another destination", filters([](auto &f) { f.destinationsText = "CN"; }), kD, false},
        {"the lots' destination", filters([](auto &f) { f.destinationsText = "UE"; }), kD, true},
        {"product of the outputs, not of the pieces", filters([](auto &f) { f.product = 1001; }), kD,
         false},
        {"product of the pieces", filters([](auto &f) { f.product = 2001; }), kD, true},
    };
    for (const auto &c : checks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(entries(c.filters, kOutputsOrder, c.day).detailed, kDetailed),
                  c.found ? QStringList{rowsOnD} : QStringList());
    }
}

// Orders without outputs list every piece whatever the product, line and slaughter range,
// once they are in key 4.
TEST_F(EntriesTest, OrdersWithoutOutputsIgnoreTheReportFilters)
{
    const int op = orderOf(cases().size() - 1);
    r20::ReportFilters f = typed(kOutputsOrder, true);
    f.product = 2001; // key 4 holds the order: it has pieces of this product
    const r20::EntriesData data = entries(f, op);
    EXPECT_TRUE(plant_->key(4).contains(QString::number(op)));
    EXPECT_EQ(rows(data.detailed, kDetailed), cases().back().detailed);
    EXPECT_EQ(rows(data.byQualification, kByQualification), cases().back().byQualification);
}

TEST_F(EntriesTest, TheResultHoldsTheEntriesOfEverySectionAndTheColumnsWithoutOne)
{
    r20::ReportFilters f = typed(kOutputsOrder, false);
    const r20::ReportResult result = r20::runRequest(plant_->connection(), f);
    const db::DataSet main = result.rows();
    ASSERT_GT(main.recordCount(), 0);
    EXPECT_EQ(main.value(u"OP").toInt32(), kOutputsOrder);
    EXPECT_EQ(rows(result.entries(kOutputsOrder, kD).detailed, kDetailed), cases().front().detailed);
    // No main rows: no section, and both data sets still have their columns.
    f.ordersText = QStringLiteral("999");
    f.productionFrom = f.productionTo = kD.addDays(30);
    const r20::ReportResult none = r20::runRequest(plant_->connection(), f);
    EXPECT_EQ(none.rows().recordCount(), 0);
    EXPECT_TRUE(none.sections().empty());
    const r20::EntriesData entries = none.entries(0, QDate());
    EXPECT_EQ(entries.detailed.recordCount(), 0);
    EXPECT_EQ(entries.byQualification.recordCount(), 0);
    EXPECT_EQ(entries.byQualification.fieldCount(), 9);
    EXPECT_GT(entries.detailed.fieldCount(), 0);
}
