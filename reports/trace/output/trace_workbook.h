#pragma once
// The trace as an Excel workbook an auditor sorts and filters: "Eventos" (one row per
// receiving, deboning weighing and box), "Balanço" (one row per order) and "Achados" (one row
// per finding), the tables of trace_tables.h; numbers are numbers, dates dates.

#include "reports/trace/request/trace_result.h"

#include <QString>

namespace trace {

// Throws errors::ModuleError naming the file when it cannot be written.
void writeTraceWorkbook(const QString &path, const TraceResult &result);

} // namespace trace
