#include "reports/r20/request/report_request.h"

#include "data/shared_queries.h"
#include "db/error.h"
#include "errors/error.h"
#include "plaintext/lines.h"
#include "reports/r20/request/filter_key.h"
#include "reports/r20/request/day_bounds.h"
#include "reports/r20/request/queries.h"
#include "reports/r20/request/request_keys.h"

#include <vector>

namespace r20 {

namespace {

// The 0/1 switches are bound as integers.
db::Value flag(int value)
{
    return db::Value::int32(value);
}

void requireDates(const ReportFilters &f)
{
    if (!f.productionFrom.isValid() || !f.productionTo.isValid() || !f.slaughterFrom.isValid() ||
        !f.slaughterTo.isValid())
        throw errors::ModuleError(errors::Message::ReportDatesMissing);
}

void clearKey(db::Connection &connection, FilterKey key)
{
    data::LimpaClausulaIn(connection, keyNumber(key));
}

// Key 1: the typed orders, or none (an empty memo or just "0": the orders of the period).
bool writeTypedOrders(db::Connection &connection, const ReportFilters &filters)
{
    const QString typed = filters.ordersText.trimmed();
    if (typed.isEmpty() || typed == u"0") {
        clearKey(connection, FilterKey::Orders);
        return false;
    }
    InsereOrdemProducao(connection, filters.ordersText);
    return true;
}

bool imprimeDataEmissao(db::Connection &connection)
{
    db::Params params;
    params.set(QStringLiteral("codigo_empresa"), data::EmpresaAtual(connection));
    const db::DataSet rows = db::runningStatement(QStringLiteral("Q_DataEmissao"), [&] {
        return connection.query(queries::dataEmissao(), params);
    });
    if (rows.isEmpty())
        return false;
    const db::Value &value = rows.value(0);
    return !value.isNull() && value.toDouble() == 1;
}

// Key 1: every order of the line and period.
void insereOrdensDoPeriodo(db::Connection &connection, const ReportFilters &f)
{
    db::Params params;
    params.set(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::real(f.line));
    bindProductionRange(params, f);
    bindSlaughterRange(params, f);
    clearKey(connection, FilterKey::Orders);
    db::runningStatement(QStringLiteral("InsereOrdensDoPeriodo"), [&] {
        connection.execute(productionRangeText(queries::ordensDoPeriodo(), f), params);
    });
}

// Key 2: the checked piece types; true when there is any.
bool insereTiposPeca(db::Connection &connection, const ReportFilters &f)
{
    clearKey(connection, FilterKey::PieceTypes);
    std::vector<db::Value> values;
    if (f.traseiro)
        values.push_back(db::Value::int32(1));
    if (f.pontaAgulha)
        values.push_back(db::Value::int32(2));
    if (f.dianteiro)
        values.push_back(db::Value::int32(3));
    data::InsereListaClausulaIn(connection, keyNumber(FilterKey::PieceTypes), values);
    return !values.empty();
}

// Key 4: the orders of the line and period with entries and no outputs, in one statement.
void insereOrdensSemSaida(db::Connection &connection, const ReportFilters &f)
{
    db::Params params;
    params.set(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::real(f.line));
    bindSlaughterRange(params, f);
    params.set(QStringLiteral("CODIGO_PRODUTO"), db::Value::real(f.product));
    // The orders' own production days, whatever the state of the switch.
    bindProductionRange(params, f, HonourSwitch::No);
    params.set(QStringLiteral("CHAVE_SEM_SAIDA"),
               db::Value::int32(keyNumber(FilterKey::OrdersWithoutOutputs)));
    clearKey(connection, FilterKey::OrdersWithoutOutputs);
    db::runningStatement(QStringLiteral("InsereOrdensSemSaida"), [&] {
        connection.execute(QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO)\n"
                                          "SELECT :CHAVE_SEM_SAIDA, OP FROM (\n") +
                               queries::entradasSemSaidas() + QStringLiteral("\n)"),
                           params);
    });
}

db::DataSet readRelatorio(db::Connection &connection, const ReportFilters &filters,
                          const FormFlags &flags)
{
    return db::runningStatement(QStringLiteral("Q_Relatorio"), [&] {
        return connection.query(productionRangeText(queries::relatorio(), filters),
                                relatorioParams(filters, flags));
    });
}

// Keys 1 to 4 and the flags they set.
FormFlags writeFilterKeys(db::Connection &connection, const ReportFilters &filters)
{
    FormFlags flags;
    const bool typedOrders = writeTypedOrders(connection, filters);
    flags.ImprimiDataEmissao = imprimeDataEmissao(connection);
    if (!typedOrders)
        insereOrdensDoPeriodo(connection, filters);
    flags.filtrarOrdemProducao = 1; // key 1 holds the orders either way
    flags.filtrarDestino = writeDestinations(connection, filters.destinationsText) ? 1 : 0;
    flags.filtrarTipoPeca = insereTiposPeca(connection, filters) ? 1 : 0;
    if (filters.includeOrdersWithoutOutputs)
        insereOrdensSemSaida(connection, filters);
    return flags;
}

