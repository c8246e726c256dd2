// Loading an Oracle database from an embedded database folder, against the stand-in client.

#include "fake_oci.h"

#include "db/connection.h"
#include "db/oracle/oci_api.h"
#include "db/sqlite/database_folder.h"
#include "embedded/oracle/folder_copy.h"
#include "embedded/schema.h"
#include "tests/support/embedded_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

using namespace db;
using namespace db::oracle::oci;

namespace {

const FakeExecution *insertInto(const FakeOci &fake, const std::string &table)
{
    for (const FakeExecution &x : fake.executions)
        if (x.sql.rfind("INSERT INTO " + table + " (", 0) == 0)
            return &x;
    return nullptr;
}

bool hasBind(const FakeExecution &x, std::uint16_t type, const std::string &value)
{
    for (const FakeBind &b : x.binds)
        if (b.type == type && b.values.size() == 1 && b.values[0] == value)
            return true;
    return false;
}

} // namespace

TEST(OracleFolderCopy, CopiesEveryTableWithDatesAsDatesAndLogosAsBytes)
{
    qputenv("R20_OCI_LIB_DIR", R20_FAKE_OCI_DIR);
    void *lib = dlopen(R20_FAKE_OCI_DIR "/libclntsh.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    FakeOci &fake = *reinterpret_cast<FakeOci *(*)()>(dlsym(lib, "fakeOci"))();
    fake.reset();

    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("db"));
    {
        embedded::Fixture fx(folder);
        fx.insert(QStringLiteral("TULMO_FIS.EMPRESA"),
                  {{QStringLiteral("CODIGO_EMPRESA"), 1},
                   {QStringLiteral("RAZAO_SOCIAL"), "Frigorífico"},
                   {QStringLiteral("LOGOTIPO"), QByteArray("BM\0\x01", 4)}});
        for (int id : {7, 8})
            fx.insert(QStringLiteral("TULMO_PCP.TABELA_PCP"),
                      {{QStringLiteral("ID_TABELA_PCP"), id},
                       {QStringLiteral("ORIGEM"), "P"},
                       {QStringLiteral("DATA_PROGRAMACAO"), QDateTime(QDate(2024, 5, 6), QTime(8, 30))},
                       {QStringLiteral("ID_LINHA_PRODUCAO"), 1}});
    }

    Connection conn;
    conn.setDatabase(QStringLiteral("//dbhost/TULMO"));
    conn.setUserName(QStringLiteral("SYSTEM"));
    conn.setPassword(QStringLiteral("tiger"));
    conn.open();
    const auto copied = embedded::copyDatabaseFolder(folder, conn);

    long long total = 0;
    int deletes = 0;
    for (const auto &t : copied)
        total += t.rows;
    for (const FakeExecution &x : fake.executions)
        deletes += x.sql.rfind("DELETE FROM TULMO_", 0) == 0;
    EXPECT_EQ(total, 3);
    EXPECT_EQ(deletes, int(copied.size())) << "every table is emptied first";
    size_t tables = 0;
    for (const QString &schema : db::sqlite::schemaNames())
        tables += size_t(embedded::schemaDdl(schema).count(QStringLiteral("CREATE TABLE")));
    EXPECT_EQ(copied.size(), tables);

    const FakeExecution *orders = insertInto(fake, "TULMO_PCP.TABELA_PCP");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->iters, 2u);
    const char date[7] = {120, 124, 5, 6, 9, 31, 1};
    ASSERT_TRUE(std::any_of(orders->binds.begin(), orders->binds.end(), [&](const FakeBind &b) {
        return b.type == SQLT_DAT && b.values[0] == std::string(date, 7);
    }));

    const FakeExecution *company = insertInto(fake, "TULMO_FIS.EMPRESA");
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(hasBind(*company, SQLT_LBI, std::string("BM\0\x01", 4)));
    EXPECT_TRUE(hasBind(*company, SQLT_CHR, "Frigorífico"));
}
