#pragma once
// What every backend of the access layer promises, written once: the type mapping, bound
// values (empty text as null), a wrong user or role password, error codes, batches that are
// all or nothing, and the filter table that belongs to its session. Each backend's tests
// instantiate the suite with a driver (tests/db: the embedded database; tests/db_oracle: the
// stand-in client library and, when configured, a real Oracle).
//
// A driver derives from BackendDriver and gives the suite what differs between backends: how
// to open a session, how to put rows in front of a query, how to see what the database
// received or kept. Where a backend cannot show a behaviour, cannot() says why and the test
// is skipped with that reason.

#include "db/connection.h"
#include "db/error.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace contract {

enum class Behaviour {
    TypeMapping,
    ExpressionTypes,
    BoundValues,
    WrongPassword,
    WrongRolePassword,
    MissingTableCode,
    FunctionErrorCode,
    Batches,
    FilterTablePerSession
};

// One column of the typed row: its Oracle type, the value stored in it, and what a query
// delivers for it.
struct TypedColumn {
    const char *name;
    const char *oracleType;
    db::Value stored;
    db::FieldType field;
    db::Value delivered;
};

class BackendDriver {
public:
    virtual ~BackendDriver() = default;
    // Why the backend cannot be reached at all (the test is skipped), empty when it can.
    virtual QString unavailable() const { return {}; }
    // Why the backend cannot show the behaviour, empty when it can.
    virtual QString cannot(Behaviour) const { return {}; }
    // False where the server writes its own texts (they change between Oracle releases): only
    // their ORA- number is checked then.
    virtual bool exactTexts() const { return true; }

    // An open session of the test user, with the role enabled when the behaviour needs it.
    virtual std::unique_ptr<db::Connection> connect() = 0;
    // A closed connection for `user` (the test user when empty) with the password given.
    virtual std::unique_ptr<db::Connection> withPassword(const QString &user,
                                                         const QString &password) = 0;
    // A query whose result is the typed columns: one row of the stored values, then one row
    // of nulls.
    virtual QString serveTypedRows(const std::vector<TypedColumn> &columns) = 0;
    // The value the database received for a parameter bound by the last statement.
    virtual db::Value received(db::Connection &c, const QString &sql, const db::Value &bound) = 0;
    // The database fails the next statement with this code and text when it would not do so
    // on its own (the stand-in); a real database needs nothing.
    // (`afterBlocks`: that many blocks of a batch go through first.)
    virtual void failNextStatement(int /*code*/, const QString & /*text*/, size_t /*afterBlocks*/ = 0)
    {
    }
    // Rows of key `chave` in the filter table that the database keeps.
    virtual long long keptRows(db::Connection &c, int chave)
    {
        return c
            .query(QStringLiteral("SELECT COUNT(*) N FROM TULMO.CLAUSULA_IN WHERE CHAVE = :C"),
                   {{QStringLiteral("C"), db::Value::int32(chave)}})
            .value(u"N")
            .toInt64();
    }
};

inline QString errorText(const std::function<void()> &f, db::Error *caught = nullptr)
{
    try {
        f();
    } catch (const db::Error &e) {
        if (caught)
            *caught = e;
        return e.message();
    }
    return {};
}

