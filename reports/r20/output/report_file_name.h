#pragma once
// The name a saved report gets: the report and the period it covers, for example
// R20_2026-11-15_2026-12-15 (the production dates when they filter, else the slaughter dates,
// else none). The command line names its files so, and the preview suggests it.

#include "reports/r20/request/filter_state.h"

#include <QString>

namespace r20 {

QString reportFileName(const ReportFilters &filters, const QString &suffix);

} // namespace r20
