#pragma once
// Generation of report R20: the layout of report_layout.h adapted, while it is laid out, to the
// filter form's state. Before each run: the company logo (loaded once per generator), the
// signature block, the issue date, the US-lot header and the filter captions. For every order
// section: the two entries data sets of its order and first production date, as the request's
// result holds them (the layout reads; it runs no statement), and the entries list chosen by
// "Agrupar Entradas por Tipo Peça e Habilitação". Per US-lot header: the "Lote EUA:" caption
// only for a lot code. Per entry row: a long description in a smaller font. Every entries and
// outputs row's texts carry the row's key (row_key.h), for a drill-down from the preview.
//
// The window keeps one generator for its lifetime (the logo is looked up once per window); the
// command line makes one for its export:
//
//   r20::ReportGenerator report(r20::reportServices(result, connection));
//   db::DataSet rows = result.rows();
//   report.exportPdf("r20.pdf", rows, context);                    // or, for the preview:
//   std::vector<reporting::Page> pages = report.pages(rows, context);
//
// The pages carry the outline: per order section "OP 501 — 01/12/2026" with its "Entradas" and
// "Saídas" under it, and the yield summary.

#include "reports/r20/output/report_context_type.h"
#include "reports/r20/request/section_entries.h"
#include "reports/r20/output/yield.h"

#include "db/dataset.h"
#include "reporting/layout.h"
#include "reporting/page_model.h"
#include "reporting/pdf_output.h"

#include <QDate>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace reporting {
class Report;
struct Element;
} // namespace reporting

namespace r20 {

class YieldSummary;

// The current company's logo (LogotipoEmpresa); no image when it has none. Errors are ignored.
using LogoLoader = std::function<std::optional<QImage>()>;

// cds_RelEntradas and cds_RelEntrTotalPorHabilit of one order and production date
// (EntriesData). Errors end the report run.
using EntriesLoader = std::function<EntriesData(double op, const QDate &productionDate)>;

struct ReportServices {
    LogoLoader loadLogo;
    EntriesLoader loadEntries;
    LineOf lineOf; // the yield's table prints each order's line
};

class ReportGenerator {
public:
    explicit ReportGenerator(ReportServices services);
    ~ReportGenerator();
    ReportGenerator(const ReportGenerator &) = delete;
    ReportGenerator &operator=(const ReportGenerator &) = delete;

    // Lays the report out over `rows` (cds_Relatorio); each page goes to `sink` when finished.
    // Values without a display format and the issue date print in the module's formats.
    void generate(db::DataSet &rows, const ReportContext &context, reporting::PageSink &sink,
                  reporting::LayoutOptions options = {});
    std::vector<reporting::Page> pages(db::DataSet &rows, const ReportContext &context,
                                       reporting::LayoutOptions options = {});

    // Writes the report to a PDF file page by page (PDF/A-1b when asked); throws
    // reporting::Error when the file cannot be written. `pageWritten` hears the count of pages
    // handed to the PDF so far, on the calling thread.
    void exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
                   bool pdfA = false, reporting::LayoutOptions options = {});
    void exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
                   const reporting::PdfOptions &pdf, reporting::LayoutOptions options = {},
                   const std::function<void(int pages)> &pageWritten = {});

    // Looks the company logo up now, once per generator (a later run uses what it found): a run
    // on another thread then runs no statement, as its other data come from the request's result.
    void loadLogo();

    // The definition, for the preview's needs (page set-up, names).
    reporting::Report &definition() { return *report_; }

    // The entries of the last order section laid out (left open after a run).
    const EntriesData &entries() const { return entries_; }

private:
    void beforePrint();
    void showEmptyRequest(bool empty);
    void beforeOrderSection();
    void beforeLotHeader();
    void beforeEntryRow();
    void beforeQualificationRow();
    void beforeOutputRow();
    void showYield(bool on, const QLocale &locale);
    void beforeOrderTotal();
    void beforeSummary();
    void beforeQualification();

    ReportServices services_;
    EntriesData entries_;
    std::unique_ptr<reporting::Report> report_;
    reporting::Element *lotCaption_ = nullptr;
    reporting::Element *entryDescription_ = nullptr;
    // The rows whose texts carry a row key (row_key.h).
    reporting::Band *entryRow_ = nullptr, *qualificationRow_ = nullptr;
    // As designed: fields of the main rows.
    reporting::Content titleField_, userField_, inspectionField_;
    db::DataSet *rows_ = nullptr; // set while a run lasts
    const ReportContext *context_ = nullptr;
    bool logoTried_ = false; // the logo's latch
    std::unique_ptr<YieldSummary> yieldSummary_;
    RequestYield yield_;              // with the yield option, for the run
    std::size_t sectionsStarted_ = 0; // order sections begun in the run
    bool outputsMarked_ = false;      // the section's "Saídas" bookmark placed
    double orderFooterHeight_ = 0;    // as designed, without the yield line
    QLocale locale_;                  // the run's separators
};

// The title of an order section's bookmark: "OP 501 — 01/12/2026".
QString orderBookmark(double op, const QDate &productionDate);

// One export, for the command line. The issue date printed is the day of `pdf.created` when it
// is set.
void exportPdf(const QString &path, db::DataSet &rows, const ReportContext &context,
               const ReportServices &services, const reporting::PdfOptions &pdf = {},
               const std::function<void(int pages)> &pageWritten = {});

} // namespace r20
