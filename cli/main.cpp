#include "cli/commands.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Io io{out, err};
    const int code = cli::run(app.arguments().mid(1), io);
    out.flush();
    err.flush();
    return code;
}
