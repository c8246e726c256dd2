// Conversions of the OCI backend: how a described column is defined and delivered, how each
// kind of value binds, the 7-byte DATE, and which errors mean a lost connection.

#include "db/error.h"
#include "db/oracle/oci_convert.h"
#include "db/oracle/oci_statement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace db;
using namespace db::oracle;
using namespace db::oracle::oci;

namespace {

struct ColumnCase {
    const char *what;
    ub2 type;
    ub2 size;
    int precision;
    int scale;
    FieldType delivered;
    ub2 defineType;
    sb8 elementSize;
};

// What OCI reports for each column kind, and what the column must arrive as.
const ColumnCase kColumns[] = {
    {"NUMBER(1)", SQLT_NUM, 22, 1, 0, FieldType::Int8, SQLT_INT, 8},
    {"NUMBER(2)", SQLT_NUM, 22, 2, 0, FieldType::Int8, SQLT_INT, 8},
    {"NUMBER(3)", SQLT_NUM, 22, 3, 0, FieldType::Int16, SQLT_INT, 8},
    {"NUMBER(4)", SQLT_NUM, 22, 4, 0, FieldType::Int16, SQLT_INT, 8},
    {"NUMBER(5)", SQLT_NUM, 22, 5, 0, FieldType::Int32, SQLT_INT, 8},
    {"NUMBER(8)", SQLT_NUM, 22, 8, 0, FieldType::Int32, SQLT_INT, 8},
    {"NUMBER(9)", SQLT_NUM, 22, 9, 0, FieldType::Int64, SQLT_INT, 8},
    {"NUMBER(18)", SQLT_NUM, 22, 18, 0, FieldType::Int64, SQLT_INT, 8},
    {"NUMBER(19)", SQLT_NUM, 22, 19, 0, FieldType::Double, SQLT_FLT, 8},
    {"NUMBER(38)", SQLT_NUM, 22, 38, 0, FieldType::Double, SQLT_FLT, 8},
    {"NUMBER(12,3)", SQLT_NUM, 22, 12, 3, FieldType::Double, SQLT_FLT, 8},
    {"NUMBER(2,1)", SQLT_NUM, 22, 2, 1, FieldType::Double, SQLT_FLT, 8},
    {"NUMBER(5,-2)", SQLT_NUM, 22, 5, -2, FieldType::Double, SQLT_FLT, 8},
    {"NUMBER", SQLT_NUM, 22, 0, -127, FieldType::Double, SQLT_FLT, 8},
    {"expression", SQLT_NUM, 22, 0, 0, FieldType::Double, SQLT_FLT, 8},
    {"FLOAT(126)", SQLT_NUM, 22, 126, -127, FieldType::Double, SQLT_FLT, 8},
    {"FLOAT(1)", SQLT_NUM, 22, 1, -127, FieldType::Double, SQLT_FLT, 8},
    {"BINARY_FLOAT", SQLT_IBFLOAT, 4, 0, 0, FieldType::Double, SQLT_FLT, 8},
    {"BINARY_DOUBLE", SQLT_IBDOUBLE, 8, 0, 0, FieldType::Double, SQLT_FLT, 8},
    {"DATE", SQLT_DAT, 7, 0, 0, FieldType::DateTime, SQLT_DAT, 7},
    {"TIMESTAMP", SQLT_TIMESTAMP, 11, 0, 6, FieldType::DateTime, SQLT_DAT, 7},
    {"VARCHAR2(60)", SQLT_CHR, 60, 0, 0, FieldType::String, SQLT_CHR, 240},
    {"CHAR(1)", SQLT_AFC, 1, 0, 0, FieldType::String, SQLT_CHR, 4},
    {"ROWID", SQLT_RDD, 10, 0, 0, FieldType::String, SQLT_CHR, 4000},
    {"CLOB", SQLT_CLOB, 4000, 0, 0, FieldType::String, SQLT_CLOB, sizeof(void *)},
    {"BLOB", SQLT_BLOB, 4000, 0, 0, FieldType::Blob, SQLT_BLOB, sizeof(void *)},
    {"RAW(16)", SQLT_BIN, 16, 0, 0, FieldType::Blob, SQLT_BIN, 16},
};

} // namespace

