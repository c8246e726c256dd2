// The backend contract on the embedded database.

#include "sqlite_fixture.h"
#include "tests/db/backend_contract.h"

namespace {

class EmbeddedDriver : public contract::BackendDriver {
public:
    QString cannot(contract::Behaviour b) const override
    {
        switch (b) {
        case contract::Behaviour::MissingTableCode:
            return QStringLiteral("the embedded database reports SQLite's own text and code for a "
                                  "missing table");
        case contract::Behaviour::FunctionErrorCode:
            return QStringLiteral("an Oracle function's error reaches SQLite as text: the message "
                                  "is Oracle's, the code SQLite's");
        default: return {};
        }
    }

    std::unique_ptr<db::Connection> connect() override { return fx.connect(); }

    std::unique_ptr<db::Connection> withPassword(const QString &user, const QString &password) override
    {
        auto c = std::make_unique<db::Connection>();
        c->setDatabase(QStringLiteral("sqlite:") + fx.folder());
        c->setUserName(user.isEmpty() ? QStringLiteral("DEMO") : user);
        c->setPassword(password);
        return c;
    }

    QString serveTypedRows(const std::vector<contract::TypedColumn> &columns) override
    {
        db::sqlite::Database pcp(db::sqlite::schemaFilePath(fx.folder(), QStringLiteral("TULMO_PCP")));
        QStringList definitions{QStringLiteral("K NUMBER(1)")}, marks{QStringLiteral("?")};
        for (const contract::TypedColumn &c : columns) {
            definitions << QLatin1String(c.name) + u' ' + QLatin1String(c.oracleType);
            marks << QStringLiteral("?");
        }
        pcp.exec(QStringLiteral("CREATE TABLE CONTRATO (%1)").arg(definitions.join(u',')));
        db::sqlite::Statement insert =
            pcp.prepare(QStringLiteral("INSERT INTO CONTRATO VALUES (%1)").arg(marks.join(u',')));
        for (int k : {1, 2}) {
            insert.reset();
            insert.bind(1, db::Value::int32(k));
            for (size_t i = 0; i < columns.size(); ++i)
                insert.bind(int(i) + 2, k == 1 ? columns[i].stored : db::Value::null());
            insert.step();
        }
        return QStringLiteral("SELECT * FROM TULMO_PCP.CONTRATO ORDER BY K");
    }

    db::Value received(db::Connection &c, const QString &sql, const db::Value &bound) override
    {
        return c.query(sql, {{QStringLiteral("V"), bound}}).value(u"V");
    }

private:
    SqliteFixture fx;
};

} // namespace

using EmbeddedBackend = ::testing::Types<EmbeddedDriver>;
namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Embedded, BackendContract, EmbeddedBackend);
}