inline const std::vector<TypedColumn> &typedColumns()
{
    using db::FieldType;
    using db::Value;
    static const db::DateTime when =
        db::DateTime::fromQDateTime(QDateTime(QDate(2025, 2, 24), QTime(3, 0, 9)));
    static const std::vector<TypedColumn> columns = {
        {"ATIVA", "NUMBER(1)", Value::int32(1), FieldType::Int8, Value::int8(1)},
        {"ID_LINHA", "NUMBER(2)", Value::int32(-7), FieldType::Int8, Value::int8(-7)},
        {"QTD", "NUMBER(4)", Value::int32(1200), FieldType::Int16, Value::int16(1200)},
        {"ID_LINHA_PRODUCAO", "NUMBER(6)", Value::int32(654321), FieldType::Int32,
         Value::int32(654321)},
        {"ID_TABELA_PCP", "NUMBER(8)", Value::int32(40123), FieldType::Int32, Value::int32(40123)},
        {"SIF", "NUMBER(10)", Value::int64(123456789), FieldType::Int64, Value::int64(123456789)},
        {"PESO", "NUMBER(12,3)", Value::real(12.345), FieldType::Double, Value::real(12.345)},
        {"TOTAL", "NUMBER", Value::real(0.5), FieldType::Double, Value::real(0.5)},
        {"FATOR", "FLOAT", Value::real(2.5), FieldType::Double, Value::real(2.5)},
        {"MEDIA", "REAL", Value::real(0.25), FieldType::Double, Value::real(0.25)},
        {"TARA", "BINARY_DOUBLE", Value::real(0.125), FieldType::Double, Value::real(0.125)},
        {"DATA_ABATE", "DATE", Value::dateTime(when), FieldType::DateTime, Value::dateTime(when)},
        {"DESCRICAO", "VARCHAR2(40)", Value::text(QStringLiteral("Coxão mole")), FieldType::String,
         Value::text(QStringLiteral("Coxão mole"))},
        {"OBS", "CLOB", Value::text(QStringLiteral("Observação")), FieldType::String,
         Value::text(QStringLiteral("Observação"))},
        {"LOGOTIPO", "BLOB", Value::bytes(QByteArray("BM\0\x01", 4)), FieldType::Blob,
         Value::bytes(QByteArray("BM\0\x01", 4))},
    };
    return columns;
}

inline const QString kFilterInsert =
    QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )");

template <class Driver>
class BackendContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = driver.unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    // Why the backend cannot show `b` (CONTRACT_REQUIRE skips the test then), empty when it can.
    QString reasonToSkip(Behaviour b) const { return driver.cannot(b); }

    Driver driver;
};

#define CONTRACT_REQUIRE(behaviour)                                                                    \
    if (const QString why = this->reasonToSkip(behaviour); !why.isEmpty())                             \
    GTEST_SKIP() << why.toStdString()

TYPED_TEST_SUITE_P(BackendContract);

TYPED_TEST_P(BackendContract, ColumnsArriveWithTheTypeMapping)
{
    CONTRACT_REQUIRE(Behaviour::TypeMapping);
    const QString sql = this->driver.serveTypedRows(typedColumns());
    auto c = this->driver.connect();
    db::DataSet ds = c->query(sql);
    ASSERT_EQ(ds.recordCount(), 2);
    for (const TypedColumn &k : typedColumns()) {
        const int i = ds.fieldIndex(QString::fromLatin1(k.name));
        ASSERT_GE(i, 0) << k.name;
        EXPECT_EQ(ds.fields()[i].name, QString::fromLatin1(k.name));
        EXPECT_EQ(ds.fields()[i].type, k.field) << k.name;
        if (k.field == db::FieldType::DateTime)
            EXPECT_EQ(ds.value(i).toDateTime().toIso(), k.delivered.toDateTime().toIso());
        else
            EXPECT_EQ(ds.value(i), k.delivered)
                << k.name << ": " << ds.value(i).toString().toStdString();
        EXPECT_EQ(ds.value(i).kind(), k.delivered.kind()) << k.name;
    }
    ds.next();
    for (int i = 0; i < ds.fieldCount(); ++i) {
        if (ds.fields()[i].name != u"K") { // the row order, where a backend needs one
            EXPECT_TRUE(ds.value(i).isNull()) << ds.fields()[i].name.toStdString();
        }
    }
}

// The rows a block at a time are query()'s rows, fields and values alike.
TYPED_TEST_P(BackendContract, RowsInBlocksAreTheRowsOfTheQuery)
{
    CONTRACT_REQUIRE(Behaviour::TypeMapping);
    const QString sql = this->driver.serveTypedRows(typedColumns());
    auto c = this->driver.connect();
    const db::DataSet whole = c->query(sql);
    std::vector<db::DataSet::Row> rows;
    int blocks = 0;
    c->queryBlocks(sql, {}, [&](const db::DataSet &block) {
        ++blocks;
        EXPECT_EQ(block.fieldCount(), whole.fieldCount());
        for (int f = 0; f < block.fieldCount() && f < whole.fieldCount(); ++f) {
            EXPECT_EQ(block.fields()[f].name, whole.fields()[f].name);
            EXPECT_EQ(block.fields()[f].type, whole.fields()[f].type);
        }
        for (int r = 0; r < block.recordCount(); ++r)
            rows.push_back(block.row(r));
        return true;
    });
    EXPECT_GE(blocks, 1);
    ASSERT_EQ(int(rows.size()), whole.recordCount());
    for (int r = 0; r < whole.recordCount(); ++r)
        for (int f = 0; f < whole.fieldCount(); ++f)
            EXPECT_EQ(rows[r][f].toString(), whole.at(r, f).toString())
                << whole.fields()[f].name.toStdString();
    EXPECT_EQ(c->openStatements(), 0);
}

