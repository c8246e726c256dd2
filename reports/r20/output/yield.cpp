#include "reports/r20/output/yield.h"

#include "reports/r20/request/report_request.h"

#include "plaintext/lines.h"
#include "reporting/format.h"

#include <map>

namespace r20 {

namespace {

double sumOf(const db::DataSet &data, const char16_t *field)
{
    const int column = data.fieldIndex(field);
    double sum = 0;
    for (int r = 0; r < data.recordCount(); ++r)
        sum += data.at(r, column).toDouble();
    return sum;
}

// The outputs of rows [begin, end): their weight, and per product.
SectionYield outputsOf(const db::DataSet &rows, int begin, int end)
{
    const int weight = rows.fieldIndex(u"PESO");
    const int code = rows.fieldIndex(u"CODIGO_PRODUTO");
    const int description = rows.fieldIndex(u"DESCRICAO_PRODUTO");
    SectionYield section;
    std::map<double, ProductYield> products;
    for (int r = begin; r < end; ++r) {
        const double kg = rows.at(r, weight).toDouble();
        section.produced += kg;
        ProductYield &p = products[rows.at(r, code).toDouble()];
        p.code = rows.at(r, code).toDouble();
        p.description = rows.at(r, description).toString();
        p.produced += kg;
    }
    for (auto &[key, product] : products)
        section.products.push_back(std::move(product));
    return section;
}

} // namespace

std::optional<double> yieldPercent(double produced, double entered)
{
    if (!(entered > 0))
        return std::nullopt;
    return produced / entered * 100;
}

RequestYield requestYield(const db::DataSet &rows, const EntriesOf &entries, const LineOf &line,
                          const ReportFilters &filters)
{
    RequestYield y;
    y.filtered = filters.product != 0 || !plaintext::memoItems(filters.destinationsText).isEmpty();
    const std::vector<OrderSection> sections = orderSections(rows);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const OrderSection &s = sections[i];
        const int end = i + 1 < sections.size() ? sections[i + 1].firstRow : rows.recordCount();
        SectionYield section = outputsOf(rows, s.firstRow, end);
        section.op = s.op;
        section.productionDate = s.productionDate;
        section.line = line ? line(s.op) : QString();
        const EntriesData data = entries ? entries(s.op, s.productionDate) : EntriesData{};
        section.entered =
            sumOf(filters.groupEntriesByQualification ? data.byQualification : data.detailed, u"PESO");
        section.percent = yieldPercent(section.produced, section.entered);
        for (ProductYield &p : section.products)
            p.share = yieldPercent(p.produced, section.entered);
        y.entered += section.entered;
        y.produced += section.produced;
        y.sections.push_back(std::move(section));
    }
    y.percent = yieldPercent(y.produced, y.entered);
    return y;
}

RequestYield requestYield(const ReportResult &result, const ReportFilters &filters)
{
    return requestYield(
        result.rows(), [&result](double op, const QDate &date) { return result.entries(op, date); },
        [&result](double op) { return result.line(op); }, filters);
}

QString weightText(double kg, const QLocale &locale)
{
    return reporting::formatNumber(kg, u"#,0.000;-#,0.000", locale);
}

QString percentText(std::optional<double> percent, const QLocale &locale)
{
    return percent ? reporting::formatNumber(*percent, u"#,0.0;-#,0.0", locale) + QStringLiteral(" %")
                   : QStringLiteral("—");
}

QString yieldLine(const SectionYield &section, const QLocale &locale)
{
    return QStringLiteral("Entrada: %1 kg   Produção: %2 kg   Rendimento: %3")
        .arg(weightText(section.entered, locale), weightText(section.produced, locale),
             percentText(section.percent, locale));
}

} // namespace r20
