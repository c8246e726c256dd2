#pragma once
// The document information dictionary and what PDF/A adds to it: XMP metadata that repeats
// the information, and the sRGB output intent with the colour profile Qt's PDF engine embeds.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace reporting::pdf {

struct DocumentInfo {
    QString title;
    QString producer;
    // With its offset when it has one (UTC or an offset); a local time is written as it reads,
    // without an offset, so the file does not depend on the machine's time zone.
    QDateTime created;
    int pdfaPart = 1; // 1 (PDF/A-1b) or 3 (PDF/A-3b, with associated files)
};

// A text string as UTF-16 with its byte order mark, in hexadecimal.
QByteArray textString(const QString &text);
// A date as PDF writes it: D:YYYYMMDDHHmmSS and the offset when the time has one.
QByteArray pdfDate(const QDateTime &time);

// The Info dictionary.
QByteArray infoDictionary(const DocumentInfo &info);
// The XMP packet of a PDF/A-1b or PDF/A-3b document.
QByteArray xmpMetadata(const DocumentInfo &info);
// The output intent's ICC profile (sRGB IEC61966-2.1 with black scaling).
QByteArray srgbProfile();
// The output intent dictionary for a profile written as object `profileObject`.
QByteArray outputIntent(int profileObject);

} // namespace reporting::pdf
