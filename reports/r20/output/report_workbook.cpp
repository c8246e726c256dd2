#include "reports/r20/output/report_workbook.h"

#include "reports/r20/output/report_context.h"
#include "reports/r20/output/report_layout.h"
#include "reports/r20/output/workbook_sheet.h"
#include "reports/r20/output/yield.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/section_entries.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace r20 {

namespace {

using workbook::Format;
using workbook::Sheet;

// A column of the output sheet: caption, field, display format.
struct Column {
    const char *caption;
    const char16_t *field;
    Format format;
};

const Column kOutputColumns[] = {
    {"O.P.", u"OP", Format::Own},
    {"Data Produção", u"DATA_PRODUCAO", Format::Own},
    {"Habilitação", u"HABILITACAO", Format::Own},
    {"Lote EUA", u"ID_LOTE_SEPARACAO", Format::Own},
    {"Produto", u"CODIGO_PRODUTO", Format::Own},
    {"Descrição", u"DESCRICAO_PRODUTO", Format::Own},
    {"Código de Rastreabilidade", u"CODIGO_RASTREABILIDADE", Format::Own},
    {"Peças", u"QUANTIDADE", Format::Whole},
    {"Volume (cx)", u"VOLUME", Format::Whole},
    {"Peso", u"PESO", Format::Three},
    {"Conservação", u"CONSERVACAO", Format::Own},
    {"Destino", u"DESTINO", Format::Own},
};
constexpr int kPiecesColumn = 7; // Peças, Volume (cx), Peso follow one another

// Pieces, boxes and weight of a group of rows.
struct Totals {
    double pieces = 0, boxes = 0, weight = 0;
    void add(const db::DataSet &rows, int r)
    {
        pieces += rows.at(r, rows.fieldIndex(u"QUANTIDADE")).toDouble();
        boxes += rows.at(r, rows.fieldIndex(u"VOLUME")).toDouble();
        weight += rows.at(r, rows.fieldIndex(u"PESO")).toDouble();
    }
};

void totalRow(Sheet &sheet, const QString &caption, const Totals &t)
{
    sheet.value(0, db::Value::text(caption), Format::Bold);
    sheet.value(kPiecesColumn, db::Value::real(t.pieces), Format::BoldWhole);
    sheet.value(kPiecesColumn + 1, db::Value::real(t.boxes), Format::BoldWhole);
    sheet.value(kPiecesColumn + 2, db::Value::real(t.weight), Format::BoldThree);
    sheet.nextRow();
}

// The destination group breaks where any group around it or the destination changes, as in the
// report: order, qualification, US lot, destination.
bool sameGroup(const db::DataSet &rows, int a, int b, std::initializer_list<const char16_t *> fields)
{
    for (const char16_t *field : fields) {
        const int i = rows.fieldIndex(field);
        if (!(rows.at(a, i) == rows.at(b, i)))
            return false;
    }
    return true;
}

void writeOutputs(Sheet &sheet, const db::DataSet &rows)
{
    QStringList captions;
    for (const Column &c : kOutputColumns)
        captions << QString::fromUtf8(c.caption);
    sheet.header(captions);
    Totals order, destination;
    for (int r = 0; r < rows.recordCount(); ++r) {
        for (int c = 0; c < int(std::size(kOutputColumns)); ++c)
            sheet.value(c, rows.at(r, rows.fieldIndex(kOutputColumns[c].field)),
                        kOutputColumns[c].format);
        sheet.nextRow();
        order.add(rows, r);
        destination.add(rows, r);
        const bool last = r + 1 == rows.recordCount();
        if (last ||
            !sameGroup(rows, r, r + 1, {u"OP", u"HABILITACAO", u"ID_LOTE_SEPARACAO", u"DESTINO"})) {
            totalRow(sheet, QStringLiteral("TOTAL DO DESTINO:"), destination);
            destination = {};
        }
        if (last || !sameGroup(rows, r, r + 1, {u"OP"})) {
            totalRow(sheet, QStringLiteral("TOTAL"), order);
            order = {};
        }
    }
}

// An entries sheet: the section's order first, then the list's columns as the report prints
// them, under its captions. The detailed list's own order column is the section's order, so it is
// not repeated.
class EntriesSheet {
public:
    EntriesSheet(Sheet &sheet, bool byQualification) : sheet_(sheet)
    {
        QStringList captions{orderCaption()};
        for (EntriesColumn &c : entriesColumns(byQualification))
            if (c.field != u"OP") {
                captions << c.caption;
                columns_.push_back(std::move(c.field));
            }
        sheet_.header(captions);
    }

