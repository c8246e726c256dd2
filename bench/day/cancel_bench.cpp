// A month's request on the large demo database, cancelled while it runs: how long its work
// goes on after Cancel. "Between statements" is how Cancel worked before the statement could
// be interrupted (the request stopped at the next statement it would send); "interrupt" is
// Connection::interrupt, what Cancel does now. The figure is the time from Cancel to the
// request's end, in milliseconds; the argument is when Cancel comes, after the start.

#include "bench/support/large_demo_database.h"
#include "reports/r20/request/report_request.h"

#include "db/error.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

enum class Cancel { BetweenStatements, Interrupt };

// Runs the request, cancels it after `after` and returns the time from Cancel to its end.
double cancelledRequest(Cancel how, std::chrono::milliseconds after, bool *finishedFirst)
{
    bench::DemoDatabase &db = bench::LargeDemoDatabase::instance();
    db::Connection &connection = db.connection();
    std::atomic<bool> cancelled = false, done = false;
    connection.beforeStatement = [&](long long) {
        if (how == Cancel::BetweenStatements && cancelled)
            throw db::Error(QStringLiteral("cancelled"));
    };
    Clock::time_point end;
    std::thread worker([&] {
        try {
            r20::runRequest(connection, db.filters());
        } catch (const std::exception &) {
        }
        end = Clock::now();
        done = true;
    });
    std::this_thread::sleep_for(after);
    const Clock::time_point cancelAt = Clock::now();
    *finishedFirst = done;
    cancelled = true;
    if (how == Cancel::Interrupt)
        connection.interrupt();
    worker.join();
    connection.resume();
    connection.beforeStatement = nullptr;
    return std::chrono::duration<double, std::milli>(end - cancelAt).count();
}

void BM_CancelledMonth(benchmark::State &state, Cancel how)
{
    bench::LargeDemoDatabase::instance(); // built before the clock starts
    double total = 0, longest = 0;
    int runs = 0;
    for (auto _ : state) {
        bool finishedFirst = false;
        const double ms =
            cancelledRequest(how, std::chrono::milliseconds(state.range(0)), &finishedFirst);
        if (finishedFirst) {
            state.SkipWithError("the request ended before Cancel");
            return;
        }
        total += ms;
        longest = std::max(longest, ms);
        ++runs;
    }
    state.counters["after_cancel_ms"] = total / runs;
    state.counters["longest_ms"] = longest;
}

BENCHMARK_CAPTURE(BM_CancelledMonth, between_statements, Cancel::BetweenStatements)
    ->Arg(50)
    ->Arg(150)
    ->Arg(300)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CancelledMonth, interrupt, Cancel::Interrupt)
    ->Arg(50)
    ->Arg(150)
    ->Arg(300)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
