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
    if (!QCoreApplication::instance())
        return;
    for (QTranslator *translator : {supplement_.get(), translator_.get()})
        if (translator)
            QCoreApplication::removeTranslator(translator);
}

void QtTranslation::install()
{
    if (tried_ || !QCoreApplication::instance())
        return;
    tried_ = true;
    if (qtTextsTranslated())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), folder_) ||
        !QCoreApplication::installTranslator(translator.get()))
        return;
    translator_ = std::move(translator);
    auto supplement = std::make_unique<QTranslator>();
    if (supplement->load(QStringLiteral(":/r20/forms/r20_forms_pt_BR.qm")) &&
        QCoreApplication::installTranslator(supplement.get()))
        supplement_ = std::move(supplement);
}

} // namespace forms
