#pragma once
// What the report header prints about the chosen filters: six captions, each a fixed prefix
// followed by the values of the filter form.

#include "reports/r20/output/report_context_type.h"

#include <QString>

namespace r20 {

struct HeaderCaptions {
    QString line;         // ppLabel20
    QString dates;        // ppLabel24
    QString orders;       // ppLabel16
    QString destinations; // pplbldestino
    QString pieceTypes;   // pplblTipoPeca
    QString product;      // ppLblProduto
};

// Dates are written in the module's date format.
HeaderCaptions headerCaptions(const ReportContext &context);

} // namespace r20
