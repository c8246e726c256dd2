#pragma once
// A PDF's text as pdftotext reads it back.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// pdftotext's output for `pdf` with the given options (its standard output, UTF-8).
inline QString pdftotext(const QStringList &options, const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), QStringList(options) << pdf << QStringLiteral("-"));
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text with its layout kept, pages separated by form feeds.
inline QString pdfText(const QString &pdf)
{
    return pdftotext({QStringLiteral("-layout")}, pdf);
}

// The text of each page, layout kept (the form feed after the last page starts no page).
inline QStringList pdfPages(const QString &pdf)
{
    QStringList pages = pdfText(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace testsupport
