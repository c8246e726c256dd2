#pragma once
// The statements the R20 window hands to the search dialog. They carry no text typed by the
// user: the line is the line list's key, the dates are written by the program, and the orders
// and destinations already chosen are read from the session filter table (keys 1 and 3).

#include <QDate>
#include <QString>

namespace r20 {

// Production orders ("P") not in key 1, programmed between the two dates, on lines of the
// companies the user may see, of the line unless it is 0. Columns SEL, "Ordem de Produção",
// "Descrição".
QString orderSearchStatement(const QDate &from, const QDate &to, int line);

// Deboning destinations ("D") not in key 3, by abbreviation. Columns SEL, "Destino",
// "Descrição", ATIVO.
QString destinationSearchStatement();

// Every product, by code. Columns "Código", "Descrição".
QString productSearchStatement();

} // namespace r20
