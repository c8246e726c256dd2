#include "reports/r20/output/report_generator.h"

#include "reports/r20/output/report_captions.h"
#include "reports/r20/output/report_elements.h"
#include "reports/r20/output/report_layout.h"
#include "reports/r20/output/row_key.h"
#include "reports/r20/output/yield_summary.h"

#include "data/module_format.h"
#include "reporting/definition.h"
#include "reporting/pdf_output.h"

namespace r20 {

using reporting::Element;

ReportGenerator::ReportGenerator(ReportServices services)
    : services_(std::move(services)), yieldSummary_(std::make_unique<YieldSummary>())
{
    report_ = buildReportLayout(nullptr, &entries_.detailed, &entries_.byQualification,
                                yieldSummary_->report());
    report_->beforePrint = [this] { beforePrint(); };
    report_->group(element::orderGroup)->header.beforeGenerate = [this] { beforeOrderSection(); };
    report_->group(element::usLotGroup)->header.beforePrint = [this] { beforeLotHeader(); };
    reporting::Band &orderFooter = report_->group(element::orderTotalGroup)->footer;
    orderFooter.beforePrint = [this] { beforeOrderTotal(); };
    report_->group(element::qualificationGroup)->header.beforeGenerate = [this] {
        beforeQualification();
    };
    orderFooterHeight_ = orderFooter.height;
    auto &entriesList = *report_->at(element::detailedEntries).as<reporting::SubReport>()->report;
    entriesList.detail.beforePrint = [this] { beforeEntryRow(); };
    entryRow_ = &entriesList.detail;
    auto &qualificationList =
        *report_->at(element::entriesByQualification).as<reporting::SubReport>()->report;
    qualificationList.detail.beforePrint = [this] { beforeQualificationRow(); };
    qualificationRow_ = &qualificationList.detail;
    report_->detail.beforePrint = [this] { beforeOutputRow(); };
    lotCaption_ = &report_->at(element::usLotCaption);
    entryDescription_ = &entriesList.at(element::entryDescription);
    titleField_ = report_->at(element::title).content;
    userField_ = report_->at(element::userName).content;
    inspectionField_ = report_->at(element::inspectionLine).content;
    report_->band(element::summaryBand)->beforePrint = [this] { beforeSummary(); };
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
    locale_ = options.locale;
    struct Release {
        ReportGenerator *g;
        ~Release()
        {
            g->rows_ = nullptr;
            g->context_ = nullptr;
            g->report_->data = nullptr;
        }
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

namespace {

// Passes the pages on and tells how many have gone.
class PageCounter : public reporting::PageSink {
public:
    PageCounter(reporting::PageSink &next, const std::function<void(int)> &counted)
        : next_(next), counted_(counted)
    {
    }
    void addPage(reporting::Page page) override
    {
        next_.addPage(std::move(page));
        if (counted_)
            counted_(++pages_);
    }

private:
    reporting::PageSink &next_;
    const std::function<void(int)> &counted_;
    int pages_ = 0;
};

} // namespace

void ReportGenerator::exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
                                bool pdfA, reporting::LayoutOptions options)
{
    reporting::PdfOptions pdf;
    pdf.pdfA = pdfA;
    exportPdf(path, rows, context, pdf, std::move(options));
}

void ReportGenerator::exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
                                const reporting::PdfOptions &pdf, reporting::LayoutOptions options,
                                const std::function<void(int pages)> &pageWritten)
{
    reporting::exportPdf(path, pdf, [&](reporting::PageSink &sink) {
        PageCounter counted(sink, pageWritten);
        generate(rows, context, counted, std::move(options));
    });
}

void ReportGenerator::loadLogo()
{
    Element &logo = report_->at(element::logo);
    if (!logo.visible || logoTried_)
        return;
    logoTried_ = true;
    try {
        const std::optional<QImage> image = services_.loadLogo ? services_.loadLogo() : std::nullopt;
        logo.as<reporting::Picture>()->image = image.value_or(QImage());
    } catch (...) {
        // A logo that cannot be loaded leaves the image empty; the report goes on without it.
    }
}

// ppRelatorioBeforePrint
void ReportGenerator::beforePrint()
{
    loadLogo();

    const ReportFilters &f = context_->filters;
    for (const QString &name : {element::signatureLine1, element::signatureLine2,
                                element::signatureCaption1, element::signatureCaption2})
        report_->at(name).visible = f.showSignatures;
    report_->at(element::issueDateCaption).visible = context_->flags.ImprimiDataEmissao;
    report_->at(element::issueDate).visible = context_->flags.ImprimiDataEmissao;
    report_->group(element::usLotGroup)->header.visible = f.breakByUsLot;

    report_->at(element::inspectionLine).content = inspectionField_;

    const HeaderCaptions c = headerCaptions(*context_);
    const std::pair<const QString &, const QString &> captions[] = {
        {element::lineCaption, c.line},
        {element::datesCaption, c.dates},
        {element::ordersCaption, c.orders},
        {element::destinationsCaption, c.destinations},
        {element::pieceTypesCaption, c.pieceTypes},
        {element::productCaption, c.product},
    };
    for (const auto &[name, text] : captions)
        report_->at(name).as<reporting::Label>()->caption = text;
    showEmptyRequest(rows_->isEmpty());
    showYield(f.showYield, locale_);
}

// Without main rows there is no row to print the title and the user from: they come from the
// context, and the body says that nothing was found.
void ReportGenerator::showEmptyRequest(bool empty)
{
    report_->at(element::title).content = empty ? reporting::Label{context_->title} : titleField_;
    report_->at(element::userName).content = empty ? reporting::Label{context_->userName} : userField_;
    report_->at(element::noRowsMessage).visible = empty;
    report_->band(element::summaryBand)->height = empty ? 12.0 : 0.0;
}

// With the yield option: a line below each order's TOTAL and, after the last order, the summary
// on pages of its own. Without it the report is as designed.
void ReportGenerator::showYield(bool on, const QLocale &locale)
{
    yield_ = on ? requestYield(*rows_, services_.loadEntries, services_.lineOf, context_->filters)
                : RequestYield{};
    sectionsStarted_ = 0;
    const bool summary = on && !rows_->isEmpty();
    if (summary)
        yieldSummary_->prepare(yield_, locale);
    constexpr double kYieldLineHeight = 3.7;
    report_->group(element::orderTotalGroup)->footer.height =
        orderFooterHeight_ + (on ? kYieldLineHeight : 0);
    report_->at(element::orderYield).visible = on;
    report_->at(element::yieldSummary).visible = summary;
    report_->band(element::summaryBand)->newPage = summary;
    report_->band(element::summaryBand)->bookmarks =
        summary ? std::vector<reporting::Bookmark>{{0, QStringLiteral("Resumo de rendimento")}}
                : std::vector<reporting::Bookmark>{};
}

// The yield line of the order section that is ending.
void ReportGenerator::beforeOrderTotal()
{
    if (!context_->filters.showYield || sectionsStarted_ == 0 ||
        sectionsStarted_ > yield_.sections.size())
        return;
    report_->at(element::orderYield).as<reporting::Label>()->caption =
        yieldLine(yield_.sections[sectionsStarted_ - 1], locale_);
}

// The yield summary covers every order, so its pages carry the inspection line only when it is
// the same for all of them (orders of several lines may have several), never the last order's.
void ReportGenerator::beforeSummary()
{
    if (!report_->at(element::yieldSummary).visible)
        return;
    const int field = rows_->fieldIndex(u"SIF");
    QString common = field < 0 ? QString() : rows_->at(0, field).toString();
    for (int r = 1; r < rows_->recordCount() && !common.isEmpty(); ++r)
        if (rows_->at(r, field).toString() != common)
            common.clear();
    report_->at(element::inspectionLine).content = reporting::Label{common};
}

// ppGroupHeaderBand3BeforeGenerate: once per order section, on the section's first row.
void ReportGenerator::beforeOrderSection()
{
    ++sectionsStarted_;
    const double op = rows_->value(u"OP").toDouble();
    const QDate productionDate = productionDateOf(rows_->value(u"DATA_PRODUCAO"));
    report_->group(element::orderGroup)->header.bookmarks = {{0, orderBookmark(op, productionDate)},
                                                             {1, QStringLiteral("Entradas")}};
    outputsMarked_ = false;
    entries_ = services_.loadEntries ? services_.loadEntries(op, productionDate) : EntriesData{};
    const bool grouped = context_->filters.groupEntriesByQualification;
    report_->at(element::detailedEntries).visible = !grouped;
    report_->at(element::entriesByQualification).visible = grouped;
}

// The section's outputs start with its first qualification.
void ReportGenerator::beforeQualification()
{
    std::vector<reporting::Bookmark> &marks =
        report_->group(element::qualificationGroup)->header.bookmarks;
    marks.clear();
    if (!outputsMarked_)
        marks.push_back({1, QStringLiteral("Saídas")});
    outputsMarked_ = true;
}

// ppGroupHeaderBand6BeforePrint
void ReportGenerator::beforeLotHeader()
{
    lotCaption_->visible = !rows_->value(u"ID_LOTE_SEPARACAO").toString().isEmpty();
}

namespace {

QString textOf(const db::DataSet &rows, QStringView field)
{
    const int i = rows.fieldIndex(field);
    return i < 0 ? QString() : rows.value(i).toString();
}

// An entries row: the code, slaughter date and certificate it prints (the list by
// qualification prints no certificate).
QString entryKey(const db::DataSet &rows)
{
    const int day = rows.fieldIndex(u"DATA_ABATE");
    return keyText(RowKey::entry(textOf(rows, u"RASTREABILIDADE"),
                                 day < 0 ? QDate() : productionDateOf(rows.value(day)),
                                 textOf(rows, u"CERTIFICADO_SANITARIO")));
}

} // namespace

// ppDetailBand2BeforePrint
void ReportGenerator::beforeEntryRow()
{
    entryDescription_->font.pointSize =
        entries_.detailed.value(u"DESCRICAO").toString().size() > 10 ? 6 : 8;
    entryRow_->key = entryKey(entries_.detailed);
}

void ReportGenerator::beforeQualificationRow()
{
    qualificationRow_->key = entryKey(entries_.byQualification);
}

void ReportGenerator::beforeOutputRow()
{
    report_->detail.key = keyText(RowKey::output(qRound64(rows_->value(u"OP").toDouble()),
                                                 qRound64(rows_->value(u"CODIGO_PRODUTO").toDouble()),
                                                 rows_->value(u"DESTINO").toString()));
}

QString orderBookmark(double op, const QDate &productionDate)
{
    const QString order = QStringLiteral("OP ") + QString::number(op, 'f', 0);
    return productionDate.isValid()
               ? order + QStringLiteral(" — ") + productionDate.toString(QStringLiteral("dd/MM/yyyy"))
               : order;
}

void exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
               const ReportServices &services, const reporting::PdfOptions &pdf,
               const std::function<void(int pages)> &pageWritten)
{
    reporting::LayoutOptions layout;
    if (pdf.created.isValid())
        layout.printDate = pdf.created.date();
    ReportGenerator(services).exportPdf(path, rows, context, pdf, layout, pageWritten);
}

} // namespace r20
