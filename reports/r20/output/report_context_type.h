#pragma once
// ReportContext: the filter form's state as the report reads it. The generator, the workbook
// and the captions print from it; the window and the command line fill it in
// (report_context.h).

#include "reports/r20/request/filter_state.h"

#include <QString>

namespace r20 {

// The filters, the form's flags, and the texts the form shows beside them.
struct ReportContext {
    ReportFilters filters;
    FormFlags flags;
    QString lineText = QStringLiteral("<Todas>");           // dblLinhaProducao, as displayed
    QString ordersHint = QStringLiteral("<Todas>");         // lblOrdemProducao
    QString destinationsHint = QStringLiteral("<Todos>");   // lblDestinos
    QString productDescription = QStringLiteral("<Todos>"); // txtProduto
    // What the main rows would print as the title and the user: a request that finds nothing
    // prints them from here.
    QString title = QStringLiteral("Rastreabilidade - Síntese de Produção (Desossa)");
    QString userName; // the database user, as USER gives it
};

} // namespace r20
