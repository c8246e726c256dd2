#include "db/oracle/oci_convert.h"

#include "db/error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace db::oracle {

using namespace oci;

namespace {

const QDate kEpoch(1899, 12, 30);

enum class BindClass { Null, Integer, Float, Date, Text, Bytes };

const char *className(BindClass c)
{
    switch (c) {
    case BindClass::Null: return "null";
    case BindClass::Integer: return "integer";
    case BindClass::Float: return "float";
    case BindClass::Date: return "date";
    case BindClass::Text: return "text";
    case BindClass::Bytes: return "bytes";
    }
    return "?";
}

BindClass classify(const Value &v)
{
    if (v.isNull())
        return BindClass::Null;
    if (v.isInteger() || v.kind() == Kind::Boolean)
        return BindClass::Integer;
    if (v.isNumeric())
        return BindClass::Float;
    if (v.kind() == Kind::DateTime)
        return BindClass::Date;
    if (v.kind() == Kind::Bytes)
        return v.toBytes().isEmpty() ? BindClass::Null : BindClass::Bytes;
    return v.toString().isEmpty() ? BindClass::Null : BindClass::Text;
}

BindClass combine(const QString &name, BindClass a, BindClass b)
{
    if (a == BindClass::Null || a == b)
        return b;
    if (b == BindClass::Null)
        return a;
    const auto numeric = [](BindClass c) { return c == BindClass::Integer || c == BindClass::Float; };
    if (numeric(a) && numeric(b))
        return BindClass::Float;
    throw Error(QStringLiteral("Parameter :%1 has values of different kinds (%2 and %3)")
                    .arg(name, QLatin1String(className(a)), QLatin1String(className(b))));
}

std::int64_t integerOf(const QString &name, const Value &v)
{
    if (v.kind() == Kind::Boolean)
        return v.toBool() ? 1 : 0;
    if (v.kind() == Kind::UInt64 && v.toDouble() > double(std::numeric_limits<std::int64_t>::max()))
        throw Error(QStringLiteral("Parameter :%1 is out of range: %2").arg(name, v.toString()));
    return v.toInt64();
}

// The bytes one non-null value occupies in its element.
QByteArray payload(const QString &name, BindClass c, const Value &v)
{
    switch (c) {
    case BindClass::Integer: {
        const std::int64_t i = integerOf(name, v);
        return QByteArray(reinterpret_cast<const char *>(&i), sizeof i);
    }
    case BindClass::Float: {
        const double d = v.kind() == Kind::Boolean ? (v.toBool() ? 1.0 : 0.0) : v.toDouble();
        return QByteArray(reinterpret_cast<const char *>(&d), sizeof d);
    }
    case BindClass::Date: {
        const auto b = encodeDate(v.toDateTime());
        return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
    }
    case BindClass::Text: return v.toString().toUtf8();
    case BindClass::Bytes: return v.toBytes();
    case BindClass::Null: break;
    }
    return {};
}

ub2 externalType(BindClass c)
{
    switch (c) {
    case BindClass::Integer: return SQLT_INT;
    case BindClass::Float: return SQLT_FLT;
    case BindClass::Date: return SQLT_DAT;
    case BindClass::Bytes: return SQLT_LBI;
    case BindClass::Text:
    case BindClass::Null: break;
    }
    return SQLT_CHR;
}

} // namespace

BindBuffer makeBindBuffer(const QString &name, const std::vector<const Value *> &values)
{
    std::vector<BindClass> classes;
    BindClass common = BindClass::Null;
    for (const Value *v : values) {
        classes.push_back(classify(*v));
        common = combine(name, common, classes.back());
    }
    std::vector<QByteArray> payloads;
    qsizetype widest = 1;
    for (size_t i = 0; i < values.size(); ++i) {
        payloads.push_back(classes[i] == BindClass::Null ? QByteArray()
                                                         : payload(name, common, *values[i]));
        widest = std::max(widest, payloads.back().size());
    }
    BindBuffer b;
    b.type = externalType(common);
    b.elementSize = widest;
    b.data = QByteArray(qsizetype(values.size()) * widest, '\0');
    for (size_t i = 0; i < values.size(); ++i) {
        const bool null = classes[i] == BindClass::Null;
        b.indicators.push_back(null ? -1 : 0);
        b.lengths.push_back(ub4(payloads[i].size()));
        std::memcpy(b.data.data() + qsizetype(i) * widest, payloads[i].constData(),
                    size_t(payloads[i].size()));
    }
    return b;
}

