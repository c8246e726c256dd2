// A short day at the plant in a Qt host: the report window shown and closed again and again,
// some reports through the preview, and the module loaded and unloaded again. Descriptors,
// top-level widgets and the connection's open statements stay as they were after the first
// cycles (the memory bound is the benchmark's: bench/day).

#include "tests/module/soak_cycle.h"

#include <gtest/gtest.h>

namespace {

using testsupport::processFigures;
using testsupport::soakCycle;

TEST(ModuleSoak, ShowsAndReportsLeaveNothingBehind)
{
    constexpr int kCycles = 50, kSettled = 10;
    testsupport::DemoDatabase demo;
    testsupport::LoadedModule module(R20_PROBE_FILE);
    module.DBSyncXE(demo.connectionText());
    auto openStatements = module.resolve<int (*)()>("r20probe_openStatements");
    testsupport::ProcessFigures settled;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        ASSERT_EQ(soakCycle(module, cycle % 5 == 0), std::vector<std::string>{}) << "cycle " << cycle;
        if (cycle == kSettled)
            settled = processFigures(openStatements);
    }
    const testsupport::ProcessFigures last = processFigures(openStatements);
    EXPECT_EQ(last.descriptors, settled.descriptors);
    EXPECT_EQ(last.widgets, settled.widgets);
    EXPECT_EQ(last.statements, 0);
    EXPECT_EQ(settled.statements, 0);
}

TEST(ModuleSoak, LoadShowUnloadAgainAndAgain)
{
    testsupport::DemoDatabase demo;
    testsupport::ProcessFigures afterFirst;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        testsupport::LoadedModule module(R20_MODULE_FILE);
        module.DBSyncXE(demo.connectionText());
        ASSERT_EQ(soakCycle(module, cycle == 2), std::vector<std::string>{}) << "cycle " << cycle;
        module.LibExit();
        module.unload();
        const testsupport::ProcessFigures now = processFigures(nullptr);
        if (cycle == 1)
            afterFirst = now;
        EXPECT_EQ(now.descriptors, afterFirst.descriptors) << "cycle " << cycle;
        EXPECT_EQ(now.widgets, afterFirst.widgets) << "cycle " << cycle;
    }
}

} // namespace
