// Pages per second and memory of the R20 report over a synthetic data set of about 1,000 pages:
// layout alone, the PDF writer alone (pages laid out beforehand) next to Qt's PDF engine
// painting the same pages, and the export as the module runs it (layout and PDF side by side on
// two threads). The export samples the resident memory
// as pages are written, to show it does not grow with the pages already written.

#include "reports/r20/output/report_generator.h"

#include "bench/support/memory.h"
#include "reporting/painter.h"
#include "reporting/pdf_output.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kOrders = 250;
constexpr int kEntriesPerOrder = 12;

std::vector<db::Field> fields(const QStringList &names)
{
    std::vector<db::Field> out;
    for (const QString &n : names)
        out.push_back(db::Field{n, db::FieldType::String});
    return out;
}

// Every order: 3 qualifications x 5 destinations x 10 products, about four pages.
db::DataSet mainRows()
{
    const QStringList quals{"MI", "UE", "USA"};
    const QStringList dests{"MERCADO INTERNO", "ALEMANHA", "CHINA", "ESTADOS UNIDOS", "HOLANDA"};
    std::vector<db::DataSet::Row> rows;
    for (int op = 1; op <= kOrders; ++op)
        for (const QString &q : quals)
            for (const QString &d : dests)
                for (int p = 0; p < 10; ++p)
                    rows.push_back(
                        {db::Value::text("Serviço de Inspeção Federal - SIF 4021 - ARAGUAINA"),
                         db::Value::text("BR-4021-0403"), db::Value::int8(1), db::Value::real(3 + p),
                         db::Value::real(123.456 * (p + 1)), db::Value::real(41.2),
                         db::Value::text("2,55"), db::Value::date(QDate(2024, 3, 4)),
                         db::Value::int32(1000 + p),
                         db::Value::text(p % 3 ? "PICANHA"
                                               : "CONTRA FILE COM OSSO RESFRIADO EMBALADO A VACUO"),
                         db::Value::text("CONGELADO"), db::Value::text(q), db::Value::text("D"),
                         db::Value::text("Rastreabilidade - Síntese de Produção (Desossa)"),
                         db::Value::text("OPERADOR"), db::Value::real(12 + p), db::Value::int32(op),
                         db::Value::text(d), db::Value::null()});
    return db::DataSet(
        fields({"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE", "VOLUME", "PESO",
                "MEDIA_VOLUME", "MEDIA_PECAS", "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                "CONSERVACAO", "HABILITACAO", "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO", "QUANTIDADE",
                "OP", "DESTINO", "ID_LOTE_SEPARACAO"}),
        std::move(rows));
}

r20::EntriesData entries(double op)
{
    std::vector<db::DataSet::Row> detailed, grouped;
    for (int i = 0; i < kEntriesPerOrder; ++i) {
        const QString desc = i < 6 ? "TRASEIRO" : "DIANTEIRO";
        detailed.push_back({db::Value::text(desc), db::Value::real(op), db::Value::text("BR-4021-0103"),
                            db::Value::date(QDate(2024, 3, 1)), db::Value::date(QDate(2024, 3, 4)),
                            db::Value::text("CS-77"), db::Value::real(4), db::Value::real(412.25),
                            db::Value::text("4021")});
        grouped.push_back({db::Value::text(desc), db::Value::text("BR-4021-0103"),
                           db::Value::date(QDate(2024, 3, 1)), db::Value::date(QDate(2024, 3, 4)),
                           db::Value::text("CS-77"), db::Value::text("UE"), db::Value::real(4),
                           db::Value::real(412.25), db::Value::text("4021")});
    }
    return {db::DataSet(fields({"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF"}),
                        std::move(detailed)),
            db::DataSet(fields({"DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                "CERTIFICADO_SANITARIO", "HABILITACAO", "TOTAL", "PESO", "SIF"}),
                        std::move(grouped))};
}

r20::ReportServices services()
{
    return {[] { return std::optional<QImage>(); },
            [](double op, const QDate &) { return entries(op); }};
}

class CountingSink : public reporting::PageSink {
public:
    void addPage(reporting::Page) override { ++pages; }
    int pages = 0;
};

// Passes pages on to the PDF and notes the resident memory after the first tenth and at the end.
class SamplingSink : public reporting::PageSink {
public:
    explicit SamplingSink(reporting::PageSink &pdf) : pdf_(pdf) {}
    void addPage(reporting::Page page) override
    {
        pdf_.addPage(std::move(page));
        if (++pages == 100)
            rssAt100 = bench::residentMb();
        rssLast = bench::residentMb();
    }
    int pages = 0;
    double rssAt100 = 0, rssLast = 0;

private:
    reporting::PageSink &pdf_;
};

void BM_Layout(benchmark::State &state)
{
    db::DataSet rows = mainRows();
    r20::ReportGenerator report(services());
    r20::ReportContext context;
    int pages = 0;
    for (auto _ : state) {
        CountingSink sink;
        report.generate(rows, context, sink);
        pages = sink.pages;
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = bench::residentMb();
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_LayoutAndPdf(benchmark::State &state)
{
    db::DataSet rows = mainRows();
    r20::ReportGenerator report(services());
    r20::ReportContext context;
    const QString path = QDir::temp().filePath("r20_bench.pdf");
    int pages = 0;
    double rssAt100 = 0, rssLast = 0;
    for (auto _ : state) {
        reporting::exportPdf(path, {}, [&](reporting::PageSink &pdf) {
            SamplingSink sampling(pdf);
            report.generate(rows, context, sampling);
            pages = sampling.pages;
            rssAt100 = sampling.rssAt100;
            rssLast = sampling.rssLast;
        });
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rss_mb_after_100_pages"] = rssAt100;
    state.counters["rss_mb_after_last_page"] = rssLast;
    state.counters["pdf_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QFile::remove(path);
}
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PdfWriter(benchmark::State &state)
{
    db::DataSet rows = mainRows();
    r20::ReportContext context;
    const std::vector<reporting::Page> pages = r20::ReportGenerator(services()).pages(rows, context);
    const QString path = QDir::temp().filePath("r20_bench_writer.pdf");
    for (auto _ : state) {
        reporting::PdfOutput pdf(path);
        for (const reporting::Page &page : pages)
            pdf.addPage(page);
        pdf.finish();
    }
    state.counters["pages"] = double(pages.size());
    state.counters["pages_per_s"] = benchmark::Counter(
        double(pages.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pdf_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QFile::remove(path);
}
// After the export, so that its memory figures do not include these pages.
BENCHMARK(BM_PdfWriter)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same pages painted with QPainter on QPdfWriter: how the module wrote its PDFs before it
// had a writer of its own, and what the printer path still does.
void BM_QtPdfEngine(benchmark::State &state)
{
    db::DataSet rows = mainRows();
    r20::ReportContext context;
    const std::vector<reporting::Page> pages = r20::ReportGenerator(services()).pages(rows, context);
    const QString path = QDir::temp().filePath("r20_bench_qt.pdf");
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         pages.front().marginsMm, QPageLayout::Millimeter));
        QPainter painter(&writer);
        for (const reporting::Page &page : pages) {
            if (page.number > 1)
                writer.newPage();
            reporting::paintPage(painter, page, reporting::mappingFor(writer));
        }
    }
    state.counters["pages"] = double(pages.size());
    state.counters["pages_per_s"] = benchmark::Counter(
        double(pages.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pdf_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QFile::remove(path);
}
BENCHMARK(BM_QtPdfEngine)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
