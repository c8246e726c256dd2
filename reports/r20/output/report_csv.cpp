#include "reports/r20/output/report_csv.h"

#include "reports/r20/output/yield.h"
#include "reports/r20/request/report_request.h"

#include "db/csv.h"

namespace r20 {

namespace {

QByteArray joined(const QStringList &fields)
{
    return (fields.join(u',') + u'\n').toUtf8();
}

QStringList header(const db::DataSet &data, const QStringList &leading = {})
{
    QStringList names = leading;
    for (const db::Field &f : data.fields())
        names << f.name;
    return names;
}

// Every row of the data set, after the leading fields.
void rows(const db::DataSet &data, const QStringList &leading, const CsvLine &line)
{
    for (int r = 0; r < data.recordCount(); ++r) {
        QStringList fields = leading;
        for (int c = 0; c < data.fieldCount(); ++c)
            fields << db::csvCell(data.at(r, c));
        line(joined(fields));
    }
}

// As the report does: once per order section, with the section's first row.
void entriesLines(bool byQualification, const ReportResult &result, const CsvLine &line)
{
    const db::DataSet main = result.rows();
    const auto pick = [&](const EntriesData &e) -> const db::DataSet & {
        return byQualification ? e.byQualification : e.detailed;
    };
    const QStringList op = {QStringLiteral("OP")};
    line(joined(header(pick(result.entries(0, QDate())), op))); // the columns, without a section
    for (const OrderSection &section : result.sections()) {
        const EntriesData entries = result.entries(section.op, section.productionDate);
        rows(pick(entries), {db::csvCell(main.at(section.firstRow, main.fieldIndex(u"OP")))}, line);
    }
}

// Kilograms with three decimals, the rendimento with one, empty when nothing entered.
void yieldLines(const ReportResult &result, const ReportFilters &filters, const CsvLine &line)
{
    line(joined({QStringLiteral("OP"), QStringLiteral("DATA_PRODUCAO"), QStringLiteral("LINHA"),
                 QStringLiteral("ENTRADA_KG"), QStringLiteral("PRODUCAO_KG"),
                 QStringLiteral("RENDIMENTO_PCT")}));
    for (const SectionYield &s : requestYield(result, filters).sections)
        line(joined({db::csvCell(db::Value::real(s.op)),
                     s.productionDate.isValid() ? s.productionDate.toString(Qt::ISODate) : QString(),
                     db::csvCell(db::Value::text(s.line)), QString::number(s.entered, 'f', 3),
                     QString::number(s.produced, 'f', 3),
                     s.percent ? QString::number(*s.percent, 'f', 1) : QString()}));
}

} // namespace

QString csvFileName(CsvTable table)
{
    switch (table) {
    case CsvTable::Report: return QStringLiteral("relatorio.csv");
    case CsvTable::Entries: return QStringLiteral("entradas.csv");
    case CsvTable::EntriesByQualification: return QStringLiteral("entradas_habilitacao.csv");
    case CsvTable::Yield: return QStringLiteral("rendimento.csv");
    }
    return {};
}

void csvLines(CsvTable table, const ReportResult &result, const ReportFilters &filters,
              const CsvLine &line)
{
    switch (table) {
    case CsvTable::Report: {
        const db::DataSet main = result.rows();
        line(joined(header(main)));
        rows(main, {}, line);
        return;
    }
    case CsvTable::Entries: return entriesLines(false, result, line);
    case CsvTable::EntriesByQualification: return entriesLines(true, result, line);
    case CsvTable::Yield: return yieldLines(result, filters, line);
    }
}

QByteArray csvBytes(CsvTable table, const ReportResult &result, const ReportFilters &filters)
{
    QByteArray out;
    csvLines(table, result, filters, [&](const QByteArray &line) { out += line; });
    return out;
}

} // namespace r20
