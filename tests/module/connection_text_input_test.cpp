// DBSyncXE with connection texts at their worst: fields missing, repeated, empty or very long.
// Each either connects as the text's first lines say or fails with one clear line that names
// what is wrong and never carries the password.

#include "tests/data/session_fixture.h"
#include "tests/module/module_loader.h"

#include <gtest/gtest.h>

namespace {

using testsupport::LoadedModule;

struct TextCase {
    const char *name;
    QStringList lines; // $F folder, $U user, $P password; CR LF between them
    const char *error; // part of the error, or "" when the text connects
    int company = 0;   // the session's company when it connects
};

QString expand(const QString &line, const testsupport::SessionFixture &fx)
{
    QString l = line;
    return l.replace("$F", fx.db.folder())
        .replace("$U", fx.db.userName())
        .replace("$P", fx.db.password());
}

const QString kLong = QString(10000, u'X'); // long, yet within the text's limit

const TextCase kCases[] = {
    {"whole", {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD=$P", "DEFAULT COMPANY=2"}, "", 2},
    {"no server", {"USER NAME=$U", "PASSWORD=$P"}, "Oracle"},
    {"no user", {"SERVER NAME=sqlite:$F", "PASSWORD=$P"}, "ORA-01017"},
    {"no password", {"SERVER NAME=sqlite:$F", "USER NAME=$U"}, "ORA-01017"},
    {"empty password", {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD="}, "ORA-01017"},
    {"empty server", {"SERVER NAME=", "USER NAME=$U", "PASSWORD=$P"}, "Oracle"},
    {"empty company",
     {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD=$P", "DEFAULT COMPANY="},
     "",
     0},
    {"first password counts",
     {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD=$P", "PASSWORD=x"},
     "",
     0},
    {"first wrong password counts",
     {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD=x", "PASSWORD=$P"},
     "ORA-01017"},
    {"repeated company",
     {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD=$P", "DEFAULT COMPANY=1", "DEFAULT COMPANY=2"},
     "",
     1},
    {"long password", {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD=$P" + kLong}, "ORA-01017"},
    {"long user", {"SERVER NAME=sqlite:$F", "USER NAME=$U" + kLong, "PASSWORD=$P"}, "ORA-01017"},
    {"long company",
     {"SERVER NAME=sqlite:$F", "USER NAME=$U", "PASSWORD=$P", "DEFAULT COMPANY=" + kLong},
     "",
     0},
    {"long server", {"SERVER NAME=sqlite:$F" + kLong, "USER NAME=$U", "PASSWORD=$P"}, "ORA-12154"},
    {"no equals signs", {"SERVER NAME sqlite:$F", "USER NAME $U", "PASSWORD $P"}, "Oracle"},
};

} // namespace

TEST(BadConnectionText, EachTextConnectsAsItsFirstLinesSayOrFailsClearly)
{
    testsupport::SessionFixture fx;
    LoadedModule module(R20_PROBE_FILE);
    auto empresaAtual = module.resolve<int (*)()>("r20probe_EmpresaAtual");
    auto isConnected = module.resolve<int (*)()>("r20probe_isConnected");
    for (const TextCase &c : kCases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (const QString &line : c.lines)
            lines << expand(line, fx);
        const std::string error = LoadedModule::errorOf([&] { module.DBSyncXE(lines.join("\r\n")); });
        EXPECT_EQ(error.find(fx.db.password().toStdString()), std::string::npos) << error;
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(empresaAtual(), c.company);
            continue;
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error.substr(0, 300);
        EXPECT_EQ(isConnected(), 0);
    }
}
