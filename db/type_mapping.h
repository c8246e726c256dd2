#pragma once
// The connection's type mapping, shared by both backends: a number column with decimals
// arrives as a double, an integer number column of up to 8 digits as the smallest signed
// integer that holds it, a date column as a timestamp.

#include "db/dataset.h"
#include "db/value.h"

namespace db {

// A database column as the backend describes it.
struct ColumnDescription {
    enum class Base { Number, Float, Date, Text, Blob } base = Base::Text;
    int precision = 0; // Number: 0 when the column declares none
    int scale = 0;     // Number: digits after the decimal point; < 0 when unknown
};

FieldType mapType(const ColumnDescription &column);

// Converts a raw value to the kind its field type delivers (null stays null).
Value deliver(FieldType type, const Value &raw);

} // namespace db
