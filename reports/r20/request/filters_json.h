#pragma once
// The filters as JSON, for the request a PDF carries (parametros.json) and for running that
// request again: every field by its name, dates as YYYY-MM-DD (empty when not set or when their
// range is switched off), the order and destination lists as arrays. Reading back refuses what it
// cannot take as it was written.

#include "reports/r20/request/filter_state.h"

#include <QJsonObject>

namespace r20 {

QJsonObject filtersToJson(const ReportFilters &filters);
// Throws errors::ModuleError (InvalidFile) naming `source` when a field is missing or of the
// wrong kind.
ReportFilters filtersFromJson(const QJsonObject &json, const QString &source);

} // namespace r20
