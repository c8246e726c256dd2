// Statements, time and peak memory of the R20 request.
//
//   BM_RequestPeriod/N   no order typed: key 1 holds the N orders of the period; the request
//                        and the entries of its N order sections, as the report loads them
//   BM_RequestTyped/N    the N orders typed in the memo, likewise
//   BM_RequestLarge      the large demo database (DataSize::Bench), its 30 production days
//   BM_ReportLarge       the same, plus the entries of every order section, as the report
//                        generation loads them
// Counters: statements per request, orders in key 1, main rows, the process's peak resident
// memory during the request and how far the request raised it above the resident memory
// it started with (VmHWM reset through /proc/self/clear_refs).

#include "tests/r20_request/plant.h"

#include "bench/support/large_demo_database.h"
#include "bench/support/memory.h"
#include "reports/r20/request/report_request.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

using namespace testsupport;

namespace {

// A plant with `orders` production orders, one lot each on D on line 10.
Plant &plantWith(int orders)
{
    static std::map<int, std::unique_ptr<Plant>> plants;
    auto &plant = plants[orders];
    if (!plant) {
        plant = std::make_unique<Plant>();
        auto &pcp = plant->fixture().database("TULMO_PCP");
        pcp.exec("BEGIN");
        for (int op = 1; op <= orders; ++op) {
            plant->order(op);
            plant->item(op, op, 101);
            plant->lot(op, op, kD, 10, 20);
        }
        pcp.exec("COMMIT");
        plant->connect();
    }
    return *plant;
}

// Runs the request (and, with `entries`, the entries of every order section) and reports.
void measure(benchmark::State &state, db::Connection &connection, const r20::ReportFilters &filters,
             bool entries = false)
{
    r20::ReportResult result;
    long long statements = 0;
    double peak = 0, growth = 0;
    for (auto _ : state) {
        bench::resetPeakResident();
        const double resident = bench::residentMb();
        const long long before = connection.statementCount();
        result = r20::ReportResult(); // the last one's memory goes first, as in the window
        result = r20::runRequest(connection, filters);
        if (entries)
            for (const r20::OrderSection &s : result.sections())
                benchmark::DoNotOptimize(result.entries(s.op, s.productionDate));
        statements += connection.statementCount() - before;
        peak = std::max(peak, bench::peakResidentMb());
        growth = std::max(growth, bench::peakResidentMb() - resident);
    }
    state.counters["statements"] =
        benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
    state.counters["main_rows"] = result.rows().recordCount();
    state.counters["peak_mb"] = peak;      // the process's peak resident memory
    state.counters["request_mb"] = growth; // how far the request raised it
    const db::DataSet key1 =
        connection.query(QStringLiteral("SELECT COUNT(1) N FROM TULMO.CLAUSULA_IN WHERE CHAVE = 1"));
    state.counters["key1_orders"] = key1.value(0).toDouble();
}

void BM_RequestPeriod(benchmark::State &state)
{
    Plant &plant = plantWith(int(state.range(0)));
    measure(state, plant.connection(), filtersFor(), true);
}

void BM_RequestTyped(benchmark::State &state)
{
    Plant &plant = plantWith(int(state.range(0)));
    r20::ReportFilters filters = filtersFor();
    QStringList orders;
    for (int op = 1; op <= state.range(0); ++op)
        orders << QString::number(op);
    filters.ordersText = orders.join(u'\n');
    measure(state, plant.connection(), filters, true);
}

void BM_RequestLarge(benchmark::State &state)
{
    bench::DemoDatabase &large = bench::LargeDemoDatabase::instance();
    measure(state, large.connection(), large.filters());
}

void BM_ReportLarge(benchmark::State &state)
{
    bench::DemoDatabase &large = bench::LargeDemoDatabase::instance();
    measure(state, large.connection(), large.filters(), true);
}

} // namespace

BENCHMARK(BM_RequestPeriod)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestTyped)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportLarge)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
