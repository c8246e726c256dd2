#pragma once
// The session's own routines: SYSDATE, USER and the database packages the module calls
// (TULMO.PKG_TULMO, TULMO.SET_NLS_PARAMETERS, TULMO_PCP.PKG_PARAMETROS), as SQL functions
// bound to one session's state.

#include "db/value.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace db::sqlite {

struct SessionState {
    QString user; // upper case, as Oracle's USER returns it
    qint64 clockOffsetSeconds = 0;
    Value company = Value::null(); // TULMO.PKG_TULMO's current company
    bool nlsSet = false;
};

void registerSessionRoutines(sqlite3 *db, SessionState *state);

// The package routines registered, by their Oracle names ("SCHEMA.PACKAGE.ROUTINE" or
// "SCHEMA.ROUTINE"); sqlFunctionName() gives the SQL function each one is.
const QStringList &packageRoutineNames();

// Traceability code "CCSSSSDDMMYY": company (2 digits), SIF registration (4 digits) and the
// slaughter or production date; digits beyond the width are cut from the left. Null date: null.
Value formatTraceabilityCode(const Value &company, const Value &sif, const Value &date);
// Printable form of a stored code: "CC.SSSS.DDMMYY" for a 12-digit code, else unchanged.
Value reformatTraceabilityCode(const Value &company, const Value &code);

} // namespace db::sqlite