TEST(OciColumnPlan, DeliversEachColumnKindByPrecisionAndScale)
{
    for (const ColumnCase &c : kColumns) {
        SCOPED_TRACE(c.what);
        const ColumnPlan p = planColumn(QStringLiteral("C"), c.type, c.size, c.precision, c.scale);
        EXPECT_EQ(p.fieldType, c.delivered);
        EXPECT_EQ(p.defineType, c.defineType);
        EXPECT_EQ(p.elementSize, c.elementSize);
        EXPECT_EQ(p.lob, c.type == SQLT_CLOB || c.type == SQLT_BLOB);
    }
}

TEST(OciColumnPlan, RefusesTypesItCannotReadNamingTheColumn)
{
    for (ub2 type : {SQLT_LNG, ub2(108) /* object */, ub2(190) /* interval */}) {
        try {
            planColumn(QStringLiteral("OBS"), type, 0, 0, 0);
            ADD_FAILURE() << "type " << type << " accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"OBS")) << e.what();
            EXPECT_TRUE(e.message().contains(QString::number(type))) << e.what();
        }
    }
}

TEST(OciDate, EncodesSevenBytesAndBack)
{
    const DateTime t = DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    const auto b = encodeDate(t);
    const std::array<ub1, 7> expected = {120, 124, 2, 29, 14, 46, 11};
    EXPECT_EQ(b, expected);
    EXPECT_EQ(decodeDate(b.data()).toIso(), "2024-02-29 13:45:10");

    const auto midnight = encodeDate(DateTime::fromDate(QDate(1999, 12, 31)));
    const std::array<ub1, 7> m = {119, 199, 12, 31, 1, 1, 1};
    EXPECT_EQ(midnight, m);
    EXPECT_EQ(decodeDate(m.data()), DateTime::fromDate(QDate(1999, 12, 31)));
}

TEST(OciDate, RoundsToWholeSecondsAcrossMidnight)
{
    // 23:59:59.6 on 31/12/2024 is the first second of 2025.
    const DateTime late{DateTime::fromDate(QDate(2024, 12, 31)).days + (86399.6 / 86400.0)};
    const std::array<ub1, 7> expected = {120, 125, 1, 1, 1, 1, 1};
    EXPECT_EQ(encodeDate(late), expected);
}

TEST(OciDate, RefusesYearsOracleDoesNotStore)
{
    EXPECT_THROW(encodeDate(DateTime::fromDate(QDate(10000, 1, 1))), Error);
    EXPECT_THROW(encodeDate(DateTime{-1e9}), Error);
    const ub1 badMonth[7] = {120, 124, 13, 1, 1, 1, 1};
    EXPECT_THROW(decodeDate(badMonth), Error);
}

namespace {

std::int64_t asInt(const BindBuffer &b, int row = 0)
{
    std::int64_t v;
    std::memcpy(&v, b.data.constData() + b.elementSize * row, sizeof v);
    return v;
}

double asDouble(const BindBuffer &b, int row = 0)
{
    double v;
    std::memcpy(&v, b.data.constData() + b.elementSize * row, sizeof v);
    return v;
}

BindBuffer bindOne(const Value &v)
{
    return makeBindBuffer(QStringLiteral("P"), {&v});
}

} // namespace

TEST(OciBind, IntegerKindsBindAsEightByteIntegers)
{
    const std::pair<Value, std::int64_t> cases[] = {
        {Value::int8(-8), -8},
        {Value::int16(-1600), -1600},
        {Value::int32(32000000), 32000000},
        {Value::int64(1LL << 40), 1LL << 40},
        {Value::uint8(255), 255},
        {Value::uint16(65535), 65535},
        {Value::uint32(4000000000u), 4000000000LL},
        {Value::uint64(7), 7},
        {Value::boolean(true), 1},
        {Value::boolean(false), 0},
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(kindName(value.kind()));
        const BindBuffer b = bindOne(value);
        EXPECT_EQ(b.type, SQLT_INT);
        EXPECT_EQ(b.elementSize, 8);
        EXPECT_EQ(b.lengths, std::vector<ub4>{8});
        EXPECT_EQ(b.indicators, std::vector<sb2>{0});
        EXPECT_EQ(asInt(b), expected);
    }
    EXPECT_THROW(bindOne(Value::uint64(~0ULL)), Error);
}

