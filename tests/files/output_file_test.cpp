// Outputs put in place by a rename, and the module's private folders and files, in a folder
// that other users may write to.

#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void put(const QString &path, const QByteArray &bytes, mode_t mode)
{
    files::OutputFile file(path);
    file.write(bytes);
    file.commit();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// What a folder holds besides the named entries: temporary files left behind.
QStringList leftovers(const QString &folder, const QStringList &expected)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        names.removeAll(name);
    return names;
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

} // namespace

// A link under the target's name is replaced by the file; the file it pointed to is untouched.
TEST(SecurityOutputFile, ALinkUnderTheNameIsReplacedNeverFollowed)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim"), target = dir.filePath("report.pdf");
    put(victim, "mine", 0600);
    ASSERT_TRUE(QFile::link(victim, target));
    files::OutputFile out(target);
    out.write("the report");
    out.commit();
    EXPECT_EQ(contents(victim), "mine");
    EXPECT_EQ(modeOf(victim), 0600u);
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(contents(target), "the report");
    EXPECT_EQ(leftovers(dir.path(), {"victim", "report.pdf"}), QStringList());
}

// Private files are 0600 whatever the umask; a shared one keeps the mode of the earlier file
// of that name, as it had before.
TEST(SecurityOutputFile, ModesArePrivateOrThoseOfTheEarlierFile)
{
    QTemporaryDir dir;
    const mode_t umaskBefore = ::umask(0);
    put(dir.filePath("kept"), "earlier", 0640);
    {
        files::OutputFile kept(dir.filePath("kept"));
        kept.commit();
        files::OutputFile secret(dir.filePath("secret"), files::Access::Private);
        secret.commit();
    }
    ::umask(umaskBefore);
    EXPECT_EQ(modeOf(dir.filePath("kept")), 0640u);
    EXPECT_EQ(modeOf(dir.filePath("secret")), 0600u);
}

// Dropped before commit (a failed export): the earlier file stays, no temporary file is left.
TEST(SecurityOutputFile, AnUncommittedFileLeavesTheEarlierOneAndNothingElse)
{
    QTemporaryDir dir;
    put(dir.filePath("r20.csv"), "earlier", 0644);
    {
        files::OutputFile out(dir.filePath("r20.csv"));
        out.write(QByteArray(qsizetype(200) * 1024, 'x')); // beyond the buffer: on disk already
    }
    EXPECT_EQ(contents(dir.filePath("r20.csv")), "earlier");
    EXPECT_EQ(leftovers(dir.path(), {"r20.csv"}), QStringList());
}

// Another user moves the folder away while the file is written and puts a folder of his at
// its name: the file is not put in place in either, no temporary file is left in the moved
// folder, and the reason says what happened. The other user's part is a process of its own,
// run as "nobody" when the test runs as root; the folder is his (a drop folder others write to).
TEST(SecurityOutputFile, AFolderSwappedDuringTheWriteGetsNothingAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString drop = dir.filePath("drop"), moved = dir.filePath("moved");
    QDir().mkpath(drop);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    ::chmod(QFile::encodeName(drop).constData(), 0777);
    const bool asNobody =
        ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
    if (asNobody) {
        ASSERT_EQ(::chown(QFile::encodeName(drop).constData(), 65534, 65534), 0);
    }
    files::OutputFile out(drop + "/r20.pdf");
    out.write(QByteArray(qsizetype(100) * 1024, 'x'));
    QProcess other;
    const QStringList swap = {"bash", "-c", "mv \"$0\" \"$1\" && mkdir \"$0\"", drop, moved};
    if (asNobody)
        other.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + swap);
    else
        other.start(swap.first(), swap.mid(1));
    ASSERT_TRUE(other.waitForFinished(10000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    EXPECT_EQ(errorOf([&] { out.commit(); }),
              "Não foi possível gravar o arquivo " + drop +
                  "/r20.pdf: a pasta foi trocada por outra durante a gravação; nada foi gravado nela");
    EXPECT_EQ(leftovers(moved, {}), QStringList());
    EXPECT_EQ(leftovers(drop, {}), QStringList());
}

// The reason is the real one, in the module's words; a name just within the file system's
// limit works (the temporary name is short, whatever the target's).
TEST(SecurityOutputFile, AFileThatCannotBeCreatedSaysWhy)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("folder"));
    const QString longest = dir.filePath(QString(251, u'a') + ".pdf");
    const struct {
        QString path;
        const char *reason;
    } cases[] = {
        {dir.filePath(QString(252, u'a') + ".pdf"), "o nome é longo demais para o sistema de arquivos"},
        {dir.filePath("folder"), "é uma pasta"},
        {dir.filePath("missing/r20.pdf"), "a pasta não existe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.right(30).toStdString());
        EXPECT_EQ(errorOf([&] { files::OutputFile out(c.path); }),
                  "Não foi possível criar o arquivo " + c.path + ": " + QString::fromUtf8(c.reason));
    }
    EXPECT_EQ(errorOf([&] {
                  files::OutputFile out(longest);
                  out.commit();
              }),
              "(no error)");
    EXPECT_TRUE(QFileInfo::exists(longest));
}

// Folders the module makes are 0700 each; an existing one is left as it is. A private file is
// never created through a link.
TEST(SecurityOutputFile, PrivateFoldersAndFilesAreTheOwnersAlone)
{
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const mode_t umaskBefore = ::umask(0);
    files::makePrivateFolders(dir.filePath("a/b"));
    files::createPrivateFile(dir.filePath("a/b/data.db"));
    ::umask(umaskBefore);
    EXPECT_EQ(modeOf(dir.path()), 0755u);
    EXPECT_EQ(modeOf(dir.filePath("a")), 0700u);
    EXPECT_EQ(modeOf(dir.filePath("a/b")), 0700u);
    EXPECT_EQ(modeOf(dir.filePath("a/b/data.db")), 0600u);

    put(dir.filePath("victim"), "mine", 0644);
    ASSERT_TRUE(QFile::link(dir.filePath("victim"), dir.filePath("link.db")));
    EXPECT_NE(errorOf([&] { files::createPrivateFile(dir.filePath("link.db")); }), "(no error)");
    EXPECT_EQ(modeOf(dir.filePath("victim")), 0644u);
    EXPECT_NE(errorOf([&] { files::makePrivateFolders(dir.filePath("victim/c")); }), "(no error)");
}

// Scratch folders go only into a runtime folder of the user's alone, and leave nothing there.
TEST(SecurityTemporaryFolder, OnlyInARuntimeFolderOfTheUsersAlone)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = dir.filePath("runtime");
    QDir().mkpath(runtime);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0755);
    EXPECT_TRUE(errorOf([] {
                    files::TemporaryFolder scratch(QStringLiteral("r20.xlsx"));
                }).contains("outros usuários podem entrar nela"));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    {
        const files::TemporaryFolder scratch(QStringLiteral("r20.xlsx"));
        EXPECT_TRUE(scratch.path().startsWith(runtime + "/r20/.r20-")) << scratch.path().toStdString();
        put(scratch.filePath("workbook.xlsx"), "scratch", 0600);
        EXPECT_EQ(modeOf(scratch.path()), 0700u);
    }
    EXPECT_EQ(leftovers(runtime + "/r20", {}), QStringList());
    qputenv("XDG_RUNTIME_DIR", saved);
}
