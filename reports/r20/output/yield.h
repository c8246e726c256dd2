#pragma once
// The deboning yield of a request: for every order section, the kilograms that entered it (the
// weights of the entries list the report prints for it) against the kilograms it produced (every
// output row the report prints for it), and the share of the entered weight each product took.
// The request's figure is the quotient of the sums, never an average of percentages.
//
//   const r20::RequestYield y = r20::requestYield(result, filters);
//   r20::yieldLine(y.sections.front());   // "Entrada: 1.250,000 kg   Produção: 862,500 kg Rendimento:
//   69,0 %"
//
// Only the request's result is read: no statement runs.

#include "reports/r20/request/filter_state.h"
#include "reports/r20/request/section_entries.h"

#include "db/dataset.h"
#include "plaintext/module_locale.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace r20 {

class ReportResult;

// produced / entered * 100; none when nothing entered (never a division by zero).
std::optional<double> yieldPercent(double produced, double entered);

struct ProductYield {
    double code = 0;
    QString description;
    double produced = 0;         // kg
    std::optional<double> share; // % of the section's entered weight
};

struct SectionYield {
    double op = 0;
    QDate productionDate;             // of the section's first row
    QString line;                     // the order's production line, "3 - DESOSSA 3"
    double entered = 0, produced = 0; // kg
    std::optional<double> percent;
    std::vector<ProductYield> products; // by product code
};

struct RequestYield {
    std::vector<SectionYield> sections; // in the report's order
    double entered = 0, produced = 0;
    std::optional<double> percent;
    // A product or destination filter was on: the outputs are those reported, not the orders'
    // whole production.
    bool filtered = false;
};

// The entries of an order section, as the report loads them.
using EntriesOf = std::function<EntriesData(double op, const QDate &productionDate)>;
// The production line of an order, as the request's result holds it.
using LineOf = std::function<QString(double op)>;

// Over the main rows (cds_Relatorio, read without moving their cursor), the entries of each
// section and the orders' lines; the entries list counted is the one the report shows for
// `filters`.
RequestYield requestYield(const db::DataSet &rows, const EntriesOf &entries, const LineOf &line,
                          const ReportFilters &filters);
RequestYield requestYield(const ReportResult &result, const ReportFilters &filters);

// Texts in the report's formats and the locale's separators: kilograms with three decimals,
// percentages with one and " %", "—" for none.
QString weightText(double kg, const QLocale &locale = plaintext::moduleLocale());
QString percentText(std::optional<double> percent, const QLocale &locale = plaintext::moduleLocale());
QString yieldLine(const SectionYield &section, const QLocale &locale = plaintext::moduleLocale());

} // namespace r20
