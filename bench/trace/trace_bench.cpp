// Time and statements of a trace on the large demo database (DataSize::Bench: 300 orders,
// about 100,000 boxes over 30 days).
//
//   BM_TraceSlaughterDayForward  the day before the last production day, forward, started from
//                                its traceability code (company, SIF and slaughter day): every
//                                weighing of that day's carcasses, their orders and all their boxes
//   BM_TraceSlaughterLotForward  the first slaughter lot of that day, forward
//   BM_TraceBoxBackward          one box of that day's first carcass, backward: its order's
//                                weighings, carcasses and slaughter lots
// Counters: statements per trace, orders, inputs and boxes reached.

#include "bench/support/large_demo_database.h"
#include "reports/trace/request/trace_request.h"

#include <benchmark/benchmark.h>

namespace {

using trace::Direction;
using trace::TraceStart;

bench::DemoDatabase &large()
{
    return bench::LargeDemoDatabase::instance();
}

QDate slaughterDay()
{
    return large().lastDay().addDays(-1);
}

// The first carcass of the day, forward: its code and one of its boxes start the others.
const trace::TraceResult &firstCarcass()
{
    static const trace::TraceResult result = trace::runTrace(
        large().connection(), TraceStart::carcass(slaughterDay(), 1).towards(Direction::Forward));
    return result;
}

void measure(benchmark::State &state, const TraceStart &start)
{
    db::Connection &connection = large().connection();
    trace::TraceResult result;
    long long statements = 0;
    for (auto _ : state) {
        result = trace::runTrace(connection, start);
        statements += result.statements();
    }
    state.counters["statements"] =
        benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
    state.counters["orders"] = double(result.orders().size());
    state.counters["inputs"] = double(result.inputs().size());
    state.counters["boxes"] = double(result.boxes().size());
    if (result.empty())
        state.SkipWithError(result.message().toStdString().c_str());
}

void BM_TraceSlaughterDayForward(benchmark::State &state)
{
    const QString code =
        firstCarcass().inputs().empty() ? QString() : firstCarcass().inputs().front().code;
    measure(state, TraceStart::code(code).towards(Direction::Forward));
}

void BM_TraceSlaughterLotForward(benchmark::State &state)
{
    measure(state, TraceStart::slaughterLot(slaughterDay(), 1).towards(Direction::Forward));
}

void BM_TraceBoxBackward(benchmark::State &state)
{
    const std::int64_t box = firstCarcass().boxes().empty() ? 0 : firstCarcass().boxes().front().box;
    measure(state, TraceStart::box(box).towards(Direction::Backward));
}

} // namespace

BENCHMARK(BM_TraceSlaughterDayForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceSlaughterLotForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceBoxBackward)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
