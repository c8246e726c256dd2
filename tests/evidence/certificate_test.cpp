// The signing certificate opened from its PKCS#12 file, and the reader of PDFs given files that
// are not what it expects.

#include "evidence/certificate.h"
#include "evidence/pdf_reader.h"
#include "tests/cli/demo_program.h"
#include "tests/evidence/test_pki.h"

#include "errors/error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::contents;

class CertificateFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(testsupport::makePki(dir_->path()));
    }
    static void TearDownTestSuite() { delete dir_; }
    static QByteArray pfx() { return contents(dir_->filePath("a1.pfx")); }
    static inline QTemporaryDir *dir_ = nullptr;
};

TEST_F(CertificateFile, OpensWithItsPasswordAndWipesIt)
{
    QByteArray password = testsupport::kPfxPassword;
    const evidence::Certificate c = evidence::Certificate::load(pfx(), "a1.pfx", password);
    EXPECT_EQ(c.signerName(), testsupport::kSignerName);
    EXPECT_TRUE(password.isEmpty()) << "wiped once used";
    EXPECT_GT(c.validUntil(), QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(c.signDetached("data", QDateTime::currentDateTimeUtc()).isEmpty());
}

// Each refusal names the file and says why, in Portuguese, never with the password.
TEST_F(CertificateFile, RefusesWhatCannotSignWithTheReason)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        const char *what;
        QByteArray file, password;
        QDateTime at;
        errors::Message expected;
    } cases[] = {
        {"wrong password", pfx(), "errada", now, errors::Message::CertificateWrongPassword},
        {"not PKCS#12", "-----BEGIN CERTIFICATE-----", "segredo", now,
         errors::Message::CertificateNotPkcs12},
        {"empty", "", "segredo", now, errors::Message::CertificateNotPkcs12},
        {"expired", pfx(), "segredo", now.addDays(11), errors::Message::CertificateExpired},
        {"not yet valid", pfx(), "segredo", now.addDays(-2), errors::Message::CertificateNotYetValid},
    };
    for (Case &c : cases) {
        try {
            evidence::Certificate::load(c.file, "a1.pfx", c.password, c.at);
            ADD_FAILURE() << c.what;
        } catch (const errors::ModuleError &e) {
            EXPECT_EQ(e.id(), c.expected) << c.what << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("segredo") || e.message().contains("errada")) << c.what;
            EXPECT_TRUE(c.password.isEmpty()) << c.what;
        }
    }
}

// Truncated, looping or lying files are refused with a reason, never read past their end.
TEST(PdfReader, RefusesMalformedFilesWithAReason)
{
    const QByteArray good = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                            "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \n"
                            "trailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n45\n%%EOF\n";
    const evidence::PdfReader reader(good, "good.pdf");
    EXPECT_EQ(evidence::dictionaryValue(reader.object(1), "/Type"), "/Catalog");
    EXPECT_EQ(evidence::referenceNumber(evidence::dictionaryValue(reader.trailer(), "/Root")), 1);

    QByteArray looping = good;
    looping.replace("/Root 1 0 R >>", "/Root 1 0 R /Prev 45 >>");
    QByteArray lying = good;
    lying.replace("0000000009 00000 n", "0000099999 00000 n");
    const QByteArray cases[] = {"",
                                "GIF89a",
                                good.left(good.size() / 2),
                                QByteArray(good).replace("startxref\n45", "startxref\n-3"),
                                QByteArray(good).replace("0 2\n", "0 99999999\n"),
                                looping};
    for (const QByteArray &bad : cases) {
        try {
            evidence::PdfReader(bad, "bad.pdf");
            ADD_FAILURE() << bad.constData();
        } catch (const errors::ModuleError &e) {
            EXPECT_EQ(e.id(), errors::Message::NotAReadablePdf) << bad.constData();
        }
    }
    const evidence::PdfReader liar(lying, "lying.pdf");
    EXPECT_THROW(liar.object(1), errors::ModuleError);
    EXPECT_THROW(liar.object(7), errors::ModuleError);
}

} // namespace
