// A month's report on a database that also holds earlier production: the request reads the same
// rows as on the month alone, with the same statements, and every statement's plan reaches the
// tables that grow with the history only through an index driven by the filter table or the
// date range (SQLite's SCAN of such a table reads all of it, whatever the month asks).

#include "plant.h"

#include "data/global_library.h"
#include "embedded/database_creator.h"
#include "module/connection_text.h"
#include "reports/r20/request/queries.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/search_statements.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace testsupport;

namespace {

const QDate kLastDay(2024, 5, 6);
constexpr int kHistoryDays = 120; // fifteen times the demo's eight days

// Every column of a data set, row by row.
QStringList allRows(const db::DataSet &data)
{
    QStringList columns;
    for (const db::Field &f : data.fields())
        columns << f.name;
    return rows(data, columns);
}

// A demo database of its own and the module's connection to it.
struct Database {
    explicit Database(int historyDays)
    {
        embedded::CreateOptions options;
        options.seed = 5;
        options.baseDate = kLastDay;
        options.historyDays = historyDays;
        const embedded::CreatedDatabase created =
            embedded::createDatabase(dir.filePath(QStringLiteral("db")), options);
        QFile file(created.connectionFiles.first());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no connection text");
        r20module::ConnectionText(QString::fromUtf8(file.readAll())).applyTo(library.DBXConnection);
        // Each database has a role password of its own, read at connect.
        qputenv("R20_ROLE_PASSWORD", created.rolePassword.toLatin1());
        library.DBXConnection.open();
    }
    db::Connection &connection() { return library.DBXConnection; }

    QTemporaryDir dir;
    data::TGlobal_Library library;
};

class HistoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        month_ = new Database(0);
        withHistory_ = new Database(kHistoryDays);
    }
    static void TearDownTestSuite()
    {
        delete month_;
        delete withHistory_;
    }

    static Database *month_;
    static Database *withHistory_;
};

Database *HistoryTest::month_ = nullptr;
Database *HistoryTest::withHistory_ = nullptr;

r20::ReportFilters monthFilters(const std::function<void(r20::ReportFilters &)> &change = {})
{
    r20::ReportFilters f = filtersFor(kLastDay.addDays(-7), kLastDay);
    if (change)
        change(f);
    return f;
}

// What a request read, as text: the main rows, each section's entries and line.
struct Read {
    QStringList rows;
    QStringList entries;
    long long statements = 0;
};

Read readMonth(db::Connection &connection, const r20::ReportFilters &filters)
{
    Read read;
    const long long before = connection.statementCount();
    const r20::ReportResult result = r20::runRequest(connection, filters);
    read.statements = connection.statementCount() - before;
    read.rows = allRows(result.rows());
    for (const r20::OrderSection &s : result.sections()) {
        const r20::EntriesData entries = result.entries(s.op, s.productionDate);
        read.entries << result.line(s.op) << allRows(entries.detailed)
                     << allRows(entries.byQualification);
    }
    return read;
}

const struct {
    const char *name;
    std::function<void(r20::ReportFilters &)> change;
} kMonthCases[] = {
    {"the window's defaults", {}},
    {"grouped by qualification", [](auto &f) { f.groupEntriesByQualification = true; }},
    {"slaughter range, destinations, US lots",
     [](auto &f) {
         f.filterSlaughterDates = true;
         f.slaughterFrom = kLastDay.addDays(-12);
         f.slaughterTo = kLastDay.addDays(-3);
         f.destinationsText = "UE\nEUA\nMI";
         f.breakByUsLot = true;
     }},
    {"one line, one piece type",
     [](auto &f) {
         f.line = 1;
         f.pontaAgulha = f.dianteiro = false;
     }},
};

} // namespace

TEST_F(HistoryTest, TheMonthReadsTheSameRowsWithTheSameStatements)
{
    for (const auto &c : kMonthCases) {
        SCOPED_TRACE(c.name);
        const r20::ReportFilters filters = monthFilters(c.change);
        const Read alone = readMonth(month_->connection(), filters);
        const Read onHistory = readMonth(withHistory_->connection(), filters);
        ASSERT_FALSE(alone.rows.isEmpty());
        EXPECT_EQ(onHistory.rows, alone.rows);
        EXPECT_EQ(onHistory.entries, alone.entries);
        EXPECT_EQ(onHistory.statements, alone.statements);
    }
}

