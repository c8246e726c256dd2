#include "cli/commands.h"
#include "db/csv.h"
#include "cli/report_options.h"

#include "tests/support/embedded_fixture.h"
#include "tests/support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using testsupport::pdfText;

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
        {args({"demo-db", "create", "a", "--size", "huge"}), "--size must be demo, bench or year"},
        {args({"demo-db", "create", "a", "--history-years", "-1"}), "--history-years must be a whole"},
        {args({"demo-db", "create", "a", "--history-years", "11"}), "--history-years must be a whole"},
        {args({"demo-db", "create", "a", "--seed", "12x"}), "--seed must be a whole number"},
        {args({"demo-db", "create", "a", "--seed=-1"}), "--seed must be a whole number"},
        {args({"demo-db", "create", "a", "--date", "2024-13-01"}), "\"2024-13-01\" is not a date"},
        {args({"demo-db", "create", "a", "--colour", "red"}), "Unknown option 'colour'"},
        {args({"demo-db", "create", "a", "--seed"}), "Missing value after '--seed'"},
        {args({"demo-db", "create", "a", "--seed", "1", "--seed", "2"}), "given twice"},
        {args({"sql", "SELECT 1"}), "missing --connection-file"},
        {args({"sql", "--connection-file", "f"}), "missing the statement"},
        {args({"preview"}), "missing --connection-file FILE"},
        {args({"preview", "--connection-file", "f", "--auto-close", "soon"}),
         "--auto-close needs a whole number of milliseconds"},
        {args({"preview", "--connection-file", "f", "--csv", "d"}), "Unknown option 'csv'"},
        {args({"--colour"}), "unknown command \"--colour\""},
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

// --help and --version on the program and on every command print to standard output and
// succeed; an unknown option is one line and the usage, exit 2.
TEST(CliUsage, HelpAndVersionOnEveryCommand)
{
    const struct {
        QStringList args;
        const char *shown;
    } cases[] = {
        {args({"--help"}), "demo-db   Creates an embedded demo database"},
        {args({"--version"}), "r20 0."},
        {args({"demo-db", "--help"}), "Usage: r20 demo-db [options] create DIR"},
        {args({"sql", "--help"}), "Usage: r20 sql [options] SQL"},
        {args({"export", "--help"}), "--production <FROM[,TO]>"},
        {args({"preview", "--help"}), "--auto-close <MS>"},
        {args({"export", "--version"}), "r20 0."},
    };
    for (const auto &c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.code, cli::kOk) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.shown))) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty());
    }
    const Result r = runCli(args({"export", "--colour", "red"}));
    EXPECT_EQ(r.code, cli::kUsage);
    EXPECT_TRUE(r.err.startsWith("r20 export: Unknown option 'colour'.\nUsage: r20 export [options]\n"))
        << r.err.toStdString();
}

TEST(CliDemoDb, CreatesTheDatabaseAndStoresSecretsWithoutPrintingThem)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo"));
    const QString settings = dir.filePath(QStringLiteral("cfg/r20.ini"));
    const Result r =
        runCli({QStringLiteral("demo-db"), QStringLiteral("create"), folder, QStringLiteral("--seed"),
                QStringLiteral("3"), QStringLiteral("--date=2024-05-06"), QStringLiteral("--settings"),
                settings});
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
    const QString rolePassword = QSettings(settings, QSettings::IniFormat)
                                     .value(QStringLiteral("Session/RolePassword"))
                                     .toString();
    ASSERT_EQ(rolePassword.size(), 29);
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(r.out.contains(password));
    EXPECT_FALSE(r.out.contains(rolePassword));

    // A second creation in the same folder fails and leaves the first database alone.
    const Result again = runCli({QStringLiteral("demo-db"), QStringLiteral("create"), folder,
                                 QStringLiteral("--settings"), settings});
    EXPECT_EQ(again.code, cli::kFailed);
    EXPECT_TRUE(again.err.contains(QStringLiteral("not empty")));
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat)
                  .value(QStringLiteral("Session/RolePassword"))
                  .toString(),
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
        {db::Value::text(QStringLiteral("A; B")), "\"A; B\""},
        {db::Value::text(QStringLiteral("say \"hi\"")), "\"say \"\"hi\"\"\""},
        {db::Value::text(QStringLiteral("two\nlines")), "\"two\nlines\""},
        {db::Value::date(QDate(2024, 5, 6)), "2024-05-06 00:00:00"},
        {db::Value::bytes(QByteArray(3, 'x')), "<BLOB 3 bytes>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::csvField(c.value), QString::fromUtf8(c.csv)) << c.csv;
}

