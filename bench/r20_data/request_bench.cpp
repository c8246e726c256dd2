// Statements, time and peak memory of the R20 request.
//
//   BM_RequestPeriod/N   no order typed: key 1 holds the N orders of the period
//   BM_RequestTyped/N    the N orders typed in the memo
//   BM_RequestLarge      the large demo database (DataSize::Bench), its 30 production days
//   BM_ReportLarge       the same, plus the entries of every order section, as the report
//                        generation loads them
// Counters: statements per request, orders in key 1, main rows, the process's peak resident
// memory during the request and how far the request raised it above the resident memory
// it started with (VmHWM reset through /proc/self/clear_refs).

#include "tests/r20_data/plant.h"

#include "embedded/database_creator.h"
#include "module/connection_text.h"
#include "reports/r20/report_data.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace r20test;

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

void resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// A memory figure of /proc/self/status in kB: "VmHWM" (peak resident) or "VmRSS".
double statusKb(const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toDouble();
    return 0;
}

// Runs the request (and, with `entries`, the entries of every order section) and reports.
void measure(benchmark::State &state, db::Connection &connection, const r20::ReportFilters &filters,
             bool entries = false)
{
    r20::ReportData data(connection);
    long long statements = 0;
    double peak = 0, growth = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double resident = statusKb("VmRSS");
        const long long before = connection.statementCount();
        r20::FormFlags flags;
        r20::applyDateSwitches(filters, flags);
        data.run(filters, flags);
        db::DataSet &main = data.relatorio();
        const int op = main.fieldIndex(u"OP");
        for (int r = 0; entries && r < main.recordCount(); ++r)
            if (r > 0 && !(main.at(r, op) == main.at(r - 1, op)))
                data.openEntries(main.at(r, op).toDouble(), main.row(r)[main.fieldIndex(u"DATA_PRODUCAO")]
                                                                .toDateTime().date());
        statements += connection.statementCount() - before;
        peak = std::max(peak, statusKb("VmHWM"));
        growth = std::max(growth, statusKb("VmHWM") - resident);
    }
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
    state.counters["main_rows"] = data.relatorio().recordCount();
    state.counters["peak_kB"] = peak;          // the process's peak resident memory
    state.counters["request_kB"] = growth;     // how far the request raised it
    const db::DataSet key1 = connection.query(
        QStringLiteral("SELECT COUNT(1) N FROM TULMO.CLAUSULA_IN WHERE CHAVE = 1"));
    state.counters["key1_orders"] = key1.value(0).toDouble();
}

void BM_RequestPeriod(benchmark::State &state)
{
    Plant &plant = plantWith(int(state.range(0)));
    measure(state, plant.connection(), filtersFor());
}

void BM_RequestTyped(benchmark::State &state)
{
    Plant &plant = plantWith(int(state.range(0)));
    r20::ReportFilters filters = filtersFor();
    QStringList orders;
    for (int op = 1; op <= state.range(0); ++op)
        orders << QString::number(op);
    filters.ordersText = orders.join(u'\n');
    measure(state, plant.connection(), filters);
}

// The large demo database, created once, and a connection to it as the module makes it.
struct LargeDatabase {
    static constexpr int kDays = 30;
    const QDate lastDay{2024, 5, 31};
    QTemporaryDir dir;
    data::TGlobal_Library library;

    LargeDatabase()
    {
        embedded::CreateOptions options;
        options.size = embedded::DataSize::Bench;
        options.baseDate = lastDay;
        const embedded::CreatedDatabase created =
            embedded::createDatabase(dir.filePath(QStringLiteral("db")), options);
        qputenv("R20_ROLE_PASSWORD", created.rolePassword.toLatin1());
        QFile file(created.connectionFiles.first());
        file.open(QIODevice::ReadOnly);
        const r20module::ConnectionText text(QString::fromUtf8(file.readAll()));
        db::Connection &c = library.DBXConnection;
        text.applyTo(c);
        c.open();
    }
    r20::ReportFilters filters() const { return filtersFor(lastDay.addDays(1 - kDays), lastDay); }

    static LargeDatabase &instance()
    {
        static LargeDatabase database;
        return database;
    }
};

void BM_RequestLarge(benchmark::State &state)
{
    LargeDatabase &large = LargeDatabase::instance();
    measure(state, large.library.DBXConnection, large.filters());
}

void BM_ReportLarge(benchmark::State &state)
{
    LargeDatabase &large = LargeDatabase::instance();
    measure(state, large.library.DBXConnection, large.filters(), true);
}

} // namespace

BENCHMARK(BM_RequestPeriod)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestTyped)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportLarge)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
