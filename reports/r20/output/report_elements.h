#pragma once
// The names of the report's elements and groups that the generation logic reaches by name: the
// layout gives them, the generator looks them up.

#include <QString>

namespace r20::element {

// Groups.
inline const QString orderTotalGroup = QStringLiteral("ppGroup1"); // its footer: the order's TOTAL
inline const QString orderGroup = QStringLiteral("ppGroup3");      // one section per order
inline const QString usLotGroup = QStringLiteral("GroupLOTE");
inline const QString qualificationGroup = QStringLiteral("ppGroup4"); // the outputs begin with it

// Page header: the logo and the captions that summarise the filters.
inline const QString logo = QStringLiteral("ppImage1");
inline const QString lineCaption = QStringLiteral("ppLabel20");
inline const QString datesCaption = QStringLiteral("ppLabel24");
inline const QString ordersCaption = QStringLiteral("ppLabel16");
inline const QString destinationsCaption = QStringLiteral("pplbldestino");
inline const QString pieceTypesCaption = QStringLiteral("pplblTipoPeca");
inline const QString productCaption = QStringLiteral("ppLblProduto");

// Page header and footer: the title and the user, fields of the main rows.
inline const QString title = QStringLiteral("ppDBTextProcesso");
inline const QString userName = QStringLiteral("ppDBTextUsuario");
// Page header: the inspection line (SIF and place) of the page's order.
inline const QString inspectionLine = QStringLiteral("ppDBTextSIF");

// Page footer: the signature lines and the issue date.
inline const QString signatureLine1 = QStringLiteral("ppLineAssinatura1");
inline const QString signatureLine2 = QStringLiteral("ppLineAssinatura2");
inline const QString signatureCaption1 = QStringLiteral("ppLabelAssinatura1");
inline const QString signatureCaption2 = QStringLiteral("ppLabelAssinatura2");
inline const QString issueDateCaption = QStringLiteral("ppLabelEmissao");
inline const QString issueDate = QStringLiteral("ppSystemVariableEmissao");

// Order header: the two entries subreports and the detailed one's description.
inline const QString detailedEntries = QStringLiteral("ppSubReport1");
inline const QString entriesByQualification = QStringLiteral("ppSubRptRelEntrTotalPorHabilit");
inline const QString entryDescription = QStringLiteral("ppDBMemoDescricaoMP");

// US-lot header.
inline const QString usLotCaption = QStringLiteral("ppLabel22");

// Order footer: the yield line below the order's TOTAL (with the yield option).
inline const QString orderYield = QStringLiteral("ppLabelRendimentoOP");

// Summary: the line an empty request prints; the yield summary (with the yield option).
inline const QString summaryBand = QStringLiteral("ppSummaryBand3");
inline const QString noRowsMessage = QStringLiteral("ppLabelNenhumRegistro");
inline const QString yieldSummary = QStringLiteral("ppSubRptRendimento");

} // namespace r20::element