// What a spreadsheet would run as a formula is written as text it shows as it is; any other
// text and every number is written as before.
TEST(SecurityCsv, TextThatASpreadsheetWouldRunIsWrittenAsText)
{
    const struct {
        const char *text;
        const char *csv;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1+cmd|'/c calc'!A0", "\"'+1+cmd|'/c calc'!A0\""},
        {"-2+3", "\"'-2+3\""},
        {"@SUM(A1:A9)", "\"'@SUM(A1:A9)\""},
        {"\t=1", "\"'\t=1\""},
        {"\r=1", "\"'\r=1\""},
        {"-", "-"},
        {"A=B", "A=B"},
        {" =1", "\"' =1\""},
        {"  -2+3", "\"'  -2+3\""},
        {";=1+1", "\";=1+1\""},
        {"1;=2", "\"1;=2\""},
        {" - ", " - "},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::csvSpreadsheetText(QString::fromUtf8(c.text)), QString::fromUtf8(c.csv))
            << c.text;
}

// The console runs the user's statement with the user's own rights: no role password is
// needed, the module's role is not enabled (the schema files stay unattached), nothing is
// written, and one statement runs at a time.
TEST(CliSql, SecurityPrintsRowsWithTheUsersOwnRightsOnly)
{
    QTemporaryDir dir;
    embedded::Fixture fx(dir.filePath(QStringLiteral("db")));
    fx.insert(QStringLiteral("TULMO_PCP.LINHA_PRODUCAO"), {{"ID_LINHA_PRODUCAO", 1},
                                                           {"DESCRICAO", "DESOSSA, 1"},
                                                           {"CODIGO_EMPRESA", 1},
                                                           {"TIPO_PROCESSO", "D"},
                                                           {"ATIVA", 1}});
    const QString file = dir.filePath(QStringLiteral("connection.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(fx.connectionText(1).toUtf8());
    out.close();
    qunsetenv("R20_ROLE_PASSWORD");
    qputenv("R20_SETTINGS", dir.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    const auto sql = [&](const char *statement) {
        return runCli({QStringLiteral("sql"), QStringLiteral("--connection-file"), file,
                       QString::fromUtf8(statement)});
    };

    const Result r = sql("SELECT CODIGO_EMPRESA, 'a, b' T FROM TULMO.EMPRESAS_PERMITIDAS ORDER BY 1");
    ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("CODIGO_EMPRESA,T\n1,\"a, b\"\n2,\"a, b\"\n"));
    const struct {
        const char *statement;
        const char *error;
    } refused[] = {
        {"SELECT DESCRICAO FROM TULMO_PCP.LINHA_PRODUCAO", "no such table"},
        {"VACUUM INTO '/tmp/r20-sql-copy.db'", "ORA-01031"},
        {"SELECT 1 FROM DUAL; DELETE FROM TULMO.CLAUSULA_IN", "ORA-00911"},
    };
    for (const auto &c : refused) {
        const Result denied = sql(c.statement);
        EXPECT_EQ(denied.code, cli::kFailed) << c.statement;
        EXPECT_TRUE(denied.err.contains(QLatin1String(c.error))) << denied.err.toStdString();
    }
    qunsetenv("R20_SETTINGS");

    // A wrong password fails with the database's message and never shows the password.
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(fx.connectionText(1).replace(fx.password(), QStringLiteral("Wrong123")).toUtf8());
    bad.close();
    const Result denied = sql("SELECT 1 FROM DUAL");
    EXPECT_EQ(denied.code, cli::kFailed);
    EXPECT_TRUE(denied.err.contains(QStringLiteral("ORA-01017"))) << denied.err.toStdString();
    EXPECT_FALSE(denied.err.contains(QStringLiteral("Wrong123")));
}

// Rows are printed as they come; past --max-rows the console stops, says so and exits 1.
TEST(CliSql, StopsAtTheRowLimitAndSaysSo)
{
    QTemporaryDir dir;
    embedded::Fixture fx(dir.filePath(QStringLiteral("db")));
    const QString file = dir.filePath(QStringLiteral("connection.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(fx.connectionText(1).toUtf8());
    out.close();
    const QString tenRows = QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL SELECT I + 1 FROM N WHERE I < 10)"
        " SELECT I FROM N");
    const auto sql = [&](const char *maxRows) {
        return runCli({QStringLiteral("sql"), QStringLiteral("--connection-file"), file,
                       QStringLiteral("--max-rows"), QString::fromLatin1(maxRows), tenRows});
    };
    const Result cut = sql("3");
    EXPECT_EQ(cut.code, cli::kFailed);
    EXPECT_EQ(cut.out, QStringLiteral("I\n1\n2\n3\n"));
    EXPECT_EQ(cut.err,
              QStringLiteral("r20 sql: stopped after 3 rows: the result has more (--max-rows 3)\n"));
    const Result whole = sql("10");
    EXPECT_EQ(whole.code, cli::kOk) << whole.err.toStdString();
    EXPECT_EQ(whole.out.count(u'\n'), 11);
    EXPECT_EQ(whole.err, QString());
}

// Inputs are read only when they are regular files of a bounded size: the connection text
// (64 KiB) and the @FILE lists of --orders and --destinations.
TEST(CliInput, SecurityConnectionFileAndListFilesAreBounded)
{
    QTemporaryDir dir;
    const auto sql = [&](const QString &file) {
        return runCli({QStringLiteral("sql"), QStringLiteral("--connection-file"), file,
                       QStringLiteral("SELECT 1 FROM DUAL")});
    };
    const Result zero = sql(QStringLiteral("/dev/zero"));
    EXPECT_EQ(zero.code, cli::kFailed);
    EXPECT_TRUE(zero.err.contains(QStringLiteral("não é um arquivo comum"))) << zero.err.toStdString();
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64 * 1024 + 1, '\n'));
    f.close();
    const Result tooLong = sql(big);
    EXPECT_EQ(tooLong.code, cli::kFailed);
    EXPECT_TRUE(tooLong.err.contains(QStringLiteral("passa de 65536 bytes")))
        << tooLong.err.toStdString();

    const QString list = dir.filePath(QStringLiteral("orders.txt"));
    QFile l(list);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.write("101\r\n102,103\n104\n");
    l.close();
    const auto orders = [](const QString &value) {
        return cli::listItems(
                   QStringLiteral("--orders"), value,
                   [](const QString &item) { return !item.isEmpty(); }, QStringLiteral("an order"))
            .join(u',');
    };
    EXPECT_EQ(orders(QStringLiteral("@") + list), QStringLiteral("101,102,103,104"));
    EXPECT_EQ(orders(QStringLiteral("7,8")), QStringLiteral("7,8"));
    EXPECT_THROW(orders(QStringLiteral("@/dev/zero")), errors::Error);
    EXPECT_THROW(orders(QStringLiteral("@") + dir.filePath(QStringLiteral("none"))), errors::Error);
}

