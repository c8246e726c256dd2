#pragma once
// What the R20 window holds: the user's filters and options, and the form's own flags.
// A plain value type, so the window and the command line drive the same request and report.

#include <QDate>
#include <QString>

#include <cstdint>

namespace r20 {

struct ReportFilters {
    int line = 0;                             // dblLinhaProducao: ID_LINHA_PRODUCAO, 0 = all lines
    QDate productionFrom, productionTo;       // dtDataInicio, dtDataFim
    bool filterProductionDates = true;        // cbFiltrarDataProducao
    QDate slaughterFrom, slaughterTo;         // dtDataAbateInicio, dtDataAbateFim
    bool filterSlaughterDates = false;        // cbFiltrarDataAbate
    bool traseiro = true;                     // cbTraseiro (piece type 1)
    bool pontaAgulha = true;                  // cbPontaAgulha (piece type 2)
    bool dianteiro = true;                    // cbDianteiro (piece type 3)
    QString ordersText;                       // edtOrdemProducao: one order number per line
    QString destinationsText;                 // edtDestinos: one destination abbreviation per line
    double product = 0;                       // edtProduto: CODIGO_PRODUTO, 0 = all products
    bool groupEntriesByQualification = false; // chkTotalizarPorHabilitacao
    bool showSignatures = true;               // chkAssinaturas
    bool breakByUsLot = false;                // cbQuebraLoteEUA
    bool includeOrdersWithoutOutputs = true;  // ChkOpsSemSaida (hidden, always checked)
    bool showYield = false;                   // chkRendimento: yield per order and summary
};

// What the request derives from the filters and the database, as the statements bind it and
// the report header reads it. The user's own choices (the date switches among them) live in
// ReportFilters alone.
struct FormFlags {
    std::int16_t filtrarTipoPeca = 0;
    std::int16_t filtrarDestino = 0;
    std::int16_t filtrarOrdemProducao = 0;
    bool ImprimiDataEmissao = false;
};

} // namespace r20
