#include "data/notification_log.h"

#include "data/module_format.h"
#include "errors/error.h"
#include "files/system_reason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace data {

QString hostExecutableDir()
{
#if defined(Q_OS_WIN)
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    if (n > 0 && n < std::size(buffer))
        return QFileInfo(QString::fromWCharArray(buffer, int(n))).absolutePath();
#elif defined(Q_OS_LINUX)
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!exe.isEmpty())
        return QFileInfo(exe).absolutePath();
#endif
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString NotificationLog::defaultFolder()
{
    return QDir(hostExecutableDir()).filePath(QStringLiteral("LogPDV"));
}

NotificationLog::NotificationLog(QString folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock))
{
}

QString NotificationLog::filePath(const QString &name) const
{
    return filePath(name, clock_());
}

QString NotificationLog::filePath(const QString &name, const QDateTime &now) const
{
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':') ||
        name.contains(QStringLiteral("..")))
        throw errors::ModuleError(errors::Message::InvalidLogName, {name});
    const QString base = name.isEmpty() ? QStringLiteral("Notificacoes_") : name;
    return QDir(folder_).filePath(base + now.toString(u"yyMMdd") + QStringLiteral(".txt"));
}

void NotificationLog::save(const QString &message, const QString &name) const
{
    const QDateTime now = clock_(); // one reading: the stamp and the file's day agree
    const QString path = filePath(name, now);
    if (!QDir().mkpath(folder_))
        return;

    QString text;
    if (message.contains(QStringLiteral("INICIO")))
        text = message + QStringLiteral("\r\n");
    else if (message.contains(QStringLiteral("FIM")))
        text = message + QStringLiteral("\r\n\r\n");
    else
        text = formatDateTimeStamp(now) + QStringLiteral(" - ") + message + QStringLiteral("\r\n");

    QStringEncoder encoder(QStringEncoder::System);
    const QByteArray bytes = encoder(text);

    // The folder is the host's: a link planted at the day's name is not appended through.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    QFile file;
    if (fd < 0 ||
        !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        const QString reason = errno == ELOOP ? errors::text(errors::Message::FileIsLink, {path})
                                              : files::systemReason(errno);
        if (fd >= 0)
            ::close(fd);
        throw errors::ModuleError(errors::Message::CannotOpenLog, {path, reason});
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        throw errors::ModuleError(errors::Message::CannotWriteLog, {path, file.errorString()});
}

} // namespace data
