#pragma once
// The small shared routines on the module's connection: the session filter table
// TULMO.CLAUSULA_IN, the session's company and four one-statement reads. Each call sends
// exactly one statement, except InsereListaClausulaIn (one batch per run of one column).

#include "db/connection.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace data {

// Deletes every row of the key.
void LimpaClausulaIn(db::Connection &connection, std::int32_t chave);

// Inserts one row of the key; the value's kind chooses the column: NUMERO (16/32-bit signed,
// byte, single, double, currency), DATA (date-time) or CARACTER (8-bit or Unicode string).
// Any other kind raises "Tipo de dado inválido!" and sends nothing.
void InsereClausulaIn(db::Connection &connection, std::int32_t chave, const db::Value &dados);

// Inserts every value under the key, in order, as InsereClausulaIn would one by one: the
// value's kind chooses the column. A refused kind raises "Tipo de dado inválido!" before
// anything is sent. Consecutive values of the same column go in one batch; an empty list
// sends nothing. The key is not cleared first (LimpaClausulaIn does that).
void InsereListaClausulaIn(db::Connection &connection, std::int32_t chave,
                           const std::vector<db::Value> &valores);

// The database server's date and time (whole seconds).
db::DateTime DataHoraServidor(db::Connection &connection);

// The session's current company, as a 32-bit integer value (null reads as 0).
db::Value EmpresaAtual(db::Connection &connection);

// Makes `empresa` the session's current company (TULMO.PKG_TULMO.SET_EMPRESA). It must be a
// whole number and, unless 0 (no company), one of the user's companies
// (TULMO.EMPRESAS_PERMITIDAS); errors::ModuleError otherwise, naming the value as `asWritten`
// gives it (by default the number).
void setSessionCompany(db::Connection &connection, double empresa, const QString &asWritten = {});

// The first row's `campo` of `tabela` where `campoChave` equals the bound key value, as text;
// null when no row matches. Table, field and key column must be plain or qualified names.
// `filtroExtra` is added as "AND (filtroExtra)" and goes into the statement as it is: callers
// pass only fixed conditions of their own, never text typed by the user.
db::Value BuscaCampo(db::Connection &connection, const QString &tabela, const QString &campo,
                     const QString &campoChave, const QString &filtroExtra,
                     const db::Value &valorChave);

// The current company's logo (a BMP in TULMO_FIS.EMPRESA.LOGOTIPO), owned by the caller.
// No row, a null column, content that is no bitmap or any error give no image, silently.
std::optional<QImage> LogotipoEmpresa(db::Connection &connection);
// The picture of stored logo bytes (a BMP); none when they are not one.
std::optional<QImage> logoFromBytes(const QByteArray &bytes);

} // namespace data
