// The preview window over a synthetic R20 report of about 1,000 pages:
// - Execute to the first painted page: the report is laid out in the background from the
//   window's first entry and page 1 is painted as soon as it is there (counters: when page 1
//   reached the viewer, the pages laid out by then); and Execute to the last page laid out;
// - repainting one page (a page not seen before: rendered, then drawn) at page width and 150 %;
// - resident memory while going through every page with Page Down, thumbnails following: after
//   100 pages and after the last (flat: pages are drawn one at a time, thumbnails are kept for
//   the most recent pages only).

#include "tests/r20_output/fixture.h"

#include "bench/support/memory.h"
#include "controls/num_edit.h"
#include "preview/page_thumbnails.h"
#include "preview/page_viewer.h"
#include "preview/preview_window.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kOrders = 200;

// Every order: 3 qualifications x 5 destinations x 10 products, about five pages.
db::DataSet reportRows()
{
    const QStringList qualifications{"MI", "UE", "USA"};
    const QStringList destinations{"MERCADO INTERNO", "ALEMANHA", "CHINA", "ESTADOS UNIDOS", "HOLANDA"};
    std::vector<testsupport::ProductRow> rows;
    for (int op = 1; op <= kOrders; ++op)
        for (const QString &q : qualifications)
            for (const QString &d : destinations)
                for (int p = 0; p < 10; ++p)
                    rows.push_back({.op = op,
                                    .qualification = q,
                                    .destination = d,
                                    .product = 1000 + p,
                                    .description = p % 3 ? "PICANHA" : "CONTRA FILE COM OSSO RESFRIADO",
                                    .pieces = 12.0 + p,
                                    .boxes = 3.0 + p,
                                    .weight = 123.456 * (p + 1)});
    return testsupport::productRows(rows);
}

struct SyntheticReport {
    db::DataSet rows = reportRows();
    testsupport::FakeServices fake;
    std::unique_ptr<r20::ReportGenerator> generator;
    r20::ReportContext context;

    SyntheticReport()
    {
        for (int op = 1; op <= kOrders; ++op)
            fake.entries[op] = std::vector<testsupport::EntryRow>(12, testsupport::EntryRow{.op = op});
        generator = std::make_unique<r20::ReportGenerator>(fake.services());
    }
    std::vector<reporting::Page> pages() { return generator->pages(rows, context); }
    preview::PreviewReport preview()
    {
        return {[this](reporting::PageSink &sink) {
            db::DataSet run = rows;
            generator->generate(run, context, sink);
        }};
    }
};

SyntheticReport &report()
{
    static SyntheticReport r;
    return r;
}

const std::vector<reporting::Page> &laidOut()
{
    static const std::vector<reporting::Page> pages = report().pages();
    return pages;
}

// A window shown once before timing: the first window of a process loads the fonts and the
// style, which the module's report window has done by the time "Visualiza" is pressed.
reporting::Page onePage()
{
    reporting::Page page;
    page.paperMm = QSizeF(210, 297);
    reporting::TextItem text;
    text.box = QRectF(20, 20, 100, 5);
    text.text = QStringLiteral("R20");
    page.items.push_back(text);
    return page;
}

void showOneWindow()
{
    preview::TCF_Preview7 window;
    QTimer::singleShot(0, &window, [&] {
        (void)QTest::qWaitFor([&] { return window.Executed; });
        window.close();
    });
    window.Execute({[](reporting::PageSink &sink) { sink.addPage(onePage()); }});
}

