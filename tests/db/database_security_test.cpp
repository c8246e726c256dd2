// The embedded backend against a session user who types his own statements, and against
// database files that are not what they claim to be.

#include "db/error.h"
#include "db/sqlite/database_file.h"
#include "tests/db/sqlite_fixture.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

using db::Error;

namespace {

int codeOf(db::Connection &c, const QString &sql)
{
    try {
        c.query(sql);
    } catch (const Error &e) {
        return e.code();
    }
    return 0;
}

} // namespace

// A console's session reads; it attaches, detaches, vacuums and writes nothing, whatever the
// statement, and no file appears where VACUUM INTO or ATTACH point.
TEST(SecurityReadOnlySession, RefusesEverythingButReading)
{
    SqliteFixture fx;
    db::Connection c;
    c.setDatabase("sqlite:" + fx.folder());
    c.setUserName("DEMO");
    c.setPassword(SqliteFixture::kPassword);
    c.setReadOnly(true);
    c.open();
    const QString target = fx.dir.filePath("copy.db");
    const QString refused[] = {
        "ATTACH '" + target + "' AS X",
        "DETACH TULMO",
        "VACUUM INTO '" + target + "'",
        "VACUUM",
        "INSERT INTO TULMO.CLAUSULA_IN (CHAVE) VALUES (1)",
        "DELETE TULMO.EMPRESAS_PERMITIDAS",
        "UPDATE TULMO.DUAL SET DUMMY = 'Y'",
        "CREATE TABLE TULMO.T (A)",
        "PRAGMA TULMO.user_version = 7",
        "SAVEPOINT s",
        "COMMIT",
        "WITH x AS (SELECT 1) INSERT INTO TULMO.CLAUSULA_IN (CHAVE) SELECT * FROM x",
    };
    for (const QString &sql : refused)
        EXPECT_EQ(codeOf(c, sql), 1031) << qPrintable(sql);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(c.query("SELECT COUNT(*) N FROM TULMO.EMPRESAS_PERMITIDAS").value(u"N").toInt32(), 2);
    EXPECT_EQ(c.query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3)"
                      " SELECT MAX(i) M FROM n")
                  .value(u"M")
                  .toInt32(),
              3);
}

// Oracle runs one statement per call; SQLite would run the first and silently drop the rest.
TEST(SecurityOneStatement, TextAfterTheFirstSemicolonIsRefused)
{
    SqliteFixture fx;
    auto c = fx.connect();
    for (const char *sql : {"SELECT 1 FROM DUAL; DELETE FROM TULMO.CLAUSULA_IN",
                            "SELECT 1 FROM DUAL;SELECT 2 FROM DUAL", "SELECT 1 FROM DUAL; x"})
        EXPECT_EQ(codeOf(*c, sql), 911) << sql;
    for (const char *sql :
         {"SELECT 1 FROM DUAL;", "SELECT 1 FROM DUAL; -- done\n", "SELECT 1 FROM DUAL;; /* */"})
        EXPECT_EQ(codeOf(*c, sql), 0) << sql;
    EXPECT_THROW(c->execute("INSERT INTO TULMO.CLAUSULA_IN (CHAVE) VALUES (1); DROP TABLE TULMO.DUAL"),
                 Error);
    EXPECT_EQ(c->query("SELECT COUNT(*) N FROM TULMO.CLAUSULA_IN").value(u"N").toInt32(), 0);
}

// A FIFO in place of a database file would block the open for ever; it is refused by name.
TEST(SecurityDatabaseFiles, AFifoIsRefusedNamingTheFile)
{
    SqliteFixture fx;
    const QString schema = db::sqlite::schemaFilePath(fx.folder(), "TULMO_PEC");
    QFile::remove(schema);
    ASSERT_EQ(mkfifo(QFile::encodeName(schema).constData(), 0600), 0);
    EXPECT_THROW(db::sqlite::checkDatabaseFile(schema), Error);
    EXPECT_NO_THROW(db::sqlite::checkDatabaseFile(fx.dir.filePath("missing.db")));
    try {
        fx.connect();
        FAIL() << "connected over a FIFO";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(schema)) << qPrintable(e.message());
    }

    const QString security = db::sqlite::securityFilePath(fx.folder());
    const QString settings = db::sqlite::serverSettingsPath(fx.folder());
    QFile::remove(security);
    ASSERT_EQ(mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(security).constData(), 0600), 0);
    EXPECT_THROW(fx.connect(false), Error);
}

// Beyond a hundred years SYSDATE would leave the calendar (1899-12-30 came back).
TEST(SecurityDatabaseFiles, ClockOffsetBeyondAHundredYearsOrNotWholeIsRefused)
{
    SqliteFixture fx;
    using db::sqlite::kMaxClockOffsetSeconds;
    for (const QVariant &value :
         {QVariant(kMaxClockOffsetSeconds + 1), QVariant(-kMaxClockOffsetSeconds - 1),
          QVariant(QStringLiteral("1e300")), QVariant(QStringLiteral("soon"))}) {
        {
            QSettings s(db::sqlite::serverSettingsPath(fx.folder()), QSettings::IniFormat);
            s.setValue("server/clock_offset_seconds", value);
        }
        try {
            fx.connect(false);
            ADD_FAILURE() << qPrintable(value.toString());
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains("server.ini")) << qPrintable(e.message());
        }
    }
    db::sqlite::setClockOffset(fx.folder(), -kMaxClockOffsetSeconds);
    auto c = fx.connect(false);
    EXPECT_GT(c->query("SELECT SYSDATE D FROM DUAL").value(u"D").toDateTime().days, 1.0);
}

// The password leaves memory once the connect is done: opening again needs it again.
TEST(SecurityPasswords, AReconnectNeedsThePasswordAgain)
{
    SqliteFixture fx;
    auto c = fx.connect(false);
    c->close();
    try {
        c->open();
        FAIL() << "opened without a password";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1017);
    }
    c->setPassword(SqliteFixture::kPassword);
    EXPECT_NO_THROW(c->open());
}
