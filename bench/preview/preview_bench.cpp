// The preview window over a synthetic R20 report of about 1,000 pages:
// - Execute to the first painted page: the report is laid out in the background from the
//   window's first entry and page 1 is painted as soon as it is there (counters: when page 1
//   reached the viewer, the pages laid out by then); and Execute to the last page laid out;
// - repainting one page (a page not seen before: rendered, then drawn) at page width and 150 %;
// - resident memory while going through every page with Page Down, thumbnails following: after
//   100 pages and after the last (flat: pages are drawn one at a time, thumbnails are kept for
//   the most recent pages only);
// - the preview by page count, 1,000 to 10,000 pages (the laid-out pages of the synthetic report
//   over and over, renumbered, so the rows of a 10,000-page report do not count): resident
//   memory once every page has arrived and after showing every page with its thumbnail, the
//   encoded bytes per page, find over every page and "Salvar PDF".

#include "tests/r20_output/fixture.h"

#include "bench/support/memory.h"
#include "controls/num_edit.h"
#include "preview/find_bar.h"
#include "preview/page_search.h"
#include "preview/page_thumbnails.h"
#include "preview/page_viewer.h"
#include "preview/preview_window.h"
#include "tests/support/child_widget.h"

#include <QElapsedTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kOrders = 200;

