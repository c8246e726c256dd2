// The command line's options: the input, cut at NUL bytes, is the argument list of `r20 export`
// or `r20 sql`. No connection file exists, so nothing is connected to or written; every list
// ends in a usage error, a clear error or the usage text.

#include "cli/commands.h"
#include "tests/fuzz/fuzz_input.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace {
// Never destroyed while fuzzing; the replay frees it before exit (Qt's own objects go first then).
QCoreApplication *application = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" void r20FuzzTeardown()
{
    delete application;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    QStringList args{data[0] % 2 ? QStringLiteral("sql") : QStringLiteral("export")};
    for (const QByteArray &piece : testsupport::pieces(data + 1, size - 1))
        args << QString::fromUtf8(piece);
    // Every file or folder named is one that cannot exist.
    const QString nowhere = QStringLiteral("/nonexistent/r20-fuzz");
    for (qsizetype i = 0; i < args.size(); ++i) {
        for (const char16_t *option : {u"--connection-file", u"--csv", u"--pdf", u"--xlsx"}) {
            if (!args[i].startsWith(QStringView(option)))
                continue;
            if (args[i].contains(u'='))
                args[i] = args[i].section(u'=', 0, 0) + u'=' + nowhere;
            else if (i + 1 < args.size())
                args[i + 1] = nowhere;
        }
    }
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    cli::Io io{outStream, errStream};
    (void)cli::run(args, io);
    return 0;
}
