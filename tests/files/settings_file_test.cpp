// The settings file: the INI text QSettings reads and writes, both ways, and a file or folder
// that another user could have put or may change.

#include "errors/error.h"
#include "files/settings_file.h"
#include "tests/support/other_user.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const errors::Error &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

// Values of the kinds the module keeps, with every character QSettings escapes or quotes.
const files::Settings &samples()
{
    static const files::Settings values = {
        {"Session/RolePassword", QStringLiteral("A1B2C3")},
        {"Session/CallTimeoutSeconds", QStringLiteral("300")},
        {"Preview/Zoom", QStringLiteral("100%")},
        {"Preview/Geometry", everyByte()},
        {"Preview/Folders/pdf", QStringLiteral("/home/ana/relatórios; 2025, \"novo\"=sim \\ fim ")},
        {"Odd key ç/x", QStringLiteral(" tab\there\nline\r\x01@ ")},
        {"TopLevel", QStringLiteral("@starts with at")},
        {"List", QStringList{QStringLiteral("a"), QStringLiteral(" b "), QStringLiteral("c,d")}},
        {"Empty", QString()},
    };
    return values;
}

} // namespace

TEST(SettingsFile, ReadsWhatQSettingsWritesAndQSettingsReadsWhatItWrites)
{
    QTemporaryDir dir;
    const QString byQt = dir.filePath("qt.ini"), byUs = dir.filePath("ours.ini");
    {
        QSettings qt(byQt, QSettings::IniFormat);
        for (auto it = samples().begin(); it != samples().end(); ++it)
            qt.setValue(it.key(), it.value());
    }
    const files::Settings read = files::readPrivateSettingsFile(byQt);
    files::writePrivateSettingsFile(byUs, samples());
    QSettings qt(byUs, QSettings::IniFormat);
    for (auto it = samples().begin(); it != samples().end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(read.value(it.key()), it.value());
        EXPECT_EQ(qt.value(it.key()), it.value());
    }
    EXPECT_EQ(read.size(), samples().size());
    EXPECT_EQ(qt.allKeys().size(), samples().size());
}

// A settings file is read only when it is a regular file of the user's own, never through a
// link; it is written only into a folder that no other user may change, replacing a link
// planted at its name instead of writing through it.
TEST(SecuritySettingsFile, NeverThroughALinkNorFromOrIntoWhatOthersMayChange)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("notes.txt"), link = dir.filePath("r20.ini");
    writeFile(victim, "mine\n");
    ASSERT_TRUE(QFile::link(victim, link));
    EXPECT_TRUE(errorOf([&] { files::readPrivateSettingsFile(link); }).contains("é um link simbólico"));
    files::writePrivateSettingsFile(link, {{"Session/RolePassword", QStringLiteral("SECRET1")}});
    EXPECT_EQ(contents(victim), "mine\n");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(link).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    const QString dangling = dir.filePath("dangling.ini");
    ASSERT_TRUE(QFile::link(dir.filePath("created-by-us"), dangling));
    EXPECT_TRUE(errorOf([&] { files::readPrivateSettingsFile(dangling); }).contains("link simbólico"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("created-by-us")));

    const QString shared = dir.filePath("shared");
    QDir().mkpath(shared);
    ::chmod(QFile::encodeName(shared).constData(), 0777);
    EXPECT_TRUE(errorOf([&] {
                    files::writePrivateSettingsFile(shared + "/r20.ini", {});
                }).contains("pode ser alterada por outros usuários"));
    EXPECT_FALSE(QFileInfo::exists(shared + "/r20.ini"));
    ::chmod(QFile::encodeName(shared).constData(), 01777); // as /tmp: others cannot rename ours
    EXPECT_EQ(errorOf([&] { files::writePrivateSettingsFile(shared + "/r20.ini", {}); }), "(no error)");

    if (!testsupport::canPlayOtherUser())
        return;
    const QString others = dir.filePath("others.ini");
    writeFile(others, "[Session]\nRolePassword=PLANTED\n");
    ASSERT_EQ(
        ::chown(QFile::encodeName(others).constData(), testsupport::kOtherUid, testsupport::kOtherUid),
        0);
    EXPECT_TRUE(
        errorOf([&] { files::readPrivateSettingsFile(others); }).contains("pertence a outro usuário"));
}
