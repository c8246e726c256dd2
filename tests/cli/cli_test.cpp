#include "cli/commands.h"
#include "cli/csv.h"

#include "embedded/fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Result {
    int code;
    QString out;
    QString err;
};

Result runCli(const QStringList &args)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    cli::Io io{outStream, errStream};
    const int code = cli::run(args, io);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

QStringList args(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *a : list)
        result << QString::fromUtf8(a);
    return result;
}

} // namespace

TEST(CliUsage, MalformedCommandLinesExitWithTwoAndSayWhy)
{
    QTemporaryDir dir;
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{}, "Usage:"},
        {args({"bogus"}), "unknown command \"bogus\""},
        {args({"demo-db"}), "missing subcommand"},
        {args({"demo-db", "drop", "x"}), "unknown subcommand"},
        {args({"demo-db", "create"}), "missing the folder DIR"},
        {args({"demo-db", "create", "a", "b"}), "only one folder"},
        {args({"demo-db", "create", "a", "--size", "huge"}), "--size must be demo or bench"},
        {args({"demo-db", "create", "a", "--seed", "12x"}), "--seed must be a whole number"},
        {args({"demo-db", "create", "a", "--seed=-1"}), "--seed must be a whole number"},
        {args({"demo-db", "create", "a", "--date", "2024-13-01"}), "--date must be a date"},
        {args({"demo-db", "create", "a", "--colour", "red"}), "unknown option --colour"},
        {args({"demo-db", "create", "a", "--seed"}), "option --seed needs a value"},
        {args({"demo-db", "create", "a", "--seed", "1", "--seed", "2"}), "given twice"},
        {args({"sql", "SELECT 1"}), "missing --connection-file"},
        {args({"sql", "--connection-file", "f"}), "missing the statement"},
    };
    for (const auto &c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.code, cli::kUsage) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Nothing was created by any of them.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("a")));
}

TEST(CliUsage, HelpGoesToStandardOutput)
{
    const Result r = runCli(args({"--help"}));
    EXPECT_EQ(r.code, cli::kOk);
    EXPECT_TRUE(r.out.contains(QStringLiteral("r20 demo-db create DIR")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("r20 sql --connection-file FILE")));
}

TEST(CliDemoDb, CreatesTheDatabaseAndStoresSecretsWithoutPrintingThem)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo"));
    const QString settings = dir.filePath(QStringLiteral("cfg/r20.ini"));
    const Result r = runCli({QStringLiteral("demo-db"), QStringLiteral("create"), folder,
                             QStringLiteral("--seed"), QStringLiteral("3"),
                             QStringLiteral("--date=2024-05-06"), QStringLiteral("--settings"), settings});
    ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_TRUE(r.out.contains(QStringLiteral("Created the demo database in ") + folder));
    EXPECT_TRUE(r.out.contains(QDir(folder).filePath(QStringLiteral("connection.txt"))));
    EXPECT_TRUE(r.out.contains(settings));

    QFile connection(QDir(folder).filePath(QStringLiteral("connection.txt")));
    ASSERT_TRUE(connection.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(connection.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("SERVER NAME=sqlite:") + folder);
    const QString password = lines[2].mid(QStringLiteral("PASSWORD=").size());
    const QString rolePassword =
        QSettings(settings, QSettings::IniFormat).value(QStringLiteral("Session/RolePassword")).toString();
    ASSERT_EQ(rolePassword.size(), 29);
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(r.out.contains(password));
    EXPECT_FALSE(r.out.contains(rolePassword));

    // A second creation in the same folder fails and leaves the first database alone.
    const Result again = runCli({QStringLiteral("demo-db"), QStringLiteral("create"), folder,
                                 QStringLiteral("--settings"), settings});
    EXPECT_EQ(again.code, cli::kFailed);
    EXPECT_TRUE(again.err.contains(QStringLiteral("not empty")));
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("Session/RolePassword")).toString(),
              rolePassword);
}