// Input that would pass for success, or fail with someone else's words, is one clear line: a
// usage error exits 2, a connection text that is none exits 1 naming the file, and a range that
// ends before it starts runs but says on the error stream that it selects nothing.
TEST(CliInput, BadInputIsOneClearLine)
{
    QTemporaryDir dir;
    embedded::Fixture fx(dir.filePath(QStringLiteral("db")));
    fx.exportRolePassword();
    qputenv("R20_SETTINGS", dir.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    const QByteArray good = fx.connectionText(1).toUtf8();
    const QByteArray server = "SERVER NAME=sqlite:" + fx.folder().toUtf8() + "\r\n";
    const auto bytes = [](const auto &literal) { return QByteArray(literal, sizeof literal - 1); };
    const QByteArray login =
        "USER NAME=" + fx.userName().toUtf8() + "\r\nPASSWORD=" + fx.password().toUtf8() + "\r\n";
    const struct {
        const char *name;
        QByteArray connection; // the text of $C
        QStringList args;      // $C the connection file, $D a fresh folder
        int code;
        const char *error; // part of the error stream; "" when it stays empty
    } cases[] = {
        {"empty --pdf", good, args({"export", "--connection-file", "$C", "--pdf", ""}), cli::kUsage,
         "--pdf needs a file or folder name"},
        {"empty --csv", good, args({"export", "--connection-file", "$C", "--csv", ""}), cli::kUsage,
         "--csv needs a file or folder name"},
        {"empty --xlsx", good, args({"export", "--connection-file", "$C", "--xlsx="}), cli::kUsage,
         "--xlsx needs a file or folder name"},
        {"empty statement", good, args({"sql", "--connection-file", "$C", ""}), cli::kUsage,
         "the statement is empty"},
        {"comment only", good, args({"sql", "--connection-file", "$C", " -- nothing\n;"}), cli::kUsage,
         "the statement is empty"},
        {"no row limit", good,
         args({"sql", "--connection-file", "$C", "--max-rows", "0", "SELECT 1 FROM DUAL"}), cli::kUsage,
         "--max-rows needs a whole number of 1 or more, not \"0\""},
        {"statement opening with a comment", good,
         args({"sql", "--connection-file", "$C", "-- the plant's lines\nSELECT 7 N FROM DUAL"}),
         cli::kOk, ""},
        {"comment before the options", good,
         args({"sql", "-- first\nSELECT 7 N FROM DUAL", "--connection-file", "$C"}), cli::kOk, ""},
        {"empty connection text", "", args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}),
         cli::kFailed, "não tem SERVER NAME"},
        {"UTF-16 connection text", bytes("S\0E\0R\0V\0E\0R\0 \0N\0A\0M\0E\0=\0x\0"),
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "não é texto UTF-8"},
        {"random bytes", QByteArray::fromHex("8f3ac1ff09e2417b00d4"),
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "não é texto UTF-8"},
        {"text without a server", "HOST=x\r\n" + login,
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "não tem SERVER NAME"},
        {"sqlite without a folder", "SERVER NAME=sqlite:\r\n" + login,
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "no folder follows \"sqlite:\""},
        {"NUL in the server", bytes("SERVER NAME=sqlite:/tmp\0x\r\n") + login,
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "não é texto UTF-8"},
        {"company a word", server + login + "DEFAULT COMPANY=abc\r\n",
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "DEFAULT COMPANY='abc'"},
        {"company in hexadecimal", server + login + "DEFAULT COMPANY=0x1\r\n",
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "DEFAULT COMPANY='0x1'"},
        {"company with decimals", server + login + "DEFAULT COMPANY=1.0\r\n",
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "DEFAULT COMPANY='1.0'"},
        {"company empty", server + login + "DEFAULT COMPANY=\r\n",
         args({"sql", "--connection-file", "$C", "SELECT 1 FROM DUAL"}), cli::kFailed,
         "DEFAULT COMPANY=''"},
        {"control characters echoed", good,
         args({"export", "--connection-file", "$C", "--csv", "$D", "--orders", "1\x1b[2J"}),
         cli::kUsage, "\"1\\x1b[2J\" is not a whole number"},
        {"reversed production dates", good,
         args({"export", "--connection-file", "$C", "--production", "2025-02-24,2025-02-20", "--csv",
               "$D"}),
         cli::kOk, "--production runs from 2025-02-24 back to 2025-02-20 and selects nothing"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("connection%1.txt").arg(n));
        const QString folder = dir.filePath(QStringLiteral("out%1").arg(n++));
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(c.connection);
        text.close();
        QStringList line;
        for (QString arg : c.args)
            line << arg.replace(QStringLiteral("$C"), file).replace(QStringLiteral("$D"), folder);
        const Result r = runCli(line);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (*c.error == 0) {
            EXPECT_EQ(r.err, QString());
        }
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(u'\x1b'));
        EXPECT_FALSE(r.err.contains(QStringLiteral("Oracle")));
        EXPECT_FALSE(r.err.contains(fx.password()));
        if (c.code == cli::kOk && c.args.first() == u"sql") {
            EXPECT_EQ(r.out, QStringLiteral("N\n7\n"));
        }
        if (c.code != cli::kOk) {
            EXPECT_FALSE(QFileInfo::exists(folder));
        }
        if (c.code != cli::kUsage)
            continue;
        // One line of why, then the usage.
        EXPECT_TRUE(r.err.section(u'\n', 1).startsWith(QStringLiteral("Usage: r20 ")))
            << r.err.toStdString();
    }
    qunsetenv("R20_SETTINGS");
    qunsetenv("R20_ROLE_PASSWORD");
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

