#pragma once
// The keys of the session filter table, TULMO.CLAUSULA_IN, as report R20 uses them.
//
// The table
// ---------
// TULMO.CLAUSULA_IN holds lists, one per key (CHAVE), one value per row in NUMERO, DATA or
// CARACTER. Every database session sees only its own rows (a temporary table on Oracle, the
// session's private schema on the embedded database), so two windows on two connections never
// see each other's lists. Rows are never committed away: a key's rows live until that key is
// cleared (data::LimpaClausulaIn), which is how every list is rebuilt: clear, then insert.
// The report's statements read a key as a list: a sub-select of one column where CHAVE is the
// key, under IN, EXISTS or NOT EXISTS.
//
// The keys
// --------
// Orders (1), NUMERO: the production orders to report.
//   Written by the request: the orders typed in the order memo (InsereOrdemProducao), or,
//   when none is typed, every order of the line and period (InsereOrdensDoPeriodo). Also
//   written by the window: cleared when it is shown, rewritten from the memo before an order
//   search, so the search offers only orders not chosen yet.
//   Read by the order search, Q_Relatorio (branch A), and the entries' output check.
//   Failure: an order line that is no whole number stops the writing at that line; the key
//   holds the orders of the lines before it until the next search or request rewrites it.
//
// PieceTypes (2), NUMERO: the checked piece types, 1 traseiro, 2 ponta de agulha,
//   3 dianteiro. Written by the request; read by Q_Relatorio only when its switch is on
//   (some type checked). The entries ignore it.
//
// Destinations (3), CARACTER: the destination abbreviations of the destination memo,
//   trimmed. Written by the request (rebuilt from the memo) and appended to by the
//   destination search (so what was just chosen is not offered again). Read by
//   Q_Relatorio and the entries' output check when their switch is on, and by the
//   destination search.
//
// OrdersWithoutOutputs (4), NUMERO: orders of the line and period with entries but no
//   outputs (Q_EntradasSemSaidas), written by the request in one INSERT … SELECT. Read by
//   Q_Relatorio's branch B (those orders are reported with zeros) and by the entries, whose
//   branches for orders with outputs leave them out and whose last branch takes only them.
//
// OrderSections (5), NUMERO and DATA: the order sections of the request's main rows, each
//   order with the production date of its first row (DATA null when that row has none).
//   Written by the request after the main rows are read; read by the set-based entries
//   statements, which join it in place of the per-order binds, so the entries of every
//   section come back from one statement per data set, and by Q_LinhasDasOrdens, the line of
//   each order for the yield's table.
//
// Order and failures
// ------------------
// A request writes 1, reads the issue-date setting, fills 1 from the period when needed, then
// writes 3, 2, 4, reads the main rows, writes 5, reads the entries and the orders' lines. Every
// statement is committed on its own. A failure ends the request where it happens: the keys written
// before stay as written and the later ones keep the previous request's rows. Nothing reads a key that
// the same request has not rewritten first, so stale rows never reach a report; the next request
// rewrites them all.

#include <cstdint>

namespace r20 {

enum class FilterKey : std::int32_t {
    Orders = 1,
    PieceTypes = 2,
    Destinations = 3,
    OrdersWithoutOutputs = 4,
    OrderSections = 5,
};

// The number stored in CHAVE.
constexpr std::int32_t keyNumber(FilterKey key)
{
    return static_cast<std::int32_t>(key);
}

} // namespace r20
