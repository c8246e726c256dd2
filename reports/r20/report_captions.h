#pragma once
// What the report header prints about the chosen filters: six captions, each a fixed prefix
// followed by the values of the filter form.

#include "reports/r20/filter_state.h"

#include <QString>

namespace r20 {

// The filter form's state as the report reads it: the filters, the form's flags, and the texts
// the form shows beside them.
struct ReportContext {
    ReportFilters filters;
    FormFlags flags;
    QString lineText = QStringLiteral("<Todas>");             // dblLinhaProducao, as displayed
    QString ordersHint = QStringLiteral("<Todas>");           // lblOrdemProducao
    QString destinationsHint = QStringLiteral("<Todos>");     // lblDestinos
    QString productDescription = QStringLiteral("<Todos>");   // txtProduto
    // What the main rows would print as the title and the user: a request that finds nothing
    // prints them from here.
    QString title = QStringLiteral("Rastreabilidade - Síntese de Produção (Desossa)");
    QString userName;   // the database user, as USER gives it
};

struct HeaderCaptions {
    QString line;           // ppLabel20
    QString dates;          // ppLabel24
    QString orders;         // ppLabel16
    QString destinations;   // pplbldestino
    QString pieceTypes;     // pplblTipoPeca
    QString product;        // ppLblProduto
};

// Dates are written in the module's date format.
HeaderCaptions headerCaptions(const ReportContext &context);

} // namespace r20
