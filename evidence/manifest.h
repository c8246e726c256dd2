#pragma once
// manifesto.json: what a PDF carries inside, each file by name with its size and SHA-256, so a
// reader of the PDF alone can tell whether what it extracts is what was put in.

#include "reporting/pdf_attachment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace evidence {

inline const QString kManifestName = QStringLiteral("manifesto.json");

// The manifest of `files`, itself an attachment (Supplement) to carry beside them.
reporting::PdfAttachment manifestOf(const std::vector<reporting::PdfAttachment> &files);

// `files` and the manifest's list side by side.
struct ManifestCheck {
    bool readable = false; // the manifest is JSON of the expected form
    QStringList matching;  // as listed
    QStringList differing; // listed, with other bytes
    QStringList missing;   // listed, not carried
    QStringList unlisted;  // carried, not listed (the manifest itself aside)
    bool holds() const
    {
        return readable && differing.isEmpty() && missing.isEmpty() && unlisted.isEmpty();
    }
};
ManifestCheck checkManifest(const QByteArray &manifest, const std::map<QString, QByteArray> &files);

} // namespace evidence