std::array<ub1, 7> encodeDate(DateTime value)
{
    double whole = std::floor(value.days);
    long long secs = std::llround((value.days - whole) * 86400.0);
    if (secs >= 86400) {
        whole += 1;
        secs -= 86400;
    }
    const QDate d = kEpoch.addDays(qint64(whole));
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw Error(QStringLiteral("Date out of the range Oracle stores (days %1)").arg(value.days));
    return {ub1(d.year() / 100 + 100), ub1(d.year() % 100 + 100), ub1(d.month()),    ub1(d.day()),
            ub1(secs / 3600 + 1),      ub1(secs / 60 % 60 + 1),   ub1(secs % 60 + 1)};
}

DateTime decodeDate(const ub1 *b)
{
    const int year = (int(b[0]) - 100) * 100 + (int(b[1]) - 100);
    const QDate d(year, b[2], b[3]);
    if (year < 1 || !d.isValid())
        throw Error(
            QStringLiteral("Oracle date out of the range this module reads (year %1)").arg(year));
    const int secs = (b[4] - 1) * 3600 + (b[5] - 1) * 60 + (b[6] - 1);
    return {double(kEpoch.daysTo(d)) + secs / 86400.0};
}

ColumnPlan planColumn(const QString &name, ub2 dataType, ub2 dataSize, int precision, int scale)
{
    using Base = ColumnDescription::Base;
    ColumnPlan p;
    switch (dataType) {
    case SQLT_NUM:
        // FLOAT(b) is a NUMBER with a binary precision and no scale.
        if (scale == kUnknownScale && precision > 0)
            p.description.base = Base::Float;
        else
            p.description = {Base::Number, precision, scale};
        break;
    case SQLT_IBFLOAT:
    case SQLT_IBDOUBLE: p.description.base = Base::Float; break;
    case SQLT_DAT:
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ: p.description.base = Base::Date; break;
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_VCS:
    case SQLT_RID:
    case SQLT_RDD:
    case SQLT_CLOB: p.description.base = Base::Text; break;
    case SQLT_BLOB:
    case SQLT_BIN: p.description.base = Base::Blob; break;
    default:
        throw Error(QStringLiteral("Column %1 has an Oracle data type this module does not read "
                                   "(type %2)")
                        .arg(name)
                        .arg(dataType));
    }
    p.fieldType = mapType(p.description);
    switch (p.fieldType) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        p.defineType = SQLT_INT;
        p.elementSize = 8;
        break;
    case FieldType::Double:
        p.defineType = SQLT_FLT;
        p.elementSize = 8;
        break;
    case FieldType::DateTime:
        p.defineType = SQLT_DAT;
        p.elementSize = 7;
        break;
    case FieldType::String:
    case FieldType::Blob:
        p.lob = dataType == SQLT_CLOB || dataType == SQLT_BLOB;
        if (p.lob) {
            p.defineType = dataType;
            // The define buffer holds one locator pointer per row.
            p.elementSize = sizeof(OCILobLocator *); // NOLINT(bugprone-sizeof-expression)
        } else if (p.fieldType == FieldType::Blob) {
            p.defineType = SQLT_BIN;
            p.elementSize = std::max<int>(dataSize, 1);
        } else {
            // Sizes are in the database's character set; UTF-8 takes up to 4 bytes a character.
            const bool rowid = dataType == SQLT_RID || dataType == SQLT_RDD;
            p.defineType = SQLT_CHR;
            p.elementSize = rowid ? 4000 : std::max<int>(dataSize, 1) * 4;
        }
        break;
    }
    return p;
}

} // namespace db::oracle