TYPED_TEST_P(BackendContract, ExpressionsArriveWithTheTypeMapping)
{
    CONTRACT_REQUIRE(Behaviour::ExpressionTypes);
    auto c = this->driver.connect();
    const db::DataSet ds = c->query(
        QStringLiteral("SELECT COUNT(*) OVER () N, TRUNC(SYSDATE) D, TO_CHAR(1.5) T FROM DUAL"));
    EXPECT_EQ(ds.fields()[0].type, db::FieldType::Double);
    EXPECT_EQ(ds.fields()[1].type, db::FieldType::DateTime);
    EXPECT_EQ(ds.fields()[2].type, db::FieldType::String);
    EXPECT_EQ(ds.value(u"N"), db::Value::real(1));
    EXPECT_EQ(ds.value(u"D").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(ds.value(u"T").toString(), "1.5");
}

// What a bound parameter puts in front of the database: the value unchanged, and empty text
// as null (as Oracle does).
TYPED_TEST_P(BackendContract, BoundValuesArriveUnchangedAndEmptyTextAsNull)
{
    CONTRACT_REQUIRE(Behaviour::BoundValues);
    using db::Value;
    const db::DateTime when =
        db::DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    const Value cases[] = {
        Value::dateTime(when),  Value::text(QStringLiteral("Ação")),
        Value::real(-0.125),    Value::int64(1LL << 40),
        Value::int32(3),        Value::null(),
        Value::text(QString()), Value::text(QStringLiteral(" ")),
    };
    auto c = this->driver.connect();
    for (const Value &bound : cases) {
        SCOPED_TRACE(bound.toString().toStdString());
        const Value got = this->driver.received(*c, QStringLiteral("SELECT :V V FROM DUAL"), bound);
        if (bound.isNull() || bound.toString().isEmpty()) {
            EXPECT_TRUE(got.isNull());
        } else if (bound.isNumeric()) {
            EXPECT_EQ(got.toDouble(), bound.toDouble());
        } else if (bound.kind() == db::Kind::DateTime) {
            EXPECT_EQ(got.toDateTime().toIso(), bound.toDateTime().toIso());
        } else {
            EXPECT_EQ(got.toString(), bound.toString());
        }
    }
}

TYPED_TEST_P(BackendContract, WrongPasswordIsRefusedWithoutShowingIt)
{
    CONTRACT_REQUIRE(Behaviour::WrongPassword);
    for (const QString &user : {QString(), QStringLiteral("NOBODY_R20")}) {
        auto c = this->driver.withPassword(user, QStringLiteral("Wrong-Secret-77"));
        db::Error e(QString{});
        const QString message = errorText([&] { c->open(); }, &e);
        EXPECT_EQ(e.code(), 1017) << message.toStdString();
        EXPECT_EQ(e.category(), db::Category::LoginRefused);
        if (this->driver.exactTexts())
            EXPECT_EQ(message, "ORA-01017: invalid username/password; logon denied");
        else
            EXPECT_TRUE(message.startsWith(u"ORA-01017")) << message.toStdString();
        EXPECT_FALSE(message.contains(u"Wrong-Secret-77"));
        EXPECT_EQ(e.action(), db::Action::Connect);
        EXPECT_FALSE(c->isOpen());
    }
}

TYPED_TEST_P(BackendContract, WrongRolePasswordIsRefusedWithoutShowingIt)
{
    CONTRACT_REQUIRE(Behaviour::WrongRolePassword);
    auto c = this->driver.connect();
    db::Error e(QString{});
    const QString message = errorText(
        [&] { c->execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY WRONGROLEPASSWORD7")); },
        &e);
    EXPECT_EQ(e.code(), 1979) << message.toStdString();
    EXPECT_FALSE(message.contains(u"WRONGROLEPASSWORD7"));
    EXPECT_FALSE(e.context().contains(u"WRONGROLEPASSWORD7"));
    EXPECT_TRUE(c->isOpen());
}

// The database's code and text come through unchanged, the error says what failed without
// the statement's text, and the session goes on.
TYPED_TEST_P(BackendContract, ErrorsCarryTheDatabaseCodeAndTheSessionGoesOn)
{
    struct Case {
        const char *sql;
        int code;
        const char *message; // the whole text, or its start when it ends in "..."
        std::optional<Behaviour> caseNeeds, codeNeeds; // what the case, or only its code, needs
    };
    const Case cases[] = {
        {"SELECT :MISSING M FROM DUAL", 1008, "ORA-01008: not all variables bound (MISSING)", {}, {}},
        {"SELECT TO_NUMBER('abc') N FROM DUAL",
         1722,
         "ORA-01722: invalid number...",
         {},
         Behaviour::FunctionErrorCode},
        {"SELECT * FROM TULMO.NAO_EXISTE",
         942,
         "ORA-00942: table or view does not exist...",
         Behaviour::MissingTableCode,
         {}},
    };
    const auto shows = [&](std::optional<Behaviour> b) {
        return !b || this->reasonToSkip(*b).isEmpty();
    };
    auto c = this->driver.connect();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.sql);
        if (!shows(k.caseNeeds))
            continue;
        QString expected = QString::fromLatin1(k.message);
        const bool whole = !expected.endsWith(u"...");
        if (!whole)
            expected.chop(3);
        if (k.code != 1008) // the access layer itself refuses a missing parameter
            this->driver.failNextStatement(k.code, expected);
        db::Error e(QString{});
        const QString message = errorText([&] { c->query(QString::fromLatin1(k.sql)); }, &e);
        if (shows(k.codeNeeds)) {
            EXPECT_EQ(e.code(), k.code) << message.toStdString();
        }
        if (whole)
            EXPECT_EQ(message, expected);
        else
            EXPECT_TRUE(message.startsWith(expected)) << message.toStdString();
        EXPECT_TRUE(e.action() == db::Action::Execute || e.action() == db::Action::Fetch)
            << e.context().toStdString();
        EXPECT_FALSE(e.context().contains(u"SELECT"));
    }
    EXPECT_EQ(this->driver.received(*c, QStringLiteral("SELECT :V V FROM DUAL"), db::Value::int32(5))
                  .toDouble(),
              5.0);
}

