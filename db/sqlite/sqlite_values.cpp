#include "db/sqlite/sqlite_values.h"

#include <sqlite3.h>

namespace db::sqlite {

Value fromSqliteValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value::int64(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Value::real(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return Value::text(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                             sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return Value::bytes(
            QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return Value::null();
    }
}

bool storedDate(sqlite3_value *v, DateTime::IsoFields *fields, std::string_view *text)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const std::string_view bytes(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 size_t(sqlite3_value_bytes(v)));
    if (!DateTime::readIso(bytes, fields))
        return false;
    if (text)
        *text = bytes;
    return true;
}

void resultValue(sqlite3_context *ctx, const Value &v)
{
    if (v.isNull())
        return sqlite3_result_null(ctx);
    if (v.isInteger() || v.kind() == Kind::Boolean)
        return sqlite3_result_int64(ctx, v.toInt64());
    if (v.isNumeric())
        return sqlite3_result_double(ctx, v.toDouble());
    if (v.kind() == Kind::Bytes) {
        const QByteArray b = v.toBytes();
        return sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    const QByteArray text = v.toString().toUtf8(); // dates as "YYYY-MM-DD HH:MM:SS"
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace db::sqlite
