// A day at the plant in one host process (the module loaded with dlopen, as r20-host loads it)
// on the demo database:
//   BM_DayAtThePlant/1000: the report window shown and closed 1,000 times, every fifth time
//     with a report through the preview (Visualiza, the first page shown, closed): 200 reports.
//   BM_LoadAndUnload/100: load, DBSyncXE, show, close, LibExit, unload, 100 times.
// Each prints the process's figures after the 50th (or 10th) and after the last cycle: the
// resident memory should stay within 2 MB, the rest should not move. The load benchmark also
// prints the first and the second load's time (dlopen and DBSyncXE). R20_SOAK_PIXMAP_CACHE_KB
// sets the host's pixmap cache limit for the first benchmark.

#include "bench/support/memory.h"
#include "tests/module/soak_cycle.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPixmapCache>

#include <malloc.h>

#include <algorithm>
#include <iostream>

namespace {

using testsupport::ProcessFigures;

// Bytes malloc has handed out and not had back: live heap, apart from what the allocator keeps.
double heapInUseMb()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The process's figures at one moment of the day, printed as they are taken.
struct Snapshot {
    double residentMb = 0;
    ProcessFigures figures;
};

Snapshot snapshot(const char *when, int (*openStatements)())
{
    const Snapshot taken{bench::residentMb(), testsupport::processFigures(openStatements)};
    std::cout << when << ": resident " << taken.residentMb << " MB (heap in use " << heapInUseMb()
              << " MB), " << taken.figures << std::endl;
    return taken;
}

void counters(benchmark::State &state, const Snapshot &settledAt, const Snapshot &lastAt)
{
    const ProcessFigures &settled = settledAt.figures, &last = lastAt.figures;
    state.counters["rss_settled_MB"] = settledAt.residentMb;
    state.counters["rss_last_MB"] = lastAt.residentMb;
    state.counters["rss_growth_MB"] = lastAt.residentMb - settledAt.residentMb;
    state.counters["fd_growth"] = last.descriptors - settled.descriptors;
    state.counters["thread_growth"] = last.threads - settled.threads;
    state.counters["widget_growth"] = last.widgets - settled.widgets;
    state.counters["open_statements"] = last.statements;
}

void BM_DayAtThePlant(benchmark::State &state)
{
    const int cycles = int(state.range(0));
    constexpr int kSettled = 50;
    for (auto _ : state) {
        testsupport::DemoDatabase demo;
        // The growth after the first fifty cycles is Qt's pixmap cache filling up to its limit
        // (10 MiB unless the host sets one) with the style's pixmaps; this shows it.
        if (qEnvironmentVariableIsSet("R20_SOAK_PIXMAP_CACHE_KB"))
            QPixmapCache::setCacheLimit(qEnvironmentVariableIntValue("R20_SOAK_PIXMAP_CACHE_KB"));
        testsupport::LoadedModule module(R20_PROBE_FILE);
        module.DBSyncXE(demo.connectionText());
        auto openStatements = module.resolve<int (*)()>("r20probe_openStatements");
        Snapshot settled;
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            const std::vector<std::string> unexpected = testsupport::soakCycle(module, cycle % 5 == 0);
            if (!unexpected.empty()) {
                state.SkipWithError(unexpected.front().c_str());
                return;
            }
            if (cycle == kSettled)
                settled = snapshot("after cycle 50", openStatements);
        }
        counters(state, settled, snapshot("after the last cycle", openStatements));
    }
}
BENCHMARK(BM_DayAtThePlant)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LoadAndUnload(benchmark::State &state)
{
    const int cycles = int(state.range(0));
    constexpr int kSettled = 10;
    for (auto _ : state) {
        testsupport::DemoDatabase demo;
        Snapshot settled;
        double firstLoadMs = 0, secondLoadMs = 0, slowestLaterMs = 0;
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            QElapsedTimer load;
            load.start();
            testsupport::LoadedModule module(R20_MODULE_FILE);
            module.DBSyncXE(demo.connectionText());
            const double ms = double(load.nsecsElapsed()) / 1e6;
            if (cycle == 1)
                firstLoadMs = ms;
            else if (cycle == 2)
                secondLoadMs = ms;
            else
                slowestLaterMs = std::max(slowestLaterMs, ms);
            const std::vector<std::string> unexpected = testsupport::soakCycle(module, false);
            module.LibExit();
            module.unload();
            if (!unexpected.empty()) {
                state.SkipWithError(unexpected.front().c_str());
                return;
            }
            if (cycle == kSettled)
                settled = snapshot("after cycle 10", nullptr);
        }
        const Snapshot last = snapshot("after the last cycle", nullptr);
        std::cout << "load and connect: first " << firstLoadMs << " ms, second " << secondLoadMs
                  << " ms, slowest later " << slowestLaterMs << " ms" << std::endl;
        counters(state, settled, last);
        state.counters["first_load_ms"] = firstLoadMs;
        state.counters["second_load_ms"] = secondLoadMs;
    }
}
BENCHMARK(BM_LoadAndUnload)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
