#pragma once
// The keys of the session filter table, TULMO.CLAUSULA_IN, as the trace uses them (the table
// and its rules: reports/r20/request/filter_key.h). R20 uses keys 1 to 5; the trace's keys are
// apart from them, so a trace run from the R20 window leaves the report's lists as they were.
//
// TracedInputs (20), NUMERO: the weighings (ID_PESAGEM_DESOSSA) the start names: those of a
//   carcass, of the carcasses of a slaughter lot, those printed with a traceability code, those
//   of a quarter lot, every weighing of a production order or of the orders of a certificate.
// StartBoxes (21), NUMERO: the boxes (ID_LOTE_ENTRADA) the start names: a box, the boxes of a
//   sales order, every box of a production order or of the orders of a certificate.
// InputsBackward (22), NUMERO: every weighing of the orders of the start boxes (backward).
// BoxesForward (23), NUMERO: every box of the orders of the traced inputs (forward).
// ReachedOrders (24), NUMERO: the orders (ID_TABELA_PCP) of keys 20 and 21.
//
// Written by the trace's request, in this order, each in one INSERT … SELECT: 20 and 21 from the
// start, 22 and 23 from them, 24; all five are cleared first. Read by the request's three reads
// (orders with their balance, inputs, boxes). The start statements keep to the companies the
// user may see, so no later key holds another company's rows.

#include <cstdint>

namespace trace {

enum class TraceKey : std::int32_t {
    TracedInputs = 20,
    StartBoxes = 21,
    InputsBackward = 22,
    BoxesForward = 23,
    ReachedOrders = 24,
};

constexpr std::int32_t keyNumber(TraceKey key)
{
    return static_cast<std::int32_t>(key);
}

} // namespace trace
