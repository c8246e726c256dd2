#include "reports/r20/output/report_evidence.h"

#include "reports/r20/output/report_csv.h"
#include "reports/r20/request/filters_json.h"

#include "errors/error.h"
#include "evidence/manifest.h"

#include <QJsonDocument>

namespace r20 {

namespace {

QString csvDescription(CsvTable table)
{
    switch (table) {
    case CsvTable::Report: return QStringLiteral("Linhas do relatório, como --csv as grava");
    case CsvTable::Entries: return QStringLiteral("Entradas de cada ordem de produção");
    case CsvTable::EntriesByQualification:
        return QStringLiteral("Entradas de cada ordem por tipo de peça e habilitação");
    case CsvTable::Yield: return QStringLiteral("Rendimento de cada ordem de produção");
    }
    return {};
}

} // namespace

std::vector<reporting::PdfAttachment>
evidenceFiles(const ReportResult &result, const ReportFilters &filters, const EvidenceSource &source)
{
    std::vector<reporting::PdfAttachment> files;
    for (const CsvTable table : kCsvTables)
        files.push_back({csvFileName(table), "text/csv", "Data", csvDescription(table),
                         csvBytes(table, result, filters)});
    const QJsonObject parameters{
        {"relatorio", QStringLiteral("R20")},
        {"filtros", filtersToJson(filters)},
        {"usuario", source.userName},
        {"empresa", source.company},
        {"banco", source.database},
        {"versao_modulo", source.moduleVersion},
        {"emissao", source.issuedAt.toString(Qt::ISODate)},
    };
    files.push_back({kParametersName, "application/json", "Source",
                     QStringLiteral("O pedido que gerou o relatório"),
                     QJsonDocument(parameters).toJson(QJsonDocument::Indented)});
    files.push_back(evidence::manifestOf(files));
    return files;
}

RecordedRequest recordedRequest(const QByteArray &parameters, const QString &file)
{
    const QJsonObject json = QJsonDocument::fromJson(parameters).object();
    const auto text = [&](const char *key) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (!v.isString())
            throw errors::ModuleError(errors::Message::RequestFieldInvalid,
                                      {file, QStringLiteral("\"%1\"").arg(QLatin1String(key))});
        return v.toString();
    };
    if (!json.value("filtros").isObject())
        throw errors::ModuleError(errors::Message::RequestFieldInvalid,
                                  {file, QStringLiteral("\"filtros\"")});
    RecordedRequest r;
    r.filters = filtersFromJson(json.value("filtros").toObject(), file);
    r.source = {text("usuario"), text("empresa"), text("banco"), text("versao_modulo"),
                QDateTime::fromString(text("emissao"), Qt::ISODate)};
    return r;
}

} // namespace r20
