#include "cli/commands.h"
#include "cli/translation.h"

#include "forms/runtime_dir.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // The report's layout measures text with the GUI's fonts; only the preview shows a window.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!cli::showsWindows(args) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::provideRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("r20"));
    QApplication::setApplicationVersion(cli::version());
    const cli::Translation translation;
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Io io{out, err};
    const int code = cli::run(app.arguments().mid(1), io);
    out.flush();
    err.flush();
    return code;
}
