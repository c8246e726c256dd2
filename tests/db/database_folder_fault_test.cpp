// The embedded database folder with a file missing, damaged or locked by another process: the
// connect or the statement fails with an error that names the file, and no statement ever
// returns rows other than the file's own.

#include "sqlite_fixture.h"

#include "db/error.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kQuery =
    QStringLiteral("SELECT ID_LINHA_PRODUCAO, DESCRICAO FROM TULMO_PCP.LINHA_PRODUCAO"
                   " ORDER BY ID_LINHA_PRODUCAO");

QStringList lines(const db::DataSet &rows)
{
    QStringList list;
    for (int r = 0; r < rows.recordCount(); ++r)
        list << rows.at(r, 0).toString() + u'|' + rows.at(r, 1).toString();
    return list;
}

void overwrite(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    f.write(bytes);
}

// Connects, enables the role and runs the query; the error's text when any step fails.
QString errorOf(const SqliteFixture &fx, QStringList *rows)
{
    try {
        *rows = lines(fx.connect()->query(kQuery));
    } catch (const db::Error &e) {
        return e.message();
    }
    return {};
}

struct FileFault {
    const char *name;
    const char *file; // the file whose name the error must give
    std::function<void(const QString &path)> apply;
};

const FileFault kFileFaults[] = {
    {"schema file missing", "TULMO_PCP.db", [](const QString &path) { QFile::remove(path); }},
    {"schema file of another schema missing", "TULMO_MAT.db",
     [](const QString &path) { QFile::remove(path); }},
    {"schema file that is no database", "TULMO_PCP.db",
     [](const QString &path) { overwrite(path, 0, QByteArray(4096, 'x')); }},
    {"schema file with a damaged page", "TULMO_PCP.db",
     [](const QString &path) { overwrite(path, 4096, QByteArray(4096, '\xff')); }},
    {"schema file cut short", "TULMO_PCP.db", [](const QString &path) { QFile::resize(path, 4096); }},
    {"security file missing", "security.db", [](const QString &path) { QFile::remove(path); }},
    {"security file that is no database", "security.db",
     [](const QString &path) { overwrite(path, 0, QByteArray(4096, 'x')); }},
};

} // namespace

TEST(FaultDatabaseFolder, AMissingOrDamagedFileIsNamedAndNoRowIsWrong)
{
    QStringList expected;
    {
        SqliteFixture fx;
        ASSERT_EQ(errorOf(fx, &expected), QString());
        ASSERT_EQ(expected.size(), 3);
    }
    for (const FileFault &fault : kFileFaults) {
        SCOPED_TRACE(fault.name);
        SqliteFixture fx;
        const QString path = fx.folder() + u'/' + QLatin1String(fault.file);
        fault.apply(path);
        QStringList rows;
        const QString error = errorOf(fx, &rows);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(rows.isEmpty() || rows == expected) << rows.join(u',').toStdString();
    }
}

namespace {

// Another process holding the write lock of a file until it is destroyed.
class LockHolder {
public:
    explicit LockHolder(const QString &file)
    {
        process_.start(QStringLiteral(R20_LOCK_HOLDER), {file});
        EXPECT_TRUE(process_.waitForReadyRead(10000)) << process_.readAllStandardError().toStdString();
        EXPECT_EQ(process_.readAllStandardOutput(), "locked\n");
    }
    ~LockHolder()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

} // namespace

TEST(FaultDatabaseFolder, AFileLockedByAnotherProcessIsNamedAtConnectOrAtTheStatement)
{
    SqliteFixture fx;
    const QString pcp = db::sqlite::schemaFilePath(fx.folder(), QStringLiteral("TULMO_PCP"));
    QStringList expected;
    ASSERT_EQ(errorOf(fx, &expected), QString());

    auto connection = fx.connect();
    {
        LockHolder writer(pcp);
        QStringList rows;
        const QString atConnect = errorOf(fx, &rows);
        EXPECT_TRUE(atConnect.contains(pcp)) << atConnect.toStdString();
        try {
            connection->query(kQuery);
            ADD_FAILURE() << "read a file another process holds locked";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().contains(pcp)) << e.what();
        }
    }
    // The lock gone, the same session reads again.
    EXPECT_EQ(lines(connection->query(kQuery)), expected);
}
