// The program speaks Portuguese when the locale for messages is Portuguese, English otherwise:
// its own help and errors, and Qt's texts in the option parser's.

#include "cli/commands.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(CliLanguage, FollowsTheLocaleForMessages)
{
    const struct {
        std::vector<std::pair<const char *, const char *>> locale;
        QStringList args;
        int exitCode;
        const char *shown;
    } cases[] = {
        {{{"LC_ALL", "C"}}, {"--help"}, cli::kOk, "Usage: r20 COMMAND [options]"},
        {{{"LC_ALL", "pt_BR.UTF-8"}}, {"--help"}, cli::kOk, "Uso: r20 COMANDO [opções]"},
        {{{"LANG", "pt_BR.UTF-8"}, {"LC_MESSAGES", "C"}}, {"--help"}, cli::kOk, "\nCommands:\n"},
        {{{"LANG", "C"}, {"LC_MESSAGES", "pt_BR.UTF-8"}}, {"--help"}, cli::kOk, "\nComandos:\n"},
        {{{"LC_ALL", "pt_BR.UTF-8"}},
         {"export", "--help"},
         cli::kOk,
         "\nOpções:\n  --connection-file <ARQUIVO>"},
        {{{"LC_ALL", "pt_BR.UTF-8"}},
         {"export", "--colour"},
         cli::kUsage,
         "r20 export: Opção desconhecida 'colour'.\nUso: r20 export [opções]\n"},
        {{{"LC_ALL", "pt_BR.UTF-8"}},
         {"demo-db", "create"},
         cli::kUsage,
         "r20 demo-db: falta a PASTA\n"},
    };
    for (const auto &c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            env.remove(QLatin1String(name));
        for (const auto &[name, value] : c.locale)
            env.insert(QLatin1String(name), QLatin1String(value));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(R20_BINARY_DIR "/bin/r20"), c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString shown = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << shown.toStdString();
    }
}

} // namespace
