#pragma once
// The trace report, laid out by the report engine in R20's frame (the same page header with the
// start in place of the filters, the same footer with signatures, user, issue date and page):
// the first page states how long the trace took, then one section per order reached, its inputs
// above its boxes, its mass balance line and its findings. Numbers, dates and the time follow
// the locale of the layout options (pt_BR: "1.840", "0,4 s").
//
//   trace::TraceReport report(result, {.user = QStringLiteral("JOAO")});
//   report.exportPdf("rastreio.pdf");            // or report.pages() for the preview

#include "reports/trace/request/trace_result.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "reporting/layout.h"
#include "reporting/page_model.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace reporting {
class Report;
}

namespace trace {

struct TraceReportContext {
    QString user; // the database user, as the footer prints it
    QImage logo;  // the company's, or none
};

// The database user and the company's logo, as the session gives them (two statements).
TraceReportContext reportContextOf(db::Connection &connection);

class TraceReport {
public:
    TraceReport(const TraceResult &result, TraceReportContext context);
    ~TraceReport();
    TraceReport(const TraceReport &) = delete;
    TraceReport &operator=(const TraceReport &) = delete;

    void generate(reporting::PageSink &sink, reporting::LayoutOptions options = {});
    std::vector<reporting::Page> pages(reporting::LayoutOptions options = {});
    // Throws reporting::Error when the file cannot be written.
    void exportPdf(const QString &path, bool pdfA = false, reporting::LayoutOptions options = {});

    reporting::Report &definition() { return *report_; }

private:
    void beforeLine();

    const TraceResult &result_;
    TraceReportContext context_;
    db::DataSet lines_;
    std::unique_ptr<reporting::Report> report_;
};

// "Rastreio concluído em 0,4 s; 12 ordens, 1.840 caixas", in the locale's form.
QString summaryText(const TraceResult &result, const QLocale &locale);

} // namespace trace
