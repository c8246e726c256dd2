// r20 export on a full disk (a file-size limit on the process, as a full disk would stop its
// writes): a clear error, the earlier files of those names unchanged and no temporary file left
// behind. Stopped by a signal at any moment, and what a stop left for the next run. And beside
// other processes: two exports on one database folder at once, an export
// while another process creates a demo database: each gives the files it gives alone.

#include "demo_program.h"

#include "tests/support/pdf_text.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace testsupport;

namespace {

struct Output {
    const char *option;
    QStringList names;   // the files it writes, under "out"
    const char *failure; // how its error starts: the report's files in the module's words
};

} // namespace

using FaultDiskFull = DemoExport;

TEST_F(FaultDiskFull, AWriteThatFailsLeavesTheEarlierFilesAndNoTemporaryOne)
{
    const Output outputs[] = {
        {"--pdf", {"r20.pdf"}, "Não foi possível gravar o arquivo "},
        {"--csv",
         {"csv/relatorio.csv", "csv/entradas.csv", "csv/entradas_habilitacao.csv"},
         "Não foi possível gravar o arquivo "},
        {"--xlsx", {"r20.xlsx"}, "Não foi possível gravar o arquivo "},
    };
    for (const Output &output : outputs) {
        QTemporaryDir work;
        const QString out = work.filePath("out");
        const QString tmp = work.filePath("tmp");
        QDir().mkpath(out + "/csv");
        QDir().mkpath(tmp);
        const QString option = QString::fromLatin1(output.option);
        const QString target = option == u"--csv" ? out + "/csv" : out + u'/' + output.names.first();

        const ProgramRun full = run(exportArgs() + QStringList{output.option, target});
        ASSERT_EQ(full.code, cli::kOk) << full.err.toStdString();
        qint64 size = 0;
        for (const QString &name : output.names)
            size = std::max(size, QFileInfo(out + u'/' + name).size());
        ASSERT_GT(size, 4096);

        for (const QString &name : output.names)
            writeFile(out + u'/' + name, "the earlier file");
        const std::map<QString, QByteArray> before = files(work.path());
        // Nothing written; a part written (for the workbook, a sheet cut inside libxlsxwriter's
        // own temporary files); all but the last block written.
        std::vector<int> limits{0, 4};
        if (size > 24LL * 1024)
            limits.push_back(20);
        limits.push_back(int(size / 1024) - 1);
        for (const int blocks : limits) {
            SCOPED_TRACE(testing::Message() << output.option << " limited to " << blocks << " KiB");
            const ProgramRun r = run(exportArgs() + QStringList{output.option, target}, blocks, tmp);
            EXPECT_EQ(r.code, cli::kFailed) << r.out.toStdString();
            // libxlsxwriter prints lines of its own before ours; ours is the last.
            const QString message = r.err.trimmed().section(u'\n', -1);
            EXPECT_TRUE(message.startsWith("r20 export: " + QString::fromUtf8(output.failure) + out,
                                           Qt::CaseInsensitive))
                << r.err.toStdString();
            if (option != u"--xlsx") {
                EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
            }
            EXPECT_EQ(files(work.path()), before);
        }
    }
}

namespace {

void start(QProcess &p, const QProcessEnvironment &env, const QStringList &args)
{
    p.setProcessEnvironment(env);
    p.start(kProgram, args);
}

} // namespace

using ConcurrentExport = DemoExport;