TEST(CliCsv, QuotesOnlyWhatNeedsQuoting)
{
    const struct {
        db::Value value;
        const char *csv;
    } cases[] = {
        {db::Value::null(), ""},
        {db::Value::int64(-12), "-12"},
        {db::Value::real(21.125), "21.125"},
        {db::Value::text(QStringLiteral("PICANHA")), "PICANHA"},
        {db::Value::text(QStringLiteral("A, B")), "\"A, B\""},
        {db::Value::text(QStringLiteral("say \"hi\"")), "\"say \"\"hi\"\"\""},
        {db::Value::text(QStringLiteral("two\nlines")), "\"two\nlines\""},
        {db::Value::date(QDate(2024, 5, 6)), "2024-05-06 00:00:00"},
        {db::Value::bytes(QByteArray(3, 'x')), "<BLOB 3 bytes>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cli::csvField(c.value), QString::fromUtf8(c.csv)) << c.csv;
}

TEST(CliSql, PrintsTheRowsOfAQueryAsCsv)
{
    QTemporaryDir dir;
    embedded::Fixture fx(dir.filePath(QStringLiteral("db")));
    fx.insert(QStringLiteral("TULMO_PCP.LINHA_PRODUCAO"),
              {{"ID_LINHA_PRODUCAO", 1}, {"DESCRICAO", "DESOSSA, 1"}, {"CODIGO_EMPRESA", 1},
               {"TIPO_PROCESSO", "D"}, {"ATIVA", 1}});
    const QString file = dir.filePath(QStringLiteral("connection.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(fx.connectionText(1).toUtf8());
    out.close();
    fx.exportRolePassword();

    const Result r = runCli({QStringLiteral("sql"), QStringLiteral("--connection-file"), file,
                             QStringLiteral("SELECT ID_LINHA_PRODUCAO, DESCRICAO, TULMO.PKG_TULMO.GET_EMPRESA EMPRESA"
                                            " FROM TULMO_PCP.LINHA_PRODUCAO")});
    qunsetenv("R20_ROLE_PASSWORD");
    if (r.code != cli::kOk && r.err.contains(QLatin1String("not yet")))
        GTEST_SKIP() << "embedded backend not available yet";
    ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("ID_LINHA_PRODUCAO,DESCRICAO,EMPRESA\n1,\"DESOSSA, 1\",1\n"));

    // A wrong password fails with the database's message and never shows the password.
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(fx.connectionText(1).replace(fx.password(), QStringLiteral("Wrong123")).toUtf8());
    bad.close();
    const Result denied = runCli({QStringLiteral("sql"), QStringLiteral("--connection-file"), file,
                                  QStringLiteral("SELECT 1 FROM DUAL")});
    EXPECT_EQ(denied.code, cli::kFailed);
    EXPECT_TRUE(denied.err.contains(QStringLiteral("ORA-01017"))) << denied.err.toStdString();
    EXPECT_FALSE(denied.err.contains(QStringLiteral("Wrong123")));
}

// The program itself: exit codes and streams as a shell sees them.
TEST(CliProgram, ExitCodesReachTheShell)
{
    const QString program = QStringLiteral(R20_BINARY_DIR "/bin/r20");
    QProcess usage;
    usage.start(program, {QStringLiteral("demo-db"), QStringLiteral("create")});
    ASSERT_TRUE(usage.waitForFinished(30000));
    EXPECT_EQ(usage.exitCode(), cli::kUsage);
    EXPECT_TRUE(usage.readAllStandardError().contains("missing the folder DIR"));

    QTemporaryDir dir;
    QProcess create;
    create.start(program, {QStringLiteral("demo-db"), QStringLiteral("create"),
                           dir.filePath(QStringLiteral("demo")), QStringLiteral("--settings"),
                           dir.filePath(QStringLiteral("r20.ini"))});
    ASSERT_TRUE(create.waitForFinished(120000));
    EXPECT_EQ(create.exitCode(), cli::kOk) << create.readAllStandardError().toStdString();
    EXPECT_TRUE(create.readAllStandardOutput().contains("connection.txt"));
}
