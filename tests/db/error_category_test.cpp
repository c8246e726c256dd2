// The embedded backend sorts its failures into the same categories as Oracle's codes: the error
// box then says the same thing whichever database the module runs on.

#include "caught_error.h"
#include "sqlite_fixture.h"

#include "db/error.h"
#include "db/sqlite/sqlite_handle.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::Category;

TEST(ErrorCategory, EmbeddedFailuresLandInOraclesCategories)
{
    SqliteFixture fx;
    QTemporaryDir dir;
    struct Case {
        const char *what;
        std::function<void()> run;
        Category category;
        const char *codeText; // its start
    };
    const Case cases[] = {
        {"wrong password", [&] { fx.connect(false, "DEMO", "wrong-pw"); }, Category::LoginRefused,
         "ORA-01017"},
        {"no database folder",
         [] {
             db::Connection x;
             x.setDatabase("sqlite:/nonexistent/folder");
             x.setUserName("DEMO");
             x.setPassword("pw");
             x.open();
         },
         Category::Unreachable, "ORA-12154"},
        {"file that cannot be opened",
         [&] { db::sqlite::Database(dir.filePath("missing/x.db"), false, true); },
         Category::Unreachable, "SQLite 14"},
        {"unique rule broken",
         [] {
             db::sqlite::Database file(QString(), true, false);
             file.exec(
                 "CREATE TABLE T (X UNIQUE); INSERT INTO T VALUES (1); INSERT INTO T VALUES (1);");
         },
         Category::Constraint, "SQLite 2067"},
        {"not-null rule broken",
         [] {
             db::sqlite::Database file(QString(), true, false);
             file.exec("CREATE TABLE T (X NOT NULL); INSERT INTO T VALUES (NULL);");
         },
         Category::Constraint, "SQLite 1299"},
        {"unknown column", [&] { fx.connect()->query("SELECT NO_SUCH_COLUMN FROM DUAL"); },
         Category::Other, "SQLite 1"},
        {"bad number", [&] { fx.connect()->query("SELECT TO_NUMBER('x') FROM DUAL"); }, Category::Other,
         ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const db::Error e = caught(k.run);
        EXPECT_EQ(e.category(), k.category) << e.what();
        EXPECT_TRUE(e.codeText().startsWith(QLatin1String(k.codeText))) << e.codeText().toStdString();
    }
}

// A message changed on the way up (a file named, a password masked) keeps what the error is.
TEST(ErrorCategory, ARephrasedErrorKeepsCodeCategoryAndContext)
{
    db::Error e(QStringLiteral("constraint failed"), 2067, db::CodeFamily::Sqlite,
                Category::Constraint);
    e.addAction(db::Action::Execute).addStatementName(QStringLiteral("Q_Relatorio"));
    const db::Error r = e.rephrased(QStringLiteral("Cannot read database file x: constraint failed"));
    EXPECT_EQ(r.message(), "Cannot read database file x: constraint failed");
    EXPECT_EQ(r.code(), 2067);
    EXPECT_EQ(r.category(), Category::Constraint);
    EXPECT_EQ(r.codeText(), "SQLite 2067");
    EXPECT_EQ(r.context(), "execute Q_Relatorio");
}
