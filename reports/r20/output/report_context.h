#pragma once
// What the filter form shows beside its filters, worked out from the filters alone, and the
// report run over a request's data. The window and the command line share these, so the same
// filters give the same report from both.

#include "reports/r20/output/report_captions.h"
#include "reports/r20/output/report_generator.h"

#include "db/connection.h"

#include <optional>

namespace r20 {

class ReportResult;

extern const char16_t kAllOrders[]; // "<Todas>": no order typed
extern const char16_t kAllItems[];  // "<Todos>": no destination, no product

// lblOrdemProducao / lblDestinos: the "all" text when the memo holds only blanks and line
// breaks, empty otherwise.
QString ordersHint(const QString &memoText);
QString destinationsHint(const QString &memoText);

// DESCRICAO of a product (BuscaCampo on TULMO_VEN.PRODUTO); no value when there is no such
// product. Database errors propagate.
std::optional<QString> productDescription(db::Connection &connection, double product);

// The displayed text of a line of the line list (Q_LinhaProducao); "<Todas>" for line 0 and
// for a line the list does not hold.
QString lineText(const db::DataSet &lines, int line);

// The context the window would show for these filters: the line list's text, the two memo
// hints and the product's description. Throws errors::ModuleError with the window's message
// when the product does not exist.
ReportContext reportContext(db::Connection &connection, const ReportFilters &filters,
                            const FormFlags &flags);

// The generator's services over a request's result: the company logo and each order
// section's entries, read from the result. `result` and `connection` must outlive them.
ReportServices reportServices(const ReportResult &result, db::Connection &connection);

} // namespace r20