namespace {

// One statement of the report with every bind it may name, and what its plan may scan whole:
// the filter table, master data and the statement's own materialized views. Names are as
// SQLite's plan gives them, the alias when the statement has one.
struct PlannedStatement {
    QString name;
    QString sql;
    QSet<QString> mayScan;
};

db::Params allBinds(const r20::ReportFilters &filters, const r20::FormFlags &flags,
                    const r20::OrderSection &section)
{
    db::Params params = r20::entriesParams(filters, flags, section.op, section.productionDate);
    const db::Params relatorio = r20::relatorioParams(filters, flags);
    for (const db::Param &p : relatorio.items())
        params.set(p.name, p.value);
    params.set(QStringLiteral("codigo_empresa"), db::Value::int32(1));
    return params;
}

// The tables and views a plan reads whole: "SCAN X" and "SCAN X USING [COVERING] INDEX ...".
QStringList scans(const db::DataSet &plan)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)"));
    const int detail = plan.fieldIndex(u"detail");
    QStringList found;
    for (int r = 0; r < plan.recordCount(); ++r) {
        const QRegularExpressionMatch m = scan.match(plan.at(r, detail).toString());
        if (m.hasMatch() && m.captured(1) != u"CONSTANT" && !m.captured(1).startsWith(u"(subquery-"))
            found << m.captured(1);
    }
    return found;
}

QString planText(const db::DataSet &plan)
{
    QStringList lines;
    for (int r = 0; r < plan.recordCount(); ++r)
        lines << plan.at(r, plan.fieldIndex(u"detail")).toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(HistoryTest, NoPlanScansATableThatGrowsWithTheHistory)
{
    namespace q = r20::queries;
    // Master data: companies, lines, products and their groups, families, conservation,
    // destinations, origins, materials, parameters.
    const QSet<QString> master = {"EMP", "LP", "P", "T",  "G",   "F",   "D", "PA",
                                  "PR",  "GR", "M", "GM", "FMP", "PRM", "DA"};
    const auto with = [&master](std::initializer_list<const char *> more) {
        QSet<QString> all = master;
        for (const char *name : more)
            all << QString::fromLatin1(name);
        return all;
    };
    const r20::SearchStatement orders = r20::orderSearchStatement(kLastDay.addDays(-7), kLastDay, 0);
    // The filter table and the statement's views of it (the orders of key 1, the sections of key
    // 5 with outputs), and the statement's own rows ("v" and "(subquery-N)", the grouped rows
    // of the entries).
    const QSet<QString> views = {"K", "filtroOP", "SECAO", "COM_SAIDA", "v"};
    const PlannedStatement statements[] = {
        {"q_data_emissao", q::dataEmissao(), {}},
        {"q_linha_producao", q::linhaProducao(), with({"l", "dual"})},
        {"q_ordens_do_periodo", q::ordensDoPeriodo(), with({"lp"})},
        {"q_entradas_sem_saidas", q::entradasSemSaidas(), master},
        {"q_relatorio", q::relatorio(), master + views},
        {"q_rel_entradas", q::relEntradas(), master + views},
        {"q_rel_entr_total_por_habilit", q::relEntrTotalPorHabilit(), master + views},
        {"q_rel_entradas_secoes", q::relEntradasSecoes(), master + views},
        {"q_rel_entr_total_por_habilit_secoes", q::relEntrTotalPorHabilitSecoes(), master + views},
        {"q_linhas_das_ordens", q::linhasDasOrdens(), master + views},
        {"order search", orders.sql, with({"l"})},
    };
    // Every statement file has its row.
    QSet<QString> files;
    for (const QString &file : QDir(QStringLiteral(":/r20/queries")).entryList({"*.sql"}))
        files << file.chopped(4);
    for (const PlannedStatement &s : statements)
        files.remove(s.name);
    EXPECT_TRUE(files.isEmpty()) << QStringList(files.begin(), files.end()).join(' ').toStdString();

    db::Connection &connection = withHistory_->connection();
    for (const auto &c : kMonthCases) {
        SCOPED_TRACE(c.name);
        const r20::ReportFilters filters = monthFilters(c.change);
        // The request leaves the filter table as the report's statements see it.
        const r20::ReportResult result = r20::runRequest(connection, filters);
        ASSERT_FALSE(result.sections().empty());
        db::Params params = allBinds(filters, result.flags(), result.sections().front());
        for (const db::Param &p : orders.params.items())
            params.set(p.name, p.value);
        for (const PlannedStatement &s : statements) {
            const db::DataSet plan = connection.query("EXPLAIN QUERY PLAN " + s.sql, params);
            for (const QString &scanned : scans(plan))
                EXPECT_TRUE(s.mayScan.contains(scanned))
                    << s.name.toStdString() << " scans " << scanned.toStdString() << ":\n"
                    << planText(plan).toStdString();
        }
    }
}
