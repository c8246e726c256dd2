// "Salvar PDF assinado…": offered only with a certificate set, a signed file that poppler
// accepts and whose verdict the preview shows, and no file when the certificate cannot sign.

#include "preview_fixture.h"

#include "files/settings_file.h"
#include "forms/messages.h"
#include "tests/evidence/test_pki.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The module's settings file for the test's while it lives, holding the certificate's path
// (none for an empty one).
class CertificateSetting {
public:
    CertificateSetting(const QTemporaryDir &dir, const QString &certificate)
    {
        const QString ini = dir.filePath(QStringLiteral("r20.ini"));
        files::Settings settings;
        if (!certificate.isEmpty())
            settings.insert(QStringLiteral("Signature/Certificate"), certificate);
        files::writePrivateSettingsFile(ini, settings);
        qputenv("R20_SETTINGS", QFile::encodeName(ini));
    }
    ~CertificateSetting() { qunsetenv("R20_SETTINGS"); }
};

QAction *signedSave(const preview::TCF_Preview7 &window)
{
    return child<QAction>(window, "SalvarPdfAssinado1");
}

struct Saved {
    QStringList messages;
    bool askedForFile = false;
};

// Runs "Salvar PDF assinado…" with the password, saving to `path`.
Saved saveSigned(const QString &path, const QByteArray &password)
{
    Saved saved;
    const forms::ScopedMessageHandler record(
        [&](forms::MessageKind, const QString &text) { saved.messages << text; });
    preview::TCF_Preview7 window;
    window.AskCertificatePassword = [&](const QString &, QByteArray &typed) {
        typed = password;
        return true;
    };
    window.ChooseSaveFile = [&](const QString &) {
        saved.askedForFile = true;
        return path;
    };
    executeWith(window, sampleReport(2), [&] { signedSave(window)->trigger(); });
    return saved;
}

QString pdfsig(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfsig"), {path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(PreviewSignedSave, OfferedOnlyWithACertificateSet)
{
    QTemporaryDir dir;
    for (const QString &certificate : {QString(), dir.filePath(QStringLiteral("a1.pfx"))}) {
        SCOPED_TRACE(certificate.toStdString());
        const CertificateSetting setting(dir, certificate);
        preview::TCF_Preview7 window;
        executeWith(window, sampleReport(1),
                    [&] { EXPECT_EQ(signedSave(window)->isVisible(), !certificate.isEmpty()); });
    }
}

TEST(PreviewSignedSave, WritesASignedFileAndShowsItsVerdict)
{
    QTemporaryDir dir;
    ASSERT_TRUE(makePki(dir.path()));
    const CertificateSetting setting(dir, dir.filePath(QStringLiteral("a1.pfx")));
    const QString path = dir.filePath(QStringLiteral("assinado.pdf"));

    const Saved saved = saveSigned(path, kPfxPassword);

    const QString report = pdfsig(path);
    EXPECT_TRUE(report.contains(QStringLiteral("Signature is Valid"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Total document signed"))) << report.toStdString();
    ASSERT_EQ(saved.messages.size(), 1);
    for (const QString &says : {QStringLiteral("assinado por: ") + kSignerName,
                                QStringLiteral("cobertura: o arquivo inteiro"),
                                QStringLiteral("assinatura: confere com o arquivo")})
        EXPECT_TRUE(saved.messages[0].contains(says)) << saved.messages[0].toStdString();
}

TEST(PreviewSignedSave, ACertificateThatCannotSignLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(makePki(dir.path()));
    QFile notPkcs12(dir.filePath(QStringLiteral("a1.pem.pfx")));
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("a1.pem")), notPkcs12.fileName()));
    const struct {
        QString certificate;
        QByteArray password;
        QString says;
    } cases[] = {
        {QStringLiteral("a1.pfx"), "errada", QStringLiteral("A senha não abre o certificado")},
        {QStringLiteral("a1.pem.pfx"), kPfxPassword, QStringLiteral("não é um certificado digital")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.certificate.toStdString());
        const CertificateSetting setting(dir, dir.filePath(c.certificate));
        const QString path = dir.filePath(QStringLiteral("nada.pdf"));

        const Saved saved = saveSigned(path, c.password);

        ASSERT_EQ(saved.messages.size(), 1);
        EXPECT_TRUE(saved.messages[0].contains(c.says)) << saved.messages[0].toStdString();
        EXPECT_FALSE(saved.askedForFile);
        EXPECT_FALSE(QFile::exists(path));
    }
}
