#include "reports/r20/report_data.h"

#include "data/shared_queries.h"
#include "db/error.h"
#include "errors/error.h"
#include "reports/r20/day_bounds.h"
#include "reports/r20/queries.h"
#include "reports/r20/request_keys.h"

#include <vector>

namespace r20 {

namespace {

enum Chave : std::int32_t { kOrdens = 1, kTiposPeca = 2, kDestinos = 3, kOrdensSemSaida = 4 };

// The 0/1 switches are bound as integers.
db::Value flag(int value) { return db::Value::int32(value); }

void requireDates(const ReportFilters &f)
{
    if (!f.productionFrom.isValid() || !f.productionTo.isValid() || !f.slaughterFrom.isValid()
        || !f.slaughterTo.isValid())
        throw errors::ModuleError(errors::Message::ReportDatesMissing);
}

} // namespace

void applyDateSwitches(const ReportFilters &filters, FormFlags &flags)
{
    flags.filtrarDataProducao = filters.filterProductionDates ? 1 : 0;
    flags.filtrarDataAbate = filters.filterSlaughterDates ? 1 : 0;
}

QStringList destinationList(const QString &memoText)
{
    QStringList list;
    for (const QString &line : memoLines(memoText))
        if (const QString value = line.trimmed(); !value.isEmpty())
            list << value;
    return list;
}

db::DataSet loadProductionLines(db::Connection &connection)
{
    return db::runningStatement(QStringLiteral("Q_LinhaProducao"),
                                [&] { return connection.query(queries::linhaProducao()); });
}

void ReportData::run(const ReportFilters &filters, FormFlags &flags)
{
    requireDates(filters);
    filters_ = filters;
    sections_.clear();   // a run that fails halfway serves no rows of the one before

    // Orders typed in the memo; none (or just "0") means the orders of the period.
    const QString typed = filters.ordersText.trimmed();
    if (typed.isEmpty() || typed == u"0") {
        data::LimpaClausulaIn(connection_, kOrdens);
        flags.filtrarOrdemProducao = 0;
    } else {
        InsereOrdemProducao(connection_, filters.ordersText);
        flags.filtrarOrdemProducao = 1;
    }
    flags.ImprimiDataEmissao = imprimeDataEmissao();
    if (flags.filtrarOrdemProducao == 0)
        insereOrdensDoPeriodo(flags);
    insereDestinos(flags);
    insereTiposPeca(flags);
    flags_ = flags;
    if (filters.includeOrdersWithoutOutputs)
        insereOrdensSemSaida();
    // The main rows, then the entries of the first one; without main rows the entries are
    // asked for order 0 on day zero and come back empty.
    openRelatorio();
    // The entries of every order section at once (the per-order binds go unused there).
    sections_.read(connection_, orderSections(relatorio_), entriesParams(filters_, flags_, 0, QDate()));
    if (relatorio_.isEmpty()) {
        openEntries(0, db::DateTime{}.date());
    } else {
        relatorio_.first();
        openEntries(relatorio_.value(u"OP").toDouble(),
                    productionDateOf(relatorio_.value(u"DATA_PRODUCAO")));
    }
}

bool ReportData::imprimeDataEmissao()
{
    db::Params params;
    params.set(QStringLiteral("codigo_empresa"), data::EmpresaAtual(connection_));
    const db::DataSet rows = db::runningStatement(
        QStringLiteral("Q_DataEmissao"), [&] { return connection_.query(queries::dataEmissao(), params); });
    if (rows.isEmpty())
        return false;
    const db::Value &value = rows.value(0);
    return !value.isNull() && value.toDouble() == 1;
}

void ReportData::insereOrdensDoPeriodo(FormFlags &flags)
{
    flags.filtrarOrdemProducao = 1;
    const ReportFilters &f = filters_;
    db::Params params;
    params.set(QStringLiteral("id_linha_producao"), db::Value::real(f.line));
    params.set(QStringLiteral("data_producao_inicial"), rangeStart(f.filterProductionDates, f.productionFrom));
    params.set(QStringLiteral("data_producao_final"), rangeEnd(f.filterProductionDates, f.productionTo));
    params.set(QStringLiteral("filtrar_data_abate"), flag(f.filterSlaughterDates));
    params.set(QStringLiteral("data_abate_inicial"), db::Value::date(f.slaughterFrom));
    params.set(QStringLiteral("data_abate_final"), dayEnd(f.slaughterTo));
    data::LimpaClausulaIn(connection_, kOrdens);
    db::runningStatement(QStringLiteral("InsereOrdensDoPeriodo"),
                         [&] { connection_.execute(queries::ordensDoPeriodo(), params); });
}

void ReportData::insereDestinos(FormFlags &flags)
{
    data::LimpaClausulaIn(connection_, kDestinos);
    flags.filtrarDestino = 0;
    // Stored trimmed: " MI" would match no destination while the header prints "MI".
    std::vector<db::Value> values;
    for (const QString &sigla : destinationList(filters_.destinationsText))
        values.push_back(db::Value::text(sigla));
    data::InsereListaClausulaIn(connection_, kDestinos, values);
    flags.filtrarDestino = values.empty() ? 0 : 1;
}

void ReportData::insereTiposPeca(FormFlags &flags)
{
    data::LimpaClausulaIn(connection_, kTiposPeca);
    flags.filtrarTipoPeca = 0;
    std::vector<db::Value> values;
    if (filters_.traseiro)
        values.push_back(db::Value::int32(1));
    if (filters_.pontaAgulha)
        values.push_back(db::Value::int32(2));
    if (filters_.dianteiro)
        values.push_back(db::Value::int32(3));
    data::InsereListaClausulaIn(connection_, kTiposPeca, values);
    flags.filtrarTipoPeca = values.empty() ? 0 : 1;
}

void ReportData::insereOrdensSemSaida()
{
    const ReportFilters &f = filters_;
    db::Params params;
    params.set(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::real(f.line));
    params.set(QStringLiteral("FILTRAR_DATA_ABATE"), flag(flags_.filtrarDataAbate));
    params.set(QStringLiteral("DATA_ABATE_INICIAL"), db::Value::date(f.slaughterFrom));
    params.set(QStringLiteral("DATA_ABATE_FINAL"), dayEnd(f.slaughterTo));
    params.set(QStringLiteral("CODIGO_PRODUTO"), db::Value::real(f.product));
    // The production dates bound whatever the state of their switch.
    params.set(QStringLiteral("DATA_INICIAL"), db::Value::date(f.productionFrom));
    params.set(QStringLiteral("DATA_FINAL"), dayEnd(f.productionTo));
    data::LimpaClausulaIn(connection_, kOrdensSemSaida);
    // One statement for the whole list, with the query's rows.
    connection_.execute(QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO)\nSELECT 4, OP FROM (\n")
                            + queries::entradasSemSaidas() + QStringLiteral("\n)"),
                        params);
}

void ReportData::openRelatorio()
{
    relatorio_ = db::DataSet();
    relatorio_ = db::runningStatement(QStringLiteral("Q_Relatorio"), [&] {
        return connection_.query(queries::relatorio(), relatorioParams(filters_, flags_));
    });
}

void ReportData::openEntries(double op, const QDate &productionDate)
{
    relEntradas_ = db::DataSet();
    relEntrTotalPorHabilit_ = db::DataSet();
    if (const EntriesData *read = sections_.find(op, productionDate)) {
        relEntradas_ = read->detailed;
        relEntrTotalPorHabilit_ = read->byQualification;
        return;
    }
    const db::Params params = entriesParams(filters_, flags_, op, productionDate);
    relEntradas_ = db::runningStatement(QStringLiteral("Q_RelEntradas"),
                                        [&] { return connection_.query(queries::relEntradas(), params); });
    relEntrTotalPorHabilit_ = db::runningStatement(QStringLiteral("Q_RelEntrTotalPorHabilit"), [&] {
        return connection_.query(queries::relEntrTotalPorHabilit(), params);
    });
}

db::Params relatorioParams(const ReportFilters &f, const FormFlags &flags)
{
    db::Params params;
    params.set(QStringLiteral("AGRUPA_LOTE_EUA"), flag(f.breakByUsLot));
    params.set(QStringLiteral("CODIGO_PRODUTO"), db::Value::real(f.product));
    params.set(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::real(f.line));
    params.set(QStringLiteral("data_inicial"), rangeStart(flags.filtrarDataProducao == 1, f.productionFrom));
    params.set(QStringLiteral("data_final"), rangeEnd(flags.filtrarDataProducao == 1, f.productionTo));
    params.set(QStringLiteral("filtrar_data_abate"), flag(flags.filtrarDataAbate));
    params.set(QStringLiteral("data_abate_inicial"), db::Value::date(f.slaughterFrom));
    params.set(QStringLiteral("data_abate_final"), dayEnd(f.slaughterTo));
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
    params.set(QStringLiteral("FILTRAR_DATA_ABATE"), flag(flags.filtrarDataAbate));
    params.set(QStringLiteral("DATA_ABATE_INICIAL"), db::Value::date(f.slaughterFrom));
    params.set(QStringLiteral("DATA_ABATE_FINAL"), dayEnd(f.slaughterTo));
    params.set(QStringLiteral("FILTRAR_DESTINO"), flag(flags.filtrarDestino));
    return params;
}

} // namespace r20
