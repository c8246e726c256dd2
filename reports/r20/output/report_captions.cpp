#include "reports/r20/output/report_captions.h"

#include "data/module_format.h"
#include "plaintext/lines.h"

#include <cmath>

namespace r20 {

namespace {

// The memo's lines, trimmed and without the blank ones, after the prefix; the hint when the memo
// holds nothing but blanks.
QString withMemo(const QString &prefix, const QString &memo, const QString &hint)
{
    if (memo.trimmed().isEmpty())
        return prefix + hint;
    return prefix + plaintext::memoItems(memo).join(QStringLiteral(", "));
}

QString dateRange(const QDate &from, const QDate &to)
{
    return data::formatShortDate(from) + QStringLiteral(" A ") + data::formatShortDate(to);
}

} // namespace

HeaderCaptions headerCaptions(const ReportContext &context)
{
    const ReportFilters &f = context.filters;
    HeaderCaptions c;
    c.line = QStringLiteral("Linha de Produção: ") + context.lineText;

    if (context.filters.filterProductionDates)
        c.dates = QStringLiteral("Data Produção: ") + dateRange(f.productionFrom, f.productionTo);
    if (context.filters.filterSlaughterDates)
        c.dates = c.dates.trimmed() + QStringLiteral("   Data Abate: ") +
                  dateRange(f.slaughterFrom, f.slaughterTo);

    c.destinations =
        withMemo(QStringLiteral("Destino: "), f.destinationsText, context.destinationsHint);
    c.orders = withMemo(QStringLiteral("Ordem Produção: "), f.ordersText, context.ordersHint);

    c.pieceTypes = QStringLiteral("Tipo Peça: ");
    if (f.traseiro)
        c.pieceTypes += QStringLiteral(" Traseiro / ");
    if (f.pontaAgulha)
        c.pieceTypes += QStringLiteral(" Ponta de Agulha / ");
    if (f.dianteiro)
        c.pieceTypes += QStringLiteral(" Dianteiro");

    // The product box shows a whole number without grouping.
    c.product = QStringLiteral("Produto: ");
    if (f.product == 0)
        c.product += QStringLiteral("<Todos>");
    else
        c.product += QString::number(std::llround(f.product)) + QStringLiteral(" - ") +
                     context.productDescription;
    return c;
}

} // namespace r20
