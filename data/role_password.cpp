#include "data/role_password.h"

#include "errors/error.h"
#include "files/private_files.h"
#include "files/system_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

const QString kKey = QStringLiteral("Session/RolePassword");

// Text lines of an INI file: blank, a comment, a [section] or a key=value.
bool looksLikeSettings(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return false; // not UTF-8 text
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(u';') && !line.startsWith(u'#') &&
            !line.contains(u'=') && !(line.startsWith(u'[') && line.endsWith(u']')))
            return false;
    }
    return true;
}

} // namespace

QString settingsFilePath()
{
    QString named = qEnvironmentVariable("R20_SETTINGS");
    if (!named.isEmpty())
        return named;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/r20/r20.ini");
}

bool isValidRolePassword(const QString &password)
{
    constexpr qsizetype kMaxBytes = 1024;
    return !password.isEmpty() && !password.contains(u'"') && !password.contains(QChar(0)) &&
           password.toUtf8().size() <= kMaxBytes;
}

QString roleStatement(const QString &password)
{
    return QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY \"") + password + u'"';
}

QString rolePassword()
{
    QString password = qEnvironmentVariable("R20_ROLE_PASSWORD");
    QString source = QStringLiteral("R20_ROLE_PASSWORD");
    if (password.isEmpty()) {
        source = settingsFilePath();
        password = QSettings(source, QSettings::IniFormat).value(kKey).toString();
    }
    if (password.isEmpty())
        throw errors::ModuleError(errors::Message::RolePasswordNotSet, {kKey, source});
    if (!isValidRolePassword(password))
        throw errors::ModuleError(errors::Message::RolePasswordMalformed, {source});
    return password;
}

void checkSettingsFile(const QString &settingsFile)
{
    using errors::Message;
    struct stat st;
    if (::lstat(QFile::encodeName(settingsFile).constData(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw errors::ModuleError(Message::CannotWriteFileBecause,
                                  {settingsFile, files::systemReason(errno)});
    }
    if (S_ISLNK(st.st_mode))
        throw errors::ModuleError(Message::SettingsFileIsLink, {settingsFile});
    if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
        throw errors::ModuleError(Message::SettingsFileOtherOwner, {settingsFile});
    // A settings file is small; anything else is not read whole.
    QFile file(settingsFile);
    if (!S_ISREG(st.st_mode) || st.st_size > off_t(1024) * 1024 || !file.open(QIODevice::ReadOnly) ||
        !looksLikeSettings(file.readAll()))
        throw errors::ModuleError(Message::SettingsFileNotSettings, {settingsFile});
}

void storeRolePassword(const QString &settingsFile, const QString &password)
{
    checkSettingsFile(settingsFile);
    // Owner-only before the secret is written, not after.
    const QByteArray name = QFile::encodeName(settingsFile);
    if (!QFileInfo::exists(settingsFile)) {
        files::makePrivateFolders(QFileInfo(settingsFile).absolutePath());
        files::createPrivateFile(settingsFile);
    } else {
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool restricted = fd >= 0 && ::fchmod(fd, 0600) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!restricted)
            throw errors::ModuleError(errors::Message::CannotWriteFile, {settingsFile});
    }
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(kKey, password);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw errors::ModuleError(errors::Message::CannotWriteFile, {settingsFile});
    }
}

} // namespace data
