// A plant whose production and slaughter dates carry a time of day gets the same report as
// one whose dates are at midnight: the same orders in keys 1 and 4, the same main rows, and
// the same entries, read per order and for every section at once.

#include "plant.h"

#include "reports/r20/request/queries.h"
#include "reports/r20/request/report_request.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QStringList allRows(const db::DataSet &data)
{
    QStringList columns;
    for (const db::Field &f : data.fields())
        columns << f.name;
    return rows(data, columns);
}

// Orders 100 and 101 with outputs on D (order 100 with two lots of one item), order 102 with
// entries and no outputs; every piece slaughtered on S.
void buildPlant(Plant &plant)
{
    plant.twoOrdersWithOutputs();
    plant.lot(3, 1000, kD, 4, 9.5);
    plant.piece(Piece{.order = 101, .weight = 55});
    plant.order(102);
    plant.item(1020, 102, 103, 1);
    plant.piece(Piece{.order = 102, .weight = 70});
}

// Every date of the rows gets a time of day, a different one on alternate rows and the last
// second of the day on some, so rows of one day no longer share one date-time.
void addTimesOfDay(Plant &plant)
{
    const QString time = QStringLiteral(
        "substr(%1, 1, 10) || CASE WHEN %2 % 2 = 0 THEN ' 23:59:59' ELSE ' 08:15:30' END");
    const struct {
        const char *schema, *table, *key;
        std::vector<const char *> columns;
    } tables[] = {
        {"TULMO_PCP", "LOTE_ENTRADA", "ID_LOTE_ENTRADA", {"DATA_PRODUCAO", "DATA_ABATE"}},
        {"TULMO_PCP", "ITEM_TABELA_PCP", "ID_ITEM_TABELA_PCP", {"DATA_PRODUCAO", "DATA_ABATE"}},
        {"TULMO_PCP", "ORDEM_PRODUCAO", "ID_ORDEM_PRODUCAO", {"DATA"}},
        {"TULMO_PEC", "REGISTRO_ABATE", "ID_REGISTRO_ABATE", {"DATA_ABATE"}},
        {"TULMO_PEC", "LOTE_ABATE", "ID_LOTE_ABATE", {"DATA_ABATE"}},
        {"TULMO_PEC", "PESAGEM_DESOSSA", "ID_PESAGEM_DESOSSA", {"DATA_MOVIMENTO"}},
    };
    for (const auto &t : tables)
        for (const char *column : t.columns)
            plant.fixture().database(t.schema).exec(
                QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NOT NULL")
                    .arg(t.table, column, time.arg(column, t.key)));
}

// What a request shows: keys 1 and 4, the main rows, and each section's entries as the
// report reads them and as the per-order statements give them.
QStringList report(Plant &plant, const r20::ReportFilters &filters)
{
    const r20::ReportResult result = r20::runRequest(plant.connection(), filters);
    QStringList out = {"key 1: " + plant.key(1).join(u' '), "key 4: " + plant.key(4).join(u' ')};
    out << allRows(result.rows());
    for (const r20::OrderSection &s : result.sections()) {
        const r20::EntriesData entries = result.entries(s.op, s.productionDate);
        const db::Params params = r20::entriesParams(filters, result.flags(), s.op, s.productionDate);
        out << allRows(entries.detailed) << allRows(entries.byQualification)
            << allRows(plant.connection().query(r20::queries::relEntradas(), params))
            << allRows(plant.connection().query(r20::queries::relEntrTotalPorHabilit(), params));
    }
    return out;
}

} // namespace

TEST(DatesWithTime, GiveTheSameReportAsAtMidnight)
{
    const auto filters = [](auto change) {
        r20::ReportFilters f = filtersFor(kD, kD);
        f.slaughterFrom = f.slaughterTo = kS;
        change(f);
        return f;
    };
    const struct {
        const char *name;
        r20::ReportFilters filters;
    } cases[] = {
        {"production day", filters([](auto &) {})},
        {"slaughter day, production switched off", filters([](auto &f) {
             f.filterProductionDates = false;
             f.filterSlaughterDates = true;
         })},
        {"both days, entries by qualification", filters([](auto &f) {
             f.filterSlaughterDates = true;
             f.groupEntriesByQualification = true;
         })},
    };
    Plant plant;
    buildPlant(plant);
    plant.connect();
    std::vector<QStringList> atMidnight;
    for (const auto &c : cases)
        atMidnight.push_back(report(plant, c.filters));
    addTimesOfDay(plant);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QStringList withTime = report(plant, cases[i].filters);
        EXPECT_EQ(withTime, atMidnight[i]);
        EXPECT_GT(withTime.size(), 6); // orders, main rows and entries were there to compare
    }
}

// An order without outputs whose planned item has no production date: its section binds no
// date, so its entries print none (not 30/12/1899), read per order or for every section.
TEST(DatesWithTime, ASectionWithoutProductionDateBindsNoDate)
{
    Plant plant;
    plant.order(103);
    plant.item(1030, 103, 101, 1, kS, std::nullopt);
    plant.piece(Piece{.order = 103, .weight = 80});
    plant.connect();
    r20::ReportFilters filters = filtersFor(kD, kD);
    const r20::ReportResult result = r20::runRequest(plant.connection(), filters);
    const std::vector<r20::OrderSection> &sections = result.sections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_FALSE(sections[0].productionDate.isValid());
    EXPECT_EQ(plant.connection()
                  .query("SELECT DATA FROM TULMO.CLAUSULA_IN WHERE CHAVE = 5")
                  .value(0)
                  .isNull(),
              true);
    const r20::EntriesData entries = result.entries(sections[0].op, sections[0].productionDate);
    const db::Params params =
        r20::entriesParams(filters, result.flags(), sections[0].op, sections[0].productionDate);
    const QStringList expected = {"-|1|80"};
    EXPECT_EQ(rows(entries.detailed, {"DATA_PRODUCAO", "TOTAL", "PESO"}), expected);
    EXPECT_EQ(rows(plant.connection().query(r20::queries::relEntradas(), params),
                   {"DATA_PRODUCAO", "TOTAL", "PESO"}),
              expected);
}