// Every order: 3 qualifications x 5 destinations x 10 products, about five pages.
db::DataSet reportRows(int orders)
{
    const QStringList qualifications{"MI", "UE", "USA"};
    const QStringList destinations{"MERCADO INTERNO", "ALEMANHA", "CHINA", "ESTADOS UNIDOS", "HOLANDA"};
    std::vector<testsupport::ProductRow> rows;
    for (int op = 1; op <= orders; ++op)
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
    db::DataSet rows;
    testsupport::FakeServices fake;
    std::unique_ptr<r20::ReportGenerator> generator;
    r20::ReportContext context;

    explicit SyntheticReport(int orders = kOrders) : rows(reportRows(orders))
    {
        for (int op = 1; op <= orders; ++op)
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
        QObject::connect(window.viewer(), &preview::PageViewer::pageChanged, &window, [&] {
            if (!shownAt)
                shownAt = clock.nsecsElapsed();
        });
        QObject::connect(window.viewer(), &preview::PageViewer::pagePainted, &window, [&] {
            if (!paintedAt) {
                paintedAt = clock.nsecsElapsed();
                pagesThen = window.viewer()->pageCount();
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
        pages = window.viewer()->pageCount();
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
        QObject::connect(window.viewer(), &preview::PageViewer::pagePainted, &window,
                         [&] { ++painted; });
        QTimer::singleShot(0, &window, [&] {
            (void)QTest::qWaitForWindowExposed(&window);
            (void)QTest::qWaitFor([&] { return window.Executed; });
            rssBefore = bench::residentMb();
            preview::PageViewer *viewer = window.viewer();
            while (viewer->currentPage() < viewer->pageCount() ||
                   viewer->verticalScrollBar()->value() < viewer->verticalScrollBar()->maximum()) {
                QTest::keyClick(testsupport::child<QWidget>(window, "NumEdit1"), Qt::Key_PageDown);
                viewer->viewport()->repaint();
                testsupport::child<preview::PageThumbnails>(window, "Thumbnails")
                    ->viewport()
                    ->repaint();
                ++steps;
                if (viewer->currentPage() == 100 && rssAt100 == 0)
                    rssAt100 = bench::residentMb();
            }
            rssLast = bench::residentMb();
            kept = testsupport::child<preview::PageThumbnails>(window, "Thumbnails")->picturesKept();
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

// The first orders of the synthetic report, about 50 pages.
const std::vector<reporting::Page> &samplePages()
{
    static const std::vector<reporting::Page> pages = SyntheticReport(10).pages();
    return pages;
}

// The sample pages again and again, numbered on, as a report of `count` pages.
void feedPages(reporting::PageSink &sink, int count)
{
    const std::vector<reporting::Page> &sample = samplePages();
    for (int n = 1; n <= count; ++n) {
        reporting::Page page = sample[std::size_t(n - 1) % sample.size()];
        page.number = n;
        sink.addPage(std::move(page));
    }
}

void BM_PreviewByPageCount(benchmark::State &state)
{
    const int count = int(state.range(0));
    samplePages(); // laid out before the clock and the first memory figure
    showOneWindow();
    double rssBefore = 0, rssArrived = 0, rssShown = 0, findMs = 0, pdfMs = 0, kbPerPage = 0;
    int found = 0;
    QTemporaryDir folder;
    for (auto _ : state) {
        preview::TCF_Preview7 window;
        window.ChooseSaveFile = [&](const QString &) { return folder.filePath("preview.pdf"); };
        rssBefore = bench::residentMb();
        QTimer::singleShot(0, &window, [&] {
            (void)QTest::qWaitForWindowExposed(&window);
            (void)QTest::qWaitFor([&] { return window.Executed; }, 600000);
            preview::PageViewer *viewer = window.viewer();
            rssArrived = bench::residentMb();
            kbPerPage = double(viewer->pages().encodedBytes()) / viewer->pageCount() / 1024;
            for (int page = 1; page <= viewer->pageCount(); ++page) {
                viewer->gotoPage(page);
                viewer->viewport()->repaint();
                testsupport::child<QAbstractScrollArea>(window, "Thumbnails")->viewport()->repaint();
            }
            rssShown = bench::residentMb();
            QElapsedTimer clock;
            clock.start();
            auto *findBar = testsupport::child<preview::FindBar>(window, "BarraLocalizar");
            findBar->open();
            findBar->wordBox()->setText(QStringLiteral("picanha"));
            findBar->search();
            findMs = double(clock.nsecsElapsed()) / 1e6;
            found = int(findBar->matches().size());
            findBar->close();
            clock.restart();
            testsupport::child<QToolButton>(window, "B_SalvaPdf")->click();
            pdfMs = double(clock.nsecsElapsed()) / 1e6;
            window.close();
        });
        window.Execute({[count](reporting::PageSink &sink) { feedPages(sink, count); }});
    }
    state.counters["pages"] = count;
    state.counters["rss_mb_before_window"] = rssBefore;
    state.counters["rss_mb_every_page_arrived"] = rssArrived;
    state.counters["rss_mb_every_page_shown"] = rssShown;
    state.counters["budget_mb"] = 80 + 15.0 * count / 1024;
    state.counters["encoded_kb_per_page"] = kbPerPage;
    state.counters["find_every_page_ms"] = findMs;
    state.counters["matches"] = found;
    state.counters["save_pdf_pages_per_s"] = pdfMs > 0 ? count / (pdfMs / 1000) : 0;
}
BENCHMARK(BM_PreviewByPageCount)
    ->ArgName("pages")
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Decoding one stored page (what painting, find, printing and saving add per page), and find
// over 1,000 stored pages beside the same search over the pages in memory.
void BM_DecodePage(benchmark::State &state)
{
    const std::vector<reporting::Page> &sample = samplePages();
    std::vector<reporting::EncodedPage> encoded;
    for (const reporting::Page &page : sample)
        encoded.push_back(reporting::encodePage(page));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::decodePage(encoded[i++ % encoded.size()]));
    state.counters["pages_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePage)->Unit(benchmark::kMicrosecond);

void BM_EncodePage(benchmark::State &state)
{
    const std::vector<reporting::Page> &sample = samplePages();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::encodePage(sample[i++ % sample.size()]));
}
BENCHMARK(BM_EncodePage)->Unit(benchmark::kMicrosecond);

void BM_FindEveryPage(benchmark::State &state)
{
    const bool stored = state.range(0);
    std::vector<reporting::Page> pages;
    reporting::PageStore store;
    for (int n = 0; n < 1000; ++n) {
        const reporting::Page &page = samplePages()[std::size_t(n) % samplePages().size()];
        stored ? store.add(page) : pages.push_back(page);
    }
    const QString word = QStringLiteral("picanha");
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        if (stored) {
            found = preview::findText(store, word).size();
            continue;
        }
        for (const reporting::Page &page : pages) // the search as it ran before the store
            for (const reporting::TextItem *text : page.texts())
                for (qsizetype at = text->text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
                     at = text->text.indexOf(word, at + word.size(), Qt::CaseInsensitive))
                    ++found;
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_FindEveryPage)->ArgName("stored")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
