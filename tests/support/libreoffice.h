#pragma once
// A workbook as LibreOffice Calc shows it: converted once by `soffice --headless` to PDF (the
// printed pages, charts included) and to one CSV per sheet with the cells' contents as shown.
// Each conversion runs on a private LibreOffice profile, so suites running side by side never
// share one. LibreOffice starts slowly (seconds): convert once per suite.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

// The installed soffice, empty when there is none.
inline QString sofficePath()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Whether the suite runs in CI, where a missing client is a failure rather than a skipped test.
inline bool inCi()
{
    return qgetenv("CI") == "true";
}

class LibreOfficeView {
public:
    // Converts `workbook`; error() says what went wrong.
    explicit LibreOfficeView(const QString &workbook) : workbook_(workbook)
    {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no temporary folder");
            return;
        }
        // Field separator comma, text delimiter quote, UTF-8, cells as shown, every sheet to a
        // file of its own ("<name>-<sheet>.csv", the 12th option -1; LibreOffice 7.2 and later).
        if (convert(QStringLiteral("pdf")))
            convert(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,"
                                   "false,false,-1"));
    }

    QString error() const { return error_; }
    QString pdf() const { return output(QStringLiteral(".pdf")); }
    // The sheet's rows as LibreOffice writes them, one line each.
    QStringList csvLines(const QString &sheet) const
    {
        QFile file(output(u'-' + sheet + QStringLiteral(".csv")));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no CSV of sheet %1)").arg(sheet)};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    QString output(const QString &suffix) const
    {
        return dir_.filePath(QStringLiteral("out/") + QFileInfo(workbook_).completeBaseName() + suffix);
    }

    bool convert(const QString &to)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        p.setProcessEnvironment(env);
        const QString profile =
            QUrl::fromLocalFile(dir_.filePath(QStringLiteral("profile"))).toString();
        p.start(sofficePath(),
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"),
                 dir_.filePath(QStringLiteral("out")), workbook_});
        if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error_ = QStringLiteral("soffice --convert-to %1: %2 %3")
                         .arg(to, QString::fromUtf8(p.readAllStandardError()), p.errorString());
            return false;
        }
        return true;
    }

    QString workbook_;
    QTemporaryDir dir_;
    QString error_;
};

} // namespace testsupport
