// The module on the OCI backend, against the stand-in client library: the connection is lost
// in the middle of a fetch; every later call fails at once with the lost-connection error and
// sends nothing; DBSyncXE connects again, runs the session set-up, and the query is whole.

#include "fake_oci.h"

#include "tests/module/module_loader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <vector>

namespace {

const QString kText = QStringLiteral("SERVER NAME=//dbhost:1521/TULMO\r\nUSER NAME=R20\r\n"
                                     "PASSWORD=tiger\r\nDEFAULT COMPANY=0\r\n");
// Company 0 (none) needs no check against the user's companies, which the stand-in cannot answer.
const char *kQuery = "SELECT ID FROM TULMO_PCP.LOTE_ENTRADA";

} // namespace

TEST(FaultOracleLostConnection, LostInAFetchThenEveryCallFailsAtOnceUntilDBSyncXE)
{
    qputenv("R20_OCI_LIB_DIR", R20_FAKE_OCI_DIR);
    qputenv("R20_ROLE_PASSWORD", "ROLE2PASSWORD9");
    void *lib = dlopen(R20_FAKE_OCI_DIR "/libclntsh.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    FakeOci *fake = reinterpret_cast<FakeOci *(*)()>(dlsym(lib, "fakeOci"))();
    fake->reset();
    std::vector<std::vector<FakeCell>> rows;
    rows.reserve(600);
    for (int i = 0; i < 600; ++i)
        rows.push_back({FakeCell::num(i)});
    fake->columns = {{"ID", 2, 22, 9, 0}};
    fake->rows = rows;

    testsupport::LoadedModule module(R20_PROBE_FILE);
    auto queryRows = module.resolve<int (*)(const char *)>("r20probe_queryRows");
    module.DBSyncXE(kText);
    fake->loseAtFetch = fake->fetchSizes.size() + 2; // the second block of the query

    const std::string lost = testsupport::LoadedModule::errorOf([&] { queryRows(kQuery); });
    EXPECT_EQ(lost, "ORA-03113: end-of-file on communication channel");
    const int prepares = fake->prepares;
    for (const auto &call : std::initializer_list<std::function<void()>>{
             [&] { queryRows(kQuery); }, [&] { module.SetEmpresa(5); },
             [&] { queryRows("SELECT 1 FROM DUAL"); }}) {
        const std::string error = testsupport::LoadedModule::errorOf(call);
        EXPECT_NE(error.find("perdida (ORA-03113)"), std::string::npos) << error;
        EXPECT_EQ(error.find("tiger"), std::string::npos) << error;
    }
    EXPECT_EQ(fake->prepares, prepares) << "nothing was sent on the dead link";

    fake->executions.clear();
    module.DBSyncXE(kText);
    ASSERT_EQ(fake->executions.size(), 3u);
    EXPECT_EQ(fake->executions[0].sql.rfind("SET ROLE TULMO_USER IDENTIFIED BY ", 0), 0u);
    EXPECT_EQ(fake->executions[1].sql, "BEGIN TULMO.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(fake->executions[2].sql, "BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:empresa); END;");
    EXPECT_EQ(queryRows(kQuery), 600);
}
