#include "db/sqlite/session_routines.h"

#include "db/sqlite/oracle_functions.h"
#include "db/sqlite/sql_functions.h"
#include "db/sqlite/sqlite_values.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace db::sqlite {

namespace {

SessionState *state(sqlite3_context *ctx)
{
    return static_cast<SessionState *>(functionData(ctx));
}

// The last `width` digits of a whole number, zeros before a shorter one; zeros for null.
void putDigits(char *out, const Value &v, int width)
{
    char text[24];
    const int size =
        v.isNull() ? 0 : int(std::to_chars(text, text + sizeof text, v.toInt64()).ptr - text);
    for (int i = 0; i < width; ++i)
        out[i] = size - width + i >= 0 ? text[size - width + i] : '0';
}

// Traceability code "CCSSSSDDMMYY" into `out` (at least 32 bytes); returns its length. Written
// into a buffer: the entries call the package function for every weighing.
int writeTraceabilityCode(char *out, const Value &company, const Value &sif, int year, int month,
                          int day)
{
    putDigits(out, company, 2);
    putDigits(out + 2, sif, 4);
    return 6 + std::snprintf(out + 6, 26, "%02d%02d%02d", day, month, year % 100);
}

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime now = QDateTime::currentDateTime().addSecs(state(ctx)->clockOffsetSeconds);
    const QDateTime whole(now.date(),
                          QTime(now.time().hour(), now.time().minute(), now.time().second()));
    resultValue(ctx, Value::dateTime(DateTime::fromQDateTime(whole)));
}

void fnUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultValue(ctx, Value::text(state(ctx)->user));
}

void fnSetEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    state(ctx)->company = fromSqliteValue(argv[0]);
    sqlite3_result_null(ctx);
}

void fnGetEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultValue(ctx, state(ctx)->company);
}

void fnSetNls(sqlite3_context *ctx, int, sqlite3_value **)
{
    state(ctx)->nlsSet = true;
    sqlite3_result_null(ctx);
}

// A stored date is read from SQLite's own bytes.
void fnFormata(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    DateTime::IsoFields day;
    if (!storedDate(argv[2], &day))
        return resultValue(ctx,
                           formatTraceabilityCode(fromSqliteValue(argv[0]), fromSqliteValue(argv[1]),
                                                  fromSqliteValue(argv[2])));
    char code[32];
    const int size = writeTraceabilityCode(code, fromSqliteValue(argv[0]), fromSqliteValue(argv[1]),
                                           day.year, day.month, day.day);
    sqlite3_result_text(ctx, code, size, SQLITE_TRANSIENT);
}

void fnReformata(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultValue(ctx, reformatTraceabilityCode(fromSqliteValue(argv[0]), fromSqliteValue(argv[1])));
}

} // namespace

Value formatTraceabilityCode(const Value &company, const Value &sif, const Value &date)
{
    if (date.isNull())
        return Value::null();
    DateTime day;
    if (!DateTime::fromIso(date.toString(), &day))
        day = date.toDateTime();
    const QDate d = day.parts().date;
    char code[32];
    return Value::text(QString::fromLatin1(
        code, writeTraceabilityCode(code, company, sif, d.year(), d.month(), d.day())));
}

Value reformatTraceabilityCode(const Value &, const Value &code)
{
    static const QRegularExpression twelveDigits(QStringLiteral("^\\d{12}$"));
    const QString text = code.toString();
    if (code.isNull() || text.isEmpty())
        return Value::null();
    if (!twelveDigits.match(text).hasMatch())
        return Value::text(text);
    return Value::text(text.left(2) + u'.' + text.mid(2, 4) + u'.' + text.mid(6));
}

namespace {

// SYSDATE and USER as the statement adapter writes them, and the package routines by their
// Oracle names (the adapter finds them in statements by these names).
const SqlFunctionDef kRoutines[] = {
    {"ORA_SYSDATE", 0, fnSysdate},
    {"ORA_USER", 0, fnUser},
    {"TULMO.PKG_TULMO.SET_EMPRESA", 1, fnSetEmpresa},
    {"TULMO.PKG_TULMO.GET_EMPRESA", 0, fnGetEmpresa},
    {"TULMO.SET_NLS_PARAMETERS", 0, fnSetNls},
    {"TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE", 3, fnFormata},
    {"TULMO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", 2, fnReformata},
};

} // namespace

const QStringList &packageRoutineNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const SqlFunctionDef &routine : kRoutines)
            if (std::strchr(routine.name, '.'))
                list << QLatin1String(routine.name);
        return list;
    }();
    return names;
}

void registerSessionRoutines(sqlite3 *db, SessionState *s)
{
    registerFunctions(db, kRoutines, 0, s);
}

} // namespace db::sqlite
