#include "cli/translation.h"

#include <QLocale>

namespace cli {

bool portugueseUser()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Portuguese;
}

Translation::Translation()
{
    if (!portugueseUser())
        return;
    installed_ = translator_.load(QStringLiteral(":/i18n/r20_cli_pt_BR.qm")) &&
                 QCoreApplication::installTranslator(&translator_);
    qtTexts_.install();
}

Translation::~Translation()
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
}

} // namespace cli
