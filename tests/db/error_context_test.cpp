// A database error learns on its way up what failed (the action) and, from a caller that
// knows it, the statement's name; its message and code stay the database's, and neither the
// statement's text nor a bound value joins them.

#include "caught_error.h"
#include "sqlite_fixture.h"

#include "db/error.h"

#include <gtest/gtest.h>

using db::Action;

TEST(ErrorContext, EachFailingStepNamesItsAction)
{
    SqliteFixture fx;
    auto c = fx.connect();
    struct Case {
        const char *what;
        std::function<void()> run;
        Action action;
    };
    const Case cases[] = {
        {"wrong password", [&] { fx.connect(false, "DEMO", "wrong-pw"); }, Action::Connect},
        {"no database",
         [] {
             db::Connection x;
             x.setDatabase("sqlite:/nonexistent/folder");
             x.setUserName("DEMO");
             x.setPassword("pw");
             x.open();
         },
         Action::Connect},
        {"unknown column", [&] { c->query("SELECT NO_SUCH_COLUMN FROM DUAL"); }, Action::Prepare},
        {"malformed block", [&] { c->execute("BEGIN f(1); g(2); END;"); }, Action::Prepare},
        {"read-only file", [&] { c->execute("DELETE TULMO_PCP.LINHA_PRODUCAO"); }, Action::Execute},
        {"missing value", [&] { c->execute("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :C"); },
         Action::Execute},
        {"bad row value",
         [&] { c->query("SELECT TO_NUMBER(DESCRICAO) FROM TULMO_PCP.LINHA_PRODUCAO"); }, Action::Fetch},
    };
    for (const Case &k : cases) {
        const db::Error e = caught(k.run);
        EXPECT_EQ(e.action(), k.action) << k.what << ": " << e.what();
        EXPECT_EQ(e.context(), db::actionName(k.action)) << k.what;
    }
}

TEST(ErrorContext, TheStatementNameJoinsTheContextNotTheMessage)
{
    SqliteFixture fx;
    auto c = fx.connect();
    const QString secret = QStringLiteral("O'Brien s3cret");
    const db::Error e = caught([&] {
        db::runningStatement(QStringLiteral("Q_Relatorio"), [&] {
            db::runningStatement(QStringLiteral("SELECT * FROM DUAL"), [&] { // not a name: ignored
                c->query("SELECT TO_NUMBER(:T) FROM DUAL", {{"T", db::Value::text(secret)}});
            });
        });
    });
    EXPECT_EQ(e.statementName(), "Q_Relatorio");
    EXPECT_EQ(e.context(), "fetch Q_Relatorio");
    EXPECT_EQ(e.message(), "ORA-01722: invalid number");
    EXPECT_STREQ(e.what(), "ORA-01722: invalid number");
    EXPECT_FALSE(e.context().contains(secret));
    // The innermost name and action stay when callers further up add theirs.
    db::Error outer = e;
    outer.addStatementName(QStringLiteral("Q_Outra")).addAction(Action::Connect);
    EXPECT_EQ(outer.context(), "fetch Q_Relatorio");
}
