#include "data/role_password.h"

#include "db/secret.h"
#include "errors/error.h"
#include "files/settings_file.h"

#include <QStandardPaths>

namespace data {

namespace {

const QString kKey = QStringLiteral("Session/RolePassword");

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
        files::Settings settings = files::readPrivateSettingsFile(source);
        password = settings.value(kKey).toString();
        for (QVariant &value : settings)
            value.clear();
    }
    if (password.isEmpty())
        throw errors::ModuleError(errors::Message::RolePasswordNotSet, {kKey, source});
    if (!isValidRolePassword(password))
        throw errors::ModuleError(errors::Message::RolePasswordMalformed, {source});
    return password;
}

void checkSettingsFile(const QString &settingsFile)
{
    files::readPrivateSettingsFile(settingsFile);
    files::checkSettingsFolder(settingsFile);
}

void storeRolePassword(const QString &settingsFile, const QString &password)
{
    files::Settings settings = files::readPrivateSettingsFile(settingsFile);
    settings.insert(kKey, password);
    files::writePrivateSettingsFile(settingsFile, settings);
}

} // namespace data
