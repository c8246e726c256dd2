#pragma once
// The report's request: filters in, one immutable result out.
//
//   const r20::ReportResult result = r20::runRequest(connection, filters);
//   result.flags();                           // what the request derived from the filters
//   db::DataSet rows = result.rows();         // cds_Relatorio, a reader with its own cursor
//   result.entries(op, productionDate);       // both entries data sets of one order section
//
// The request writes the session filter keys (filter_key.h says which and when), reads the
// main rows, then the entries of every order section with one statement per data set and the
// production line of every order with one more. The
// generator, the workbook, the CSV writer and the preview only read the result; the window and
// the command line only build filters. The number of statements does not grow with the number
// of orders or sections.

#include "reports/r20/request/filter_state.h"
#include "reports/r20/request/section_entries.h"

#include "db/connection.h"

#include <QDate>
#include <QStringList>

#include <map>
#include <vector>

namespace r20 {

// The production line of each order of a result, as the line list writes it ("3 - DESOSSA 3").
using OrderLines = std::map<double, QString>;

class ReportResult {
public:
    ReportResult() = default;
    ReportResult(FormFlags flags, db::DataSet rows, std::vector<OrderSection> sections,
                 SectionEntries entries, OrderLines lines = {});

    // The flags the request derived: the list filters that are on and whether the company
    // prints the issue date.
    const FormFlags &flags() const { return flags_; }
    // The main rows (cds_Relatorio), standing on the first row. A copy shares the rows.
    db::DataSet rows() const { return rows_; }
    // The order sections of the main rows, in their order.
    const std::vector<OrderSection> &sections() const { return sections_; }
    // cds_RelEntradas and cds_RelEntrTotalPorHabilit of one section; for an order and date
    // that is no section of the result, both are empty (with their fields).
    EntriesData entries(double op, const QDate &productionDate) const;
    // The production line of an order of the result; empty for any other.
    QString line(double op) const;

private:
    FormFlags flags_;
    db::DataSet rows_;
    std::vector<OrderSection> sections_;
    SectionEntries entries_;
    OrderLines lines_;
};

// Runs the request. Throws InvalidOrderNumber for an order line that is no whole number,
// db::Error for a database error, errors::ModuleError when a date of the filters is not set.
// Errors end the request where they happen: keys written before stay written.
ReportResult runRequest(db::Connection &connection, const ReportFilters &filters);

// Each date range has one bind name in every statement: data_producao_inicial/_final for the
// production days, filtrar_data_abate with data_abate_inicial/_final for the slaughter days.
// A production range whose switch is off binds the widest days (day_bounds.h), unless the
// statement reads the orders' own days whatever the switch says (HonourSwitch::No).
enum class HonourSwitch { Yes, No };
void bindProductionRange(db::Params &params, const ReportFilters &filters,
                         HonourSwitch honour = HonourSwitch::Yes);
void bindSlaughterRange(db::Params &params, const ReportFilters &filters);
// The text to send for a statement that binds the production range as the switch says. Oracle
// keeps one cursor, and so one plan, per text: the widest days of a switched-off range get a
// text of their own, marked by a comment, so a plan made for a day never reads all of history,
// nor the other way round.
QString productionRangeText(const QString &sql, const ReportFilters &filters);

// The parameters of Q_Relatorio.
db::Params relatorioParams(const ReportFilters &filters, const FormFlags &flags);

// The parameters of the entries statements for one order and production date (the set-based
// statements take them too and ignore the order and date).
db::Params entriesParams(const ReportFilters &filters, const FormFlags &flags, double op,
                         const QDate &productionDate);

// Q_LinhaProducao: ID_LINHA_PRODUCAO and DESCRICAO of the active lines the user may see,
// "<Todas>" (0) first.
db::DataSet loadProductionLines(db::Connection &connection);

// Rewrites key 3 with the memo's destinations; true when there is any.
bool writeDestinations(db::Connection &connection, const QString &memoText);

} // namespace r20
