#include "cli/commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Without a user session there is no XDG_RUNTIME_DIR, and Qt says so on every run before it
// falls back to a private folder of its own. Set that folder up as Qt would, quietly.
void provideRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/runtime-") + qEnvironmentVariable("USER", QStringLiteral("r20"));
    if (!QDir().mkpath(dir)
        || !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

} // namespace

int main(int argc, char **argv)
{
    // The report's layout measures text with the GUI's fonts; only the preview shows a window.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!cli::showsWindows(args) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    provideRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("r20"));
    QApplication::setApplicationVersion(cli::version());
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Io io{out, err};
    const int code = cli::run(app.arguments().mid(1), io);
    out.flush();
    err.flush();
    return code;
}
