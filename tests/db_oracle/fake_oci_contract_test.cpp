// The backend contract on the OCI backend against the stand-in client library (fake_oci.cpp).
// The stand-in keeps no rows and runs no SQL: it serves the rows a test gives it, records what
// reaches it, and fails where a test tells it to; what it cannot show is skipped with the reason.

#include "fake_oci.h"
#include "tests/db/backend_contract.h"

#include "db/oracle/oci_api.h"
#include "db/oracle/oci_convert.h"

#include <QRegularExpression>

#include <dlfcn.h>

#include <cstring>

using namespace db::oracle::oci;

namespace {

FakeOci *loadFake()
{
    qputenv("R20_OCI_LIB_DIR", R20_FAKE_OCI_DIR);
    // The backend's loader opens this same file and so shares this instance.
    void *lib = dlopen(R20_FAKE_OCI_DIR "/libclntsh.so", RTLD_NOW | RTLD_GLOBAL);
    auto get = lib ? reinterpret_cast<FakeOci *(*)()>(dlsym(lib, "fakeOci")) : nullptr;
    return get ? get() : nullptr;
}

// How Oracle describes a column of the type.
FakeColumn describe(const contract::TypedColumn &c)
{
    static const QRegularExpression number(QStringLiteral("^NUMBER\\((\\d+)(,(\\d+))?\\)$"));
    const QString type = QString::fromLatin1(c.oracleType);
    const std::string name = c.name;
    if (const auto m = number.match(type); m.hasMatch())
        return {name, SQLT_NUM, 22, std::int16_t(m.captured(1).toInt()),
                std::int8_t(m.captured(3).toInt())};
    if (type == u"NUMBER")
        return {name, SQLT_NUM, 22, 0, -127};
    if (type == u"FLOAT")
        return {name, SQLT_NUM, 22, 126, -127};
    if (type == u"REAL")
        return {name, SQLT_NUM, 22, 63, -127};
    if (type == u"BINARY_DOUBLE")
        return {name, SQLT_IBDOUBLE, 8, 0, 0};
    if (type == u"DATE")
        return {name, SQLT_DAT, 7, 0, 0};
    if (type == u"CLOB")
        return {name, SQLT_CLOB, 4000, 0, 0};
    if (type == u"BLOB")
        return {name, SQLT_BLOB, 4000, 0, 0};
    return {name, SQLT_CHR, 60, 0, 0};
}

FakeCell cell(const contract::TypedColumn &c)
{
    const db::Value &v = c.stored;
    if (v.isNumeric())
        return FakeCell::num(v.toDouble());
    if (v.kind() == db::Kind::DateTime) {
        const auto bytes = db::oracle::encodeDate(v.toDateTime());
        return FakeCell::date(std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    }
    if (v.kind() == db::Kind::Bytes)
        return FakeCell::blob(v.toBytes().toStdString());
    return FakeCell::text(v.toString().toStdString());
}

// The value a bind put in front of the client library.
db::Value decode(const FakeBind &bind)
{
    const std::optional<std::string> &bytes = bind.values.at(0);
    if (!bytes)
        return db::Value::null();
    switch (bind.type) {
    case SQLT_INT: {
        std::int64_t v = 0;
        std::memcpy(&v, bytes->data(), std::min(bytes->size(), sizeof v));
        return db::Value::int64(v);
    }
    case SQLT_FLT: {
        double v = 0;
        std::memcpy(&v, bytes->data(), std::min(bytes->size(), sizeof v));
        return db::Value::real(v);
    }
    case SQLT_DAT:
        return db::Value::dateTime(
            db::oracle::decodeDate(reinterpret_cast<const ub1 *>(bytes->data())));
    case SQLT_LBI: return db::Value::bytes(QByteArray::fromStdString(*bytes));
    default: return db::Value::text(QString::fromStdString(*bytes));
    }
}

class StandInDriver : public contract::BackendDriver {
public:
    StandInDriver() : fake_(loadFake())
    {
        if (fake_)
            fake_->reset();
    }

    QString unavailable() const override
    {
        return fake_ ? QString() : QStringLiteral("the stand-in client library did not load");
    }

    QString cannot(contract::Behaviour b) const override
    {
        switch (b) {
        case contract::Behaviour::ExpressionTypes:
            return QStringLiteral("the stand-in describes only the columns a test gives it");
        case contract::Behaviour::WrongRolePassword:
            return QStringLiteral("the stand-in enables any role");
        case contract::Behaviour::FilterTablePerSession:
            return QStringLiteral("the stand-in keeps no rows");
        default: return {};
        }
    }

    std::unique_ptr<db::Connection> connect() override
    {
        auto c = withPassword(QString(), QString::fromStdString(fake_->password));
        c->open();
        return c;
    }

    std::unique_ptr<db::Connection> withPassword(const QString &user, const QString &password) override
    {
        auto c = std::make_unique<db::Connection>();
        c->setDatabase(QStringLiteral("//dbhost:1521/TULMO"));
        c->setUserName(user.isEmpty() ? QStringLiteral("R20") : user);
        c->setPassword(password);
        return c;
    }

    QString serveTypedRows(const std::vector<contract::TypedColumn> &columns) override
    {
        fake_->columns.clear();
        std::vector<FakeCell> values, nulls;
        for (const contract::TypedColumn &c : columns) {
            fake_->columns.push_back(describe(c));
            values.push_back(cell(c));
            nulls.push_back(FakeCell::null());
        }
        fake_->rows = {values, nulls};
        return QStringLiteral("SELECT * FROM CONTRATO");
    }

    db::Value received(db::Connection &c, const QString &sql, const db::Value &bound) override
    {
        fake_->columns.clear();
        fake_->rows.clear();
        c.query(sql, {{QStringLiteral("V"), bound}});
        return decode(fake_->executions.back().binds.at(0));
    }

    void failNextStatement(int code, const QString &text, size_t afterBlocks = 0) override
    {
        fake_->failCode = code;
        fake_->failText = text.toStdString();
        fake_->failAfter = fake_->executions.size() + afterBlocks;
    }

    // The stand-in holds no rows: what Oracle would keep is read from the record, as the rows
    // of inserts committed since the last delete (the contract uses one key at a time). Rows
    // sent without a commit and not rolled back are still pending and count as kept, since
    // the next statement's commit would keep them.
    long long keptRows(db::Connection &, int) override
    {
        long long kept = 0, pending = 0;
        size_t rollback = 0;
        const auto &runs = fake_->executions;
        for (size_t i = 0; i <= runs.size(); ++i) {
            for (; rollback < fake_->rollbackAt.size() && fake_->rollbackAt[rollback] == i; ++rollback)
                pending = 0;
            if (i == runs.size())
                break;
            if (runs[i].sql.rfind("DELETE", 0) == 0) {
                kept = pending = 0;
            } else if (runs[i].sql.rfind("INSERT", 0) == 0) {
                pending += runs[i].iters;
            }
            if (runs[i].mode & OCI_COMMIT_ON_SUCCESS) {
                kept += pending;
                pending = 0;
            }
        }
        return kept + pending;
    }

private:
    FakeOci *fake_;
};

} // namespace

namespace contract {
using StandInBackend = ::testing::Types<StandInDriver>;
INSTANTIATE_TYPED_TEST_SUITE_P(StandInOci, BackendContract, StandInBackend);
} // namespace contract
