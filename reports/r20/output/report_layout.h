#pragma once
// The layout of report R20 (ppRelatorio): page set-up, page header and footer, the order,
// qualification, US-lot and destination groups with their totals, the product rows, and the two
// entries subreports in the order header. Elements carry the names the generation logic uses
// (report_elements.h).

#include "reporting/definition.h"

#include <QString>

#include <memory>
#include <vector>

namespace db {
class DataSet;
}

namespace r20 {

// The report over `rows` (cds_Relatorio); the detailed entries subreport reads `entries`
// (cds_RelEntradas), the grouped one `entriesByQualification` (cds_RelEntrTotalPorHabilit).
// The data sets are not owned and must outlive the report. The summary band holds
// `yieldSummary` (hidden; the yield option shows it) and the order footer a hidden yield line.
// The page header (logo, title from the rows' PROCESSO, the filter captions, the code, the SIF line
// from SIF) and footer (signatures, user from NOME_USUARIO, issue date, page), for every report of
// the module that prints in R20's frame.
reporting::Band reportPageHeader();
reporting::Band reportPageFooter();

std::unique_ptr<reporting::Report>
buildReportLayout(db::DataSet *rows, db::DataSet *entries, db::DataSet *entriesByQualification,
                  std::shared_ptr<reporting::Report> yieldSummary = nullptr);

// A column of an entries list: the field its detail band prints and the caption its title band
// prints over it.
struct EntriesColumn {
    QString field;
    QString caption;
};
// The columns of the detailed list (ppChildReport1) or of the grouped one (ppChildReport2), left
// to right, as the report prints them.
std::vector<EntriesColumn> entriesColumns(bool byQualification);

} // namespace r20
