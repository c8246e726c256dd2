// r20 on a machine with other users: outputs in a shared folder where another user planted
// links, two outputs on one path, the demo database's folder and the connect-time check of its
// schema files, the settings file of demo-db, and a workbook filter beyond Excel's cell limit.
// Cases that need a second user run as root and hand files to "nobody".

#include "demo_program.h"
#include "tests/support/other_user.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool handToNobody(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

// The names in a folder that start with ".r20-": temporary files or folders left behind.
QStringList temporaries(const QString &folder)
{
    return QDir(folder).entryList({".r20-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

using SecurityExport = DemoExport;

// In a shared folder (1777) the name of an output holds a link, ours or another user's, to a
// file of ours: the link is replaced by the output, the file it points to is untouched and no
// temporary file is left.
TEST_F(SecurityExport, APlantedLinkIsNeverFollowed)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char *option;
        const char *name; // the output's file name in the shared folder
    } outputs[] = {{"--pdf", "r20.pdf"}, {"--xlsx", "r20.xlsx"}, {"--csv", "relatorio.csv"}};
    for (const auto &output : outputs) {
        for (const bool planted : {false, true}) {
            if (planted && !root)
                continue;
            SCOPED_TRACE(testing::Message()
                         << output.option << (planted ? " another user's link" : " own link"));
            QTemporaryDir work;
            const QString shared = work.filePath("shared"), victim = work.filePath("victim");
            QDir().mkpath(shared);
            ::chmod(QFile::encodeName(shared).constData(), 01777);
            writeFile(victim, "mine");
            ::chmod(QFile::encodeName(victim).constData(), 0600);
            const QString link = shared + u'/' + QString::fromLatin1(output.name);
            ASSERT_TRUE(QFile::link(victim, link));
            if (planted) {
                ASSERT_TRUE(handToNobody(link));
            }
            const bool csv = QLatin1String(output.option) == u"--csv";
            const ProgramRun r = run(exportArgs() + QStringList{output.option, csv ? shared : link});
            EXPECT_EQ(contents(victim), "mine");
            EXPECT_EQ(modeOf(victim), 0600u);
            EXPECT_EQ(temporaries(shared), QStringList());
            EXPECT_EQ(r.code, cli::kOk) << r.err.toStdString();
            EXPECT_FALSE(QFileInfo(link).isSymLink());
            EXPECT_GT(QFileInfo(link).size(), 100);
        }
    }
}

// Another user who may rename entries in a folder the victim writes to (one without the sticky
// bit) swaps every temporary name of ours for a link to the victim's own folder the moment it
// appears. Nothing of the victim's is written or removed through it, and the export says so
// or writes its file; no temporary stays, beside the target or in the runtime folder.
TEST_F(SecurityExport, ATemporaryNameSwappedForALinkNeverReachesTheUsersFiles)
{
    if (!canPlayOtherUser())
        GTEST_SKIP() << "needs root to play a second user";
    for (const char *option : {"--xlsx", "--pdf", "--csv"}) {
        SCOPED_TRACE(option);
        QTemporaryDir work;
        ::chmod(QFile::encodeName(work.path()).constData(), 0755);
        const QString shared = work.filePath("shared"), important = work.filePath("important");
        QDir().mkpath(shared);
        ::chmod(QFile::encodeName(shared).constData(), 0777);
        QDir().mkpath(important);
        writeFile(important + "/notes.txt", "mine");
        writeFile(important + "/.r20-keep.part", "mine too");
        const std::map<QString, QByteArray> before = files(important);
        LinkSwapper swapper(shared, important);
        const ProgramRun r = run(exportArgs() + QStringList{option, shared + "/r20.out"});
        EXPECT_GT(swapper.stop(), 0) << "the other user had his chance";
        EXPECT_EQ(files(important), before);
        const QFileInfo target(shared + "/r20.out");
        if (r.code == cli::kOk)
            EXPECT_TRUE(!target.isSymLink() && (target.isFile() || target.isDir()))
                << r.out.toStdString();
        else
            EXPECT_TRUE(r.err.contains("foi trocado ou removido por outro programa"))
                << r.err.toStdString();
        for (const QString &name : temporaries(shared))
            EXPECT_TRUE(name.endsWith(u'~') || QFileInfo(shared + u'/' + name).isSymLink())
                << name.toStdString();
        EXPECT_EQ(temporaries(dir_->filePath("runtime/r20")), QStringList());
    }
}

// A list file or a connection text is the user's: another user's link to a text only the
// victim may read (his connection text, password and all), a FIFO that would hold the export,
// or a file others may change is refused before a line of it is used; a line that is no order
// or destination is named by its number, never shown. Nothing is written.
TEST_F(SecurityExport, ListFilesAndConnectionTextsAreReadOnlyFromTheUsersOwnFiles)
{
    QTemporaryDir work;
    const QString secret = dir_->filePath("demo/connection.txt");
    const QString password =
        QString::fromUtf8(contents(secret)).section("PASSWORD=", 1).section('\r', 0, 0);
    ASSERT_FALSE(password.isEmpty());
    const QString link = work.filePath("link.txt"), fifo = work.filePath("fifo.txt");
    ASSERT_TRUE(QFile::link(secret, link));
    handToNobody(link);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString others = work.filePath("others.txt"), copy = work.filePath("copy.txt");
    writeFile(others, "101\n");
    ::chmod(QFile::encodeName(others).constData(), 0666);
    const bool root = ::geteuid() == 0;
    if (root)
        ::chown(QFile::encodeName(others).constData(), kOtherUid, kOtherUid);
    writeFile(copy, contents(secret));
    const QString pdf = work.filePath("out.pdf");
    const struct {
        QStringList args;
        int code;
        QString error;
    } cases[] = {
        {{"--orders", "@" + link}, cli::kFailed, link + " é um link simbólico"},
        {{"--destinations", "@" + fifo}, cli::kFailed, fifo + " não é um arquivo comum"},
        {{"--orders", "@" + others}, cli::kFailed, others + " pertence a outro usuário"},
        {{"--orders", "@" + copy},
         cli::kUsage,
         "--orders: line 1 of " + copy + " holds an item that is not a whole number"},
        {{"--destinations", "@" + copy}, cli::kUsage, "--destinations: line 1 of " + copy},
    };
    for (const auto &c : cases) {
        if (!root && c.args.last().endsWith("others.txt"))
            continue;
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ProgramRun r = run(exportArgs() + c.args + QStringList{"--pdf", pdf});
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(password));
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    for (const QString &connection : {link, fifo}) {
        SCOPED_TRACE(connection.toStdString());
        const ProgramRun r = run(exportArgs(connection) + QStringList{"--pdf", pdf});
        EXPECT_EQ(r.code, cli::kFailed);
        EXPECT_TRUE(r.err.contains(
            connection + (connection == link ? " é um link simbólico" : " não é um arquivo comum")))
            << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// --csv DIR: a folder another user made first (to read the plant's rows) or a link at its name
// (to have the victim's own CSV files elsewhere replaced) is refused and left as it was. A
// folder of the user's that others may enter gets its CSV files owner-only; a new one is
// created 0700; what else the folder held stays in it.
TEST_F(SecurityExport, TheCsvFolderIsTheUsersOwnAndNoLink)
{
    QTemporaryDir work;
    const QString shared = work.filePath("shared"), victim = work.filePath("victim");
    QDir().mkpath(shared);
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    QDir().mkpath(victim);
    writeFile(victim + "/relatorio.csv", "mine");
    const QString link = shared + "/r20csv-link";
    ASSERT_TRUE(QFile::link(victim, link));
    const ProgramRun linked = run(exportArgs() + QStringList{"--csv", link});
    EXPECT_EQ(linked.code, cli::kFailed);
    EXPECT_TRUE(linked.err.contains(link + " é um link simbólico")) << linked.err.toStdString();
    EXPECT_EQ(contents(victim + "/relatorio.csv"), "mine");
    if (canPlayOtherUser()) {
        const QString planted = shared + "/r20csv";
        QDir().mkpath(planted);
        ::chmod(QFile::encodeName(planted).constData(), 0777);
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), kOtherUid, kOtherUid), 0);
        const ProgramRun r = run(exportArgs() + QStringList{"--csv", planted});
        EXPECT_EQ(r.code, cli::kFailed);
        EXPECT_TRUE(r.err.contains(planted + " pertence a outro usuário")) << r.err.toStdString();
        EXPECT_EQ(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const struct {
        const char *name;
        mode_t folder; // 0: none yet
        mode_t folderAfter, files;
    } folders[] = {{"open", 0755, 0755, 0600},
                   {"closed", 0700, 0700, 0666 & ~umask},
                   {"new", 0, 0700, 0666 & ~umask}};
    for (const auto &f : folders) {
        SCOPED_TRACE(f.name);
        const QString csv = work.filePath(QString::fromLatin1(f.name));
        if (f.folder) {
            QDir().mkpath(csv);
            ::chmod(QFile::encodeName(csv).constData(), f.folder);
            writeFile(csv + "/notes.txt", "kept");
        }
        const ProgramRun r = run(exportArgs() + QStringList{"--csv", csv});
        ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
        EXPECT_EQ(modeOf(csv), f.folderAfter);
        EXPECT_EQ(modeOf(csv + "/relatorio.csv"), f.files);
        EXPECT_EQ(modeOf(csv + "/rendimento.csv"), f.files);
        if (f.folder) {
            EXPECT_EQ(contents(csv + "/notes.txt"), "kept");
        }
    }
    EXPECT_EQ(temporaries(work.path()), QStringList());
}

// Two outputs on one path would both say "written" and one would be lost.
TEST_F(SecurityExport, TwoOutputsOnOnePathAreAUsageError)
{
    QTemporaryDir work;
    const QString out = work.filePath("out");
    QDir().mkpath(out);
    const QStringList clashes[] = {
        {"--pdf", out + "/r20", "--xlsx", out + "/r20"},
        {"--pdf", out + "/./r20", "--xlsx", out + "/../out/r20"},
        {"--csv", out + "/csv", "--pdf", out + "/csv/relatorio.csv"},
        {"--csv", out, "--xlsx", out + "/entradas.csv"},
        {"--csv", out, "--pdf", out + "/rendimento.csv"},
        // A folder's file is named after the report's dates.
        {"--pdf", out, "--xlsx", out + "/R20_2025-02-20_2025-02-24.pdf"},
        {"--csv", out + "/csv", "--pdf", out + "/csv", "--xlsx",
         out + "/csv/R20_2025-02-20_2025-02-24.pdf"},
    };
    for (const QStringList &clash : clashes) {
        SCOPED_TRACE(clash.join(u' ').toStdString());
        const ProgramRun r = run(exportArgs() + clash);
        EXPECT_EQ(r.code, cli::kUsage);
        EXPECT_TRUE(r.err.contains("name the same file")) << r.err.toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
    // The PDF into the CSV folder takes the report's name: no clash.
    const ProgramRun r = run(exportArgs() + QStringList{"--csv", out, "--pdf", out});
    EXPECT_EQ(r.code, cli::kOk) << r.err.toStdString();
    EXPECT_EQ(QDir(out).entryList({"*.csv"}).size(), 4); // with rendimento.csv
    EXPECT_EQ(QDir(out).entryList({"R20_*.pdf"}).size(), 1);
}

// A name just within the file system's limit is written; one beyond it says so.
TEST_F(SecurityExport, ANameNearTheFileSystemsLimitGivesTheRealReason)
{
    QTemporaryDir work;
    const QString longest = work.filePath(QString(251, u'a') + ".pdf");
    EXPECT_EQ(run(exportArgs() + QStringList{"--pdf", longest}).code, cli::kOk);
    EXPECT_TRUE(QFileInfo::exists(longest));
    const QString tooLong = work.filePath(QString(252, u'a') + ".pdf");
    const ProgramRun r = run(exportArgs() + QStringList{"--pdf", tooLong});
    EXPECT_EQ(r.code, cli::kFailed);
    EXPECT_TRUE(r.err.contains("o nome é longo demais para o sistema de arquivos"))
        << r.err.toStdString();
}

// Created under umask 000, the database folder is still 0700 and each file in it 0600.
TEST_F(SecurityExport, TheDatabaseFolderIsTheOwnersAlone)
{
    QTemporaryDir work;
    QProcess p;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("R20_SETTINGS"), work.filePath("r20.ini"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {"-c", "umask 000; exec \"$0\" \"$@\"", kProgram, "demo-db",
                                     "create", work.filePath("db"), "--date", "2025-02-24"});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(modeOf(work.filePath("db")), 0700u);
    const QStringList names =
        QDir(work.filePath("db")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(names.size(), 9)
        << names.join(u' ').toStdString(); // five schemas, security, server, two texts
    for (const QString &name : names)
        EXPECT_EQ(modeOf(work.filePath("db/" + name)), 0600u) << name.toStdString();
    EXPECT_EQ(modeOf(work.filePath("r20.ini")), 0600u);
}

// A schema file that is a link (to another folder's file) or another user's file is refused
// at connect, naming the file.
TEST_F(SecurityExport, SchemaFilesThatAreLinksOrAnotherUsersAreRefused)
{
    const bool root = ::geteuid() == 0;
    for (const bool link : {true, false}) {
        if (!link && !root)
            continue;
        SCOPED_TRACE(link ? "link" : "another user's file");
        QTemporaryDir work;
        const QString connection = copyDatabase(dir_->filePath("demo"), work.filePath("db"));
        const QString schema = work.filePath("db/TULMO_PEC.db");
        if (link) {
            QFile::remove(schema);
            ASSERT_TRUE(QFile::link(dir_->filePath("demo/TULMO_PEC.db"), schema));
        } else {
            ASSERT_TRUE(handToNobody(schema));
        }
        const ProgramRun r = run(exportArgs(connection) + QStringList{"--csv", work.filePath("out")});
        EXPECT_EQ(r.code, cli::kFailed);
        EXPECT_TRUE(r.err.contains(schema + ": " +
                                   (link ? "it is a symbolic link" : "it belongs to another user")))
            << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work.filePath("out")));
    }
}

// A database folder others could have changed is refused, naming what is wrong: demo-db does
// not create a database in another user's empty folder or one that others may write to, and an
// export does not read a folder that others may write to, that holds another user's file, or a
// hot journal (an interrupted write SQLite would play back into the file).
TEST_F(SecurityExport, DatabaseFoldersOthersCouldHaveChangedAreRefused)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char *name;
        bool needsRoot;
        std::function<void(const QString &folder)> apply;
        const char *error; // after the folder's path
    } creations[] = {
        {"another user's empty folder", true, [](const QString &folder) { handToNobody(folder); },
         " belongs to another user"},
        {"a folder others may write to", false,
         [](const QString &folder) { ::chmod(QFile::encodeName(folder).constData(), 0777); },
         "; choose a folder of your own"},
    };
    for (const auto &c : creations) {
        if (c.needsRoot && !root)
            continue;
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        const QString folder = work.filePath("demo");
        QDir().mkpath(folder);
        c.apply(folder);
        const ProgramRun r = run({"demo-db", "create", folder, "--settings", work.filePath("r20.ini")});
        EXPECT_EQ(r.code, cli::kFailed);
        EXPECT_TRUE(r.err.contains(folder + QString::fromUtf8(c.error))) << r.err.toStdString();
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_FALSE(QFileInfo::exists(work.filePath("r20.ini")));
    }
    const struct {
        const char *name;
        bool needsRoot;
        std::function<void(const QString &folder)> apply;
        const char *error; // the part that names what is wrong
    } exports[] = {
        {"a folder others may write to", false,
         [](const QString &folder) { ::chmod(QFile::encodeName(folder).constData(), 0777); },
         "db: other users may write to it"},
        {"another user's file in the folder", true,
         [](const QString &folder) {
             writeFile(folder + "/notes.txt", "planted");
             handToNobody(folder + "/notes.txt");
         },
         "db/notes.txt: it belongs to another user"},
        {"a hot journal", false,
         [](const QString &folder) {
             writeFile(folder + "/TULMO_PCP.db-journal", QByteArray(512, 'j'));
         },
         "db/TULMO_PCP.db-journal: it holds a write that was interrupted"},
    };
    for (const auto &c : exports) {
        if (c.needsRoot && !root)
            continue;
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        const QString connection = copyDatabase(dir_->filePath("demo"), work.filePath("db"));
        c.apply(work.filePath("db"));
        const ProgramRun r = run(exportArgs(connection) + QStringList{"--csv", work.filePath("out")});
        EXPECT_EQ(r.code, cli::kFailed);
        EXPECT_TRUE(r.err.contains(work.path() + u'/' + QString::fromUtf8(c.error)))
            << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1);
        EXPECT_FALSE(QFileInfo::exists(work.filePath("out")));
    }
}

// --settings FILE that is a link, another user's file, no settings file at all or in a folder
// others may change is refused before anything is created, and left as it was. A settings file keeps
// its other keys.
TEST_F(SecurityExport, DemoDbStoresTheRolePasswordOnlyInASettingsFile)
{
    const bool root = ::geteuid() == 0;
    QTemporaryDir work;
    const QString pdf = work.filePath("report.pdf"), ini = work.filePath("r20.ini");
    writeFile(pdf, QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\n", 40));
    writeFile(ini, "[Other]\nKey=value\n");
    QFile::link(ini, work.filePath("link.ini"));
    writeFile(work.filePath("others.ini"), "[Other]\nKey=value\n");
    if (root)
        handToNobody(work.filePath("others.ini"));
    QDir().mkpath(work.filePath("folder.ini"));
    QDir().mkpath(work.filePath("shared"));
    ::chmod(QFile::encodeName(work.filePath("shared")).constData(), 0777); // no sticky bit
    const struct {
        const char *name;
        const char *error;
    } refused[] = {
        {"report.pdf", "existe e não é um arquivo de configurações"},
        {"link.ini", "é um link simbólico"},
        {"folder.ini", "existe e não é um arquivo de configurações"},
        {"shared/r20.ini", "pode ser alterada por outros usuários"},
        {"others.ini",
         root ? "pertence a outro usuário" : "existe e não é um arquivo de configurações"},
    };
    for (const auto &c : refused) {
        if (!root && QLatin1String(c.name) == u"others.ini")
            continue;
        SCOPED_TRACE(c.name);
        const std::map<QString, QByteArray> before = files(work.path());
        const ProgramRun r =
            run({"demo-db", "create", work.filePath("db"), "--settings", work.filePath(c.name)});
        EXPECT_EQ(r.code, cli::kFailed);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
        EXPECT_EQ(files(work.path()), before);
        EXPECT_FALSE(QFileInfo::exists(work.filePath("db")));
    }
    const ProgramRun r =
        run({"demo-db", "create", work.filePath("db"), "--settings", ini, "--date", "2025-02-24"});
    ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value("Other/Key").toString(), "value");
    EXPECT_FALSE(settings.value("Session/RolePassword").toString().isEmpty());
    EXPECT_EQ(modeOf(ini), 0600u);
}

// 5,500 orders make an orders caption beyond Excel's 32,767 characters per cell: the Filtros
// sheet shows it cut, with a note, instead of dropping it.
TEST_F(SecurityExport, AFilterCaptionBeyondExcelsLimitIsCutWithANote)
{
    QTemporaryDir work;
    QStringList orders;
    for (int order = 100000; order < 105500; ++order)
        orders << QString::number(order);
    const ProgramRun r = run(
        exportArgs() + QStringList{"--orders", orders.join(u','), "--xlsx", work.filePath("r20.xlsx")});
    ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), work.filePath("r20.xlsx"),
                                          QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(strings.contains("102000")) << "the caption is there";
    EXPECT_TRUE(strings.contains(QStringLiteral("…</t>")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Texto cortado: tinha ")));
    EXPECT_TRUE(strings.contains(QStringLiteral("uma célula do Excel aceita até 32767.")));
}
