// R20 on the benchmark-size demo database (300 orders, about 100,000 boxes), all 30 production
// days at once: the request and the layout of every page (entries of every order section
// included), and the same written to a PDF page by page. Counters: pages, pages per second,
// statements, the PDF's size and the process's resident memory after the run.
// The three queries alone, on the same database: r20_data_bench --benchmark_filter=ReportLarge.

#include "bench/support/large_demo_database.h"
#include "bench/support/memory.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/request/report_request.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using bench::LargeDemoDatabase;

void setCounters(benchmark::State &state, double pages, long long statements)
{
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["statements"] = double(statements);
    state.counters["rss_mb"] = bench::residentMb();
}

// Runs the request and hands its data to `report`, which returns the pages it made.
template <typename Report>
void run(benchmark::State &state, Report report)
{
    bench::DemoDatabase &large = LargeDemoDatabase::instance();
    db::Connection &connection = large.connection();
    for (auto _ : state) {
        const long long before = connection.statementCount();
        r20::ReportFilters filters = large.filters();
        const r20::ReportResult result = r20::runRequest(connection, filters);
        const double pages = report(result, r20::ReportContext{filters, result.flags()},
                                    r20::reportServices(result, connection));
        setCounters(state, pages, connection.statementCount() - before);
    }
}

void BM_Layout(benchmark::State &state)
{
    run(state,
        [](const r20::ReportResult &result, const r20::ReportContext &context, r20::ReportServices s) {
            r20::ReportGenerator generator(std::move(s));
            db::DataSet rows = result.rows();
            return double(generator.pages(rows, context).size());
        });
}

void BM_LayoutAndPdf(benchmark::State &state)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("r20.pdf"));
    run(state, [&](const r20::ReportResult &result, const r20::ReportContext &context,
                   const r20::ReportServices &s) {
        db::DataSet rows = result.rows();
        r20::exportPdf(pdf, rows, context, s);
        QFile written(pdf);
        written.open(QIODevice::ReadOnly);
        const QByteArray bytes = written.readAll();
        state.counters["pdf_mb"] = double(bytes.size()) / (1024.0 * 1024.0);
        return double(bytes.count("/Type /Page\n"));
    });
}

BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