TEST_F(ConcurrentExport, TwoExportsOnOneFolderAtOnceAndOneBesideADemoCreation)
{
    QTemporaryDir work;
    const auto exportTo = [&](const QString &name) {
        return exportArgs() +
               QStringList{"--csv", work.filePath(name), "--pdf", work.filePath(name + "/r20.pdf")};
    };
    const ProgramRun alone = run(exportTo("alone"));
    ASSERT_EQ(alone.code, cli::kOk) << alone.err.toStdString();
    const std::map<QString, QByteArray> expected = files(work.filePath("alone"));

    QProcess first, second, creator;
    start(first, environment(), exportTo("first"));
    start(second, environment(), exportTo("second"));
    // Its own settings file: the demo database's role password goes there.
    QProcessEnvironment creatorEnv = environment();
    creatorEnv.insert(QStringLiteral("R20_SETTINGS"), work.filePath("other.ini"));
    start(creator, creatorEnv, {"demo-db", "create", work.filePath("other-demo"), "--size", "bench"});
    for (QProcess *p : {&first, &second, &creator}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    for (const char *name : {"first", "second"}) {
        std::map<QString, QByteArray> got = files(work.filePath(name));
        // The PDF carries its creation time; its text is compared instead.
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (const auto &[file, bytes] : expected) {
            if (!file.endsWith(u".pdf")) {
                EXPECT_EQ(got[file], bytes) << name << " " << file.toStdString();
            }
        }
        EXPECT_EQ(testsupport::pdfText(work.filePath(QString::fromLatin1(name) + "/r20.pdf")),
                  testsupport::pdfText(work.filePath("alone/r20.pdf")));
    }
}

using FaultReadOnlyFolder = DemoExport;

// A database folder nobody may write to: the module writes nothing there, so the report is the
// one a writable folder gives. Root writes anywhere, so as root the export runs as "nobody".
TEST_F(FaultReadOnlyFolder, ReportIsTheSameFromAFolderNobodyMayWrite)
{
    const bool root = ::geteuid() == 0;
    if (root && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "setpriv is needed to run as another user";
    QTemporaryDir work;
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    const QString db = work.filePath("db");
    QDir().mkpath(db);
    for (const QString &name : QDir(dir_->filePath("demo")).entryList(QDir::Files)) {
        QFile::copy(dir_->filePath("demo/" + name), db + u'/' + name);
        QFile::setPermissions(db + u'/' + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QString text = QString::fromUtf8(contents(db + "/connection.txt"));
    text.replace(dir_->filePath("demo"), db);
    QFile::setPermissions(db + "/connection.txt", QFile::WriteOwner);
    writeFile(db + "/connection.txt", text.toUtf8());
    QFile::setPermissions(db + "/connection.txt", QFile::ReadOwner | QFile::ReadOther);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // The module opens only schema files of the user who runs it.
    if (root) {
        for (const QString &name : QDir(db).entryList(QDir::Files))
            ASSERT_EQ(::chown(QFile::encodeName(db + u'/' + name).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(QFile::encodeName(db).constData(), 65534, 65534), 0);
    }
    const QString out = work.filePath("out");
    QDir().mkpath(out + "/runtime");
    QFile::setPermissions(out, QFileDevice::Permissions(0x7777));
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(out + "/runtime").constData(), 65534, 65534), 0);
    }

    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("R20_ROLE_PASSWORD"),
               QSettings(dir_->filePath("r20.ini"), QSettings::IniFormat)
                   .value("Session/RolePassword")
                   .toString());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), out + "/runtime");
    env.insert(QStringLiteral("HOME"), out);
    QProcess p;
    p.setProcessEnvironment(env);
    const QStringList args = exportArgs(db + "/connection.txt") + QStringList{"--csv", out + "/csv"};
    if (root)
        p.start(QStringLiteral("setpriv"),
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", kProgram} + args);
    else
        p.start(kProgram, args);
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const ProgramRun writable = run(exportArgs() + QStringList{"--csv", work.filePath("writable")});
    ASSERT_EQ(writable.code, cli::kOk) << writable.err.toStdString();
    EXPECT_EQ(files(out + "/csv"), files(work.filePath("writable")));
    EXPECT_EQ(QDir(db).entryList(QDir::Files).size(),
              QDir(dir_->filePath("demo")).entryList(QDir::Files).size());
}

