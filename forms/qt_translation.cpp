#include "forms/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace forms {

namespace {

// A text of Qt's every dialog box; translated only when someone translates Qt's texts.
bool qtTextsTranslated()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel");
}

} // namespace

QtTranslation::QtTranslation(QString folder)
    : folder_(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : std::move(folder))
{
}

QtTranslation::~QtTranslation()
{
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

void QtTranslation::install()
{
    if (tried_ || !QCoreApplication::instance())
        return;
    tried_ = true;
    if (qtTextsTranslated())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_pt_BR"), folder_) &&
        QCoreApplication::installTranslator(translator.get()))
        translator_ = std::move(translator);
}

} // namespace forms
