#include "db/value.h"

#include "db/error.h"

#include <cmath>

namespace db {

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Empty: return "empty";
    case Kind::Null: return "null";
    case Kind::Boolean: return "boolean";
    case Kind::Int8: return "int8";
    case Kind::Int16: return "int16";
    case Kind::Int32: return "int32";
    case Kind::Int64: return "int64";
    case Kind::UInt8: return "uint8";
    case Kind::UInt16: return "uint16";
    case Kind::UInt32: return "uint32";
    case Kind::UInt64: return "uint64";
    case Kind::Single: return "single";
    case Kind::Double: return "double";
    case Kind::Currency: return "currency";
    case Kind::DateTime: return "datetime";
    case Kind::AnsiString: return "ansistring";
    case Kind::UnicodeString: return "unicodestring";
    case Kind::Bytes: return "bytes";
    }
    return "?";
}

Currency Currency::fromDouble(double v)
{
    return {std::llround(v * 10000.0)};
}

Value Value::null()
{
    return {Kind::Null, std::monostate{}};
}
Value Value::boolean(bool v)
{
    return {Kind::Boolean, v};
}
Value Value::int8(std::int8_t v)
{
    return {Kind::Int8, std::int64_t(v)};
}
Value Value::int16(std::int16_t v)
{
    return {Kind::Int16, std::int64_t(v)};
}
Value Value::int32(std::int32_t v)
{
    return {Kind::Int32, std::int64_t(v)};
}
Value Value::int64(std::int64_t v)
{
    return {Kind::Int64, v};
}
Value Value::uint8(std::uint8_t v)
{
    return {Kind::UInt8, std::uint64_t(v)};
}
Value Value::uint16(std::uint16_t v)
{
    return {Kind::UInt16, std::uint64_t(v)};
}
Value Value::uint32(std::uint32_t v)
{
    return {Kind::UInt32, std::uint64_t(v)};
}
Value Value::uint64(std::uint64_t v)
{
    return {Kind::UInt64, v};
}
Value Value::single(float v)
{
    return {Kind::Single, double(v)};
}
Value Value::real(double v)
{
    return {Kind::Double, v};
}
Value Value::currency(Currency v)
{
    return {Kind::Currency, v};
}
Value Value::dateTime(DateTime v)
{
    return {Kind::DateTime, v};
}
Value Value::ansi(QByteArray v)
{
    return {Kind::AnsiString, std::move(v)};
}
Value Value::text(QString v)
{
    return {Kind::UnicodeString, std::move(v)};
}
Value Value::bytes(QByteArray v)
{
    return {Kind::Bytes, std::move(v)};
}

bool Value::isInteger() const
{
    switch (kind_) {
    case Kind::Int8:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64:
    case Kind::UInt8:
    case Kind::UInt16:
    case Kind::UInt32:
    case Kind::UInt64: return true;
    default: return false;
    }
}

bool Value::isNumeric() const
{
    return isInteger() || kind_ == Kind::Single || kind_ == Kind::Double || kind_ == Kind::Currency;
}

namespace {

[[noreturn]] void cannotConvert(Kind from, const char *to)
{
    throw Error(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                    .arg(QLatin1String(kindName(from)), QLatin1String(to)));
}

} // namespace

double Value::toDouble() const
{
    if (isNull())
        return 0.0;
    if (auto p = std::get_if<std::int64_t>(&storage_))
        return double(*p);
    if (auto p = std::get_if<std::uint64_t>(&storage_))
        return double(*p);
    if (auto p = std::get_if<double>(&storage_))
        return *p;
    if (auto p = std::get_if<Currency>(&storage_))
        return p->toDouble();
    if (auto p = std::get_if<DateTime>(&storage_))
        return p->days;
    if (auto p = std::get_if<bool>(&storage_))
        return *p ? -1.0 : 0.0;
    if (isText()) {
        bool ok = false;
        const double v = toString().trimmed().toDouble(&ok);
        if (ok)
            return v;
    }
    cannotConvert(kind_, "double");
}

std::int64_t Value::toInt64() const
{
    if (auto p = std::get_if<std::int64_t>(&storage_))
        return *p;
    if (auto p = std::get_if<std::uint64_t>(&storage_))
        return std::int64_t(*p);
    if (isText()) {
        bool ok = false;
        const qlonglong v = toString().trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    const double d = toDouble();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        cannotConvert(kind_, "int64");
    return std::llround(d); // variants round half to even; plain rounding suffices here
}

std::int32_t Value::toInt32() const
{
    const std::int64_t v = toInt64();
    if (v < INT32_MIN || v > INT32_MAX)
        throw Error(QStringLiteral("Value %1 is out of range for a 32-bit integer").arg(v));
    return std::int32_t(v);
}

bool Value::toBool() const
{
    if (auto p = std::get_if<bool>(&storage_))
        return *p;
    return toDouble() != 0.0;
}

DateTime Value::toDateTime() const
{
    if (isNull())
        return {};
    if (auto p = std::get_if<DateTime>(&storage_))
        return *p;
    if (isText()) {
        DateTime d;
        if (DateTime::fromIso(toString(), &d))
            return d;
        cannotConvert(kind_, "datetime");
    }
    return {toDouble()};
}

QString Value::toString() const
{
    if (isNull())
        return {};
    if (auto p = std::get_if<QString>(&storage_))
        return *p;
    if (auto p = std::get_if<QByteArray>(&storage_))
        return QString::fromLocal8Bit(*p);
    if (auto p = std::get_if<std::int64_t>(&storage_))
        return QString::number(*p);
    if (auto p = std::get_if<std::uint64_t>(&storage_))
        return QString::number(*p);
    if (auto p = std::get_if<double>(&storage_))
        return QString::number(*p, 'g', 15);
    if (auto p = std::get_if<Currency>(&storage_))
        return QString::number(p->toDouble(), 'f', 4);
    if (auto p = std::get_if<DateTime>(&storage_))
        return p->toIso();
    if (auto p = std::get_if<bool>(&storage_))
        return *p ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

QByteArray Value::toBytes() const
{
    if (isNull())
        return {};
    if (auto p = std::get_if<QByteArray>(&storage_))
        return *p;
    return toString().toUtf8();
}

bool operator==(const Value &a, const Value &b)
{
    return a.kind_ == b.kind_ && a.storage_ == b.storage_;
}

} // namespace db
