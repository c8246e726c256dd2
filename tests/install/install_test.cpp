// The build tree installed as a user gets it, made two ways: `cmake --install` into a staging
// folder (DESTDIR), and the Debian package cpack makes, unpacked into a scratch root. Each
// holds the expected files and nothing else, and its programs run from where they were put:
// r20 creates a demo database and r20-host opens it through the installed module, which is not
// beside it.

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

struct Output {
    int code = -1;
    QString out, err;
};

Output run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

struct Installed {
    QString prefix;  // the install prefix inside the scratch root
    QString package; // the .deb, when the install was made of one
};

Installed cmakeInstall(const QTemporaryDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), dir.filePath(QStringLiteral("root")));
    const Output r = run(QStringLiteral(R20_CMAKE), {"--install", R20_BINARY_DIR}, env);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return {dir.filePath(QStringLiteral("root")) + QStringLiteral(R20_INSTALL_PREFIX), {}};
}

Installed debianPackage(const QTemporaryDir &dir)
{
    const Output made =
        run(QStringLiteral(R20_CPACK), {"-G", "DEB", "-B", dir.filePath("cpack"), "--config",
                                        R20_BINARY_DIR "/CPackConfig.cmake"});
    EXPECT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
    const QStringList debs = QDir(dir.filePath("cpack")).entryList({"*.deb"}, QDir::Files);
    EXPECT_EQ(debs.size(), 1);
    const QString deb = dir.filePath("cpack/" + debs.value(0));
    const Output unpacked = run(QStringLiteral("dpkg-deb"), {"-x", deb, dir.filePath("root")});
    EXPECT_EQ(unpacked.code, 0) << unpacked.err.toStdString();
    return {dir.filePath(QStringLiteral("root/usr")), deb};
}

// Every file the install holds, relative to the prefix.
std::set<QString> filesUnder(const QString &prefix)
{
    std::set<QString> files;
    QDirIterator it(prefix, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(prefix).relativeFilePath(it.next()));
    return files;
}

// What the install must hold, relative to the prefix: the programs, the module, the documents,
// the man pages made at build time and every SQL script of the Oracle test database.
std::set<QString> expectedFiles()
{
    std::set<QString> files = {
        R20_BINDIR "/r20",
        R20_BINDIR "/r20-host",
        R20_MODULE_DIR "/libr20.so",
        R20_MODULE_DIR "/r20-oracle-load",
        R20_DOCDIR "/README.md",
        R20_DOCDIR "/DIFFERENCES.md",
        R20_DOCDIR "/HOST_CONTRACT.md",
        R20_DOCDIR "/oracle/README.md",
    };
    for (const QString &page : QStringLiteral(R20_MAN_PAGES).split(u',', Qt::SkipEmptyParts))
        files.insert(page);
    for (const char *folder : {"oracle", "schema"}) {
        const QDir source(QStringLiteral(R20_SOURCE_DIR "/embedded/") + QLatin1String(folder));
        for (const QString &script : source.entryList({"*.sql"}, QDir::Files))
            files.insert(QStringLiteral(R20_DATADIR "/r20/%1/%2").arg(QLatin1String(folder), script));
    }
    return files;
}

// The files and the programs of an install, whichever way it was made.
void checkInstalled(const Installed &installed, const QTemporaryDir &dir)
{
    EXPECT_EQ(filesUnder(installed.prefix), expectedFiles());
    const QString bin = installed.prefix + QStringLiteral("/" R20_BINDIR "/");
    for (const char *program : {"r20", "r20-host"})
        EXPECT_TRUE(QFileInfo(bin + QLatin1String(program)).isExecutable()) << program;

    const Output version = run(bin + "r20", {"--version"});
    EXPECT_EQ(version.out, QStringLiteral("r20 " R20_VERSION "\n")) << version.err.toStdString();
    const QString demo = dir.filePath(QStringLiteral("demo"));
    const Output created = run(bin + "r20", {"demo-db", "create", demo, "--date", "2025-02-24"});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const Output host = run(bin + "r20-host", {"--connection-file", demo + "/connection.txt"});
    EXPECT_EQ(host.out, QStringLiteral("connected\nreleased\nunloaded\n")) << host.err.toStdString();
    EXPECT_EQ(host.code, 0);
}

TEST(Installation, ByCmakeInstallHoldsItsFilesAndItsProgramsRunFromThere)
{
    QTemporaryDir dir;
    checkInstalled(cmakeInstall(dir), dir);
}

TEST(Installation, AsDebianPackageHoldsItsFilesAndItsProgramsRunFromThere)
{
    QTemporaryDir dir;
    const Installed installed = debianPackage(dir);
    checkInstalled(installed, dir);
    // What dpkg-shlibdeps found the programs link, and what they load at run time.
    const Output depends = run(QStringLiteral("dpkg-deb"), {"-f", installed.package, "Depends"});
    for (const char *package :
         {"libqt6widgets6", "libsqlite3-0", "fonts-liberation", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.out.contains(QLatin1String(package))) << depends.out.toStdString();
}

} // namespace