// A batch that fails at one row keeps none of its rows, also those of blocks sent before the
// failing one; the next batch is kept whole.
TYPED_TEST_P(BackendContract, BatchIsAllOrNothing)
{
    CONTRACT_REQUIRE(Behaviour::Batches);
    constexpr int kKey = 31;
    const QString insert = QStringLiteral(
        "INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, TO_NUMBER(:DADOS))");
    auto c = this->driver.connect();
    c->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
               {{QStringLiteral("Chave"), db::Value::int32(kKey)}});
    std::vector<db::Params> rows;
    rows.reserve(1500);
    for (int i = 0; i < 1500; ++i)
        rows.push_back({{QStringLiteral("CHAVE"), db::Value::int32(kKey)},
                        {QStringLiteral("DADOS"), db::Value::text(QString::number(i))}});
    std::vector<db::Params> failing = rows;
    failing[1200].set(QStringLiteral("DADOS"), db::Value::text(QStringLiteral("abc")));
    this->driver.failNextStatement(1722, QStringLiteral("ORA-01722: invalid number"), 1);
    EXPECT_TRUE(errorText([&] { c->executeBatch(insert, failing); }).startsWith(u"ORA-01722"));
    EXPECT_EQ(this->driver.keptRows(*c, kKey), 0);
    c->executeBatch(insert, rows);
    EXPECT_EQ(this->driver.keptRows(*c, kKey), 1500);
    c->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
               {{QStringLiteral("Chave"), db::Value::int32(kKey)}});
}

