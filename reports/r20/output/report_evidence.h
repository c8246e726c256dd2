#pragma once
// The files a PDF of the report carries as evidence (PDF/A-3 associated files): the CSV files
// exactly as --csv writes them (Data), the request as parametros.json (Source: every filter,
// the user, the company, the database, the module's version, the issue time) and
// manifesto.json with the SHA-256 of each. parametros.json read back gives the request to run
// again.

#include "reports/r20/request/filter_state.h"

#include "reporting/pdf_attachment.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace r20 {

class ReportResult;

inline const QString kParametersName = QStringLiteral("parametros.json");

// Who ran the request, where, with what.
struct EvidenceSource {
    QString userName; // the database user, as USER gives it
    QString company;  // the session's company
    QString database; // the connection's database
    QString moduleVersion;
    QDateTime issuedAt;
};

std::vector<reporting::PdfAttachment>
evidenceFiles(const ReportResult &result, const ReportFilters &filters, const EvidenceSource &source);

// What parametros.json says; throws errors::ModuleError naming `file` when it is not what
// evidenceFiles() writes.
struct RecordedRequest {
    ReportFilters filters;
    EvidenceSource source;
};
RecordedRequest recordedRequest(const QByteArray &parameters, const QString &file);

} // namespace r20