namespace {

// Every entry under a folder whose name starts with ".r20-": the module's temporaries.
QStringList temporariesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {".r20-*"}, QDir::AllEntries | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

using FaultStop = DemoExport;

// SIGTERM or SIGINT at any moment of an export: the program says so and exits 143 or 130, the
// CSV folder holds the earlier set or the new one, never a mix, and no temporary file or folder
// of the module stays, beside the outputs or in the runtime folder. After SIGKILL, which
// nothing can catch, the next run removes what it left.
TEST_F(FaultStop, ASignalLeavesTheEarlierSetOrTheNewAndNoTemporaries)
{
    QTemporaryDir work;
    const QString csv = work.filePath("csv"), out = work.filePath("out");
    QDir().mkpath(out);
    const QStringList outputs{"--csv", csv, "--pdf", out + "/r20.pdf", "--xlsx", out + "/r20.xlsx"};
    // The earlier set: one day; the new one: five days.
    ASSERT_EQ(run({"export", "--connection-file", dir_->filePath("demo/connection.txt"), "--production",
                   "2025-02-20", "--csv", csv})
                  .code,
              cli::kOk);
    const std::map<QString, QByteArray> earlier = files(csv);
    ASSERT_EQ(run(exportArgs() + outputs).code, cli::kOk);
    const std::map<QString, QByteArray> later = files(csv);
    ASSERT_NE(earlier, later);
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(run(exportArgs() + outputs).code, cli::kOk);
    const qint64 whole = timer.elapsed();

    const struct {
        int signal;
        int code;
    } stops[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGKILL, -1}};
    for (const auto &stop : stops) {
        int stopped = 0;
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(testing::Message() << "signal " << stop.signal << " at " << step << "/6");
            // The earlier set in place again, then the new one stopped on its way.
            ASSERT_EQ(run({"export", "--connection-file", dir_->filePath("demo/connection.txt"),
                           "--production", "2025-02-20", "--csv", csv})
                          .code,
                      cli::kOk);
            QProcess p;
            p.setProcessEnvironment(environment());
            p.start(kProgram, exportArgs() + outputs);
            ASSERT_TRUE(p.waitForStarted());
            QThread::msleep(unsigned(whole * step / 7));
            ::kill(pid_t(p.processId()), stop.signal);
            ASSERT_TRUE(p.waitForFinished(60000));
            const std::map<QString, QByteArray> now = files(csv);
            EXPECT_TRUE(now == earlier || now == later) << "a mix of the two sets";
            if (stop.signal == SIGKILL)
                continue;
            const QString err = QString::fromUtf8(p.readAllStandardError());
            if (p.exitCode() != cli::kOk) {
                ++stopped;
                EXPECT_EQ(p.exitCode(), stop.code) << err.toStdString();
                EXPECT_TRUE(err.contains("stopped by SIG")) << err.toStdString();
            }
            EXPECT_EQ(temporariesUnder(work.path()) + temporariesUnder(dir_->filePath("runtime")),
                      QStringList());
        }
        if (stop.signal != SIGKILL) {
            EXPECT_GE(stopped, 3) << "most signals came while the export ran";
        }
    }
    ASSERT_EQ(run(exportArgs() + outputs).code, cli::kOk);
    EXPECT_EQ(files(csv), later);
    EXPECT_EQ(temporariesUnder(work.path()) + temporariesUnder(dir_->filePath("runtime")),
              QStringList());
}

// The next run removes the temporaries an earlier one left: only those of its naming, only the
// user's own, and none that a live process holds (by its lock) or that are links.
TEST_F(FaultStop, TheNextRunRemovesOnlyTemporariesNobodyHolds)
{
    QTemporaryDir work;
    const QString out = work.filePath("out");
    QDir().mkpath(out + "/.r20-abc123");
    writeFile(out + "/.r20-abc123/relatorio.csv", "stale");
    writeFile(out + "/.r20-0000000001.part", "stale");
    writeFile(out + "/.r20-0000000002.part", "held");
    writeFile(out + "/.r20-0000000004.txt", "not of the module's naming");
    writeFile(work.filePath("elsewhere.part"), "mine");
    ASSERT_TRUE(QFile::link(work.filePath("elsewhere.part"), out + "/.r20-0000000005.part"));
    QDir().mkpath(dir_->filePath("runtime/r20/.r20-old001"));
    writeFile(dir_->filePath("runtime/r20/.r20-old001/workbook.xlsx"), "stale");
    const int held = ::open(QFile::encodeName(out + "/.r20-0000000002.part").constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    QStringList kept{".r20-0000000002.part", ".r20-0000000004.txt", ".r20-0000000005.part"};
    if (::geteuid() == 0) {
        writeFile(out + "/.r20-0000000003.part", "another user's");
        ASSERT_EQ(::chown(QFile::encodeName(out + "/.r20-0000000003.part").constData(), 4242, 4242), 0);
        kept << ".r20-0000000003.part";
    }
    const ProgramRun r =
        run(exportArgs() + QStringList{"--csv", out + "/csv", "--xlsx", out + "/r20.xlsx"});
    ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    ::close(held);
    kept.sort();
    QStringList left = QDir(out).entryList({".r20-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, kept);
    EXPECT_EQ(contents(work.filePath("elsewhere.part")), "mine");
    EXPECT_FALSE(QFileInfo::exists(dir_->filePath("runtime/r20/.r20-old001")));
}
