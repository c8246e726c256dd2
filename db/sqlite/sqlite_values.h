#pragma once
// Conversions between SQLite function arguments/results and db::Value.

#include "db/value.h"

struct sqlite3_context;
struct sqlite3_value;

namespace db::sqlite {

Value fromSqliteValue(sqlite3_value *value);
// Sets a function's result: numbers as numbers, dates as ISO text, text as text.
void resultValue(sqlite3_context *ctx, const Value &value);

} // namespace db::sqlite
