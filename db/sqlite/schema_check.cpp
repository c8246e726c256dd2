#include "db/sqlite/schema_check.h"

#include "db/error.h"
#include "db/sqlite/sqlite_handle.h"
#include "files/output_file.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::sqlite {

namespace {

// What changes when anything writes the file: identity, size, modification and change times.
QString fingerprint(const QString &path, const struct stat &st)
{
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7\t%8")
        .arg(st.st_dev)
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec)
        .arg(st.st_ctim.tv_sec)
        .arg(st.st_ctim.tv_nsec)
        .arg(path);
}

// The record of files found whole, in the runtime folder when that is the user's alone;
// empty when there is none such.
QString recordPath()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (folder.isEmpty() || ::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(folder) + QStringLiteral("/r20-whole-schema-files");
}

constexpr qint64 kMaxRecordBytes = 64 * 1024;
constexpr int kMaxRecordLines = 200;

// The record's lines; none when it is missing, no regular file of the user's, or too long.
QStringList readRecord(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        st.st_size <= kMaxRecordBytes) {
        bytes.resize(st.st_size);
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        bytes.resize(got > 0 ? got : 0);
    }
    ::close(fd);
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}

// Adds a line to the record, the oldest lines dropping out. A record that cannot be written
// only costs a check the next time.
void remember(const QString &line)
{
    const QString path = recordPath();
    if (path.isEmpty())
        return;
    QStringList lines = readRecord(path);
    lines.removeAll(line);
    lines << line;
    if (lines.size() > kMaxRecordLines)
        lines = lines.mid(lines.size() - kMaxRecordLines);
    try {
        files::OutputFile out(path, files::Access::Private);
        out.write((lines.join(u'\n') + u'\n').toUtf8());
        out.commit();
    } catch (const errors::Error &) {
    }
}

bool remembered(const QString &line)
{
    const QString path = recordPath();
    return !path.isEmpty() && readRecord(path).contains(line);
}

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw Error(QStringLiteral("Cannot read database file %1: %2").arg(path, why), SQLITE_CORRUPT,
                CodeFamily::Sqlite, Category::Other);
}

// SQLite's own check of the file's pages and records; its first finding, empty when whole.
QString firstProblem(const QString &path)
{
    Database file(path, false, true);
    Statement st = file.prepare(QStringLiteral("PRAGMA quick_check(1)"));
    if (!st.step())
        return QStringLiteral("no answer");
    const QString answer = st.column(0).toString();
    if (answer == u"ok")
        return {};
    // One line: "*** in database main ***" says nothing, the rest is where and what.
    QStringList lines = answer.split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString &line) { return line.startsWith(u"*** "); });
    return lines.isEmpty() ? answer.simplified() : lines.join(QStringLiteral("; "));
}

} // namespace

void requireWholeSchemaFile(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    // SQLite takes an empty file for an empty database: every table would be "missing".
    if (st.st_size == 0)
        damaged(path, QStringLiteral("the file is empty (0 bytes)"));
    static QMutex mutex;
    static QSet<QString> wholeInThisProcess;
    const QString line = fingerprint(path, st);
    {
        const QMutexLocker lock(&mutex);
        if (wholeInThisProcess.contains(line))
            return;
    }
    if (!remembered(line)) {
        QString problem;
        try {
            problem = firstProblem(path);
        } catch (const Error &e) {
            // A file that is no database is damaged too; a locked or unreadable one is not.
            const int code = e.code() & 0xff;
            if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
                throw e.rephrased(
                    QStringLiteral("Cannot read database file %1: %2").arg(path, e.message()));
            problem = e.message();
        }
        if (!problem.isEmpty())
            damaged(path, QStringLiteral("the file is damaged (%1)").arg(problem));
        remember(line);
    }
    const QMutexLocker lock(&mutex);
    wholeInThisProcess.insert(line);
}

} // namespace db::sqlite
