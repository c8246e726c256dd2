#pragma once
// The report as an Excel workbook, for staff who take its figures into spreadsheets:
//   "Produção"             the output rows in the report's order, with the report's totals per
//                          destination ("TOTAL DO DESTINO:") and per order ("TOTAL");
//   "Entradas"             the detailed entries of every order section, the order first;
//   "Entradas Habilitação" the entries by piece type and qualification, likewise;
//   "Filtros"              the filters, with the captions of the report's header;
//   "Rendimento"           the yield of every order section, its products' shares, the
//                          request's totals and a bar chart of the rendimento per order.
// Numbers are numbers with the report's display formats, dates are dates; each sheet's header
// row is frozen and filtered, its columns sized to their contents. A text beyond Excel's 32,767
// characters per cell is cut, ending in "…"; a cut filter caption is followed by a note saying so.
// The file appears only when complete (files::OutputFile).

#include <QString>

namespace r20 {

class ReportResult;
struct ReportContext;

// Throws errors::ModuleError naming the file when it cannot be written; the earlier file of
// that name is then left as it was.
void writeWorkbook(const QString &path, const ReportResult &result, const ReportContext &context);

} // namespace r20
