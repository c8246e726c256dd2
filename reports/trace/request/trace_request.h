#pragma once
// The trace's request: the start written to the session filter table, one level read each way,
// the orders reached read with their balance, their inputs and their boxes. A constant number of
// statements whatever the size of the trace (seven), each keeping to the companies the user may
// see; nothing but the trace's own keys (trace_key.h) is written.
//
//   trace::TraceResult r = trace::runTrace(connection, trace::TraceStart::box(48213));
//   r.message();   // empty, or "Nada encontrado para rastrear: Caixa (lote): 48213. …"
//
// A start that names nothing gives an empty result with its message, never an error; a
// database failure throws as any statement of the module does.

#include "reports/trace/request/trace_result.h"
#include "reports/trace/request/trace_start.h"

#include "db/connection.h"

namespace trace {

TraceResult runTrace(db::Connection &connection, const TraceStart &start);

} // namespace trace
