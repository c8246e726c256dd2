#pragma once
// The trace of a row of the R20 report (a drill-down from the preview) and the trace dialog the
// window opens: an entries row traces its traceability code forward (the code holds the slaughter
// day; a row without one, its certificate); an outputs row traces its order backward.
//
//   r20::openTrace(connection, parent, r20::traceStartOf(key), r20::showTraceDialog);

#include "reports/r20/output/row_key.h"
#include "reports/trace/request/trace_start.h"

#include "db/connection.h"

#include <functional>
#include <optional>

class QWidget;

namespace trace {
class TF_Rastreio;
}

namespace r20 {

// None for a key of no row of this report, or a row without anything to trace from.
std::optional<trace::TraceStart> traceStartOf(const QString &key);
std::optional<trace::TraceStart> traceStartOf(const RowKey &key);

// How the trace dialog is shown; by default modal (showTraceDialog), tests answer it.
using TraceDialogShow = std::function<void(trace::TF_Rastreio &dialog)>;
void showTraceDialog(trace::TF_Rastreio &dialog);

// The trace dialog on `connection`; with a start, filled in with it and traced as soon as the
// dialog shows. Over the modal window on top when there is one (the preview), else `parent`.
void openTrace(db::Connection &connection, QWidget *parent,
               const std::optional<trace::TraceStart> &start, const TraceDialogShow &show);

} // namespace r20
