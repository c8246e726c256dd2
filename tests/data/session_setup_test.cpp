// The data module's connection: the session set-up on every connect, and its failures.

#include "data/role_password.h"
#include "data/shared_queries.h"
#include "db/error.h"
#include "db/sqlite/database_folder.h"
#include "tests/data/session_fixture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SessionSetUp : public testing::Test {
protected:
    testsupport::SessionFixture fx;

    int company(data::TGlobal_Library &lib) { return data::EmpresaAtual(lib.DBXConnection).toInt32(); }

    void setCompany(data::TGlobal_Library &lib, double code)
    {
        lib.DBXConnection.execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:e); END;"),
                                  {{QStringLiteral("e"), db::Value::real(code)}});
    }

    // The error text of an open that must fail.
    std::string openError(data::TGlobal_Library &lib)
    {
        try {
            lib.DBXConnection.open();
        } catch (const std::exception &e) {
            return e.what();
        }
        ADD_FAILURE() << "the connect did not fail";
        return {};
    }
};

TEST_F(SessionSetUp, DefaultCompanySetsTheSessionCompany)
{
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"2", 2},
        {"", 0},
        {"Empresa", 0},
        {"7x", 0},
    };
    for (const auto &c : cases) {
        auto lib = fx.connect(QString::fromLatin1(c.text));
        EXPECT_EQ(company(*lib), c.expected) << c.text;
    }
}

// Role, national-language settings, the check of the company against the user's, the company.
TEST_F(SessionSetUp, RunsItsFourStatementsOnEveryConnect)
{
    auto lib = fx.connect(QStringLiteral("2"));
    EXPECT_EQ(lib->DBXConnection.statementCount(), 4);
    setCompany(*lib, 5);
    lib->DBXConnection.close();
    const long long before = lib->DBXConnection.statementCount();
    fx.setParameters(*lib, QStringLiteral("2")); // the password went with the connect
    lib->DBXConnection.open();
    EXPECT_EQ(lib->DBXConnection.statementCount() - before, 4);
    EXPECT_EQ(company(*lib), 2);
}

TEST_F(SessionSetUp, AParameterChangeClosesAndTheReconnectForgetsTheCompany)
{
    auto lib = fx.connect(QStringLiteral("2"));
    setCompany(*lib, 5);
    EXPECT_EQ(company(*lib), 5);
    fx.setParameters(*lib, QStringLiteral("1"));
    EXPECT_FALSE(lib->DBXConnection.isOpen());
    lib->DBXConnection.open();
    EXPECT_EQ(company(*lib), 1);
}

TEST_F(SessionSetUp, WrongPasswordLeavesTheConnectionClosedAndIsNotQuoted)
{
    data::TGlobal_Library lib;
    const QString wrong = QStringLiteral("Wrong") + fx.db.password();
    fx.setParameters(lib, QStringLiteral("1"), wrong);
    const std::string error = openError(lib);
    EXPECT_NE(error.find("ORA-01017"), std::string::npos) << error;
    EXPECT_EQ(error.find(wrong.toStdString()), std::string::npos);
    EXPECT_FALSE(lib.DBXConnection.isOpen());
}

TEST_F(SessionSetUp, WrongRolePasswordStopsTheSetUpWithTheConnectionOpen)
{
    const QString wrong =
        (fx.rolePassword.startsWith(u'X') ? QStringLiteral("Y") : QStringLiteral("X")) +
        fx.rolePassword.mid(1);
    qputenv("R20_ROLE_PASSWORD", wrong.toLatin1());
    data::TGlobal_Library lib;
    fx.setParameters(lib, QStringLiteral("4"));
    const std::string error = openError(lib);
    fx.exportRolePassword();
    EXPECT_NE(error.find("ORA-01979"), std::string::npos) << error;
    EXPECT_EQ(error.find(wrong.toStdString()), std::string::npos) << error;
    EXPECT_EQ(error.find(fx.rolePassword.toStdString()), std::string::npos) << error;
    EXPECT_TRUE(lib.DBXConnection.isOpen());
    EXPECT_EQ(lib.DBXConnection.statementCount(), 1); // the later steps did not run
    EXPECT_EQ(company(lib), 0);
}

TEST_F(SessionSetUp, MissingRolePasswordSettingIsAClearError)
{
    qunsetenv("R20_ROLE_PASSWORD");
    qputenv("R20_SETTINGS", fx.dir.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    data::TGlobal_Library lib;
    fx.setParameters(lib);
    const std::string error = openError(lib);
    qunsetenv("R20_SETTINGS");
    fx.exportRolePassword();
    EXPECT_NE(error.find("senha do papel não está definida"), std::string::npos) << error;
    EXPECT_TRUE(lib.DBXConnection.isOpen());
}

// The password goes in double quotes with its case kept: whatever Oracle takes in a quoted
// password enables the role; only what Oracle refuses there is refused before anything is sent.
TEST_F(SessionSetUp, TheRolePasswordIsSentQuotedWithItsCaseKept)
{
    for (const char *password :
         {"senhaForte", "1Abc", "USER", "a;b--c/*d", "it's \\", "Ação€ 2", "  spaced  "}) {
        db::sqlite::security::setRolePassword(fx.db.folder(), QStringLiteral("TULMO_USER"),
                                              QString::fromUtf8(password), 10);
        qputenv("R20_ROLE_PASSWORD", password);
        data::TGlobal_Library lib;
        fx.setParameters(lib, QStringLiteral("2"));
        EXPECT_NO_THROW(lib.DBXConnection.open()) << password;
        EXPECT_EQ(company(lib), 2) << password;
    }
    fx.exportRolePassword();
}

TEST_F(SessionSetUp, ARolePasswordThatOracleCannotTakeIsRefusedAtTheSetting)
{
    const QByteArray longest(1024, 'x');
    for (const QByteArray &password :
         {QByteArray("ab\"cd"), QByteArray("\""), longest + 'x', QByteArray("çã").repeated(257)}) {
        qputenv("R20_ROLE_PASSWORD", password);
        data::TGlobal_Library lib;
        fx.setParameters(lib);
        const std::string error = openError(lib);
        EXPECT_NE(error.find("é inválida"), std::string::npos) << password.left(20).data() << error;
        EXPECT_EQ(error.find(password.constData()), std::string::npos) << error;
        EXPECT_EQ(lib.DBXConnection.statementCount(), 0);
    }
    EXPECT_FALSE(data::isValidRolePassword(QStringLiteral("ab") + QChar(0) + u'c'));
    EXPECT_FALSE(data::isValidRolePassword({}));
    EXPECT_TRUE(data::isValidRolePassword(QString::fromLatin1(longest)));
    fx.exportRolePassword();
}

} // namespace

