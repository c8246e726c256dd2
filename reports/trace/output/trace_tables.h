#pragma once
// A trace as tables for programs and auditors, the same rows in the workbook and in CSV:
//   events   one row per event: a quarter received from another plant ("RECEBIMENTO"), a
//            quarter weighed into deboning ("DESOSSA"), a box made ("CAIXA"), with the columns
//            an auditor filters on (order, code, kill number, slaughter lot, SIF, destination…);
//   balance  one row per order reached: kilograms in and out, yield, "não rastreado", the
//            traced share and the one-slaughterhouse, one-day rule;
//   findings one row per finding.
// Cells are values (numbers, dates, texts), never text in a locale's form.

#include "reports/trace/request/trace_result.h"

#include "db/value.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace trace {

// How a column's numbers read: as they are, whole, kilograms (three decimals), a share (0..1)
// or a percentage (0..100, one decimal).
enum class ColumnKind { Plain, Whole, Kg, Share, Percent };

struct TraceColumn {
    QString field;   // CSV header, upper case ASCII: "KG_ATRIBUIVEL"
    QString caption; // workbook header, Portuguese: "Kg atribuível"
    ColumnKind kind = ColumnKind::Plain;
};

struct TraceTable {
    QString sheet;   // "Eventos"
    QString csvFile; // "rastreio.csv"
    std::vector<TraceColumn> columns;
    std::vector<std::vector<db::Value>> rows;
};

TraceTable eventTable(const TraceResult &result);
TraceTable balanceTable(const TraceResult &result);
TraceTable findingTable(const TraceResult &result);
// The three, in that order.
std::vector<TraceTable> traceTables(const TraceResult &result);

// The event names of the first column.
QString eventName(const TraceInput &input); // "RECEBIMENTO" or "DESOSSA"
inline const QString kBoxEvent = QStringLiteral("CAIXA");

} // namespace trace