namespace {

QString runProgram(const QStringList &args, const QProcessEnvironment &env, int *code)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(R20_BINARY_DIR "/bin/r20"), args);
    p.waitForFinished(120000);
    *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QStringList csvFields(const QString &line)
{
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"' && quoted && i + 1 < line.size() && line[i + 1] == u'"')
            fields.last() += line[++i];
        else if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

// Boxes per order from relatorio.csv, in the report's order.
std::vector<long long> boxesPerOrder(const QString &csv)
{
    QFile file(csv);
    file.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList header = lines.value(0).split(u',');
    const qsizetype op = header.indexOf(QStringLiteral("OP"));
    const qsizetype volume = header.indexOf(QStringLiteral("VOLUME"));
    std::vector<long long> totals;
    QString current;
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = csvFields(line);
        if (fields.value(op) != current) {
            current = fields.value(op);
            totals.push_back(0);
        }
        totals.back() += fields.value(volume).toLongLong();
    }
    return totals;
}

} // namespace

// End to end: the demo database's report as PDF, read back; every order's total of boxes on
// paper equals the sum of its rows in the data set.
TEST(CliProgram, ExportsTheReportAsPdfWhoseTotalsMatchTheData)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("R20_SETTINGS"), dir.filePath(QStringLiteral("r20.ini")));
    env.remove(QStringLiteral("R20_ROLE_PASSWORD"));
    const QString db = dir.filePath(QStringLiteral("demo"));
    int code = 0;
    QString out = runProgram({"demo-db", "create", db, "--date", "2025-02-24"}, env, &code);
    ASSERT_EQ(code, cli::kOk) << out.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("r20.pdf"));
    const QStringList exportArgs = {"export", "--connection-file", db + "/connection.txt",
                                    "--production", "2025-02-20,2025-02-24"};
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // no user session: still no start-up noise
    out = runProgram(exportArgs + QStringList{"--csv", dir.filePath("csv"), "--pdf", pdf}, env, &code);
    ASSERT_EQ(code, cli::kOk) << out.toStdString();
    EXPECT_FALSE(out.contains("XDG_RUNTIME_DIR")) << out.toStdString();
    EXPECT_TRUE(out.endsWith(pdf + ": written\n")) << out.toStdString();
    const QString text = pdfText(pdf);
    for (const char *expected : {"Rastreabilidade - Síntese de Produção (Desossa)",
                                 "Data Produção: 20/02/2025 A 24/02/2025", "Linha de Produção: <Todas>",
                                 "TOTAL DO DESTINO:", "TREVALDO Software", "Usuario: DEMO", "Pag.: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    std::vector<long long> printed;
    static const QRegularExpression total(QStringLiteral("^TOTAL\\s+([\\d,]+)\\s+([\\d,]+)\\s"));
    for (const QString &line : text.split(u'\n')) {
        const QRegularExpressionMatch m = total.match(line.trimmed());
        if (m.hasMatch())
            printed.push_back(m.captured(2).remove(u',').toLongLong());
    }
    const std::vector<long long> expected = boxesPerOrder(dir.filePath("csv/relatorio.csv"));
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(printed, expected);

    const QString pdfA = dir.filePath(QStringLiteral("r20a.pdf"));
    out = runProgram(exportArgs + QStringList{"--pdf", pdfA, "--pdf-a"}, env, &code);
    ASSERT_EQ(code, cli::kOk) << out.toStdString();
    QFile archived(pdfA);
    ASSERT_TRUE(archived.open(QIODevice::ReadOnly));
    EXPECT_TRUE(archived.readAll().contains("pdfaid:part"));

    out = runProgram({"export", "--connection-file", db + "/connection.txt", "--pdf-a"}, env, &code);
    EXPECT_EQ(code, cli::kUsage);

    // Into a folder: the file is named after the report and its dates.
    out = runProgram(exportArgs + QStringList{"--pdf", dir.path()}, env, &code);
    ASSERT_EQ(code, cli::kOk) << out.toStdString();
    EXPECT_EQ(pdfText(dir.filePath("R20_2025-02-20_2025-02-24.pdf")), text);
}

// The preview of the demo database's report, as a script would open it: it closes itself.
TEST(CliPreview, ShowsTheReportAndClosesItselfWhenAsked)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("R20_SETTINGS"), dir.filePath(QStringLiteral("r20.ini")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("R20_ROLE_PASSWORD"));
    const QString db = dir.filePath(QStringLiteral("demo"));
    int code = 0;
    QString out = runProgram({"demo-db", "create", db, "--date", "2025-02-24"}, env, &code);
    ASSERT_EQ(code, cli::kOk) << out.toStdString();
    out = runProgram({"preview", "--connection-file", db + "/connection.txt", "--production",
                      "20/02/2025,24/02/2025", "--auto-close", "300"},
                     env, &code);
    EXPECT_EQ(code, cli::kOk) << out.toStdString();
    // The pages are laid out in the background: the window may close before the last.
    static const QRegularExpression previewed(
        QStringLiteral("^([1-9]\\d* pages previewed|\\d+ pages laid out before the preview closed)$"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(previewed.match(out).hasMatch()) << out.toStdString();
}
