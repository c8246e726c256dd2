// The shipped library's dynamic symbol table holds the four exports and nothing else.

#include <QProcess>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// name -> nm type letter, for every defined dynamic symbol.
std::map<std::string, char> definedDynamicSymbols(const QString &library)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
    EXPECT_TRUE(nm.waitForFinished(60000));
    EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    std::map<std::string, char> symbols;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 3)
            symbols[parts[2].section(u'@', 0, 0).toStdString()] = parts[1].at(0).toLatin1();
    }
    return symbols;
}

TEST(ModuleLibrary, ExportsExactlyTheFourFunctions)
{
    const auto symbols = definedDynamicSymbols(QStringLiteral(R20_MODULE_FILE));
    using testing::Pair;
    EXPECT_THAT(symbols, testing::UnorderedElementsAre(
                             Pair("DBSyncXE", 'T'), Pair("SetEmpresa", 'T'),
                             Pair("Ex_F_RRastreabilidadeSinteseDesossaV6", 'T'), Pair("LibExit", 'T')));
}

} // namespace
