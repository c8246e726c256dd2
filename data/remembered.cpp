#include "data/remembered.h"

#include "data/role_password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace data {

QVariant remembered(const QString &key)
{
    const QString path = settingsFilePath();
    if (!QFileInfo(path).isFile())
        return {};
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    return settings.value(key);
}

void remember(const QString &key, const QVariant &value)
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path)) {
        // The file may later hold the role password: owner-only from the start.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            return;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return; // rewriting an unreadable file would lose what it holds
    settings.setValue(key, value);
}

} // namespace data
