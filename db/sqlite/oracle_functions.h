#pragma once
// Oracle's built-in functions that the module's statements use, as SQLite functions with
// Oracle's results: NVL, DECODE, TO_CHAR, TO_NUMBER, TO_DATE, LPAD, TRUNC, ORA_CONCAT, and
// UPPER, LOWER and LIKE, which SQLite applies to the letters a-z only (LIKE ignoring their case).
// The pure conversions are exposed for tests.

#include "db/value.h"

#include <QList>
#include <QString>

struct sqlite3;

namespace db::sqlite {

void registerOracleFunctions(sqlite3 *db);

// TO_CHAR(date, fmt) for the elements DD, MM, YYYY, YY, HH24, MI, SS and separators.
QString oracleDateToChar(const DateTime &value, const QString &format);
// TO_CHAR(number, fmt) for formats of 9, 0, '.', ',' and the FM prefix; '#' fill on overflow.
QString oracleNumberToChar(double value, const QString &format);
// TO_CHAR(number) with no format: Oracle's shortest text ("0.5" is ".5").
QString oracleNumberText(double value);
// Oracle's text values hold at most 4000 characters: a longer result is cut there.
inline constexpr long long kMaxTextLength = 4000;
// LPAD(text, length, pad): pads on the left or cuts to `length`; null for length < 1.
Value oracleLpad(const QString &text, long long length, const QString &pad);
// TO_DATE(text, fmt) for DD, MM, YYYY, YY, HH24, MI, SS; throws db::Error like ORA-01858.
DateTime oracleToDate(const QString &text, const QString &format);
// text LIKE pattern [ESCAPE escape], on characters (0: no escape character), case-sensitive.
bool oracleLike(const QList<uint> &text, const QList<uint> &pattern, char32_t escape = 0);

} // namespace db::sqlite