    void append(const db::DataSet &entries, const db::Value &order)
    {
        std::vector<int> indexes;
        for (const QString &field : columns_)
            indexes.push_back(entries.fieldIndex(field));
        for (int r = 0; r < entries.recordCount(); ++r) {
            sheet_.value(0, order);
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                if (indexes[c] < 0)
                    continue;
                const Format format = columns_[c] == u"PESO"    ? Format::Three
                                      : columns_[c] == u"TOTAL" ? Format::Whole
                                                                : Format::Own;
                sheet_.value(int(c) + 1, entries.at(r, indexes[c]), format);
            }
            sheet_.nextRow();
        }
    }

private:
    // The detailed list's caption over its order column.
    static QString orderCaption()
    {
        for (const EntriesColumn &c : entriesColumns(false))
            if (c.field == u"OP")
                return c.caption;
        return QStringLiteral("OP");
    }

    Sheet &sheet_;
    std::vector<QString> columns_;
};

void writeEntries(Sheet &detailedSheet, Sheet &groupedSheet, const ReportResult &result)
{
    const db::DataSet rows = result.rows();
    EntriesSheet detailed(detailedSheet, false), grouped(groupedSheet, true);
    for (const OrderSection &section : result.sections()) {
        const EntriesData entries = result.entries(section.op, section.productionDate);
        const db::Value &order = rows.at(section.firstRow, rows.fieldIndex(u"OP"));
        detailed.append(entries.detailed, order);
        grouped.append(entries.byQualification, order);
    }
}

