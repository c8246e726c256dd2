// DBSyncXE and SetEmpresa through a build of the library that adds an inspection export
// (libr20_probe.so): connect, reconnect, company, and the failures of the connect.

#include "tests/data/session_fixture.h"
#include "tests/module/module_loader.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using testsupport::LoadedModule;

// Members are built in declaration order: the session, then the module, then the two probe
// functions resolved from that module.
class ModuleSession : public testing::Test {
protected:
    testsupport::SessionFixture fx;
    LoadedModule module{R20_PROBE_FILE};
    int (*empresaAtual)() = module.resolve<int (*)()>("r20probe_EmpresaAtual");
    int (*isConnected)() = module.resolve<int (*)()>("r20probe_isConnected");

    // The company becomes the text's DEFAULT COMPANY.
    QString text(int company) const { return fx.db.connectionText(company); }
};

TEST_F(ModuleSession, ConnectRunsTheSetUpWithTheDefaultCompany)
{
    module.DBSyncXE(text(2));
    EXPECT_EQ(isConnected(), 1);
    EXPECT_EQ(empresaAtual(), 2);
}

TEST_F(ModuleSession, TextWithoutDefaultCompanySetsCompanyZero)
{
    QString t = text(2);
    // The pattern stops before the break, so the field's line is left empty rather than removed.
    t.remove(QRegularExpression(QStringLiteral("DEFAULT COMPANY=[^\r\n]*")));
    module.DBSyncXE(t);
    EXPECT_EQ(empresaAtual(), 0);
}

TEST_F(ModuleSession, SecondDBSyncXEReconnectsWithTheNewParameters)
{
    module.DBSyncXE(text(2));
    fx.db.addUser(QStringLiteral("OUTRO"), QStringLiteral("Senha2"), {1});
    // The user is added as OUTRO but connects as outro, so the test expects the name to match
    // whatever its case.
    module.DBSyncXE(
        embedded::connectionText(fx.db.folder(), QStringLiteral("outro"), QStringLiteral("Senha2"), 1));
    EXPECT_EQ(empresaAtual(), 1);
}

TEST_F(ModuleSession, SetEmpresaLastsUntilTheNextReconnect)
{
    module.DBSyncXE(text(2));
    module.SetEmpresa(1);
    EXPECT_EQ(empresaAtual(), 1);
    module.DBSyncXE(text(2));
    EXPECT_EQ(empresaAtual(), 2);
}

// The fixture's user may see companies 1 and 2 only.
TEST_F(ModuleSession, SecurityACompanyOutsideTheUsersIsRefusedInPortuguese)
{
    // A refused company at connect leaves the session's company at 0.
    const std::string atConnect = LoadedModule::errorOf([&] { module.DBSyncXE(text(3)); });
    EXPECT_NE(atConnect.find("não tem permissão para a empresa 3"), std::string::npos) << atConnect;
    EXPECT_EQ(empresaAtual(), 0);
    module.DBSyncXE(text(2));
    const std::string switched = LoadedModule::errorOf([&] { module.SetEmpresa(5); });
    EXPECT_NE(switched.find("não tem permissão para a empresa 5"), std::string::npos) << switched;
    // 2.5 is not a whole company number and is refused as invalid; after both refusals the company
    // set at connect, 2, is still there.
    EXPECT_NE(LoadedModule::errorOf([&] { module.SetEmpresa(2.5); }).find("inválido"),
              std::string::npos);
    EXPECT_EQ(empresaAtual(), 2);
}

// A text longer than the limit is refused before it is parsed, also when it never ends in
// the limit's reach.
TEST_F(ModuleSession, SecurityAConnectionTextOverTheLimitIsRefused)
{
    // A valid text followed by kMaxConnectionTextBytes extra bytes is always over the limit.
    const QString longText = text(1) + QString(int(r20module::kMaxConnectionTextBytes), u'X');
    const std::string error = LoadedModule::errorOf([&] { module.DBSyncXE(longText); });
    EXPECT_NE(error.find("texto de conexão passa de 65536 bytes"), std::string::npos) << error;
    EXPECT_EQ(isConnected(), 0);
    // 1000 trailing breaks keep the text under the limit, so it connects.
    module.DBSyncXE(text(1) + QString(1000, u'\n'));
    EXPECT_EQ(isConnected(), 1);
}

TEST_F(ModuleSession, WrongPasswordRaisesAndLeavesItClosedThenARetryConnects)
{
    // The wrong password ends with the real one, so the check that it is absent from the error
    // also covers the real password.
    const QString wrong = QStringLiteral("Nao") + fx.db.password();
    QString t = text(1);
    t.replace(fx.db.password(), wrong);
    const std::string error = LoadedModule::errorOf([&] { module.DBSyncXE(t); });
    EXPECT_NE(error.find("ORA-01017"), std::string::npos) << error;
    EXPECT_EQ(error.find(wrong.toStdString()), std::string::npos);
    EXPECT_EQ(isConnected(), 0);
    module.DBSyncXE(text(1));
    EXPECT_EQ(isConnected(), 1);
}

TEST_F(ModuleSession, WrongRolePasswordRaisesWithTheConnectionOpen)
{
    // The wrong role password comes from the environment at connect. Company 3 is used because the
    // role step fails before the company is checked.
    qputenv("R20_ROLE_PASSWORD", "WRONGROLEPASSWORD");
    const std::string error = LoadedModule::errorOf([&] { module.DBSyncXE(text(3)); });
    // The fixture puts the right role password back for later tests before anything is asserted.
    fx.exportRolePassword();
    EXPECT_NE(error.find("ORA-01979"), std::string::npos) << error;
    EXPECT_EQ(error.find("WRONGROLEPASSWORD"), std::string::npos) << error;
    EXPECT_EQ(isConnected(), 1);
    EXPECT_EQ(empresaAtual(), 0); // the company step did not run
}

TEST_F(ModuleSession, SetEmpresaWithoutConnectionRaises)
{
    EXPECT_NE(LoadedModule::errorOf([&] { module.SetEmpresa(1); }), "");
}

} // namespace