// The line of every order of key 5, once the entries have written the sections there.
OrderLines readOrderLines(db::Connection &connection, const std::vector<OrderSection> &sections)
{
    OrderLines lines;
    if (sections.empty())
        return lines;
    const db::DataSet rows = db::runningStatement(QStringLiteral("Q_LinhasDasOrdens"), [&] {
        return connection.query(queries::linhasDasOrdens());
    });
    for (int r = 0; r < rows.recordCount(); ++r)
        lines.emplace(rows.at(r, 0).toDouble(), rows.at(r, 1).toString());
    return lines;
}

} // namespace

ReportResult::ReportResult(FormFlags flags, db::DataSet rows, std::vector<OrderSection> sections,
                           SectionEntries entries, OrderLines lines)
    : flags_(flags), rows_(std::move(rows)), sections_(std::move(sections)),
      entries_(std::move(entries)), lines_(std::move(lines))
{
}

QString ReportResult::line(double op) const
{
    const auto it = lines_.find(op);
    return it == lines_.end() ? QString() : it->second;
}

EntriesData ReportResult::entries(double op, const QDate &productionDate) const
{
    return entries_.find(op, productionDate);
}

ReportResult runRequest(db::Connection &connection, const ReportFilters &filters)
{
    requireDates(filters);
    const FormFlags flags = writeFilterKeys(connection, filters);
    db::DataSet rows = readRelatorio(connection, filters, flags);
    std::vector<OrderSection> sections = orderSections(rows);
    SectionEntries entries;
    entries.read(connection, sections, entriesParams(filters, flags, 0, QDate()));
    OrderLines lines = readOrderLines(connection, sections);
    return ReportResult(flags, std::move(rows), std::move(sections), std::move(entries),
                        std::move(lines));
}

bool writeDestinations(db::Connection &connection, const QString &memoText)
{
    clearKey(connection, FilterKey::Destinations);
    // Stored trimmed: " MI" would match no destination while the header prints "MI".
    std::vector<db::Value> values;
    for (const QString &sigla : plaintext::memoItems(memoText))
        values.push_back(db::Value::text(sigla));
    data::InsereListaClausulaIn(connection, keyNumber(FilterKey::Destinations), values);
    return !values.empty();
}

db::DataSet loadProductionLines(db::Connection &connection)
{
    return db::runningStatement(QStringLiteral("Q_LinhaProducao"),
                                [&] { return connection.query(queries::linhaProducao()); });
}

void bindProductionRange(db::Params &params, const ReportFilters &f, HonourSwitch honour)
{
    const bool on = honour == HonourSwitch::No || f.filterProductionDates;
    params.set(QStringLiteral("data_producao_inicial"), rangeStart(on, f.productionFrom));
    params.set(QStringLiteral("data_producao_final"), rangeEnd(on, f.productionTo));
}

QString productionRangeText(const QString &sql, const ReportFilters &f)
{
    return f.filterProductionDates ? sql : sql + QStringLiteral("\n/* every production day */");
}

void bindSlaughterRange(db::Params &params, const ReportFilters &f)
{
    // The flag makes the range inert when off; the bounds are bound either way.
    params.set(QStringLiteral("filtrar_data_abate"), flag(f.filterSlaughterDates ? 1 : 0));
    params.set(QStringLiteral("data_abate_inicial"), dayStart(f.slaughterFrom));
    params.set(QStringLiteral("data_abate_final"), dayEnd(f.slaughterTo));
}

db::Params relatorioParams(const ReportFilters &f, const FormFlags &flags)
{
    db::Params params;
    params.set(QStringLiteral("AGRUPA_LOTE_EUA"), flag(f.breakByUsLot));
    params.set(QStringLiteral("CODIGO_PRODUTO"), db::Value::real(f.product));
    params.set(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::real(f.line));
    bindProductionRange(params, f);
    bindSlaughterRange(params, f);
    params.set(QStringLiteral("filtrar_tipo_peca"), flag(flags.filtrarTipoPeca));
    params.set(QStringLiteral("filtrar_destino"), flag(flags.filtrarDestino));
    return params;
}

db::Params entriesParams(const ReportFilters &f, const FormFlags &flags, double op,
                         const QDate &productionDate)
{
    db::Params params;
    params.set(QStringLiteral("DATA_PRODUCAO"), sectionDay(productionDate));
    params.set(QStringLiteral("CODIGO_PRODUTO"), db::Value::real(f.product));
    params.set(QStringLiteral("ID_TABELA_PCP"), db::Value::real(op));
    params.set(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::real(f.line));
    params.set(QStringLiteral("AGRUPAR_HABILITACAO"),
               db::Value::real(f.groupEntriesByQualification ? 1 : 0));
    bindSlaughterRange(params, f);
    params.set(QStringLiteral("filtrar_destino"), flag(flags.filtrarDestino));
    return params;
}

} // namespace r20
