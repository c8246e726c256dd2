#pragma once
// A PDF's text as pdftotext reads it back (layout kept, pages separated by form feeds).

#include <QProcess>
#include <QString>

namespace testsupport {

inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport
