#pragma once
// One member of a zip file (a workbook's part), read with Debian's unzip.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testsupport {

inline QByteArray unzipped(const QString &zip, const QString &member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

} // namespace testsupport
