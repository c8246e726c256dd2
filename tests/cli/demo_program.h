#pragma once
// The r20 program run as a child process on a demo database made once per suite, with its own
// settings file and runtime folder; helpers to read back the files it writes.

#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace testsupport {

inline const QString kProgram = QStringLiteral(R20_BINARY_DIR "/bin/r20");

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
        QFile::setPermissions(dir_->filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const ProgramRun created =
            run({"demo-db", "create", dir_->filePath("demo"), "--date", "2025-02-24"});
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
            p.start(
                QStringLiteral("bash"),
                QStringList{
                    "-c",
                    QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"").arg(limitBlocks),
                    kProgram} +
                    args);
        }
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static QStringList exportArgs(const QString &connection = dir_->filePath("demo/connection.txt"))
    {
        return {"export", "--connection-file", connection, "--production", "2025-02-20,2025-02-24"};
    }

    static inline QTemporaryDir *dir_ = nullptr;
};

inline QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A copy of the demo database folder with its connection text pointing at the copy; the copy's
// connection text.
inline QString copyDatabase(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + u'/' + name, to + u'/' + name);
    QString text = QString::fromUtf8(contents(to + "/connection.txt"));
    text.replace(from, to);
    QFile::remove(to + "/connection.txt");
    writeFile(to + "/connection.txt", text.toUtf8());
    return to + "/connection.txt";
}

// Every file under a folder with its contents.
inline std::map<QString, QByteArray> files(const QString &folder)
{
    std::map<QString, QByteArray> all;
    QDir dir(folder);
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            for (const auto &[name, bytes] : files(info.filePath()))
                all[info.fileName() + u'/' + name] = bytes;
        } else {
            all[info.fileName()] = contents(info.filePath());
        }
    }
    return all;
}

} // namespace testsupport
