#include "reports/r20/output/report_layout.h"

#include "reports/r20/output/report_elements.h"

#include <QColor>

#include <algorithm>
#include <vector>

namespace r20 {

using namespace reporting;

namespace {

constexpr auto kWhole = "#,0;-#,0";
constexpr auto kThree = "#,0.000;-#,0.000";
const QColor kHeaderGrey(238, 238, 238);
const QColor kBandGrey(239, 239, 239);
constexpr double kPrintableWidth = 184.6;

Element withHeight(Element e, double height)
{
    e.height = height;
    return e;
}

Element hidden(Element e)
{
    e.visible = false;
    return e;
}

Element multiLine(Element e)
{
    e.wordWrap = true;
    return e;
}

// ppHeaderBand1: logo, title, the filter summary, the report code and the inspection line.
Band pageHeader()
{
    const Font caption = arial(9, false, true);
    return band(
        "ppHeaderBand1", 49.2,
        {
            picture(element::logo, 2.1, 2.1, 47.9, 16.1),
            withHeight(
                field(element::title, "PROCESSO", 53.4, 3.4, 131.2, arial(14, true), Align::Right),
                5.8),
            hline("ppLineCabecalho1", 0, 18.8, kPrintableWidth),
            label(element::lineCaption, "Linha de Produção:", 2.1, 19.3, caption),
            label(element::datesCaption, "Data Produção:", 7.4, 23.3, caption),
            label(element::ordersCaption, "Ordem Produção:", 4.2, 27.3, caption),
            label(element::destinationsCaption, "Destino: ", 16.9, 31.2, caption),
            label(element::pieceTypesCaption, "Tipo Peça: ", 13.8, 35.2, caption),
            label(element::productCaption, "Produto: ", 16.9, 39.2, caption),
            filledRect("ppShapeCodigo", 174.4, 37.0, 10.6, 6.4, kHeaderGrey),
            withHeight(label("ppLabelCodigo", "R20", 175.7, 37.8, arial(11, true), Align::Right, 7.1),
                       4.7),
            hline("ppLineCabecalho2", 0, 43.9, 185.2),
            withHeight(field(element::inspectionLine, "SIF", 0.3, 46.0, 183.4, arial(8, false, true)),
                       2.9),
        });
}

// ppFooterBand1: signature block, maker, user, issue date and page number.
Band pageFooter()
{
    const Font signature = arial(8, false, true);
    const Font text = arial(9);
    // The page number grows to the right of its place, so numbers of several digits stay clear
    // of "Pag.:".
    return band(
        "ppFooterBand1", 24.1,
        {
            hline(element::signatureLine1, 0, 13.2, 56.9),
            label(element::signatureCaption1, "Inspetor da Rastreabilidade", 10.1, 13.2, signature,
                  Align::Center, 36.8),
            hline(element::signatureLine2, 125.4, 13.2, 56.9),
            label(element::signatureCaption2, "Supervisor da Rastreabilidade", 134.1, 13.2, signature,
                  Align::Center, 39.2),
            hline("ppLineRodape", 0, 19.3, 185.2),
            label("ppLabelFabricante", "TREVALDO Software", 0, 19.8, text),
            label("ppLabelUsuario", "Usuario:", 64.3, 19.8, text, Align::Right, 13.5),
            field(element::userName, "NOME_USUARIO", 79.4, 19.8, 0, text),
            label(element::issueDateCaption, "Emissão:", 131.2, 19.8, text),
            systemVariable(element::issueDate, SystemVariable::PrintDate, 145.0, 19.8, 14.3, text),
            label("ppLabelPagina", "Pag.:", 170.4, 19.8, text),
            systemVariable("ppSystemVariablePagina", SystemVariable::PageNumber, 179.1, 19.8, 0, text),
        });
}

// ppDetailBand1: one product row.
Band productRow()
{
    const Font f = arial(7);
    return band(
        "ppDetailBand1", 4.2,
        {
            field("ppDBTextCodigoProduto", "CODIGO_PRODUTO", 0.5, 0, 11.4, f, Align::Right),
            multiLine(field("ppDBMemoDescricaoProduto", "DESCRICAO_PRODUTO", 12.7, 0, 46.8, f)),
            field("ppDBTextRastreabilidade", "CODIGO_RASTREABILIDADE", 59.8, 0, 26.5, f, Align::Center),
            field("ppDBTextQuantidade", "QUANTIDADE", 86.8, 0, 7.1, f, Align::Right, kWhole),
            field("ppDBTextVolume", "VOLUME", 94.7, 0, 13.8, f, Align::Right, kWhole),
            field("ppDBTextPeso", "PESO", 109.0, 0, 14.6, f, Align::Right, kThree),
            field("ppDBTextOP", "OP", 123.8, 0, 14.0, f, Align::Right),
            field("ppDBTextConservacao", "CONSERVACAO", 138.6, 0, 17.5, f),
            multiLine(field("ppDBMemoDestino", "DESTINO", 156.4, 0, 28.6, f)),
        });
}

// ppRegion1: the caption row of the products table.
Element productCaptions()
{
    const Font f = arial(7, true, true);
    Element e = region(
        "ppRegion1", 0, 6.35, kPrintableWidth, 8.7,
        {
            filledRect("ppShapeTitulos", 0, 0.8, 185.2, 7.7, kBandGrey),
            label("ppLabelProduto", "Produto", 2.6, 4.5, f, Align::Left, 9.3),
            label("ppLabelDescricao", "Descrição", 12.7, 4.5, f, Align::Left, 46.8),
            label("ppLabelCodigoDe", "Código de", 59.8, 1.3, f, Align::Center, 26.5),
            label("ppLabelRastreabilidade", "Rastreabilidade", 59.8, 4.5, f, Align::Center, 26.5),
            label("ppLabelPecas", "Peças", 86.8, 4.5, f, Align::Left, 7.1),
            label("ppLabelVolume", "Volume (cx)", 94.7, 4.5, f, Align::Left, 13.8),
            label("ppLabelPeso", "Peso", 109.0, 4.5, f, Align::Right, 14.6),
            label("ppLabelOP", "O.P.", 123.8, 4.5, f, Align::Right, 14.0),
            label("ppLabelConservacao", "Conservação", 138.6, 4.2, f, Align::Left, 15.3),
            label("ppLabelDestino", "Destino", 156.4, 4.5, f, Align::Left, 15.3),
        });
    e.shiftRelativeTo = "rgnSubReports";
    return e;
}

// ppChildReport1: the detailed entries list.
std::shared_ptr<Report> detailedEntries(db::DataSet *data)
{
    auto r = std::make_shared<Report>();
    r->name = "ppChildReport1";
    r->data = data;
    const Font caption = arial(8, true, true);
    r->title = band("ppTitleBand1", 8.7,
                    {
                        filledRect("ppShapeEntradas1", 0.3, 0, kPrintableWidth, 8.7, kBandGrey),
                        label("ppLabelEntradas1", "Entradas", 0.3, 4.0, caption),
                        label("ppLabelOP1", "O.P.", 44.7, 4.0, caption, Align::Right, 6.1),
                        label("ppLabelRastreabilidade1", "Rastreabilidade", 52.4, 4.0, caption),
                        label("ppLabelCertificado1", "Certificado", 79.1, 4.0, caption),
                        label("ppLabelDataAbate1", "Data Abate", 113.8, 4.0, caption),
                        label("ppLabelEmbalagem1", "Embalagem", 131.0, 4.0, caption, Align::Left, 17.2),
                        label("ppLabelPecas1", "Peças", 149.0, 4.0, caption, Align::Right, 9.3),
                        label("ppLabelPeso1", "Peso", 159.0, 4.0, caption, Align::Right, 16.4),
                        label("ppLabelSIF1", "SIF", 177.0, 4.0, caption, Align::Right, 8.2),
                    });
    const Font f = arial(8);
    Element op = field("ppDBTextOP1", "OP", 38.3, 0.3, 12.4, f, Align::Right);
    op.reprintOnOverflow = true;
    r->detail = band(
        "ppDetailBand2", 4.2,
        {
            multiLine(field(element::entryDescription, "DESCRICAO", 0.3, 0.3, 36.8, arial(8, true))),
            op,
            field("ppDBTextRastreabilidade1", "RASTREABILIDADE", 52.4, 0.3, 25.7, f),
            multiLine(field("ppDBMemoCertificado", "CERTIFICADO_SANITARIO", 79.1, 0.3, 33.6, f)),
            field("ppDBTextDataAbate1", "DATA_ABATE", 113.8, 0.3, 16.4, f),
            field("ppDBTextEmbalagem1", "DATA_PRODUCAO", 131.0, 0.3, 16.7, f),
            field("ppDBTextTotal1", "TOTAL", 149.0, 0.3, 9.3, f, Align::Right, kWhole),
            field("ppDBTextPeso1", "PESO", 159.0, 0.3, 16.4, f, Align::Right, kThree),
            field("ppDBTextSIF1", "SIF", 175.7, 0.3, 9.5, f, Align::Right),
        });
    const Font total = arial(7, true);
    r->summary = band("ppSummaryBand1", 5.8,
                      {
                          hline("ppLineTotal1", 0, 0.5, kPrintableWidth),
                          sum("ppDBCalc11", "TOTAL", {}, 149.0, 158.2, 2.4, total, kWhole),
                          sum("ppDBCalc12", "PESO", {}, 157.7, 175.4, 2.4, total, kThree),
                      });
    return r;
}

// ppChildReport2: the entries grouped by piece type, with the qualification of each row.
std::shared_ptr<Report> groupedEntries(db::DataSet *data)
{
    auto r = std::make_shared<Report>();
    r->name = "ppChildReport2";
    r->data = data;
    const Font caption = arial(8, true, true);
    r->title = band("ppTitleBand2", 7.7,
                    {
                        filledRect("ppShapeEntradas2", 0, 0, kPrintableWidth, 7.7, kBandGrey),
                        label("ppLabelEntradas2", "Entradas", 0.8, 3.2, caption),
                        label("ppLabelRastreabilidade2", "Rastreabilidade", 46.8, 3.2, caption),
                        label("ppLabelHabilitacao2", "Habilitação", 77.0, 3.2, caption),
                        label("ppLabelDataAbate2", "Data Abate", 100.5, 3.2, caption),
                        label("ppLabelEmbalagem2", "Embalagem", 123.5, 3.2, caption, Align::Left, 17.2),
                        label("ppLabelPecas2", "Peças", 144.7, 3.2, caption, Align::Right, 11.1),
                        label("ppLabelPeso2", "Peso", 157.1, 3.2, caption, Align::Right, 15.3),
                        label("ppLabelSIF2", "SIF", 177.3, 3.2, caption, Align::Right, 6.9),
                    });
    const Font f = arial(8);
    r->detail = band("ppDetailBand3", 4.5,
                     {
                         field("ppDBTextDescricao2", "DESCRICAO", 0, 0, 0, arial(8, true, true)),
                         field("ppDBTextRastreabilidade2", "RASTREABILIDADE", 48.9, 0, 24.6, f),
                         field("ppDBTextHabilitacao2", "HABILITACAO", 77.3, 0.3, 17.2, f),
                         field("ppDBTextDataAbate2", "DATA_ABATE", 101.1, 0.3, 16.7, f),
                         field("ppDBTextEmbalagem2", "DATA_PRODUCAO", 124.1, 0.3, 16.7, f),
                         field("ppDBTextTotal2", "TOTAL", 144.7, 0.3, 11.1, f, Align::Right, kWhole),
                         field("ppDBTextPeso2", "PESO", 158.2, 0.3, 15.3, f, Align::Right, kThree),
                         field("ppDBTextSIF2", "SIF", 175.4, 0.3, 8.7, f, Align::Right),
                     });
    r->detail.fixedHeight = true;
    const Font subtotal = arial(7, true);
    Group byPieceType =
        group("ppGroup2", "DESCRICAO", band("ppGroupHeaderBand2", 0.3),
              band("ppGroupFooterBand2", 4.8,
                   {
                       hline("ppLineSubtotal2", 0, 0, kPrintableWidth),
                       sum("ppDBCalc4", "TOTAL", "ppGroup2", 138.6, 155.8, 0, subtotal, kWhole),
                       sum("ppDBCalc5", "PESO", "ppGroup2", 158.2, 174.1, 0, subtotal, kThree),
                   }));
    byPieceType.keepTogether = true;
    r->groups = {byPieceType};
    const Font total = arial(8, true);
    r->summary = band("ppSummaryBand2", 7.4,
                      {
                          hline("ppLineTotalGeral1", 0, 0, kPrintableWidth),
                          label("ppLabelTotalGeral", "TOTAL GERAL", 0.8, 1.9, arial(8, true, true)),
                          sum("ppDBCalc6", "TOTAL", {}, 138.6, 155.8, 2.1, total, kWhole),
                          sum("ppDBCalc7", "PESO", {}, 156.9, 174.1, 2.1, total, kThree),
                          hline("ppLineTotalGeral2", 0, 5.6, kPrintableWidth),
                      });
    return r;
}

// ppGroupHeaderBand3: the entries of the order, then the caption row below their end.
Band orderHeader(db::DataSet *entries, db::DataSet *entriesByQualification)
{
    return band("ppGroupHeaderBand3", 16.1,
                {
                    region("rgnSubReports", 0, 0.5, 185.2, 5.6,
                           {
                               subReport(element::detailedEntries, 0, 0.8, 185.2, 4.0,
                                         detailedEntries(entries)),
                               subReport(element::entriesByQualification, 0, 0.8, 185.2, 4.0,
                                         groupedEntries(entriesByQualification)),
                           }),
                    productCaptions(),
                });
}

std::vector<Group> groups(db::DataSet *entries, db::DataSet *entriesByQualification)
{
    const Font total = arial(7, true);
    Group order =
        group("ppGroup1", "OP", band("ppGroupHeaderBand1", 0),
              band("ppGroupFooterBand1", 5.3,
                   {
                       hline("ppLineTotalOP1", 0, 0.3, kPrintableWidth),
                       label("ppLabelTotalOP", "TOTAL", 0.8, 0.8, total),
                       sum("ppDBCalc8", "QUANTIDADE", "ppGroup1", 76.7, 93.9, 0.8, total, kWhole),
                       sum("ppDBCalc9", "VOLUME", "ppGroup1", 91.3, 108.5, 0.8, total, kWhole),
                       sum("ppDBCalc10", "PESO", "ppGroup1", 106.4, 123.6, 0.8, total, kThree),
                       hline("ppLineTotalOP2", 0, 4.2, kPrintableWidth),
                       hidden(label(element::orderYield, "", 0.8, 5.3, total)),
                   }));
    order.newPage = true;

    Group orderSection = group(element::orderGroup, "OP", orderHeader(entries, entriesByQualification),
                               band("ppGroupFooterBand3", 0));

    Group qualification =
        group(element::qualificationGroup, "HABILITACAO",
              band("ppGroupHeaderBand4", 4.5,
                   {
                       field("ppDBTextHabilitacao", "HABILITACAO", 0, 0.8, 100.8, arial(7, true, true)),
                   }),
              band("ppGroupFooterBand4", 0));

    Group usLot = group(element::usLotGroup, "ID_LOTE_SEPARACAO",
                        band("ppGroupHeaderBand6", 5.6,
                             {
                                 label(element::usLotCaption, "Lote EUA:", 4.4, 1.1, arial(7, true),
                                       Align::Right, 11.7),
                                 field("ppDBTextLote", "ID_LOTE_SEPARACAO", 16.7, 1.2, 53.1, arial(7)),
                             }),
                        band("ppGroupFooterBand6", 0));
    usLot.header.fixedHeight = true;

    Group destination =
        group("ppGroup5", "DESTINO", band("ppGroupHeaderBand5", 0),
              band("ppGroupFooterBand5", 4.8,
                   {
                       filledRect("ppShapeTotalDestino", 0, 0, kPrintableWidth, 4.8, kBandGrey),
                       label("ppLabelTotalDestino", "TOTAL DO DESTINO:", 5.0, 0.5, total),
                       sum("ppDBCalc3", "QUANTIDADE", "ppGroup5", 76.7, 93.9, 0.5, total, kWhole),
                       sum("ppDBCalc1", "VOLUME", "ppGroup5", 91.3, 108.5, 0.5, total, kWhole),
                       sum("ppDBCalc2", "PESO", "ppGroup5", 109.0, 123.6, 0.5, total, kThree),
                   }));
    return {order, orderSection, qualification, usLot, destination};
}

// The elements of a band of the given kind, left to right.
template <class Kind>
std::vector<const Element *> leftToRight(const Band &band)
{
    std::vector<const Element *> found;
    for (const Element &e : band.elements)
        if (e.as<Kind>())
            found.push_back(&e);
    std::stable_sort(found.begin(), found.end(),
                     [](const Element *a, const Element *b) { return a->left < b->left; });
    return found;
}

} // namespace

std::vector<EntriesColumn> entriesColumns(bool byQualification)
{
    const std::shared_ptr<Report> list =
        byQualification ? groupedEntries(nullptr) : detailedEntries(nullptr);
    // Read left to right, the title band's n-th caption heads the detail band's n-th field.
    const std::vector<const Element *> captions = leftToRight<Label>(list->title);
    const std::vector<const Element *> fields = leftToRight<DataField>(list->detail);
    std::vector<EntriesColumn> columns;
    for (std::size_t i = 0; i < fields.size() && i < captions.size(); ++i)
        columns.push_back({fields[i]->as<DataField>()->field, captions[i]->as<Label>()->caption});
    return columns;
}

Band reportPageHeader()
{
    return pageHeader();
}

Band reportPageFooter()
{
    return pageFooter();
}

std::unique_ptr<Report> buildReportLayout(db::DataSet *rows, db::DataSet *entries,
                                          db::DataSet *entriesByQualification,
                                          std::shared_ptr<Report> yieldSummary)
{
    auto r = std::make_unique<Report>();
    r->name = "ppRelatorio";
    r->page = PageSetup{}; // A4 portrait, 12.7 mm margins
    r->data = rows;
    r->pageHeader = pageHeader();
    r->pageFooter = pageFooter();
    r->groups = groups(entries, entriesByQualification);
    r->detail = productRow();
    r->summary = band(
        element::summaryBand, 0,
        {
            hidden(label(element::noRowsMessage,
                         "Nenhum registro encontrado para os filtros informados.", 0, 4.0,
                         arial(10, true))),
            hidden(subReport(element::yieldSummary, 0, 0, kPrintableWidth, 0, std::move(yieldSummary))),
        });
    return r;
}

} // namespace r20
