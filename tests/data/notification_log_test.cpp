#include "data/module_format.h"
#include "data/notification_log.h"
#include "errors/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using data::NotificationLog;

namespace {

class NotificationLogTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QDateTime now{QDate(2025, 2, 24), QTime(9, 5, 7)};
    QString folder() const { return dir.filePath(QStringLiteral("host/LogPDV")); }
    NotificationLog log()
    {
        return NotificationLog(folder(), [this] { return now; });
    }
    QByteArray read(const QString &file) const
    {
        QFile f(QDir(folder()).filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The stamp as the computer's regional settings write it.
    QByteArray stamp() const { return data::formatDateTimeStamp(now).toLocal8Bit(); }
};

TEST_F(NotificationLogTest, FirstCallOfTheDayMakesFolderAndFileWithOneStampedLine)
{
    log().save(QStringLiteral("Peso recebido"), QStringLiteral("Balanca"));
    EXPECT_EQ(read(QStringLiteral("Balanca250224.txt")), stamp() + " - Peso recebido\r\n");
}

TEST_F(NotificationLogTest, StampIsDayMonthYearAndTime)
{
    const QString text = data::formatDateTimeStamp(now);
    ASSERT_EQ(text.size(), 19);
    EXPECT_EQ(text.left(2), u"24");
    EXPECT_EQ(text.mid(3, 2), u"02");
    EXPECT_EQ(text.mid(6, 4), u"2025");
    EXPECT_EQ(text.mid(11, 2), u"09");
    EXPECT_EQ(text.mid(14, 2), u"05");
    EXPECT_EQ(text.mid(17, 2), u"07");
}

TEST_F(NotificationLogTest, EmptyNameUsesTheDefaultFile)
{
    log().save(QStringLiteral("x"), QString());
    EXPECT_NE(read(QStringLiteral("Notificacoes_250224.txt")), "<missing>");
}

TEST_F(NotificationLogTest, KindsOfLine)
{
    auto l = log();
    l.save(QStringLiteral("INICIO da carga"), QStringLiteral("L"));
    l.save(QStringLiteral("meio"), QStringLiteral("L"));
    l.save(QStringLiteral("FIM da carga"), QStringLiteral("L"));
    l.save(QStringLiteral("FIM e INICIO juntos"), QStringLiteral("L")); // INICIO wins
    l.save(QStringLiteral("inicio e fim em minusculas"), QStringLiteral("L"));
    l.save(QStringLiteral("xxFIMxx"), QStringLiteral("L")); // anywhere in the text
    EXPECT_EQ(read(QStringLiteral("L250224.txt")),
              "INICIO da carga\r\n" + stamp() + " - meio\r\n" + "FIM da carga\r\n\r\n" +
                  "FIM e INICIO juntos\r\n" + stamp() + " - inicio e fim em minusculas\r\n" +
                  "xxFIMxx\r\n\r\n");
}

TEST_F(NotificationLogTest, AppendsOnTheSameDayAndStartsANewFileOnTheNext)
{
    auto l = log();
    l.save(QStringLiteral("INICIO"), QStringLiteral("B"));
    l.save(QStringLiteral("INICIO"), QStringLiteral("B"));
    now = QDateTime(QDate(2025, 2, 25), QTime(0, 0, 1));
    l.save(QStringLiteral("INICIO"), QStringLiteral("B"));
    EXPECT_EQ(read(QStringLiteral("B250224.txt")), "INICIO\r\nINICIO\r\n");
    EXPECT_EQ(read(QStringLiteral("B250225.txt")), "INICIO\r\n");
}

TEST_F(NotificationLogTest, ExistingFileIsNeverEmptied)
{
    QDir().mkpath(folder());
    QFile f(QDir(folder()).filePath(QStringLiteral("B250224.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();
    log().save(QStringLiteral("INICIO"), QStringLiteral("B"));
    EXPECT_EQ(read(QStringLiteral("B250224.txt")), "old\r\nINICIO\r\n");
}

TEST_F(NotificationLogTest, FolderThatCannotBeMadeIsASilentReturn)
{
    QFile blocker(dir.filePath(QStringLiteral("host"))); // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NO_THROW(log().save(QStringLiteral("x"), QStringLiteral("B")));
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(NotificationLogTest, FileThatCannotBeOpenedIsAnError)
{
    QDir().mkpath(QDir(folder()).filePath(QStringLiteral("B250224.txt"))); // a folder in its place
    try {
        log().save(QStringLiteral("x"), QStringLiteral("B"));
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("B250224.txt"), std::string::npos) << e.what();
    }
}

// The log's folder is the host's, which others may write to: a link planted at the day's name
// is refused, and the file it points to stays as it was.
TEST_F(NotificationLogTest, SecurityALinkAtTheDaysNameIsNotAppendedThrough)
{
    const QString victim = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    QDir().mkpath(folder());
    ASSERT_TRUE(QFile::link(victim, QDir(folder()).filePath(QStringLiteral("B250224.txt"))));
    EXPECT_THROW(log().save(QStringLiteral("x"), QStringLiteral("B")), errors::ModuleError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
}

TEST_F(NotificationLogTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    for (const char *name : {"../x", "a/b", "a\\b", "..", "C:x"}) {
        EXPECT_THROW(log().save(QStringLiteral("x"), QString::fromLatin1(name)), errors::ModuleError)
            << name;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(NotificationLogFolder, IsLogPdvBesideTheRunningProgram)
{
    EXPECT_EQ(NotificationLog::defaultFolder(),
              QDir(QStringLiteral(R20_TEST_EXE_DIR)).filePath(QStringLiteral("LogPDV")));
}

} // namespace

namespace {

TEST_F(NotificationLogTest, TextIsWrittenInTheSystemCodePage)
{
    log().save(QStringLiteral("INICIO Produção"), QStringLiteral("E"));
    EXPECT_EQ(read(QStringLiteral("E250224.txt")), QStringLiteral("INICIO Produção\r\n").toLocal8Bit());
}

} // namespace
