#include "data/role_password.h"

#include "db/identifier.h"
#include "errors/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace data {

namespace {
const QString kKey = QStringLiteral("Session/RolePassword");
}

QString settingsFilePath()
{
    const QString named = qEnvironmentVariable("R20_SETTINGS");
    if (!named.isEmpty())
        return named;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/r20/r20.ini");
}

bool isValidRolePassword(const QString &password)
{
    return db::isPlainName(password, {.lowerCase = false, .underscore = false,
                                      .dollarAndHash = false, .refuseReserved = true});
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

void storeRolePassword(const QString &settingsFile, const QString &password)
{
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    // Owner-only before the secret is written, not after.
    QFile file(settingsFile);
    if (!file.open(QIODevice::Append) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw errors::ModuleError(errors::Message::CannotWriteFile, {settingsFile});
    file.close();
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(kKey, password);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw errors::ModuleError(errors::Message::CannotWriteFile, {settingsFile});
    }
}

} // namespace data
