#include "data/remembered.h"

#include "data/role_password.h"
#include "errors/error.h"
#include "files/settings_file.h"

namespace data {

QVariant remembered(const QString &key)
{
    try {
        return files::readPrivateSettingsFile(settingsFilePath()).value(key);
    } catch (const errors::Error &) {
        return {};
    }
}

void remember(const QString &key, const QVariant &value)
{
    // A file that cannot be read is not rewritten: that would lose what it holds.
    try {
        const QString path = settingsFilePath();
        files::Settings settings = files::readPrivateSettingsFile(path);
        settings.insert(key, value);
        files::writePrivateSettingsFile(path, settings);
    } catch (const errors::Error &) {
    }
}

} // namespace data
