#pragma once
// Value: the tagged value that travels between the module and the database.
// Its kind matters: the filter-table insert accepts some kinds and refuses others,
// and parameters bind by kind (integer, float, date, text).

#include "db/datetime.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

namespace db {

enum class Kind {
    Empty,
    Null,
    Boolean,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Single,
    Double,
    Currency,
    DateTime,
    AnsiString, // 8-bit text
    UnicodeString,
    Bytes, // binary (BLOB columns); an array, not a scalar
};

const char *kindName(Kind kind);

// 64-bit fixed point with four decimals.
struct Currency {
    std::int64_t scaled = 0; // value * 10000
    static Currency fromDouble(double v);
    double toDouble() const { return double(scaled) / 10000.0; }
    friend bool operator==(const Currency &, const Currency &) = default;
};

class Value {
public:
    Value() = default; // Empty
    static Value null();
    static Value boolean(bool v);
    static Value int8(std::int8_t v);
    static Value int16(std::int16_t v);
    static Value int32(std::int32_t v);
    static Value int64(std::int64_t v);
    static Value uint8(std::uint8_t v);
    static Value uint16(std::uint16_t v);
    static Value uint32(std::uint32_t v);
    static Value uint64(std::uint64_t v);
    static Value single(float v);
    static Value real(double v); // Kind::Double
    static Value currency(Currency v);
    static Value dateTime(DateTime v);
    static Value date(const QDate &d) { return dateTime(DateTime::fromDate(d)); }
    static Value ansi(QByteArray v);
    static Value text(QString v); // Kind::UnicodeString
    static Value bytes(QByteArray v);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null || kind_ == Kind::Empty; }
    bool isNumeric() const;
    bool isInteger() const; // any of the signed or unsigned integer kinds
    bool isText() const { return kind_ == Kind::AnsiString || kind_ == Kind::UnicodeString; }

    // Conversions; each throws db::Error when the value cannot be read that way.
    // Null converts to 0, false, empty text (as variants do in the original host).
    bool toBool() const;
    std::int64_t toInt64() const;
    std::int32_t toInt32() const;
    double toDouble() const;
    DateTime toDateTime() const;
    QString toString() const; // numbers in C locale, dates "YYYY-MM-DD HH:MM:SS"
    QByteArray toBytes() const;

    friend bool operator==(const Value &a, const Value &b);

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, Currency,
                                 DateTime, QString, QByteArray>;
    Value(Kind kind, Storage s) : kind_(kind), storage_(std::move(s)) {}

    Kind kind_ = Kind::Empty;
    Storage storage_;
};

} // namespace db
