#pragma once
// The yield summary that ends the report with the yield option: "Rendimento por Ordem de
// Produção", a table of the order sections (order, production date, line, entrada, produção,
// rendimento) with a horizontal bar per order on the right, the request's overall rendimento as
// a red line across the bars, and the totals. It is a child report over rows of its own, drawn
// with the engine's lines, filled boxes and texts, so it pages, previews and prints like the
// rest of the report.

#include "reports/r20/output/yield.h"

#include "db/dataset.h"
#include "reporting/definition.h"

#include <QLocale>

#include <memory>

namespace r20 {

class YieldSummary {
public:
    YieldSummary();
    YieldSummary(const YieldSummary &) = delete;
    YieldSummary &operator=(const YieldSummary &) = delete;

    // The child report, for a subreport element of the main report.
    std::shared_ptr<reporting::Report> report() const { return report_; }

    // Fills rows, title, totals and the chart's scale from a request's yield.
    void prepare(const RequestYield &yield, const QLocale &locale);

    // Where a rendimento stands on the chart, in mm from the left of the printable area.
    double chartX(double percent) const;

private:
    void beforeRow();

    std::shared_ptr<reporting::Report> report_;
    db::DataSet rows_;
    double scale_ = 100; // the percentage at the chart's right end
    reporting::Element *bar_ = nullptr;
    reporting::Element *overallInRow_ = nullptr;
};

} // namespace r20
