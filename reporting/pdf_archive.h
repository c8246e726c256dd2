#pragma once
// The document information dictionary and what PDF/A-1b adds to it: XMP metadata that repeats
// the information, and the sRGB output intent with the colour profile Qt's PDF engine embeds.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace reporting::pdf {

struct DocumentInfo {
    QString title;
    QString producer;
    QDateTime created; // UTC
};

// The Info dictionary.
QByteArray infoDictionary(const DocumentInfo &info);
// The XMP packet of a PDF/A-1b document.
QByteArray xmpMetadata(const DocumentInfo &info);
// The output intent's ICC profile (sRGB IEC61966-2.1 with black scaling).
QByteArray srgbProfile();
// The output intent dictionary for a profile written as object `profileObject`.
QByteArray outputIntent(int profileObject);

} // namespace reporting::pdf