void BM_ExecuteToFirstPaint(benchmark::State &state)
{
    int pagesThen = 0;
    double shownMs = 0;
    report(); // the synthetic rows are made before the clock starts
    showOneWindow();
    for (auto _ : state) {
        preview::TCF_Preview7 window;
        QElapsedTimer clock;
        qint64 paintedAt = 0, shownAt = 0;
        QObject::connect(window.ppViewer1, &preview::PageViewer::pageChanged, &window, [&] {
            if (!shownAt)
                shownAt = clock.nsecsElapsed();
        });
        QObject::connect(window.ppViewer1, &preview::PageViewer::pagePainted, &window, [&] {
            if (!paintedAt) {
                paintedAt = clock.nsecsElapsed();
                pagesThen = window.ppViewer1->pageCount();
                QTimer::singleShot(0, &window, &QWidget::close);
            }
        });
        clock.start();
        window.Execute(report().preview());
        state.SetIterationTime(double(paintedAt) / 1e9);
        shownMs = double(shownAt) / 1e6;
    }
    state.counters["pages_laid_out_when_painted"] = pagesThen;
    state.counters["page_1_arrived_ms"] = shownMs;
}
BENCHMARK(BM_ExecuteToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The whole report in the window: Execute to every page there (the page count complete).
void BM_ExecuteToLastPage(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        preview::TCF_Preview7 window;
        QElapsedTimer clock;
        qint64 doneAt = 0;
        QTimer::singleShot(0, &window, [&] {
            (void)QTest::qWaitFor([&] { return window.Executed; }, 600000);
            doneAt = clock.nsecsElapsed();
            window.close();
        });
        clock.start();
        window.Execute(report().preview());
        pages = window.ppViewer1->pageCount();
        state.SetIterationTime(double(doneAt) / 1e9);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ExecuteToLastPage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// A viewer the size of the preview's on a 1280 x 800 screen.
void BM_RepaintPage(benchmark::State &state)
{
    preview::PageViewer viewer;
    viewer.setPages(laidOut());
    viewer.resize(1100, 650);
    viewer.show();
    (void)QTest::qWaitForWindowExposed(&viewer);
    viewer.setZoom(state.range(0) ? preview::Zoom{preview::ZoomMode::Percentage, int(state.range(0))}
                                  : preview::Zoom{preview::ZoomMode::PageWidth});
    for (auto _ : state) {
        if (viewer.currentPage() == viewer.pageCount())
            viewer.firstPage();
        else
            viewer.nextPage();
        viewer.viewport()->repaint();
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["scale_px_per_mm"] = viewer.scale();
}
BENCHMARK(BM_RepaintPage)
    ->ArgName("percent_or_page_width")
    ->Arg(0)
    ->Arg(150)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

void BM_ScrollThroughAllPages(benchmark::State &state)
{
    double rssAt100 = 0, rssLast = 0, rssBefore = 0;
    int steps = 0, kept = 0, painted = 0;
    for (auto _ : state) {
        preview::TCF_Preview7 window;
        QObject::connect(window.ppViewer1, &preview::PageViewer::pagePainted, &window,
                         [&] { ++painted; });
        QTimer::singleShot(0, &window, [&] {
            (void)QTest::qWaitForWindowExposed(&window);
            (void)QTest::qWaitFor([&] { return window.Executed; });
            rssBefore = bench::residentMb();
            preview::PageViewer *viewer = window.ppViewer1;
            while (viewer->currentPage() < viewer->pageCount() ||
                   viewer->verticalScrollBar()->value() < viewer->verticalScrollBar()->maximum()) {
                QTest::keyClick(window.pageBox, Qt::Key_PageDown);
                viewer->viewport()->repaint();
                window.Thumbnails->viewport()->repaint();
                ++steps;
                if (viewer->currentPage() == 100 && rssAt100 == 0)
                    rssAt100 = bench::residentMb();
            }
            rssLast = bench::residentMb();
            kept = window.Thumbnails->picturesKept();
            window.close();
        });
        window.Execute({[](reporting::PageSink &sink) {
            for (const reporting::Page &page : laidOut())
                sink.addPage(page);
        }});
    }
    state.counters["page_down_steps"] = steps;
    state.counters["paints"] = painted;
    state.counters["rss_mb_on_page_1"] = rssBefore;
    state.counters["rss_mb_at_page_100"] = rssAt100;
    state.counters["rss_mb_at_last_page"] = rssLast;
    state.counters["thumbnails_kept"] = kept;
}
BENCHMARK(BM_ScrollThroughAllPages)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
