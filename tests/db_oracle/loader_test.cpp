// Finding the Oracle client library at run time, and what a connect says when it is missing.

#include "db/connection.h"
#include "db/error.h"
#include "db/oracle/oci_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

using namespace db;
using namespace db::oracle::oci;

namespace {

// Sets or clears an environment variable for one test and restores it after.
class EnvVar {
public:
    EnvVar(const char *name, const QString &value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    QByteArray old_;
    bool had_;
};

QString loadError(const std::vector<SearchPlace> &plan)
{
    try {
        loadFrom(plan);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

bool clientOnSystemPath()
{
    for (const QString &name : libraryNames())
        if (dlopen(QFile::encodeName(name).constData(), RTLD_LAZY))
            return true;
    return false;
}

} // namespace

TEST(OciLoader, SearchesNamedFolderThenOwnFolderThenSystemThenOracleHome)
{
    EnvVar dir("R20_OCI_LIB_DIR", QStringLiteral("/opt/instantclient_23_7"));
    EnvVar home("ORACLE_HOME", QStringLiteral("/u01/app/oracle/product/19"));
    EnvVar path("LD_LIBRARY_PATH", QStringLiteral("/opt/ic"));
    const std::vector<SearchPlace> plan = searchPlan();
    const QStringList system = systemLibraryFolders(QStringLiteral("/etc/ld.so.conf"));
    ASSERT_EQ(plan.size(), 4u + system.size());
    EXPECT_EQ(plan[0].folder, "/opt/instantclient_23_7");
    // Statically linked here, so "our module" is the test program.
    EXPECT_EQ(QDir(plan[1].folder).canonicalPath(),
              QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    EXPECT_EQ(plan[2].folder, "/opt/ic");
    for (std::size_t i = 0; i < std::size_t(system.size()); ++i)
        EXPECT_EQ(plan[3 + i].folder, system[qsizetype(i)]);
    EXPECT_EQ(plan.back().folder, "/u01/app/oracle/product/19/lib");
}

TEST(OciLoader, WithoutEnvironmentSearchesOwnFolderAndSystem)
{
    EnvVar dir("R20_OCI_LIB_DIR", QString());
    EnvVar home("ORACLE_HOME", QString());
    EnvVar path("LD_LIBRARY_PATH", QString());
    const std::vector<SearchPlace> plan = searchPlan();
    ASSERT_GE(plan.size(), 2u);
    EXPECT_FALSE(plan[0].folder.isEmpty());
    EXPECT_EQ(plan[1].origin, "the system's library folders");
}

// The library is loaded by an absolute path only: an empty or relative entry of
// LD_LIBRARY_PATH, which the loader would read as the current folder, is left out, and so is
// the bare name. The system's folders are ld.so.conf's, includes followed, then the loader's.
TEST(OciLoader, SecurityTheCurrentFolderIsNeverSearched)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("ic"));
    QDir().mkpath(dir.filePath("conf.d"));
    const auto write = [](const QString &path, const QByteArray &text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(dir.filePath("ld.so.conf"),
          "# local\ninclude conf.d/*.conf\n" + dir.filePath("ic").toUtf8() + "\nrelative/lib\n");
    write(dir.filePath("conf.d/a.conf"), "/usr/lib # the system's\n");
    EXPECT_EQ(systemLibraryFolders(dir.filePath("ld.so.conf")).mid(0, 2),
              QStringList({QStringLiteral("/usr/lib"), dir.filePath("ic")}));

    EnvVar path("LD_LIBRARY_PATH", QStringLiteral("::.:lib:") + dir.filePath("ic"));
    EnvVar named("R20_OCI_LIB_DIR", QString());
    for (const SearchPlace &place : searchPlan())
        EXPECT_TRUE(QDir::isAbsolutePath(place.folder)) << place.folder.toStdString();
    // A library planted in the current folder is not loaded from there.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    write(dir.filePath("libclntsh.so"), "planted");
    std::vector<SearchPlace> plan = searchPlan();
    plan.erase(plan.begin()); // not this test program's own folder
    const QString message = loadError(plan);
    QDir::setCurrent(before);
    EXPECT_FALSE(message.contains(QStringLiteral("Problems"))) << qPrintable(message);
}

TEST(OciLoader, FailureSaysWhatWasLookedForAndWhere)
{
    QTemporaryDir a, b;
    const QString message = loadError({{a.path(), QStringLiteral("named by R20_OCI_LIB_DIR")},
                                       {b.path(), QStringLiteral("$ORACLE_HOME/lib")}});
    EXPECT_TRUE(message.startsWith(u"Could not load the Oracle client library")) << qPrintable(message);
    EXPECT_TRUE(message.contains(u"libclntsh.so")) << qPrintable(message);
    EXPECT_TRUE(message.contains(a.path() + QStringLiteral(" (named by R20_OCI_LIB_DIR)")))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(b.path() + QStringLiteral(" ($ORACLE_HOME/lib)")))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(u"R20_OCI_LIB_DIR to its folder")) << qPrintable(message);
    EXPECT_FALSE(message.contains(u"Problems")) << "nothing was found, so nothing failed to load";
}

TEST(OciLoader, ReportsWhyAFoundFileDidNotLoad)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("libclntsh.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a shared library");
    junk.close();
    const QString message = loadError({{dir.path(), QStringLiteral("named by R20_OCI_LIB_DIR")}});
    EXPECT_TRUE(message.contains(QStringLiteral("Problems: ") + junk.fileName() + QStringLiteral(": ")))
        << qPrintable(message);
}

TEST(OciLoader, ReportsALibraryWithoutTheOciFunctions)
{
    const QString message = loadError({{QStringLiteral(R20_EMPTY_OCI_DIR), QStringLiteral("test")}});
    EXPECT_TRUE(message.contains(u"lacks OCIEnvNlsCreate")) << qPrintable(message);
    EXPECT_TRUE(message.contains(u"Oracle Client 12.1 or later")) << qPrintable(message);
}

TEST(OciLoader, ConnectWithoutClientFailsClearlyAndKeepsTheConnectionClosed)
{
    if (clientOnSystemPath())
        GTEST_SKIP() << "an Oracle client is installed on this machine";
    QTemporaryDir empty;
    EnvVar dir("R20_OCI_LIB_DIR", empty.path());
    EnvVar home("ORACLE_HOME", QString());
    Connection c;
    c.setDatabase(QStringLiteral("//dbhost:1521/TULMO"));
    c.setUserName(QStringLiteral("R20"));
    c.setPassword(QStringLiteral("Pw-never-shown-42"));
    try {
        c.open();
        FAIL() << "connected without a client library";
    } catch (const Error &e) {
        const QString m = e.message();
        EXPECT_TRUE(m.startsWith(u"Could not load the Oracle client library")) << e.what();
        EXPECT_TRUE(m.contains(empty.path())) << e.what();
        EXPECT_TRUE(m.contains(u"the system's library folders")) << e.what();
        EXPECT_FALSE(m.contains(u"Pw-never-shown-42"));
    }
    EXPECT_FALSE(c.isOpen());
}

// Windows searches PATH folder by folder (never a bare name, which would try the current
// folder first): only absolute entries count, each once.
TEST(OciLoader, SecurityOnlyAbsoluteSearchFoldersAreUsed)
{
    EXPECT_EQ(absoluteFolders(QStringLiteral("/opt/ic:.:bin::/usr/lib: /opt/ic"), u':'),
              QStringList({QStringLiteral("/opt/ic"), QStringLiteral("/usr/lib")}));
    EXPECT_TRUE(absoluteFolders(QString(), u':').isEmpty());
}
