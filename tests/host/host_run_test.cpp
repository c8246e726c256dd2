// r20-host, a plain C++ program that loads the shipped libr20 with dlopen, runs the whole host
// sequence on a fixture database. No password ever shows in its output.

#include "tests/data/session_fixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct HostOutput {
    int exitCode = -1;
    std::string out, err;
};

class HostRun : public testing::Test {
protected:
    testsupport::SessionFixture fx;
    QString connectionFile = fx.dir.filePath(QStringLiteral("connection.txt"));

    void SetUp() override { writeConnection(fx.db.connectionText(1)); }

    void writeConnection(const QString &text)
    {
        QFile f(connectionFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toLocal8Bit());
    }

    HostOutput run(const QStringList &args)
    {
        QProcess host;
        // As on a machine without a user session: Qt's start-up must stay quiet all the same.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(R20_HOST_FILE),
                   QStringList{QStringLiteral("--connection-file"), connectionFile} + args);
        EXPECT_TRUE(host.waitForFinished(120000));
        HostOutput r{host.exitCode(), host.readAllStandardOutput().toStdString(),
                     host.readAllStandardError().toStdString()};
        for (const QString &secret : {fx.db.password(), fx.rolePassword}) {
            EXPECT_EQ(r.out.find(secret.toStdString()), std::string::npos) << "secret in output";
            EXPECT_EQ(r.err.find(secret.toStdString()), std::string::npos) << "secret in errors";
        }
        return r;
    }
};

// --help prints the usage and --version the version and both succeed, wherever an option may
// stand; a value that reads "--help" is a value.
TEST(HostHelp, PrintsTheUsageAndSucceeds)
{
    const char *const usage = "usage: r20-host --connection-file FILE";
    const struct {
        QStringList args;
        int exitCode;
        const char *shown;
    } cases[] = {
        {{"--help"}, 0, usage},
        {{"-h"}, 0, usage},
        {{"--show", "modal", "--help"}, 0, usage},
        {{"--version"}, 0, "r20-host 0."},
        {{"--connection-file", "--help"}, 2, nullptr}, // a file named so, missing
    };
    for (const auto &c : cases) {
        QProcess host;
        host.start(QStringLiteral(R20_HOST_FILE), c.args);
        ASSERT_TRUE(host.waitForFinished(60000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        EXPECT_EQ(host.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(out.startsWith(c.shown)) << out.toStdString();
            EXPECT_TRUE(host.readAllStandardError().isEmpty());
        }
    }
}

const std::string kWarning =
    "r20: warning: Data/hora do servidor é muito diferente do computador local.";

TEST_F(HostRun, WholeSequenceWithCompanyAndModalShows)
{
    const HostOutput r =
        run({"--company", "2", "--show", "modal", "--shows", "2", "--auto-close", "100"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "connected\ncompany 2\nshow 1 modal returned\nshow 2 modal returned\n"
                     "released\nunloaded\n");
    EXPECT_EQ(r.err.find("r20:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
}

TEST_F(HostRun, NonModalShowsMakeNoClockCheck)
{
    fx.db.setClockOffset(qint64(-5) * 3600);
    const HostOutput r = run({"--show", "non-modal", "--shows", "2", "--auto-close", "100"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("show 2 non-modal returned\nreleased\nunloaded\n"), std::string::npos);
    EXPECT_EQ(r.err.find("r20:"), std::string::npos) << r.err;
}

TEST_F(HostRun, ModalShowBeyondThreeHoursWarnsAndReturns)
{
    fx.db.setClockOffset(3 * 3600 + 60);
    const HostOutput r = run({"--show", "modal", "--auto-close", "100"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(kWarning), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("show 1 modal returned"), std::string::npos);
}

TEST_F(HostRun, WrongPasswordPrintsTheErrorAndStillReleases)
{
    QString text = fx.db.connectionText(1);
    writeConnection(text.replace(fx.db.password(), QStringLiteral("x") + fx.db.password()));
    const HostOutput r = run({"--show", "modal", "--auto-close", "100"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("r20-host: error: ORA-01017"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "released\nunloaded\n");
}

TEST_F(HostRun, WrongRolePasswordPrintsTheError)
{
    const QByteArray wrong =
        (fx.rolePassword.startsWith(u'Z') ? "Y" : "Z") + fx.rolePassword.mid(1).toLatin1();
    qputenv("R20_ROLE_PASSWORD", wrong);
    const HostOutput r = run({});
    fx.exportRolePassword();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ORA-01979"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(wrong.toStdString()), std::string::npos) << r.err;
}

TEST_F(HostRun, MissingConnectionFileIsAUsageError)
{
    connectionFile = fx.dir.filePath(QStringLiteral("missing.txt"));
    const HostOutput r = run({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: r20-host"), std::string::npos) << r.err;
}

} // namespace
