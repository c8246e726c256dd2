#include "data/role_password.h"

#include "db/secret.h"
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

// A value as QSettings writes it into an INI file: "..." around a text with ';', ',' or '=' or
// with blanks at its ends, backslash escapes (\n, \t, \", \\, \xHHHH, \0 and the like), "@@"
// for a leading '@'. Empty for what QSettings would read as a list. The decoded copy is wiped.
QString iniString(QByteArrayView raw)
{
    QString in = QString::fromUtf8(raw);
    QString out;
    bool quoted = false, list = false;
    for (qsizetype i = 0; i < in.size() && !list; ++i) {
        const QChar c = in[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u',') {
            list = true;
        } else if (!quoted && c == u';') {
            break; // a comment
        } else if (c == u'\\' && i + 1 < in.size()) {
            const char16_t e = in[++i].unicode();
            static const QString named = QStringLiteral("abfnrtv");
            static const char16_t controls[] = u"\a\b\f\n\r\t\v";
            const int base = e == u'x' ? 16 : (e >= u'0' && e <= u'7') ? 8 : 0;
            if (base) {
                uint code = 0;
                qsizetype j = e == u'x' ? i + 1 : i;
                for (bool ok = true; j < in.size() && j - i < (base == 16 ? 5 : 3); ++j) {
                    const uint digit = QStringView(in).sliced(j, 1).toUInt(&ok, base);
                    if (!ok)
                        break;
                    code = code * base + digit;
                }
                out += QChar(char16_t(code));
                i = j - 1;
            } else if (const qsizetype n = named.indexOf(QChar(e)); n >= 0) {
                out += QChar(controls[n]);
            } else {
                out += QChar(e);
            }
        } else {
            out += c;
        }
    }
    db::wipe(in);
    if (list) {
        db::wipe(out);
        return {};
    }
    if (out.startsWith(QStringLiteral("@@")))
        out.remove(0, 1);
    return out;
}

// Session/RolePassword of an INI file, read without QSettings: Qt keeps every settings file it
// has read in a process-wide cache, where the password would stay for the life of the host. The
// file is opened once, never through a link and without waiting on a FIFO, and must be a
// regular file of this user's; the bytes read are wiped.
QString readRolePasswordSetting(const QString &path)
{
    using errors::Message;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return {};
    if (fd < 0 && errno == ELOOP)
        throw errors::ModuleError(Message::SettingsFileIsLink, {path});
    if (fd < 0)
        throw errors::ModuleError(Message::CannotReadFile, {path, files::systemReason(errno)});
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > off_t(1024) * 1024)
        throw errors::ModuleError(Message::SettingsFileNotSettings, {path});
    if (st.st_uid != ::geteuid())
        throw errors::ModuleError(Message::SettingsFileOtherOwner, {path});
    QByteArray bytes(qsizetype(st.st_size), '\0');
    const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
    bytes.resize(got > 0 ? qsizetype(got) : 0);
    // Views into the buffer only: no copy of the password is left behind unwiped.
    QString password;
    bool inSession = false;
    for (QByteArrayView rest(bytes); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = rest.first(end < 0 ? rest.size() : end).trimmed();
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.startsWith('[') && line.endsWith(']'))
            inSession = line == "[Session]";
        const qsizetype eq = line.indexOf('=');
        if (!inSession || eq < 0 || line.first(eq).trimmed() != "RolePassword")
            continue;
        password = iniString(line.sliced(eq + 1).trimmed());
        break;
    }
    db::wipe(bytes);
    return password;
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
        password = readRolePasswordSetting(source);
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
