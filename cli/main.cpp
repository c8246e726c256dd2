#include "cli/commands.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // The report's layout measures text with the GUI's fonts; the command line shows no window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Io io{out, err};
    const int code = cli::run(app.arguments().mid(1), io);
    out.flush();
    err.flush();
    return code;
}
