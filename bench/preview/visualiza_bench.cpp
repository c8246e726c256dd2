// "Visualiza" on the benchmark-size demo database, all 30 production days: from the click to
// the first page painted in the preview, beside the request alone on the same filters (the
// part of that time the preview cannot shorten), run just before each click. Counters are
// means over the runs.

#include "bench/support/large_demo_database.h"
#include "preview/page_viewer.h"
#include "preview/preview_window.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/window/report_window.h"
#include "tests/support/child_widget.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {

using bench::LargeDemoDatabase;

void BM_Request(benchmark::State &state)
{
    bench::DemoDatabase &large = LargeDemoDatabase::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(r20::runRequest(large.connection(), large.filters()));
}
BENCHMARK(BM_Request)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_VisualizaToFirstPaint(benchmark::State &state)
{
    bench::DemoDatabase &large = LargeDemoDatabase::instance();
    const r20::ReportFilters filters = large.filters();
    r20::TF_RRastreabilidadeSinteseDesossaV6 window(nullptr, &large.connection());
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    testsupport::child<QDateEdit>(window, "dtDataInicio")->setDate(filters.productionFrom);
    testsupport::child<QDateEdit>(window, "dtDataFim")->setDate(filters.productionTo);
    testsupport::child<QCheckBox>(window, "cbFiltrarDataProducao")->setChecked(true);
    testsupport::child<QCheckBox>(window, "cbFiltrarDataAbate")->setChecked(false);
    QElapsedTimer clock;
    qint64 paintedAt = 0, previewAt = 0, arrivedAt = 0;
    int pages = 0;
    // The module's own preview, watched for its first painted page.
    window.showPreview = [&](preview::PreviewReport report) {
        previewAt = clock.nsecsElapsed();
        preview::TCF_Preview7 preview;
        QObject::connect(preview.viewer(), &preview::PageViewer::pageChanged, &preview, [&] {
            if (!arrivedAt)
                arrivedAt = clock.nsecsElapsed();
        });
        QObject::connect(preview.viewer(), &preview::PageViewer::pagePainted, &preview, [&] {
            if (!paintedAt) {
                paintedAt = clock.nsecsElapsed();
                QTimer::singleShot(0, &preview, &QWidget::close);
            }
        });
        preview.Execute(std::move(report));
        pages = preview.viewer()->pageCount();
    };
    // Each run: the request alone, then "Visualiza" on the same filters, so that both see the
    // same load of the machine.
    double requestMs = 0, overRequestMs = 0, toPreviewMs = 0, arrivedMs = 0;
    const auto meanMs = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.max_iterations); };
    for (auto _ : state) {
        QElapsedTimer alone;
        alone.start();
        benchmark::DoNotOptimize(r20::runRequest(large.connection(), filters));
        const qint64 request = alone.nsecsElapsed();
        paintedAt = arrivedAt = 0;
        clock.start();
        testsupport::child<QToolButton>(window, "B_Visualiza")->click();
        state.SetIterationTime(double(paintedAt) / 1e9);
        requestMs += meanMs(request);
        overRequestMs += meanMs(paintedAt - request);
        toPreviewMs += meanMs(previewAt);
        arrivedMs += meanMs(arrivedAt);
    }
    state.counters["pages_when_closed"] = pages;
    state.counters["request_alone_ms"] = requestMs;
    state.counters["over_request_ms"] = overRequestMs; // the first paint less the request alone
    state.counters["to_preview_ms"] = toPreviewMs;     // the click to the preview's opening
    state.counters["page_1_arrived_ms"] = arrivedMs;
}
BENCHMARK(BM_VisualizaToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace
