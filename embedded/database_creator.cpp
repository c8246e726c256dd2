#include "embedded/database_creator.h"

#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"
#include "embedded/schema.h"
#include "embedded/schema_files.h"
#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

namespace embedded {

namespace sec = db::sqlite::security;

const std::vector<DemoUser> &demoUsers()
{
    static const std::vector<DemoUser> users = {
        {QStringLiteral("DEMO"), {1, 2}, 1, QStringLiteral("connection.txt")},
        {QStringLiteral("OPERADOR"), {1}, 1, QStringLiteral("connection-operador.txt")},
    };
    return users;
}

namespace {

QString randomText(int length, QStringView alphabet)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += alphabet[qsizetype(QRandomGenerator::system()->bounded(int(alphabet.size())))];
    return text;
}

// Refuses a folder that holds anything: a database is never created over another one. Nor in
// a folder that is a link, another user's, or one that others may write to: they could read
// the plant's data or swap its files.
void requireEmptyFolder(const QString &folder)
{
    struct stat st;
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode))
        throw errors::Error(QStringLiteral("%1 exists and is not a folder").arg(folder));
    if (st.st_uid != ::geteuid())
        throw errors::Error(
            QStringLiteral("Folder %1 belongs to another user; choose a folder of your own")
                .arg(folder));
    if (st.st_mode & 022)
        throw errors::Error(
            QStringLiteral("Other users may write to folder %1; choose a folder of your own")
                .arg(folder));
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw errors::Error(QStringLiteral("Folder %1 is not empty; choose a new folder").arg(folder));
}

// Removes what a failed creation left: the folder's contents, and the folder itself when
// it did not exist before.
void removeCreated(const QString &folder, bool existed)
{
    QDir dir(folder);
    if (!existed) {
        dir.removeRecursively();
        return;
    }
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.isDir())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void fillDemoData(const QString &folder, const CreateOptions &options, CreatedDatabase *created)
{
    SchemaFiles files(folder);
    // A new file that is thrown away on failure needs no journal while it is loaded.
    for (const QString &schema : db::sqlite::schemaNames())
        files.database(schema).exec(
            QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
    files.beginAll();
    created->rows =
        generateDemoData(files, {options.size, options.seed, options.baseDate, options.historyDays});
    files.commitAll();
    // Statistics for the query planner: the report's joins run on large tables.
    for (const QString &schema : db::sqlite::schemaNames())
        files.database(schema).exec(QStringLiteral("ANALYZE"));
}

} // namespace

QString generateRolePassword()
{
    // Letters and digits, a letter first: a DBA can type it anywhere, quoted or not.
    return randomText(1, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ") +
           randomText(28, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

QString generatePassword(int length)
{
    return randomText(length, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

QString connectionText(const QString &folder, const QString &user, const QString &password,
                       int defaultCompany)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("SERVER NAME=sqlite:") + QFileInfo(folder).absoluteFilePath() + crlf +
           QStringLiteral("USER NAME=") + user + crlf + QStringLiteral("PASSWORD=") + password + crlf +
           QStringLiteral("DEFAULT COMPANY=") + QString::number(defaultCompany) + crlf;
}

void writeSecretFile(const QString &path, const QString &text)
{
    files::OutputFile file(path, files::Access::Private);
    file.write(text.toUtf8());
    file.commit();
}

void createEmptyDatabase(const QString &folder)
{
    requireEmptyFolder(folder);
    // Every company's data: the folder and each file in it are the owner's alone. SQLite gives
    // its journals the mode of their database file.
    files::makePrivateFolders(folder);
    for (const QString &schema : db::sqlite::schemaNames()) {
        const QString path = db::sqlite::schemaFilePath(folder, schema);
        files::createPrivateFile(path);
        db::sqlite::Database database(path, true);
        createSchema(database, schema);
    }
    sec::create(folder);
    files::createPrivateFile(db::sqlite::serverSettingsPath(folder)); // QSettings keeps the mode
    db::sqlite::setClockOffset(folder, 0);
}

CreatedDatabase createDatabase(const QString &folder, const CreateOptions &options)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    requireEmptyFolder(absolute);
    const bool existed = QFileInfo::exists(absolute);
    CreatedDatabase created;
    created.folder = absolute;
    try {
        createEmptyDatabase(absolute);
        fillDemoData(absolute, options, &created);
        created.rolePassword = generateRolePassword();
        sec::setRolePassword(absolute, kRoleName, created.rolePassword);
        for (const DemoUser &user : demoUsers()) {
            const QString password = generatePassword();
            sec::addUser(absolute, user.name, password, user.companies);
            const QString path = QDir(absolute).filePath(user.connectionFile);
            writeSecretFile(path, connectionText(absolute, user.name, password, user.defaultCompany));
            created.connectionFiles << path;
        }
    } catch (...) {
        removeCreated(absolute, existed);
        throw;
    }
    return created;
}

} // namespace embedded
