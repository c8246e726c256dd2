#include "data/statement_files.h"

#include "errors/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Two reports may keep statements of one name; each folder gives its own.
TEST(StatementFile, EachFolderGivesItsOwnStatementOfAName)
{
    QTemporaryDir dir;
    for (const char *folder : {"r20", "trace"}) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
        writeFile(dir.filePath(QStringLiteral("%1/linhas.sql").arg(QLatin1String(folder))),
                  QByteArray("SELECT '") + folder + "' FROM DUAL");
    }
    EXPECT_EQ(data::statementFile(dir.filePath("r20"), "linhas"), "SELECT 'r20' FROM DUAL");
    EXPECT_EQ(data::statementFile(dir.filePath("trace"), "linhas"), "SELECT 'trace' FROM DUAL");
}

TEST(StatementFile, AMissingFileIsNamed)
{
    QTemporaryDir dir;
    try {
        data::statementFile(dir.path(), QStringLiteral("q_nenhuma"));
        FAIL() << "no error";
    } catch (const errors::ModuleError &e) {
        EXPECT_EQ(e.id(), errors::Message::StatementMissing);
        EXPECT_TRUE(e.message().contains("q_nenhuma")) << e.what();
    }
}

} // namespace
