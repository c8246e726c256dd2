#include "db/dataset.h"
#include "tests/support/qt_print.h"
#include "db/datetime.h"
#include "db/error.h"
#include "db/params.h"
#include "db/type_mapping.h"
#include "db/value.h"

#include <gtest/gtest.h>

#include <vector>

using namespace db;

TEST(DateTime, CountsDaysFrom1899_12_30WithTimeAsFraction)
{
    EXPECT_EQ(DateTime::fromDate(QDate(1899, 12, 30)).days, 0.0);
    EXPECT_EQ(DateTime::fromDate(QDate(1900, 1, 1)).days, 2.0);
    const DateTime t = DateTime::fromQDateTime(QDateTime(QDate(2025, 2, 24), QTime(3, 0)));
    EXPECT_DOUBLE_EQ(t.days - std::floor(t.days), 0.125);
    EXPECT_EQ(t.toIso(), "2025-02-24 03:00:00");
    DateTime parsed;
    ASSERT_TRUE(DateTime::fromIso(u"2025-02-24 03:00:00", &parsed));
    EXPECT_EQ(parsed, t);
    EXPECT_FALSE(DateTime::fromIso(u"24/02/2025", &parsed));
    EXPECT_FALSE(DateTime::fromIso(u"2025-02-30", &parsed));
}

TEST(DateTime, IsoTextIsReadAndWrittenExactly)
{
    for (const char16_t *text :
         {u"2025-02-24T03:00:00", u"2025-2-24 03:00:00", u"2025-02-24 24:00:00", u"2025-02-24 03:60:00",
          u"2025-02-24 03:00", u"+025-02-24", u"2025-02-2x"}) {
        DateTime ignored;
        EXPECT_FALSE(DateTime::fromIso(text, &ignored)) << QString::fromUtf16(text).toStdString();
    }
    // The same reading over bytes, as SQLite stores text.
    DateTime::IsoFields f;
    for (const char *text : {"2025-02-24T03:00:00", "2025-02-30", "0000-01-01", "2025-02-24 03:00"})
        EXPECT_FALSE(DateTime::readIso(text, &f)) << text;
    ASSERT_TRUE(DateTime::readIso("0999-12-31 23:59:58", &f));
    EXPECT_EQ(std::vector<int>({f.year, f.month, f.day, f.hour, f.minute, f.second}),
              std::vector<int>({999, 12, 31, 23, 59, 58}));
    DateTime d;
    ASSERT_TRUE(DateTime::fromIso(u"0999-12-31 23:59:59", &d));
    EXPECT_EQ(d.toIso(), "0999-12-31 23:59:59");
    ASSERT_TRUE(DateTime::fromIso(u"2024-02-29", &d));
    EXPECT_EQ(d, DateTime::fromDate(QDate(2024, 2, 29)));
    // Half a second before midnight rounds into the next day, in the text and in the parts.
    const DateTime late{DateTime::fromDate(QDate(2024, 12, 31)).days + (86400 - 0.4) / 86400};
    EXPECT_EQ(late.toIso(), "2025-01-01 00:00:00");
    EXPECT_EQ(late.date(), QDate(2024, 12, 31));
    const DateTime lateMs{DateTime::fromDate(QDate(2024, 12, 31)).days + (86400000 - 0.4) / 86400000};
    EXPECT_EQ(lateMs.parts().date, QDate(2025, 1, 1));
    EXPECT_EQ(lateMs.parts().time, QTime(0, 0));
    EXPECT_EQ(DateTime::fromParts({QDate(2025, 2, 24), QTime(3, 0)}).toQDateTime(),
              QDateTime(QDate(2025, 2, 24), QTime(3, 0)));
}

TEST(Value, KindsAndConversions)
{
    EXPECT_EQ(Value().kind(), Kind::Empty);
    EXPECT_TRUE(Value::null().isNull());
    EXPECT_EQ(Value::uint8(1).toDouble(), 1.0);
    EXPECT_EQ(Value::text(u"12"_qs).toInt64(), 12);
    EXPECT_EQ(Value::real(2.5).toString(), "2.5");
    EXPECT_EQ(Value::currency(Currency::fromDouble(1.23456)).toString(), "1.2346");
    EXPECT_THROW(Value::text(u"abc"_qs).toDouble(), Error);
    EXPECT_THROW(Value::int64(1LL << 40).toInt32(), Error);
    EXPECT_EQ(Value::null().toInt32(), 0);
}

TEST(Params, NamesMatchWithoutRegardToCase)
{
    Params p;
    p.set("Empresa", Value::real(1)).set("EMPRESA", Value::real(2));
    ASSERT_EQ(p.items().size(), 1u);
    EXPECT_EQ(p.find(u"empresa")->toDouble(), 2.0);
    EXPECT_EQ(p.find(u"other"), nullptr);
    EXPECT_EQ(
        parameterNames(u"select :a, ':b', \":c\" /* :d */ from t where x = :A and y = :1 -- :e\n"),
        (std::vector<QString>{"A", "1"}));
}

TEST(DataSet, FieldsByNameCursorAndInMemoryEdits)
{
    DataSet ds({{"OP", FieldType::Int32}, {"Descricao", FieldType::String}},
               {{Value::int32(1), Value::text("a")}, {Value::int32(2), Value::text("b")}});
    EXPECT_EQ(ds.fieldIndex(u"descricao"), 1);
    EXPECT_EQ(ds.value(u"op").toInt32(), 1);
    ds.next();
    ds.setValue(u"DESCRICAO", Value::text("c"));
    EXPECT_EQ(ds.value(u"descricao").toString(), "c");
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_THROW(ds.value(u"op"), Error);
    ds.first();
    EXPECT_THROW(ds.value(u"missing"), Error);
}

TEST(TypeMapping, PrecisionAndScaleDecideTheDeliveredType)
{
    using B = ColumnDescription::Base;
    struct Case {
        ColumnDescription column;
        FieldType expected;
    };
    const Case cases[] = {
        {{B::Number, 12, 3}, FieldType::Double}, // decimals
        {{B::Number, 38, 38}, FieldType::Double},
        {{B::Number, 0, 2}, FieldType::Double},
        {{B::Number, 1, 0}, FieldType::Int8},
        {{B::Number, 2, 0}, FieldType::Int8},
        {{B::Number, 3, 0}, FieldType::Int16},
        {{B::Number, 4, 0}, FieldType::Int16},
        {{B::Number, 5, 0}, FieldType::Int32},
        {{B::Number, 8, 0}, FieldType::Int32},
        {{B::Number, 9, 0}, FieldType::Int64},
        {{B::Number, 0, 0}, FieldType::Double},    // NUMBER without precision
        {{B::Number, 0, -127}, FieldType::Double}, // Oracle's unknown scale
        {{B::Date, 0, 0}, FieldType::DateTime},
        {{B::Text, 0, 0}, FieldType::String},
        {{B::Blob, 0, 0}, FieldType::Blob},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapType(c.column), c.expected)
            << "precision " << c.column.precision << " scale " << c.column.scale;
    EXPECT_EQ(deliver(FieldType::Int16, Value::int64(300)).kind(), Kind::Int16);
    EXPECT_EQ(deliver(FieldType::DateTime, Value::text("2025-01-02 00:00:00")).kind(), Kind::DateTime);
    EXPECT_TRUE(deliver(FieldType::Int32, Value::null()).isNull());
}
