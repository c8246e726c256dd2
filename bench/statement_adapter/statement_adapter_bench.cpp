// The statement adapter on two shapes that once took time in the square of their length:
// concatenations nested N deep, ((a || b1) || b2) ..., and N chains side by side. Google
// Benchmark fits the complexity; both come out O(N).

#include "db/sqlite/statement_adapter.h"

#include <benchmark/benchmark.h>

namespace {

QString nested(int depth)
{
    QString sql = QStringLiteral("a");
    for (int i = 1; i <= depth; ++i)
        sql = QStringLiteral("(%1 || b%2)").arg(sql).arg(i);
    return QStringLiteral("SELECT ") + sql + QStringLiteral(" FROM DUAL");
}

QString sideBySide(int chains)
{
    QString sql = QStringLiteral("SELECT 1");
    for (int i = 1; i <= chains; ++i)
        sql += QStringLiteral(", a%1 || '-' || b%1 /* c */").arg(i);
    return sql + QStringLiteral(" FROM DUAL");
}

template <QString (*Make)(int)>
void adapt(benchmark::State &state)
{
    const QString sql = Make(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(db::sqlite::adaptStatement(sql));
    state.SetComplexityN(sql.size());
    state.counters["chars"] = double(sql.size());
}

} // namespace

BENCHMARK(adapt<nested>)
    ->Name("adapt/nested")
    ->RangeMultiplier(2)
    ->Range(625, 10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(adapt<sideBySide>)
    ->Name("adapt/side_by_side")
    ->RangeMultiplier(2)
    ->Range(625, 10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
