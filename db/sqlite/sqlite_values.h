#pragma once
// Conversions between SQLite values (column values, function arguments and results) and
// db::Value: the one place that reads SQLite's storage classes.

#include "db/value.h"

struct sqlite3_context;
struct sqlite3_value;

namespace db::sqlite {

Value fromSqliteValue(sqlite3_value *value);
// Sets a function's result: numbers as numbers, dates as ISO text, text as text.
void resultValue(sqlite3_context *ctx, const Value &value);

} // namespace db::sqlite
