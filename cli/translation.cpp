#include "cli/translation.h"

#include <QLocale>

namespace cli {

namespace {

// The first language Qt reads from the environment for messages.
bool portugueseUser()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Portuguese;
}

} // namespace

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
