// Qt's own dialogs in Portuguese: forms::QtTranslation over a QFileDialog of Qt's own (not the
// desktop's), as Salvar PDF and Exportar Excel open it.

#include "forms/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// What the file dialog's type column says of a folder: a text Qt's catalogue lacks.
QString folderType()
{
    return QFileIconProvider().type(QFileInfo(QDir::tempPath()));
}

// The texts of a save dialog's buttons and labels.
QStringList saveDialogTexts()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        texts << button->text();
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

bool haveQtsTranslation()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                             QStringLiteral("/qtbase_pt_BR.qm"));
}

// A host that shows Qt's texts in words of its own.
class HostTexts : public QTranslator {
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QStringLiteral("host:") + QLatin1String(source);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(QtTranslation, FileDialogSpeaksPortugueseWhileInstalled)
{
    if (!haveQtsTranslation())
        GTEST_SKIP() << "qtbase_pt_BR.qm is not installed (Debian's qt6-translations-l10n)";
    {
        forms::QtTranslation translation;
        translation.install();
        translation.install(); // once only: removing it below leaves English
        EXPECT_TRUE(translation.installed());
        const QStringList texts = saveDialogTexts();
        for (const char *text : {"&Salvar", "Cancelar", "Procurar em:"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(text)))
                << text << " in " << texts.join('|').toStdString();
        EXPECT_EQ(folderType(), QStringLiteral("Pasta"));
    }
    const QStringList texts = saveDialogTexts();
    EXPECT_TRUE(texts.contains("&Save")) << texts.join('|').toStdString();
    EXPECT_EQ(folderType(), QStringLiteral("Folder"));
}

TEST(QtTranslation, LeavesTheHostsTranslationOfQtInPlace)
{
    HostTexts host;
    QCoreApplication::installTranslator(&host);
    {
        forms::QtTranslation translation;
        translation.install();
        EXPECT_FALSE(translation.installed());
        EXPECT_TRUE(saveDialogTexts().contains("host:&Save"));
    }
    EXPECT_TRUE(saveDialogTexts().contains("host:&Save"));
    QCoreApplication::removeTranslator(&host);
}

TEST(QtTranslation, WithoutTheTranslationQtStaysEnglishSilently)
{
    QTemporaryDir empty;
    forms::QtTranslation translation(empty.path());
    translation.install();
    EXPECT_FALSE(translation.installed());
    EXPECT_TRUE(saveDialogTexts().contains("&Save"));
}
