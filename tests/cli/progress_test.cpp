// r20 export's progress line: on a terminal it shows what the export is doing on one line of
// the error stream and clears it at the end; through a pipe or with --quiet nothing shows.

#include "demo_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace testsupport;

namespace {

struct TerminalRun {
    int code = -1;
    QString out;
    QByteArray terminal; // what reached the terminal on the error stream
};

// The export with its error stream on a pseudo-terminal, its output on a pipe.
TerminalRun exportOnTerminal(const QStringList &args, const QProcessEnvironment &env)
{
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return {};
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw); // the bytes as written: no carriage return added to a newline
    ::tcsetattr(slave, TCSANOW, &raw);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    p.start(kProgram, args);
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    TerminalRun run;
    char buffer[4096];
    const auto drain = [&] {
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            run.terminal.append(buffer, n);
    };
    while (!p.waitForFinished(20))
        drain();
    drain();
    ::close(master);
    run.code = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    return run;
}

class ExportProgress : public DemoExport {};

TEST_F(ExportProgress, OneLineOnATerminalClearedAtTheEnd)
{
    QTemporaryDir out;
    const TerminalRun run = exportOnTerminal(exportArgs() << "--pdf" << out.filePath("r.pdf") << "--csv"
                                                          << out.filePath("csv"),
                                             environment());
    ASSERT_EQ(run.code, cli::kOk) << run.terminal.toStdString();
    EXPECT_TRUE(run.out.contains("r.pdf")) << run.out.toStdString();
    EXPECT_TRUE(run.terminal.contains("PDF: ")) << run.terminal.toStdString();
    EXPECT_FALSE(run.terminal.contains('\n')) << run.terminal.toStdString();
    // The last step is written over with spaces, the cursor back at the start of the line.
    const QByteArray last = run.terminal.mid(run.terminal.lastIndexOf('\r') + 1);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last, QByteArray(last.size() / 2, ' ') + QByteArray(last.size() / 2, '\b'));
}

TEST_F(ExportProgress, NothingWithQuietOrThroughAPipe)
{
    QTemporaryDir out;
    const TerminalRun quiet =
        exportOnTerminal(exportArgs() << "--pdf" << out.filePath("q.pdf") << "--quiet", environment());
    EXPECT_EQ(quiet.code, cli::kOk);
    EXPECT_EQ(quiet.terminal, QByteArray());
    const ProgramRun piped = run(exportArgs() << "--pdf" << out.filePath("p.pdf"));
    EXPECT_EQ(piped.code, cli::kOk);
    EXPECT_EQ(piped.err, QString());
}

TEST_F(ExportProgress, AFailedExportLeavesTheLineCleared)
{
    QTemporaryDir out;
    const TerminalRun run = exportOnTerminal(
        exportArgs() << "--pdf" << out.filePath("missing/folder/r.pdf"), environment());
    EXPECT_EQ(run.code, cli::kFailed);
    // The message starts at the beginning of a clean line.
    const qsizetype cleared = run.terminal.lastIndexOf('\b');
    ASSERT_GE(cleared, 0) << run.terminal.toStdString();
    EXPECT_FALSE(run.terminal.mid(cleared + 1).contains('\r'));
    EXPECT_GT(run.terminal.size(), cleared + 1); // the error follows
}

} // namespace
