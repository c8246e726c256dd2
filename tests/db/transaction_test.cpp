// The transaction guard of the embedded database: kept on commit, undone when left any other
// way, also when COMMIT itself fails or SQLite already rolled back on its own.

#include "db/error.h"
#include "db/sqlite/sqlite_handle.h"
#include "db/sqlite/transaction.h"

#include <gtest/gtest.h>

using db::sqlite::Database;
using db::sqlite::Transaction;

namespace {

long long rows(Database &database)
{
    db::sqlite::Statement count = database.prepare(QStringLiteral("SELECT COUNT(*) FROM T"));
    count.step();
    return count.column(0).toInt64();
}

} // namespace

TEST(Transaction, CommitKeepsAndAnyOtherExitUndoes)
{
    Database database{QString()};
    database.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    {
        Transaction transaction(database);
        database.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        transaction.commit();
    }
    EXPECT_EQ(rows(database), 1);
    EXPECT_THROW(
        {
            Transaction transaction(database);
            database.exec(QStringLiteral("INSERT INTO T VALUES (2)"));
            database.exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (3)"));
            transaction.commit();
        },
        db::Error);
    EXPECT_EQ(rows(database), 1);
    {
        Transaction transaction(database); // left without commit: an early return
        database.exec(QStringLiteral("INSERT INTO T VALUES (4)"));
    }
    EXPECT_EQ(rows(database), 1);
}

TEST(Transaction, FailedCommitIsReportedAndRolledBack)
{
    Database database{QString()};
    database.exec(
        QStringLiteral("PRAGMA foreign_keys = ON;"
                       "CREATE TABLE P (ID INTEGER PRIMARY KEY);"
                       "CREATE TABLE T (A INTEGER REFERENCES P (ID) DEFERRABLE INITIALLY DEFERRED)"));
    try {
        Transaction transaction(database);
        database.exec(QStringLiteral("INSERT INTO T VALUES (7)")); // checked at COMMIT
        transaction.commit();
        FAIL() << "a commit that breaks a foreign key went through";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.action(), db::Action::Commit);
        EXPECT_EQ(e.message(), "FOREIGN KEY constraint failed");
    }
    EXPECT_EQ(rows(database), 0);
    Transaction next(database); // no transaction was left open
    next.commit();
}

TEST(Transaction, NothingLeftToUndoIsNotAnError)
{
    Database database{QString()};
    database.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    EXPECT_NO_THROW({
        Transaction transaction(database);
        database.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        database.exec(QStringLiteral("ROLLBACK")); // as SQLite does itself on a full disk
    });
    EXPECT_EQ(rows(database), 0);
}
