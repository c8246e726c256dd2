#pragma once
// Conversions between SQLite values (column values, function arguments and results) and
// db::Value: the one place that reads SQLite's storage classes.

#include "db/datetime.h"
#include "db/value.h"

#include <string_view>

struct sqlite3_context;
struct sqlite3_value;

namespace db::sqlite {

Value fromSqliteValue(sqlite3_value *value);
// The fields of a text value that holds a date as stored ("YYYY-MM-DD[ HH:MM:SS]"), read from
// SQLite's own bytes; false for anything else. `text` (optional) gets those bytes.
bool storedDate(sqlite3_value *value, DateTime::IsoFields *fields, std::string_view *text = nullptr);
// Sets a function's result: numbers as numbers, dates as ISO text, text as text.
void resultValue(sqlite3_context *ctx, const Value &value);

} // namespace db::sqlite
