// r20 export on a full disk (a file-size limit on the process, as a full disk would stop its
// writes): a clear error, the earlier files of those names unchanged and no temporary file left
// behind. And beside other processes: two exports on one database folder at once, an export
// while another process creates a demo database: each gives the files it gives alone.

#include "cli/commands.h"
#include "tests/support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(R20_BINARY_DIR "/bin/r20");

struct ProgramRun {
    int code = -1;
    QString out, err;
};

// The demo database, made once; every export runs on its report of 20 to 24 February 2025.
class DemoExport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        // Qt warns on the error stream without a runtime folder of its own.
        QDir().mkpath(dir_->filePath("runtime"));
        QFile::setPermissions(dir_->filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const ProgramRun created = run({"demo-db", "create", dir_->filePath("demo"), "--date", "2025-02-24"});
        ASSERT_EQ(created.code, cli::kOk) << created.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir_; }

    static QProcessEnvironment environment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("R20_SETTINGS"), dir_->filePath("r20.ini"));
        env.remove(QStringLiteral("R20_ROLE_PASSWORD"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->filePath("runtime"));
        return env;
    }

    // Runs r20; with a limit, under "ulimit -f" (1,024-byte blocks), writes beyond it failing.
    static ProgramRun run(const QStringList &args, int limitBlocks = -1, const QString &tmp = {})
    {
        QProcess p;
        QProcessEnvironment env = environment();
        if (!tmp.isEmpty())
            env.insert(QStringLiteral("TMPDIR"), tmp);
        p.setProcessEnvironment(env);
        if (limitBlocks < 0) {
            p.start(kProgram, args);
        } else {
            p.start(QStringLiteral("bash"),
                    QStringList{"-c", QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"")
                                          .arg(limitBlocks),
                                kProgram} + args);
        }
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static QStringList exportArgs(const QString &connection = dir_->filePath("demo/connection.txt"))
    {
        return {"export", "--connection-file", connection, "--production", "2025-02-20", "2025-02-24"};
    }

    static QTemporaryDir *dir_;
};

QTemporaryDir *DemoExport::dir_ = nullptr;

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file under a folder with its contents.
std::map<QString, QByteArray> files(const QString &folder)
{
    std::map<QString, QByteArray> all;
    QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            for (const auto &[name, bytes] : files(info.filePath()))
                all[info.fileName() + u'/' + name] = bytes;
        } else {
            all[info.fileName()] = contents(info.filePath());
        }
    }
    return all;
}

struct Output {
    const char *option;
    QStringList names;   // the files it writes, under "out"
};

} // namespace

using FaultDiskFull = DemoExport;

TEST_F(FaultDiskFull, AWriteThatFailsLeavesTheEarlierFilesAndNoTemporaryOne)
{
    const Output outputs[] = {
        {"--pdf", {"r20.pdf"}},
        {"--csv", {"csv/relatorio.csv", "csv/entradas.csv", "csv/entradas_habilitacao.csv"}},
    };
    for (const Output &output : outputs) {
        QTemporaryDir work;
        const QString out = work.filePath("out");
        const QString tmp = work.filePath("tmp");
        QDir().mkpath(out + "/csv");
        QDir().mkpath(tmp);
        const QString target = QString::fromLatin1(output.option) == u"--csv" ? out + "/csv" : out + "/r20.pdf";

        const ProgramRun full = run(exportArgs() + QStringList{output.option, target});
        ASSERT_EQ(full.code, cli::kOk) << full.err.toStdString();
        qint64 size = 0;
        for (const QString &name : output.names)
            size = std::max(size, QFileInfo(out + u'/' + name).size());
        ASSERT_GT(size, 4096);

        for (const QString &name : output.names)
            writeFile(out + u'/' + name, "the earlier file");
        const std::map<QString, QByteArray> before = files(work.path());
        // Nothing written; a part written; all but the last block written.
        for (const int blocks : {0, 4, int(size / 1024) - 1}) {
            SCOPED_TRACE(testing::Message() << output.option << " limited to " << blocks << " KiB");
            const ProgramRun r = run(exportArgs() + QStringList{output.option, target}, blocks, tmp);
            EXPECT_EQ(r.code, cli::kFailed) << r.out.toStdString();
            EXPECT_TRUE(r.err.startsWith("r20 export: cannot write " + out, Qt::CaseInsensitive))
                << r.err.toStdString();
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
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
        return exportArgs() + QStringList{"--csv", work.filePath(name), "--pdf", work.filePath(name + "/r20.pdf")};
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
