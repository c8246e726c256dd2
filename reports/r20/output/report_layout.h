#pragma once
// The layout of report R20 (ppRelatorio): page set-up, page header and footer, the order,
// qualification, US-lot and destination groups with their totals, the product rows, and the two
// entries subreports in the order header. Elements carry the names the generation logic uses
// (report_elements.h).

#include "reporting/definition.h"

#include <memory>

namespace db {
class DataSet;
}

namespace r20 {

// The report over `rows` (cds_Relatorio); the detailed entries subreport reads `entries`
// (cds_RelEntradas), the grouped one `entriesByQualification` (cds_RelEntrTotalPorHabilit).
// The data sets are not owned and must outlive the report. The summary band holds
// `yieldSummary` (hidden; the yield option shows it) and the order footer a hidden yield line.
std::unique_ptr<reporting::Report>
buildReportLayout(db::DataSet *rows, db::DataSet *entries, db::DataSet *entriesByQualification,
                  std::shared_ptr<reporting::Report> yieldSummary = nullptr);

} // namespace r20
