// The runtime folder Qt wants, set up in the shared temporary folder: only a folder of this
// user's is used, and nothing else there is created through a link or has its mode changed.

#include "forms/runtime_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs provideRuntimeDir with TMPDIR and USER set to the given ones and no XDG_RUNTIME_DIR;
// returns what it set XDG_RUNTIME_DIR to.
QString provided(const QString &tmp, const QString &user)
{
    const QByteArray saved[] = {qgetenv("TMPDIR"), qgetenv("USER"), qgetenv("XDG_RUNTIME_DIR")};
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qputenv("USER", user.toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
    forms::provideRuntimeDir();
    QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const char *names[] = {"TMPDIR", "USER", "XDG_RUNTIME_DIR"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
    return set;
}

} // namespace

TEST(SecurityRuntimeDir, OnlyAFolderOfThisUsersIsUsedAndNothingElseIsChanged)
{
    QTemporaryDir tmp;
    const bool root = ::geteuid() == 0;
    QDir().mkpath(tmp.filePath("someone-elses"));
    ::chmod(QFile::encodeName(tmp.filePath("someone-elses")).constData(), 0755);
    QDir().mkpath(tmp.filePath("runtime-own"));
    ::chmod(QFile::encodeName(tmp.filePath("runtime-own")).constData(), 0755);
    QFile::link(tmp.filePath("someone-elses"), tmp.filePath("runtime-link"));
    QDir().mkpath(tmp.filePath("runtime-other"));
    ::chmod(QFile::encodeName(tmp.filePath("runtime-other")).constData(), 0755);
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(tmp.filePath("runtime-other")).constData(), 65534, 65534),
                  0);
    }

    EXPECT_EQ(provided(tmp.path(), "new"), tmp.filePath("runtime-new"));
    EXPECT_EQ(modeOf(tmp.filePath("runtime-new")), 0700u);
    EXPECT_EQ(provided(tmp.path(), "own"), tmp.filePath("runtime-own"));
    EXPECT_EQ(modeOf(tmp.filePath("runtime-own")), 0700u);

    EXPECT_EQ(provided(tmp.path(), "link"), QString());
    EXPECT_EQ(modeOf(tmp.filePath("someone-elses")), 0755u);
    if (root) {
        EXPECT_EQ(provided(tmp.path(), "other"), QString());
        EXPECT_EQ(modeOf(tmp.filePath("runtime-other")), 0755u);
    }
}
