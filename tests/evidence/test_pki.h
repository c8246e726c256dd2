#pragma once
// A throwaway certificate authority and an A1-like company certificate under it, made with the
// openssl program in a folder of the test's: ca.pem, a1.pfx (password "segredo", the chain
// inside) and another CA, other-ca.pem, that did not issue it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

inline const QString kSignerName = QStringLiteral("FRIGORÍFICO MODELO LTDA:12345678000190");
inline const QByteArray kPfxPassword = "segredo";

inline bool openssl(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString()
                               << p.readAllStandardError().toStdString();
    return p.exitCode() == 0;
}

// Returns false (with a test failure) when openssl could not make them.
inline bool makePki(const QString &dir)
{
    QDir().mkpath(dir);
    const auto ca = [&](const QString &name, const QString &subject) {
        return openssl(dir, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key",
                             "-out", name + ".pem", "-days", "30", "-subj", subject});
    };
    return ca("ca", "/C=BR/O=AC Teste/CN=AC Teste Raiz") &&
           ca("other-ca", "/C=BR/O=Outra AC/CN=Outra AC Raiz") &&
           openssl(dir, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "a1.key", "-out", "a1.csr",
                         "-utf8", "-subj", "/C=BR/O=Frigorifico Modelo/CN=" + kSignerName}) &&
           openssl(dir, {"x509", "-req", "-in", "a1.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "a1.pem", "-days", "10"}) &&
           openssl(dir,
                   {"pkcs12", "-export", "-inkey", "a1.key", "-in", "a1.pem", "-certfile", "ca.pem",
                    "-out", "a1.pfx", "-passout", "pass:" + QString::fromLatin1(kPfxPassword)});
}

} // namespace testsupport
