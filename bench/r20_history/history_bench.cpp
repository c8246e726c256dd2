// What a report costs grows with the report, not with the plant's history: the month's report on
// the benchmark-size database alone, the same month on top of three years of earlier production,
// and the year's report of the same plant (DataSize::Year, 3,650 orders).
//
//   BM_Request/<db>   the request as the preview and the export load it: the filter keys,
//                     Q_Relatorio, the entries of every order section, the orders' lines
//   BM_Export/<db>    the same and the whole report written to PDF, as `r20 export --pdf`
// <db>: 0 the month alone, 1 the month on three years of history, 2 the year.
// Counters: statements, pages (export), the process's peak resident memory during the run
// (VmHWM reset before it), how far the run raised it above the resident memory it started with
// (what the creation of the databases left resident is not the run's), and the seconds the
// database's creation took.

#include "bench/support/large_demo_database.h"
#include "bench/support/memory.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/request/report_request.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

bench::DemoDatabase &database(int which)
{
    if (which == 2)
        return bench::DemoDatabase::of(embedded::DataSize::Year);
    return bench::DemoDatabase::of(embedded::DataSize::Bench, which == 1 ? 3 : 0);
}

void setCounters(benchmark::State &state, const bench::DemoDatabase &db, long long statements,
                 double residentBefore)
{
    state.counters["statements"] = double(statements);
    state.counters["peak_mb"] = bench::peakResidentMb();
    state.counters["growth_mb"] = bench::peakResidentMb() - residentBefore;
    state.counters["created_s"] = db.creationSeconds();
}

void BM_Request(benchmark::State &state)
{
    bench::DemoDatabase &db = database(int(state.range(0)));
    db::Connection &connection = db.connection();
    for (auto _ : state) {
        bench::resetPeakResident();
        const double resident = bench::residentMb();
        const long long before = connection.statementCount();
        const r20::ReportResult result = r20::runRequest(connection, db.filters());
        benchmark::DoNotOptimize(result.rows().recordCount());
        setCounters(state, db, connection.statementCount() - before, resident);
    }
}

void BM_Export(benchmark::State &state)
{
    bench::DemoDatabase &db = database(int(state.range(0)));
    db::Connection &connection = db.connection();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("r20.pdf"));
    for (auto _ : state) {
        bench::resetPeakResident();
        const double resident = bench::residentMb();
        const long long before = connection.statementCount();
        const r20::ReportFilters filters = db.filters();
        const r20::ReportResult result = r20::runRequest(connection, filters);
        db::DataSet rows = result.rows();
        r20::exportPdf(pdf, rows, r20::ReportContext{filters, result.flags()},
                       r20::reportServices(result, connection));
        setCounters(state, db, connection.statementCount() - before, resident);
        QFile written(pdf);
        written.open(QIODevice::ReadOnly);
        const QByteArray bytes = written.readAll();
        state.counters["pages"] = double(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
    }
}

BENCHMARK(BM_Request)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