void writeFilters(Sheet &sheet, const ReportContext &context)
{
    sheet.header({QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)")});
    const HeaderCaptions c = headerCaptions(context);
    for (const QString &caption : {c.line, c.dates, c.orders, c.destinations, c.pieceTypes, c.product})
        if (!caption.isEmpty())
            sheet.line(caption.simplified());
}

// The chart of the "Rendimento" sheet reads a block of its own to the right of the table, because
// a chart's series is one range and the products sit between the orders: the orders as text (so
// that they are labels, never numbers the axis formats) with their rendimento, one row per
// section, and last the request's overall rendimento, its bar in a colour of its own.
constexpr int kChartOrder = 9, kChartPercent = 10, kChartColumn = 12;
const QString kOverallCategory = QStringLiteral("Geral");

// Excel's default chart, in pixels, the chart's width against it, and the room a bar takes.
constexpr double kChartWidth = 480, kChartHeight = 288, kChartScaleX = 1.5, kBarPixels = 18;
// The printed page of the sheet: A4 landscape inside libxlsxwriter's default margins, in pixels
// at 96 dpi.
constexpr double kPageWidth = (297 - 2 * 17.78) / 25.4 * 96,
                 kPageHeight = (210 - 2 * 19.05) / 25.4 * 96;

// The chart's height: a bar per order, within what one printed page holds once the sheet is
// scaled to the page's width, so printing never cuts it.
double chartHeight(std::size_t bars, double sheetWidthPixels)
{
    const double scale = std::min(1.0, kPageWidth / sheetWidthPixels);
    const double fits = 0.9 * kPageHeight / scale;
    return std::clamp(double(bars) * kBarPixels, kChartHeight, std::max(kChartHeight, fits));
}

void writeChart(workbook::Book &book, Sheet &sheet, const RequestYield &yield, int rows,
                double sheetWidthPixels)
{
    lxw_chart *chart = sheet.created(workbook_add_chart(book.workbook(), LXW_CHART_BAR));
    const QByteArray categories = QStringLiteral("='Rendimento'!$J$2:$J$%1").arg(rows + 1).toUtf8();
    const QByteArray values = QStringLiteral("='Rendimento'!$K$2:$K$%1").arg(rows + 1).toUtf8();
    lxw_chart_series *series =
        sheet.created(chart_add_series(chart, categories.constData(), values.constData()));
    chart_series_set_name(series, "Rendimento");
    lxw_chart_fill bar{};
    bar.color = kYieldBarRgb;
    chart_series_set_fill(series, &bar);
    chart_set_series_gap(chart, 50);
    // The overall bar, last, in the colour the report's summary marks the overall yield with.
    lxw_chart_fill overallFill{};
    overallFill.color = kOverallYieldRgb;
    std::vector<lxw_chart_point> points(static_cast<std::size_t>(rows));
    std::vector<lxw_chart_point *> pointers;
    for (lxw_chart_point &p : points)
        pointers.push_back(&p);
    if (yield.percent)
        points.back().fill = &overallFill;
    pointers.push_back(nullptr);
    sheet.check(chart_series_set_points(series, pointers.data()));
    chart_title_set_name(chart, "Rendimento por Ordem de Produção");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    // A bar chart's x axis is the horizontal one, its values; y the orders. The first order on
    // top, the values' axis below the last, every order labelled.
    chart_axis_set_reverse(chart->y_axis);
    chart_axis_set_crossing_max(chart->y_axis);
    chart_axis_set_interval_unit(chart->y_axis, 1);
    // About ten steps of 10 %, or of a multiple of it for orders beyond 100 %.
    const double end = yieldScaleEnd(yield) / 100, step = 0.1 * std::ceil(end);
    chart_axis_set_min(chart->x_axis, 0);
    chart_axis_set_max(chart->x_axis, std::ceil(end / step - 1e-9) * step);
    chart_axis_set_major_unit(chart->x_axis, step);
    chart_axis_set_num_format(chart->x_axis, "0 %");
    lxw_chart_options options{};
    options.x_scale = kChartScaleX;
    options.y_scale = chartHeight(std::size_t(rows), sheetWidthPixels) / kChartHeight;
    sheet.check(worksheet_insert_chart_opt(sheet.worksheet(), 0, kChartColumn, chart, &options));
}

// "Rendimento": a row per order section, its products under it with their share of the
// section's entered weight, the request's totals, and a bar chart of the sections' rendimento.
void writeYield(workbook::Book &book, Sheet &sheet, const RequestYield &yield)
{
    // Fractions for the percent format: the quotient itself, none when nothing entered.
    const auto share = [](double produced, double entered) {
        return yieldPercent(produced, entered) ? db::Value::real(produced / entered)
                                               : db::Value::null();
    };
    const auto kg = [](double weight) { return db::Value::real(weight); };
    sheet.header({QStringLiteral("O.P."), QStringLiteral("Data Produção"), QStringLiteral("Linha"),
                  QStringLiteral("Produto"), QStringLiteral("Descrição"),
                  QStringLiteral("Entrada (kg)"), QStringLiteral("Produção (kg)"),
                  QStringLiteral("Rendimento")});
    enum YieldColumn { kOrder, kDay, kLine, kProduct, kDescription, kEntered, kProduced, kShare };
    sheet.cell(0, kChartOrder, db::Value::text(QStringLiteral("O.P.")), Format::Bold);
    sheet.cell(0, kChartPercent, db::Value::text(QStringLiteral("Rendimento")), Format::Bold);
    int chartRow = 1;
    const auto chartBar = [&](const QString &category, double produced, double entered) {
        sheet.cell(chartRow, kChartOrder, db::Value::text(category));
        sheet.cell(chartRow, kChartPercent, share(produced, entered), Format::Percent);
        ++chartRow;
    };
    for (const SectionYield &s : yield.sections) {
        sheet.value(kOrder, db::Value::real(s.op));
        if (s.productionDate.isValid())
            sheet.value(kDay, db::Value::date(s.productionDate));
        sheet.value(kLine, db::Value::text(s.line));
        sheet.value(kEntered, kg(s.entered), Format::Three);
        sheet.value(kProduced, kg(s.produced), Format::Three);
        sheet.value(kShare, share(s.produced, s.entered), Format::Percent);
        sheet.nextRow();
        for (const ProductYield &p : s.products) {
            sheet.value(kOrder, db::Value::real(s.op));
            sheet.value(kProduct, db::Value::real(p.code));
            sheet.value(kDescription, db::Value::text(p.description));
            sheet.value(kProduced, kg(p.produced), Format::Three);
            sheet.value(kShare, share(p.produced, s.entered), Format::Percent);
            sheet.nextRow();
        }
        chartBar(QString::number(s.op, 'f', 0), s.produced, s.entered);
    }
    if (!yield.sections.empty())
        chartBar(kOverallCategory, yield.produced, yield.entered);
    sheet.value(kOrder, db::Value::text(QStringLiteral("TOTAL")), Format::Bold);
    sheet.value(kEntered, kg(yield.entered), Format::BoldThree);
    sheet.value(kProduced, kg(yield.produced), Format::BoldThree);
    sheet.value(kShare, share(yield.produced, yield.entered), Format::BoldPercent);
    sheet.nextRow();
    if (yield.sections.empty())
        return;
    const double gap = workbook::columnPixels(8.43) * (kChartColumn - kChartPercent - 1);
    writeChart(book, sheet, yield, chartRow - 1,
               sheet.widthPixels() + gap + kChartWidth * kChartScaleX);
}

void writeSheets(workbook::Book &book, const ReportResult &result, const ReportContext &context)
{
    Sheet &outputs = book.sheet(QStringLiteral("Produção"));
    Sheet &detailed = book.sheet(QStringLiteral("Entradas"));
    Sheet &grouped = book.sheet(QStringLiteral("Entradas Habilitação"));
    Sheet &filters = book.sheet(QStringLiteral("Filtros"));
    Sheet &yield = book.sheet(QStringLiteral("Rendimento"));
    for (Sheet *sheet : {&outputs, &detailed, &grouped, &filters, &yield})
        sheet->printLandscape();
    writeOutputs(outputs, result.rows());
    writeEntries(detailed, grouped, result);
    writeFilters(filters, context);
    writeYield(book, yield, requestYield(result, context.filters));
}

} // namespace

void writeWorkbook(const QString &path, const ReportResult &result, const ReportContext &context)
{
    workbook::write(path, [&](workbook::Book &book) { writeSheets(book, result, context); });
}

} // namespace r20
