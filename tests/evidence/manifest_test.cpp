// The manifest of the files a PDF carries, checked against what comes out of it; the request
// recorded beside them, read back.

#include "evidence/manifest.h"
#include "reports/r20/output/report_evidence.h"
#include "reports/r20/request/filters_json.h"
#include "reports/r20/request/report_request.h"

#include "errors/error.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Files = std::map<QString, QByteArray>;

const std::vector<reporting::PdfAttachment> kCarried = {
    {"relatorio.csv", "text/csv", "Data", "", "OP,PESO\n501,12.5\n"},
    {"parametros.json", "application/json", "Source", "", "{}"},
};

struct ManifestCase {
    const char *what;
    Files files;
    QStringList differing, missing, unlisted;
};

TEST(Manifest, TellsWhatMatchesWhatChangedWhatIsMissingAndWhatWasAdded)
{
    const QByteArray manifest = evidence::manifestOf(kCarried).data;
    const ManifestCase cases[] = {
        {"as carried",
         {{"relatorio.csv", "OP,PESO\n501,12.5\n"}, {"parametros.json", "{}"}},
         {},
         {},
         {}},
        {"one digit changed",
         {{"relatorio.csv", "OP,PESO\n501,12.6\n"}, {"parametros.json", "{}"}},
         {"relatorio.csv"},
         {},
         {}},
        {"one file gone", {{"relatorio.csv", "OP,PESO\n501,12.5\n"}}, {}, {"parametros.json"}, {}},
        {"one file added",
         {{"relatorio.csv", "OP,PESO\n501,12.5\n"},
          {"parametros.json", "{}"},
          {"x.csv", "1"},
          {"manifesto.json", manifest}},
         {},
         {},
         {"x.csv"}},
    };
    for (const ManifestCase &c : cases) {
        const evidence::ManifestCheck check = evidence::checkManifest(manifest, c.files);
        EXPECT_TRUE(check.readable) << c.what;
        EXPECT_EQ(check.differing, c.differing) << c.what;
        EXPECT_EQ(check.missing, c.missing) << c.what;
        EXPECT_EQ(check.unlisted, c.unlisted) << c.what;
        EXPECT_EQ(check.holds(), c.differing.isEmpty() && c.missing.isEmpty() && c.unlisted.isEmpty())
            << c.what;
    }
    for (const QByteArray &bad :
         {QByteArray("not json"), QByteArray("{\"arquivos\": 3}"), QByteArray()})
        EXPECT_FALSE(evidence::checkManifest(bad, {}).holds()) << bad.constData();
}

TEST(RecordedRequest, ReadsBackTheFiltersItWasWrittenWith)
{
    r20::ReportFilters f;
    f.line = 10;
    f.productionFrom = QDate(2026, 12, 1);
    f.productionTo = QDate(2026, 12, 15);
    f.filterSlaughterDates = true;
    f.slaughterFrom = QDate(2026, 11, 30);
    f.slaughterTo = QDate(2026, 12, 14);
    f.traseiro = false;
    f.ordersText = "501\n502";
    f.destinationsText = "UE\nCHN";
    f.product = 1001;
    f.groupEntriesByQualification = true;
    f.showSignatures = false;
    f.breakByUsLot = true;
    f.showYield = true;
    const r20::EvidenceSource source{"INSPETOR", "1", "sqlite:/x", "0.1",
                                     QDateTime(QDate(2026, 12, 16), QTime(17, 30))};
    const std::vector<reporting::PdfAttachment> files = r20::evidenceFiles({}, f, source);
    const auto parameters = std::find_if(files.begin(), files.end(),
                                         [](const auto &a) { return a.name == r20::kParametersName; });
    ASSERT_NE(parameters, files.end());
    EXPECT_EQ(parameters->relationship, "Source");
    const r20::RecordedRequest back = r20::recordedRequest(parameters->data, "r20.pdf");
    EXPECT_EQ(r20::filtersToJson(back.filters), r20::filtersToJson(f));
    EXPECT_EQ(back.filters.ordersText, f.ordersText);
    EXPECT_EQ(back.source.issuedAt, source.issuedAt);
    EXPECT_EQ(back.source.userName, "INSPETOR");
    EXPECT_EQ(evidence::checkManifest(files.back().data, {{parameters->name, parameters->data}})
                  .missing.size(),
              files.size() - 2)
        << "the manifest lists every other file";

    // A production range that is switched off is recorded without its dates.
    f.filterProductionDates = false;
    EXPECT_EQ(r20::filtersToJson(f).value("data_producao_inicial").toString(), "");

    for (const char *bad : {"{}", "{\"filtros\": {}}", "[1]", "{\"filtros\": {\"linha\": \"dez\"}}"}) {
        try {
            r20::recordedRequest(bad, "r20.pdf");
            ADD_FAILURE() << bad;
        } catch (const errors::ModuleError &e) {
            EXPECT_TRUE(e.message().contains("r20.pdf")) << e.message().toStdString();
        }
    }
}

} // namespace
