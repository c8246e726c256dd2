// R20 on the benchmark-size demo database (300 orders, about 100,000 boxes), all 30 production
// days at once: the request with the entries of every order (the three queries alone), the
// layout of every page, and the layout written to a PDF. Counters: pages, pages per second,
// statements, and the process's resident memory after the run. Run one at a time
// (--benchmark_filter) to read each run's own memory.

#include "data/global_library.h"
#include "data/shared_queries.h"
#include "embedded/database_creator.h"
#include "module/connection_text.h"
#include "reporting/page_model.h"
#include "reports/r20/report_data.h"
#include "reports/r20/report_generator.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

namespace {

const QDate kLastDay(2025, 2, 24);

double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The database, a connected data module and the request's filters, made once.
struct BenchDatabase {
    QTemporaryDir dir;
    data::TGlobal_Library library;
    r20::ReportFilters filters;
    r20::FormFlags flags;

    BenchDatabase()
    {
        const embedded::CreatedDatabase created = embedded::createDatabase(
            dir.filePath(QStringLiteral("bench")), {embedded::DataSize::Bench, 1, kLastDay});
        qputenv("R20_ROLE_PASSWORD", created.rolePassword.toUtf8());
        QFile file(created.connectionFiles.first());
        file.open(QIODevice::ReadOnly);
        const r20module::ConnectionText text(QString::fromUtf8(file.readAll()));
        db::Connection &c = library.DBXConnection;
        text.applyTo(c);
        c.open();
        filters.productionFrom = kLastDay.addDays(-30);
        filters.productionTo = kLastDay;
        filters.slaughterFrom = filters.slaughterTo = kLastDay.addDays(-1);
        r20::applyDateSwitches(filters, flags);
    }
    db::Connection &connection() { return library.DBXConnection; }
};

BenchDatabase &database()
{
    static BenchDatabase db;
    return db;
}

r20::ReportServices services(r20::ReportData &data, db::Connection &connection)
{
    return {[&connection] { return data::LogotipoEmpresa(connection); },
            [&data](double op, const QDate &day) {
                data.openEntries(op, day);
                return r20::EntriesData{data.relEntradas(), data.relEntrTotalPorHabilit()};
            }};
}

void setCounters(benchmark::State &state, double pages, long long statements)
{
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["statements"] = double(statements);
    state.counters["rss_mb"] = residentMb();
}

// The three queries alone: the request, then both entries queries for every order section.
void BM_Queries(benchmark::State &state)
{
    BenchDatabase &b = database();
    for (auto _ : state) {
        const long long before = b.connection().statementCount();
        r20::ReportData data(b.connection());
        r20::FormFlags flags = b.flags;
        data.run(b.filters, flags);
        db::DataSet &rows = data.relatorio();
        QString section;
        for (rows.first(); !rows.eof(); rows.next()) {
            const QString op = rows.value(u"OP").toString();
            if (op == section)
                continue;
            section = op;
            data.openEntries(rows.value(u"OP").toDouble(), rows.value(u"DATA_PRODUCAO").toDateTime().date());
        }
        state.counters["rows"] = rows.recordCount();
        setCounters(state, 0, b.connection().statementCount() - before);
    }
}

// Request and layout of every page, pages kept in memory.
void BM_Layout(benchmark::State &state)
{
    BenchDatabase &b = database();
    for (auto _ : state) {
        const long long before = b.connection().statementCount();
        r20::ReportData data(b.connection());
        r20::FormFlags flags = b.flags;
        data.run(b.filters, flags);
        r20::ReportGenerator generator(services(data, b.connection()));
        const auto pages = generator.pages(data.relatorio(), r20::ReportContext{b.filters, flags});
        setCounters(state, double(pages.size()), b.connection().statementCount() - before);
    }
}

// Request, layout and PDF, written page by page.
void BM_LayoutAndPdf(benchmark::State &state)
{
    BenchDatabase &b = database();
    QTemporaryDir out;
    for (auto _ : state) {
        const long long before = b.connection().statementCount();
        r20::ReportData data(b.connection());
        r20::FormFlags flags = b.flags;
        data.run(b.filters, flags);
        const QString pdf = out.filePath(QStringLiteral("r20.pdf"));
        r20::exportPdf(pdf, data.relatorio(), r20::ReportContext{b.filters, flags},
                       services(data, b.connection()));
        QFile written(pdf);
        written.open(QIODevice::ReadOnly);
        const QByteArray bytes = written.readAll();
        state.counters["pdf_mb"] = double(bytes.size()) / (1024.0 * 1024.0);
        setCounters(state, double(bytes.count("/Type /Page\n")), b.connection().statementCount() - before);
    }
}

BENCHMARK(BM_Queries)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
