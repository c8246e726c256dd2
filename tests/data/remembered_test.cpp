// What the module remembers between sessions, in a settings file that another user may have
// put a link at, or made his own.

#include "data/remembered.h"
#include "tests/support/other_user.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace

// The remembered preview settings: a link planted at the settings file's name is never written
// through (the victim's file stays as it was) and another user's file gives no values.
TEST(SecurityRemembered, NeverWritesThroughALinkNorReadsAnotherUsersFile)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("R20_SETTINGS");
    const QString settings = dir.filePath("r20.ini"), victim = dir.filePath("notes.txt");
    qputenv("R20_SETTINGS", QFile::encodeName(settings));
    writeFile(victim, "mine\n");
    ASSERT_TRUE(QFile::link(victim, settings));
    data::remember(QStringLiteral("Preview/Zoom"), QStringLiteral("150%"));
    EXPECT_EQ(contents(victim), "mine\n");
    EXPECT_FALSE(data::remembered(QStringLiteral("Preview/Zoom")).isValid());
    QFile::remove(settings);
    data::remember(QStringLiteral("Preview/Zoom"), QStringLiteral("150%"));
    EXPECT_EQ(data::remembered(QStringLiteral("Preview/Zoom")).toString(), "150%");
    if (testsupport::canPlayOtherUser()) {
        ASSERT_EQ(::chown(QFile::encodeName(settings).constData(), testsupport::kOtherUid,
                          testsupport::kOtherUid),
                  0);
        EXPECT_FALSE(data::remembered(QStringLiteral("Preview/Zoom")).isValid());
    }
    qputenv("R20_SETTINGS", saved);
}