TEST(OciBind, FloatsCurrencyDatesTextAndBytes)
{
    for (const auto &[value, expected] : {std::pair{Value::single(2.5f), 2.5},
                                          {Value::real(-0.1), -0.1},
                                          {Value::currency(Currency::fromDouble(12.3456)), 12.3456}}) {
        const BindBuffer b = bindOne(value);
        EXPECT_EQ(b.type, SQLT_FLT);
        EXPECT_EQ(b.elementSize, 8);
        EXPECT_DOUBLE_EQ(asDouble(b), expected);
    }

    const BindBuffer date = bindOne(Value::date(QDate(2025, 3, 1)));
    EXPECT_EQ(date.type, SQLT_DAT);
    EXPECT_EQ(date.elementSize, 7);
    EXPECT_EQ(date.data, QByteArray("\x78\x7d\x03\x01\x01\x01\x01", 7));

    const BindBuffer text = bindOne(Value::text(QStringLiteral("Coxão")));
    EXPECT_EQ(text.type, SQLT_CHR);
    EXPECT_EQ(text.data, QStringLiteral("Coxão").toUtf8());
    EXPECT_EQ(text.lengths, std::vector<ub4>{6});
    EXPECT_EQ(bindOne(Value::ansi("MI")).data, "MI");

    const BindBuffer bytes = bindOne(Value::bytes(QByteArray("BM\0\1", 4)));
    EXPECT_EQ(bytes.type, SQLT_LBI);
    EXPECT_EQ(bytes.data, QByteArray("BM\0\1", 4));
}

TEST(OciBind, NullEmptyTextAndEmptyBytesBindAsNull)
{
    for (const Value &v : {Value(), Value::null(), Value::text(QString()), Value::ansi(QByteArray()),
                           Value::bytes(QByteArray())}) {
        SCOPED_TRACE(kindName(v.kind()));
        const BindBuffer b = bindOne(v);
        EXPECT_EQ(b.indicators, std::vector<sb2>{-1});
        EXPECT_EQ(b.elementSize, 1); // OCI refuses a zero-sized buffer
    }
}

TEST(OciBind, ArrayOfRowsUsesOneElementSizeAndPerRowLengths)
{
    const Value a = Value::text(QStringLiteral("A")), none = Value::null(),
                long_ = Value::text(QStringLiteral("ABCDE"));
    const BindBuffer b = makeBindBuffer(QStringLiteral("P"), {&a, &none, &long_});
    EXPECT_EQ(b.type, SQLT_CHR);
    EXPECT_EQ(b.elementSize, 5);
    EXPECT_EQ(b.data, QByteArray("A\0\0\0\0\0\0\0\0\0ABCDE", 15));
    EXPECT_EQ(b.lengths, (std::vector<ub4>{1, 0, 5}));
    EXPECT_EQ(b.indicators, (std::vector<sb2>{0, -1, 0}));
}

TEST(OciBind, IntegersAndFloatsInOneArrayBindAsDoubles)
{
    const Value i = Value::int32(3), d = Value::real(0.5), n = Value::null();
    const BindBuffer b = makeBindBuffer(QStringLiteral("P"), {&i, &n, &d});
    EXPECT_EQ(b.type, SQLT_FLT);
    EXPECT_EQ(asDouble(b, 0), 3.0);
    EXPECT_EQ(asDouble(b, 2), 0.5);
    EXPECT_EQ(b.indicators, (std::vector<sb2>{0, -1, 0}));

    const Value t = Value::text(QStringLiteral("x"));
    try {
        makeBindBuffer(QStringLiteral("DADOS"), {&i, &t});
        ADD_FAILURE() << "mixed kinds accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u":DADOS")) << e.what();
    }
}

TEST(OciErrors, LostConnectionCodes)
{
    for (int code : {28, 1012, 3113, 3114, 3135, 12537, 12547, 12570})
        EXPECT_TRUE(isConnectionLost(code)) << code;
    for (int code : {0, 1, 942, 1017, 1400, 1979, 6550, 12154})
        EXPECT_FALSE(isConnectionLost(code)) << code;
}

TEST(OciFetch, BlockSizeFollowsRowWidth)
{
    EXPECT_EQ(Statement::rowsPerFetch(8), 256u);     // narrow rows: the block cap
    EXPECT_EQ(Statement::rowsPerFetch(16000), 65u);  // 1 MiB of buffers
    EXPECT_EQ(Statement::rowsPerFetch(4 << 20), 1u); // never less than one row
}
