// A connection that fails its N-th statement, for every N of a request with its report
// (entries and generation included), written as PDF and as a workbook: the error reaches the
// caller with the database's message, the file of that name is the earlier one or a complete
// new one, the filter keys hold what the statements before the failing one wrote, and the
// next request on the same objects gives the report a clean run gives.

#include "plant.h"

#include "db/error.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/output/report_workbook.h"
#include "tests/support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace testsupport;

namespace {

using Keys = std::array<QStringList, 4>;

const QString kLost = QStringLiteral("ORA-03113: end-of-file on communication channel");

// Fails the statement numbered `failAt`, counted from now; records the filter keys as they
// stood before each statement.
class StatementFault {
public:
    StatementFault(Plant &plant, long long failAt) : plant_(plant), failAt_(failAt)
    {
        plant.connection().beforeStatement = [this](long long) { before(); };
    }
    ~StatementFault() { plant_.connection().beforeStatement = nullptr; }

    long long sent() const { return sent_; }
    const std::vector<Keys> &keysBefore() const { return keysBefore_; }

private:
    void before()
    {
        if (reading_)
            return;
        ++sent_;
        reading_ = true;
        keysBefore_.push_back(readKeys(plant_));
        reading_ = false;
        if (sent_ == failAt_)
            throw db::Error(kLost, 3113);
    }

public:
    static Keys readKeys(Plant &plant)
    {
        return {plant.key(1), plant.key(2), plant.key(3), plant.key(4)};
    }

private:
    Plant &plant_;
    long long failAt_;
    long long sent_ = 0;
    bool reading_ = false;
    std::vector<Keys> keysBefore_;
};

// One way of writing the report to a file, and the file's content as text.
struct Output {
    const char *name;
    void (*write)(const QString &path, const r20::ReportResult &result, r20::ReportGenerator &report,
                  const r20::ReportContext &context);
    QString (*read)(const QString &path);
};

void PrintTo(const Output &output, std::ostream *os)
{
    *os << output.name;
}

QString unzipped(const QString &book)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), book, QStringLiteral("xl/worksheets/*.xml"),
                                      QStringLiteral("xl/sharedStrings.xml")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

const Output kOutputs[] = {
    {"pdf",
     [](const QString &path, const r20::ReportResult &result, r20::ReportGenerator &report,
        const r20::ReportContext &context) {
         db::DataSet rows = result.rows();
         report.exportPdf(path, rows, context);
     },
     testsupport::pdfText},
    {"xlsx",
     [](const QString &path, const r20::ReportResult &result, r20::ReportGenerator &,
        const r20::ReportContext &context) { r20::writeWorkbook(path, result, context); },
     unzipped},
};

// Orders 100 and 101 with lots on D, a destination and a weighed piece of 100.
class FaultStatement : public ::testing::TestWithParam<Output> {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        plant_->twoOrdersWithOutputs();
        plant_->connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    // A window's lifetime: the last request's result and one generator for its requests.
    struct Window {
        explicit Window(db::Connection &c) : report(r20::reportServices(result, c)) {}
        r20::ReportResult result;
        r20::ReportGenerator report;
    };

    static void request(Window &w, const QString &path, const Output &output)
    {
        r20::ReportFilters filters = filtersFor();
        filters.destinationsText = QStringLiteral("UE\nCN");
        filters.pontaAgulha = false;
        w.result = r20::runRequest(plant_->connection(), filters);
        const r20::ReportContext context =
            r20::reportContext(plant_->connection(), filters, w.result.flags());
        output.write(path, w.result, w.report, context);
    }

    static Plant *plant_;
};

Plant *FaultStatement::plant_ = nullptr;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

TEST_P(FaultStatement, EveryStatementFailedInTurnLeavesNothingWrongBehind)
{
    const Output &output = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r20.") + output.name);

    // The clean run, after one that left its keys as every later request finds them: its
    // statements, the keys before each, the report's text.
    long long statements = 0;
    std::vector<Keys> keysBefore;
    Keys keysAfter;
    {
        Window clean(plant_->connection());
        request(clean, path, output);
        StatementFault counter(*plant_, 0);
        request(clean, path, output);
        statements = counter.sent();
        keysBefore = counter.keysBefore();
    }
    keysAfter = StatementFault::readKeys(*plant_);
    const QString expected = output.read(path);
    ASSERT_TRUE(expected.contains(QStringLiteral("PICANHA"))) << expected.toStdString();
    ASSERT_GT(statements, 10);

    const QByteArray earlier("the earlier file");
    QStringList failedStatements; // the names the errors carried
    for (long long n = 1; n <= statements; ++n) {
        SCOPED_TRACE(testing::Message() << output.name << ", statement " << n << " of " << statements);
        writeFile(path, earlier);
        Window window(plant_->connection());
        bool failed = false;
        {
            StatementFault fault(*plant_, n);
            try {
                request(window, path, output);
            } catch (const db::Error &e) {
                failed = true;
                EXPECT_EQ(e.message(), kLost);
                if (!e.statementName().isEmpty())
                    failedStatements << e.statementName();
            }
        }
        if (failed) {
            EXPECT_EQ(contents(path), earlier);
            EXPECT_EQ(StatementFault::readKeys(*plant_), keysBefore[size_t(n - 1)]);
        } else {
            // Only a statement whose failure the report may pass over (the logo) ends here.
            EXPECT_EQ(output.read(path), expected);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(path).fileName()})
            << "no temporary file stays behind";

        request(window, path, output);
        EXPECT_EQ(output.read(path), expected);
        EXPECT_EQ(StatementFault::readKeys(*plant_), keysAfter);
    }
    // The report's own statements say which of them failed, for the log.
    for (const char *name :
         {"InsereOrdensDoPeriodo", "Q_Relatorio", "Q_RelEntradas", "Q_RelEntrTotalPorHabilit"})
        EXPECT_TRUE(failedStatements.contains(QLatin1String(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(Outputs, FaultStatement, testing::ValuesIn(kOutputs),
                         [](const testing::TestParamInfo<Output> &param) { return param.param.name; });