// The filter table holds each session's rows apart (Oracle's global temporary table that
// keeps its rows across commits), whatever the column the value goes to.
TYPED_TEST_P(BackendContract, FilterTableRowsStayWithTheirSession)
{
    CONTRACT_REQUIRE(Behaviour::FilterTablePerSession);
    using db::Value;
    constexpr int kKey = 9;
    auto a = this->driver.connect();
    auto b = this->driver.connect();
    const auto key = [](int k) { return Value::int32(k); };
    a->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE IN (:A, :B)"),
               {{QStringLiteral("A"), key(kKey)}, {QStringLiteral("B"), key(kKey + 1)}});
    a->execute(kFilterInsert,
               {{QStringLiteral("Chave"), key(kKey)}, {QStringLiteral("dados"), Value::real(10)}});
    std::vector<db::Params> rows;
    for (int i = 1; i <= 300; ++i)
        rows.push_back(
            {{QStringLiteral("CHAVE"), key(kKey)}, {QStringLiteral("DADOS"), Value::int32(i)}});
    rows.push_back(
        {{QStringLiteral("CHAVE"), key(kKey + 1)}, {QStringLiteral("DADOS"), Value::real(12)}});
    a->executeBatch(kFilterInsert, rows);
    a->execute(
        QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )"),
        {{QStringLiteral("CHAVE"), key(kKey)},
         {QStringLiteral("DADOS"), Value::date(QDate(2025, 1, 31))}});
    a->execute(QStringLiteral(
                   "INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \nCARACTER ) \nVALUES ( :CHAVE , :DADOS )"),
               {{QStringLiteral("CHAVE"), key(kKey)},
                {QStringLiteral("DADOS"), Value::text(QStringLiteral("MI"))}});
    b->execute(kFilterInsert,
               {{QStringLiteral("CHAVE"), key(kKey)}, {QStringLiteral("DADOS"), Value::real(99)}});

    const QString summary = QStringLiteral(
        "SELECT COUNT(NUMERO) N, SUM(NUMERO) S, MAX(DATA) D, MAX(CARACTER) C FROM TULMO.CLAUSULA_IN"
        " WHERE CHAVE = :CHAVE");
    const db::DataSet mine = a->query(summary, {{QStringLiteral("CHAVE"), key(kKey)}});
    EXPECT_EQ(mine.value(u"N").toInt32(), 301);
    EXPECT_EQ(mine.value(u"S").toInt64(), 10 + 300 * 301 / 2);
    EXPECT_EQ(mine.value(u"D").toDateTime(), db::DateTime::fromDate(QDate(2025, 1, 31)));
    EXPECT_EQ(mine.value(u"C").toString(), "MI");
    const db::DataSet theirs = b->query(summary, {{QStringLiteral("CHAVE"), key(kKey)}});
    EXPECT_EQ(theirs.value(u"N").toInt32(), 1);
    EXPECT_EQ(theirs.value(u"S").toInt64(), 99);

    a->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
               {{QStringLiteral("Chave"), key(kKey)}});
    EXPECT_EQ(a->query(summary, {{QStringLiteral("CHAVE"), key(kKey)}}).value(u"N").toInt32(), 0);
    EXPECT_EQ(a->query(summary, {{QStringLiteral("CHAVE"), key(kKey + 1)}}).value(u"S").toInt32(), 12);
    EXPECT_EQ(b->query(summary, {{QStringLiteral("CHAVE"), key(kKey)}}).value(u"N").toInt32(), 1);
    a->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
               {{QStringLiteral("Chave"), key(kKey + 1)}});
    b->execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
               {{QStringLiteral("Chave"), key(kKey)}});
}

REGISTER_TYPED_TEST_SUITE_P(BackendContract, ColumnsArriveWithTheTypeMapping,
                            RowsInBlocksAreTheRowsOfTheQuery, ExpressionsArriveWithTheTypeMapping,
                            BoundValuesArriveUnchangedAndEmptyTextAsNull,
                            WrongPasswordIsRefusedWithoutShowingIt,
                            WrongRolePasswordIsRefusedWithoutShowingIt,
                            ErrorsCarryTheDatabaseCodeAndTheSessionGoesOn, BatchIsAllOrNothing,
                            FilterTableRowsStayWithTheirSession);

} // namespace contract
