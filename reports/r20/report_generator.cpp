#include "reports/r20/report_generator.h"

#include "reports/r20/report_layout.h"

#include "data/module_format.h"
#include "reporting/definition.h"
#include "reporting/pdf_output.h"

namespace r20 {

using reporting::Element;

ReportGenerator::ReportGenerator(ReportServices services)
    : services_(std::move(services)),
      report_(buildReportLayout(nullptr, &entries_.detailed, &entries_.byQualification))
{
    report_->beforePrint = [this] { beforePrint(); };
    report_->group(u"ppGroup3")->header.beforeGenerate = [this] { beforeOrderSection(); };
    report_->group(u"GroupLOTE")->header.beforePrint = [this] { beforeLotHeader(); };
    auto &entriesList = *report_->at(u"ppSubReport1").as<reporting::SubReport>()->report;
    entriesList.detail.beforePrint = [this] { beforeEntryRow(); };
    lotCaption_ = &report_->at(u"ppLabel22");
    entryDescription_ = &entriesList.at(u"ppDBMemoDescricaoMP");
}

ReportGenerator::~ReportGenerator() = default;

void ReportGenerator::generate(db::DataSet &rows, const ReportContext &context,
                               reporting::PageSink &sink, reporting::LayoutOptions options)
{
    if (!options.valueText)
        options.valueText = data::asText;
    if (!options.dateText)
        options.dateText = data::formatShortDate;
    rows_ = &rows;
    context_ = &context;
    report_->data = &rows;
    struct Release {
        ReportGenerator *g;
        ~Release() { g->rows_ = nullptr; g->context_ = nullptr; g->report_->data = nullptr; }
    } release{this};
    reporting::layoutReport(*report_, sink, options);
}

std::vector<reporting::Page> ReportGenerator::pages(db::DataSet &rows, const ReportContext &context,
                                                    reporting::LayoutOptions options)
{
    reporting::PageCollector collector;
    generate(rows, context, collector, std::move(options));
    return std::move(collector.pages);
}

void ReportGenerator::exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
                                bool pdfA, reporting::LayoutOptions options)
{
    reporting::PdfOptions pdf;
    pdf.pdfA = pdfA;
    reporting::exportPdf(path, pdf, [&](reporting::PageSink &sink) {
        generate(rows, context, sink, std::move(options));
    });
}

// ppRelatorioBeforePrint
void ReportGenerator::beforePrint()
{
    Element &logo = report_->at(u"ppImage1");
    if (logo.visible && !logoTried_) {
        logoTried_ = true;
        try {
            const std::optional<QImage> image = services_.loadLogo ? services_.loadLogo() : std::nullopt;
            logo.as<reporting::Picture>()->image = image.value_or(QImage());
        } catch (...) {
            // A logo that cannot be loaded leaves the image empty; the report goes on without it.
        }
    }

    const ReportFilters &f = context_->filters;
    for (const char16_t *name : {u"ppLineAssinatura1", u"ppLineAssinatura2", u"ppLabelAssinatura1",
                                 u"ppLabelAssinatura2"})
        report_->at(name).visible = f.showSignatures;
    report_->at(u"ppLabelEmissao").visible = context_->flags.ImprimiDataEmissao;
    report_->at(u"ppSystemVariableEmissao").visible = context_->flags.ImprimiDataEmissao;
    report_->group(u"GroupLOTE")->header.visible = f.breakByUsLot;

    const HeaderCaptions c = headerCaptions(*context_);
    const std::pair<const char16_t *, const QString *> captions[] = {
        {u"ppLabel20", &c.line},         {u"ppLabel24", &c.dates},
        {u"ppLabel16", &c.orders},       {u"pplbldestino", &c.destinations},
        {u"pplblTipoPeca", &c.pieceTypes}, {u"ppLblProduto", &c.product},
    };
    for (const auto &[name, text] : captions)
        report_->at(name).as<reporting::Label>()->caption = *text;
}

// ppGroupHeaderBand3BeforeGenerate: once per order section, on the section's first row.
void ReportGenerator::beforeOrderSection()
{
    const double op = rows_->value(u"OP").toDouble();
    const QDate productionDate = productionDateOf(rows_->value(u"DATA_PRODUCAO"));
    entries_ = services_.loadEntries ? services_.loadEntries(op, productionDate) : EntriesData{};
    const bool grouped = context_->filters.groupEntriesByQualification;
    report_->at(u"ppSubReport1").visible = !grouped;
    report_->at(u"ppSubRptRelEntrTotalPorHabilit").visible = grouped;
}

// ppGroupHeaderBand6BeforePrint
void ReportGenerator::beforeLotHeader()
{
    lotCaption_->visible = !rows_->value(u"ID_LOTE_SEPARACAO").toString().isEmpty();
}

// ppDetailBand2BeforePrint
void ReportGenerator::beforeEntryRow()
{
    entryDescription_->font.pointSize = entries_.detailed.value(u"DESCRICAO").toString().size() > 10 ? 6 : 8;
}

void exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
               const ReportServices &services, bool pdfA)
{
    ReportGenerator(services).exportPdf(path, rows, context, pdfA);
}

} // namespace r20
