#include "data/signature_setting.h"

#include "data/role_password.h"
#include "errors/error.h"
#include "files/settings_file.h"

namespace data {

QString signingCertificatePath()
{
    try {
        files::Settings settings = files::readPrivateSettingsFile(settingsFilePath());
        const QString path = settings.value(QStringLiteral("Signature/Certificate")).toString();
        for (QVariant &value : settings)
            value.clear(); // the role password among them
        return path.trimmed();
    } catch (const errors::Error &) {
        return {};
    }
}

} // namespace data
