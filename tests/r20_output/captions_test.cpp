#include "reports/r20/output/report_captions.h"

#include "data/module_format.h"

#include <gtest/gtest.h>

#include <functional>

using r20::headerCaptions;
using r20::HeaderCaptions;
using r20::ReportContext;

namespace {

const QDate kFrom(2024, 3, 1), kTo(2024, 3, 31), kSlaughterFrom(2024, 2, 20), kSlaughterTo(2024, 2, 28);

QString range(QDate a, QDate b)
{
    return data::formatShortDate(a) + " A " + data::formatShortDate(b);
}

ReportContext context()
{
    ReportContext c;
    c.filters.productionFrom = kFrom;
    c.filters.productionTo = kTo;
    c.filters.slaughterFrom = kSlaughterFrom;
    c.filters.slaughterTo = kSlaughterTo;
    c.filters.filterProductionDates = false; // the cases switch each range on
    return c;
}

struct CaptionCase {
    const char *name;
    std::function<void(ReportContext &)> set;
    QString HeaderCaptions::*caption;
    QString expected;
};

TEST(HeaderCaptions, FollowTheFilterForm)
{
    const CaptionCase cases[] = {
        {"line", [](ReportContext &c) { c.lineText = "3 - DESOSSA"; }, &HeaderCaptions::line,
         "Linha de Produção: 3 - DESOSSA"},
        {"both date filters off", [](ReportContext &) {}, &HeaderCaptions::dates, ""},
        {"only production dates", [](ReportContext &c) { c.filters.filterProductionDates = true; },
         &HeaderCaptions::dates, "Data Produção: " + range(kFrom, kTo)},
        {"only slaughter dates", [](ReportContext &c) { c.filters.filterSlaughterDates = true; },
         &HeaderCaptions::dates, "   Data Abate: " + range(kSlaughterFrom, kSlaughterTo)},
        {"both date filters",
         [](ReportContext &c) {
             c.filters.filterProductionDates = c.filters.filterSlaughterDates = true;
         },
         &HeaderCaptions::dates,
         "Data Produção: " + range(kFrom, kTo) +
             "   Data Abate: " + range(kSlaughterFrom, kSlaughterTo)},
        {"destination lines",
         [](ReportContext &c) { c.filters.destinationsText = " UE \r\n\r\nCHINA\n"; },
         &HeaderCaptions::destinations, "Destino: UE, CHINA"},
        {"blank first destination line",
         [](ReportContext &c) { c.filters.destinationsText = "  \nUSA"; },
         &HeaderCaptions::destinations, "Destino: USA"},
        {"memo of blanks", [](ReportContext &c) { c.filters.destinationsText = "   \n \t "; },
         &HeaderCaptions::destinations, "Destino: <Todos>"},
        {"no order given", [](ReportContext &) {}, &HeaderCaptions::orders, "Ordem Produção: <Todas>"},
        {"orders given", [](ReportContext &c) { c.filters.ordersText = "1001\n 1002"; },
         &HeaderCaptions::orders, "Ordem Produção: 1001, 1002"},
        {"all piece types", [](ReportContext &) {}, &HeaderCaptions::pieceTypes,
         "Tipo Peça:  Traseiro /  Ponta de Agulha /  Dianteiro"},
        {"no piece type",
         [](ReportContext &c) {
             c.filters.traseiro = c.filters.pontaAgulha = c.filters.dianteiro = false;
         },
         &HeaderCaptions::pieceTypes, "Tipo Peça: "},
        {"only Traseiro", [](ReportContext &c) { c.filters.pontaAgulha = c.filters.dianteiro = false; },
         &HeaderCaptions::pieceTypes, "Tipo Peça:  Traseiro / "},
        {"product 0", [](ReportContext &) {}, &HeaderCaptions::product, "Produto: <Todos>"},
        {"one product",
         [](ReportContext &c) {
             c.filters.product = 1234;
             c.productDescription = "PICANHA";
         },
         &HeaderCaptions::product, "Produto: 1234 - PICANHA"},
    };
    for (const CaptionCase &c : cases) {
        ReportContext ctx = context();
        c.set(ctx);
        EXPECT_EQ(headerCaptions(ctx).*c.caption, c.expected) << c.name;
    }
}

} // namespace