namespace {

std::string errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        return e.what();
    }
    return {};
}

} // namespace

// The session's company is one the user may see (or none, 0), given as a whole number: at
// connect ("DEFAULT COMPANY") and when the host switches it (SetEmpresa).
TEST(SecuritySessionCompany, OnlyTheUsersCompaniesAsWholeNumbers)
{
    testsupport::SessionFixture fx; // the user may see companies 1 and 2
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"1", ""},
        {"0", ""},
        {"3", "não tem permissão para a empresa 3"},
        {"-1", "não tem permissão para a empresa -1"},
        {"1e300", "inválido: '1e300'"},
        {"inf", "inválido: 'inf'"},
        {"99999999999", "inválido: '99999999999'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        data::TGlobal_Library lib;
        fx.setParameters(lib, QString::fromLatin1(c.text));
        const std::string error = errorOf([&] { lib.DBXConnection.open(); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (*c.error) {
            EXPECT_EQ(data::EmpresaAtual(lib.DBXConnection).toInt32(), 0) << "the company was not set";
        }
    }

    auto lib = fx.connect(QStringLiteral("1"));
    db::Connection &c = lib->DBXConnection;
    EXPECT_EQ(errorOf([&] { data::setSessionCompany(c, 2); }), "");
    EXPECT_EQ(data::EmpresaAtual(c).toInt32(), 2);
    for (double refused : {5.0, 1.5, std::nan(""), HUGE_VAL})
        EXPECT_NE(errorOf([&] { data::setSessionCompany(c, refused); }), "") << refused;
    EXPECT_EQ(data::EmpresaAtual(c).toInt32(), 2) << "a refused company changes nothing";
}

// The role password is read from the settings file itself, not through Qt's settings (whose
// cache would keep it), and only from a regular file of the user's own; a FIFO does not block.
TEST(SecurityRolePassword, ReadOnlyFromTheUsersOwnSettingsFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("r20.ini"));
    const auto write = [](const QString &path, const QByteArray &text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    const struct {
        const char *name;
        std::function<void()> make; // writes or replaces ini
        const char *password;       // read, or "" when an error is expected
        const char *error;
    } cases[] = {
        {"as QSettings writes it",
         [&] { write(ini, "[Other]\nKey=1\n\n[Session]\nRolePassword=ABC12\n"); }, "ABC12", ""},
        {"blanks and quotes", [&] { write(ini, "[Session]\r\n  RolePassword = \"XYZ9\"  \r\n"); },
         "XYZ9", ""},
        {"another section's key", [&] { write(ini, "[Sessions]\nRolePassword=ABC12\n"); }, "",
         "não está definida"},
        {"a link",
         [&] {
             QFile::remove(ini);
             write(dir.filePath("real.ini"), "[Session]\nRolePassword=ABC12\n");
             QFile::link(dir.filePath("real.ini"), ini);
         },
         "", "é um link simbólico"},
        {"a FIFO",
         [&] {
             QFile::remove(ini);
             ::mkfifo(QFile::encodeName(ini).constData(), 0600);
         },
         "", "não é um arquivo de configurações"},
        {"another user's file",
         [&] {
             QFile::remove(ini);
             write(ini, "[Session]\nRolePassword=ABC12\n");
             if (::geteuid() == 0)
                 ::lchown(QFile::encodeName(ini).constData(), 65534, 65534);
         },
         ::geteuid() == 0 ? "" : "ABC12", ::geteuid() == 0 ? "pertence a outro usuário" : ""},
    };
    const QByteArray environment = qgetenv("R20_ROLE_PASSWORD");
    qunsetenv("R20_ROLE_PASSWORD");
    qputenv("R20_SETTINGS", ini.toLocal8Bit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        QString password;
        const std::string error = errorOf([&] { password = data::rolePassword(); });
        EXPECT_EQ(password, QString::fromUtf8(c.password));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find("ABC12"), std::string::npos) << error;
    }
    // What Qt's settings write, it reads back: quotes, escapes, blanks and a leading '@'.
    for (const char *password : {"Senha Forte", " lead", "trail ", "a;b", "a,b", "a=b", "back\\slash",
                                 "tab\there", "@at", "@@twice", "ação çé", "x\\x41", "'q'", "#1%2",
                                 "c\x01"
                                 "2f"}) {
        SCOPED_TRACE(password);
        QFile::remove(ini);
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Session/RolePassword"), QString::fromUtf8(password));
        }
        EXPECT_EQ(errorOf([&] { EXPECT_EQ(data::rolePassword(), QString::fromUtf8(password)); }), "");
    }
    qunsetenv("R20_SETTINGS");
    qputenv("R20_ROLE_PASSWORD", environment);
}
