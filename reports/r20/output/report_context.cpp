#include "reports/r20/output/report_context.h"

#include "reports/r20/request/report_request.h"

#include "data/shared_queries.h"
#include "errors/error.h"

namespace r20 {

const char16_t kAllOrders[] = u"<Todas>";
const char16_t kAllItems[] = u"<Todos>";

namespace {

bool blank(const QString &memoText)
{
    return memoText.trimmed().isEmpty();
}

} // namespace

QString ordersHint(const QString &memoText)
{
    return blank(memoText) ? QString::fromUtf16(kAllOrders) : QString();
}

QString destinationsHint(const QString &memoText)
{
    return blank(memoText) ? QString::fromUtf16(kAllItems) : QString();
}

std::optional<QString> productDescription(db::Connection &connection, double product)
{
    const db::Value description =
        data::BuscaCampo(connection, QStringLiteral("TULMO_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("CODIGO_PRODUTO"), QString(), db::Value::real(product));
    if (description.isNull())
        return std::nullopt;
    return description.toString();
}

QString lineText(const db::DataSet &lines, int line)
{
    const int id = lines.fieldIndex(u"ID_LINHA_PRODUCAO");
    const int text = lines.fieldIndex(u"DESCRICAO");
    for (int r = 0; r < lines.recordCount(); ++r)
        if (lines.at(r, id).toInt64() == line)
            return lines.at(r, text).toString();
    return QString::fromUtf16(kAllOrders);
}

ReportContext reportContext(db::Connection &connection, const ReportFilters &filters,
                            const FormFlags &flags)
{
    ReportContext context{filters, flags};
    context.userName = connection.userName().toUpper();
    context.lineText = lineText(loadProductionLines(connection), filters.line);
    context.ordersHint = ordersHint(filters.ordersText);
    context.destinationsHint = destinationsHint(filters.destinationsText);
    if (filters.product > 0) {
        const std::optional<QString> description = productDescription(connection, filters.product);
        if (!description)
            throw errors::ModuleError(errors::Message::ProductNotFound);
        context.productDescription = *description;
    }
    return context;
}

ReportServices reportServices(const ReportResult &result, db::Connection &connection)
{
    return {[&connection] { return data::LogotipoEmpresa(connection); },
            [&result](double op, const QDate &productionDate) {
                return result.entries(op, productionDate);
            },
            [&result](double op) { return result.line(op); }};
}

} // namespace r20
