#pragma once
// The report's data: the request's steps that turn the filters into session filter keys and
// query parameters, and the three data sets the report prints from. The window and the
// command line drive the same object.
//
//   r20::ReportData data(connection);
//   r20::applyDateSwitches(filters, flags);   // what the window's date switches keep up to date
//   data.run(filters, flags);                 // keys 1 to 5, flags, main rows, every entry
//   for each order section: data.openEntries(op, productionDate);   // from memory
//
// Keys of TULMO.CLAUSULA_IN: 1 orders to report, 2 piece types, 3 destinations, 4 orders
// with entries and no outputs, 5 the order sections of the main rows (NUMERO the order, DATA
// its production date). Every statement of a request is committed on its own; the number of
// statements does not grow with the number of orders or sections: the entries of every
// section are read by one statement per data set.

#include "db/connection.h"
#include "reports/r20/filter_state.h"
#include "reports/r20/section_entries.h"

#include <QDate>

namespace r20 {

// Sets filtrarDataProducao and filtrarDataAbate from the two date switches.
void applyDateSwitches(const ReportFilters &filters, FormFlags &flags);

class ReportData {
public:
    explicit ReportData(db::Connection &connection) : connection_(connection) {}

    // The request's data steps, in order: key 1 (typed orders, or the orders of the line
    // and period), the issue-date flag, keys 3, 2 and 4, the main rows and the entries of
    // the first row. Sets filtrarOrdemProducao, filtrarDestino, filtrarTipoPeca and
    // ImprimiDataEmissao; binds filtrarDataProducao and filtrarDataAbate as they are.
    // Errors end the request where they happen: keys written before stay written.
    // Throws InvalidOrderNumber for an order line that is no whole number, db::Error for a
    // database error, errors::ModuleError when a date of the filters is not set.
    void run(const ReportFilters &filters, FormFlags &flags);

    // Reloads both entries data sets for one order and production date, with the filters
    // and flags of the last run (the generation logic calls it for every order section).
    // A section of the main rows is served from the rows the run read; any other order and
    // date runs the per-order statements.
    void openEntries(double op, const QDate &productionDate);

    // The data sets: cds_Relatorio, cds_RelEntradas, cds_RelEntrTotalPorHabilit. They keep
    // the rows of the last run until the next one.
    db::DataSet &relatorio() { return relatorio_; }
    db::DataSet &relEntradas() { return relEntradas_; }
    db::DataSet &relEntrTotalPorHabilit() { return relEntrTotalPorHabilit_; }

private:
    bool imprimeDataEmissao();
    void insereOrdensDoPeriodo(FormFlags &flags);
    void insereDestinos(FormFlags &flags);
    void insereTiposPeca(FormFlags &flags);
    void insereOrdensSemSaida();
    void openRelatorio();

    db::Connection &connection_;
    ReportFilters filters_;
    FormFlags flags_;
    db::DataSet relatorio_, relEntradas_, relEntrTotalPorHabilit_;
    SectionEntries sections_;   // the entries of every order section of the last run
};

// The parameters of Q_Relatorio.
db::Params relatorioParams(const ReportFilters &filters, const FormFlags &flags);

// The parameters of both per-order entries statements (Q_RelEntradas,
// Q_RelEntrTotalPorHabilit) for one order and production date.
db::Params entriesParams(const ReportFilters &filters, const FormFlags &flags, double op,
                         const QDate &productionDate);

// Q_LinhaProducao: ID_LINHA_PRODUCAO and DESCRICAO of the active lines the user may see,
// "<Todas>" (0) first.
db::DataSet loadProductionLines(db::Connection &connection);

// The destination lines of the memo, trimmed, blank lines left out: what key 3 holds and
// what the report header prints.
QStringList destinationList(const QString &memoText);

} // namespace r20
