#include "db/type_mapping.h"

#include <cmath>

namespace db {

FieldType mapType(const ColumnDescription &c)
{
    using Base = ColumnDescription::Base;
    switch (c.base) {
    case Base::Date: return FieldType::DateTime;
    case Base::Text: return FieldType::String;
    case Base::Blob: return FieldType::Blob;
    case Base::Float: return FieldType::Double;
    case Base::Number: break;
    }
    // Decimals, and numbers without a declared precision, are doubles.
    if (c.scale != 0 || c.precision == 0)
        return FieldType::Double;
    if (c.precision <= 2)
        return FieldType::Int8;
    if (c.precision <= 4)
        return FieldType::Int16;
    if (c.precision <= 8)
        return FieldType::Int32;
    if (c.precision <= 18)
        return FieldType::Int64;
    return FieldType::Double;
}

Value deliver(FieldType type, const Value &raw)
{
    if (raw.isNull())
        return Value::null();
    switch (type) {
    case FieldType::Int8: return Value::int8(std::int8_t(raw.toInt64()));
    case FieldType::Int16: return Value::int16(std::int16_t(raw.toInt64()));
    case FieldType::Int32: return Value::int32(std::int32_t(raw.toInt64()));
    case FieldType::Int64: return Value::int64(raw.toInt64());
    case FieldType::Double: return Value::real(raw.toDouble());
    case FieldType::DateTime: return Value::dateTime(raw.toDateTime());
    case FieldType::String:
        return raw.kind() == Kind::UnicodeString ? raw : Value::text(raw.toString());
    case FieldType::Blob: return Value::bytes(raw.toBytes());
    }
    return raw;
}

} // namespace db
