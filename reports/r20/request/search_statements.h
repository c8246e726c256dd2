#pragma once
// The statements the R20 window hands to the search dialog. They carry no values: the dates
// and the line are bound, and the orders and destinations already chosen are read from the
// session filter table (keys 1 and 3).

#include "db/params.h"

#include <QDate>
#include <QString>

namespace r20 {

struct SearchStatement {
    QString sql;
    db::Params params;
};

// Production orders ("P") not in key 1, programmed on the days from `from` to `to`, on lines of
// the companies the user may see, of the line unless it is 0. Columns SEL, "Ordem de Produção",
// "Descrição".
SearchStatement orderSearchStatement(const QDate &from, const QDate &to, int line);

// Deboning destinations ("D") not in key 3, by abbreviation. Columns SEL, "Destino",
// "Descrição", ATIVO.
QString destinationSearchStatement();

// Every product, by code. Columns "Código", "Descrição".
QString productSearchStatement();

} // namespace r20
