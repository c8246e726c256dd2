#include "reports/r20/output/report_workbook.h"

#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "files/system_reason.h"
#include "plaintext/c_numeric_scope.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/output/report_layout.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/section_entries.h"
#include "reports/r20/output/workbook_check.h"
#include "reports/r20/output/yield.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

namespace r20 {

namespace {

// The report's display formats, in Excel's notation.
constexpr const char *kWhole = "#,##0;-#,##0";
constexpr const char *kThree = "#,##0.000;-#,##0.000";
constexpr const char *kDate = "dd/mm/yyyy";
// Excel's limit of characters (code points) in one cell.
constexpr qsizetype kMaxCellChars = 32767;

// libxlsxwriter refused a call: nothing it refuses is left out silently.
struct Refused {
    lxw_error error;
    QString sheet;
};

void check(lxw_error error, const char *sheet)
{
    if (error != LXW_NO_ERROR)
        throw Refused{error, QString::fromUtf8(sheet)};
}

template <class T>
T *created(T *made, const char *sheet)
{
    if (!made)
        throw Refused{LXW_ERROR_MEMORY_MALLOC_FAILED, QString::fromUtf8(sheet)};
    return made;
}

// The text cut to the first `count` code points.
QString firstCodePoints(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    for (; i < text.size() && count > 0; --count)
        i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return text.left(i);
}

// A column's width in pixels, as both programs draw a width in characters of the default font.
double columnPixels(double characters)
{
    return std::floor(characters * 7 + 5);
}

struct Formats {
    lxw_format *bold, *date, *whole, *three, *totalWhole, *totalThree; // bold: headers, total captions
};

// A column of the output sheet: caption, field, display format.
struct Column {
    const char *caption;
    const char16_t *field;
    const char *format; // null: as the value's kind says
};

const Column kOutputColumns[] = {
    {"O.P.", u"OP", nullptr},
    {"Data Produção", u"DATA_PRODUCAO", nullptr},
    {"Habilitação", u"HABILITACAO", nullptr},
    {"Lote EUA", u"ID_LOTE_SEPARACAO", nullptr},
    {"Produto", u"CODIGO_PRODUTO", nullptr},
    {"Descrição", u"DESCRICAO_PRODUTO", nullptr},
    {"Código de Rastreabilidade", u"CODIGO_RASTREABILIDADE", nullptr},
    {"Peças", u"QUANTIDADE", kWhole},
    {"Volume (cx)", u"VOLUME", kWhole},
    {"Peso", u"PESO", kThree},
    {"Conservação", u"CONSERVACAO", nullptr},
    {"Destino", u"DESTINO", nullptr},
};
constexpr int kPiecesColumn = 7; // Peças, Volume (cx), Peso follow one another

// One worksheet being written: rows appended in order, column widths following the contents.
class Sheet {
public:
    Sheet(lxw_workbook *book, const Formats &formats, const char *name)
        : name_(name), sheet_(created(workbook_add_worksheet(book, name), name)), formats_(formats)
    {
        // Printed landscape on A4, scaled to one page's width.
        worksheet_set_landscape(sheet_);
        worksheet_set_paper(sheet_, 9);
        worksheet_fit_to_pages(sheet_, 1, 0);
    }

    void header(const QStringList &captions)
    {
        for (int c = 0; c < captions.size(); ++c)
            text(0, c, captions[c], formats_.bold);
        worksheet_freeze_panes(sheet_, 1, 0);
        check(worksheet_autofilter(sheet_, 0, 0, 0, lxw_col_t(captions.size() - 1)), name_);
        row_ = 1;
    }

    // A data set's value; `format` overrides the value's own for numbers.
    void value(int column, const db::Value &v, lxw_format *format = nullptr)
    {
        if (v.isNull())
            return;
        if (v.kind() == db::Kind::DateTime) {
            const QDateTime t = v.toDateTime().toQDateTime();
            lxw_datetime d{t.date().year(), t.date().month(),  t.date().day(),
                           t.time().hour(), t.time().minute(), double(t.time().second())};
            check(
                worksheet_write_datetime(sheet_, lxw_row_t(row_), lxw_col_t(column), &d, formats_.date),
                name_);
            fit(column, 10);
        } else if (v.isNumeric()) {
            check(worksheet_write_number(sheet_, lxw_row_t(row_), lxw_col_t(column), v.toDouble(),
                                         format),
                  name_);
            fit(column,
                QString::number(v.toDouble(), 'f', format == formats_.three ? 3 : 0).size() + 2);
        } else {
            text(row_, column, v.toString(), format);
        }
    }
    void number(int column, double n, lxw_format *format)
    {
        check(worksheet_write_number(sheet_, lxw_row_t(row_), lxw_col_t(column), n, format), name_);
        fit(column, QString::number(n, 'f', 3).size() + 2);
    }
    // A text beyond Excel's limit is written cut, ending in "…"; returns whether it was cut.
    bool text(int row, int column, const QString &s, lxw_format *format = nullptr)
    {
        const bool cut = s.size() > kMaxCellChars && s.toUcs4().size() > kMaxCellChars;
        const QString cell = cut ? firstCodePoints(s, kMaxCellChars - 1) + u'…' : s;
        check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column),
                                     cell.toUtf8().constData(), format),
              name_);
        fit(column, cell.size());
        return cut;
    }
    void nextRow() { ++row_; }
    int row() const { return row_; }
    lxw_worksheet *worksheet() { return sheet_; }

    // Widths in characters, a little wider than the longest text; returns the columns' width in
    // pixels.
    double sizeColumns()
    {
        double pixels = 0;
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            const int width = std::min(widths_[c] + 2, 80);
            check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), width, nullptr), name_);
            pixels += columnPixels(width);
        }
        return pixels;
    }

private:
    void fit(int column, qsizetype chars)
    {
        if (std::size_t(column) >= widths_.size())
            widths_.resize(std::size_t(column) + 1, 0);
        widths_[std::size_t(column)] = std::max(widths_[std::size_t(column)], int(chars));
    }

    const char *name_;
    lxw_worksheet *sheet_;
    const Formats &formats_;
    int row_ = 0;
    std::vector<int> widths_;
};

lxw_format *numberFormat(lxw_workbook *book, const char *pattern, bool bold)
{
    lxw_format *f = created(workbook_add_format(book), "");
    if (pattern)
        format_set_num_format(f, pattern);
    if (bold)
        format_set_bold(f);
    return f;
}

Formats makeFormats(lxw_workbook *book)
{
    return {numberFormat(book, nullptr, true), numberFormat(book, kDate, false),
            numberFormat(book, kWhole, false), numberFormat(book, kThree, false),
            numberFormat(book, kWhole, true),  numberFormat(book, kThree, true)};
}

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

void totalRow(Sheet &sheet, const Formats &f, const QString &caption, const Totals &t)
{
    sheet.text(sheet.row(), 0, caption, f.bold);
    sheet.number(kPiecesColumn, t.pieces, f.totalWhole);
    sheet.number(kPiecesColumn + 1, t.boxes, f.totalWhole);
    sheet.number(kPiecesColumn + 2, t.weight, f.totalThree);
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

void writeOutputs(Sheet &sheet, const Formats &f, const db::DataSet &rows)
{
    QStringList captions;
    for (const Column &c : kOutputColumns)
        captions << QString::fromUtf8(c.caption);
    sheet.header(captions);
    Totals order, destination;
    for (int r = 0; r < rows.recordCount(); ++r) {
        for (int c = 0; c < int(std::size(kOutputColumns)); ++c) {
            const Column &column = kOutputColumns[c];
            lxw_format *format = column.format == kWhole   ? f.whole
                                 : column.format == kThree ? f.three
                                                           : nullptr;
            sheet.value(c, rows.at(r, rows.fieldIndex(column.field)), format);
        }
        sheet.nextRow();
        order.add(rows, r);
        destination.add(rows, r);
        const bool last = r + 1 == rows.recordCount();
        if (last ||
            !sameGroup(rows, r, r + 1, {u"OP", u"HABILITACAO", u"ID_LOTE_SEPARACAO", u"DESTINO"})) {
            totalRow(sheet, f, QStringLiteral("TOTAL DO DESTINO:"), destination);
            destination = {};
        }
        if (last || !sameGroup(rows, r, r + 1, {u"OP"})) {
            totalRow(sheet, f, QStringLiteral("TOTAL"), order);
            order = {};
        }
    }
    sheet.sizeColumns();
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

    void append(const Formats &f, const db::DataSet &entries, const db::Value &order)
    {
        std::vector<int> indexes;
        for (const QString &field : columns_)
            indexes.push_back(entries.fieldIndex(field));
        for (int r = 0; r < entries.recordCount(); ++r) {
            sheet_.value(0, order);
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                if (indexes[c] < 0)
                    continue;
                lxw_format *format = columns_[c] == u"PESO"    ? f.three
                                     : columns_[c] == u"TOTAL" ? f.whole
                                                               : nullptr;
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

void writeEntries(Sheet &detailedSheet, Sheet &groupedSheet, const Formats &f,
                  const ReportResult &result)
{
    const db::DataSet rows = result.rows();
    EntriesSheet detailed(detailedSheet, false), grouped(groupedSheet, true);
    for (const OrderSection &section : result.sections()) {
        const EntriesData entries = result.entries(section.op, section.productionDate);
        const db::Value &order = rows.at(section.firstRow, rows.fieldIndex(u"OP"));
        detailed.append(f, entries.detailed, order);
        grouped.append(f, entries.byQualification, order);
    }
    detailedSheet.sizeColumns();
    groupedSheet.sizeColumns();
}

void writeFilters(Sheet &sheet, const ReportContext &context)
{
    sheet.header({QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)")});
    const HeaderCaptions c = headerCaptions(context);
    for (const QString &caption :
         {c.line, c.dates, c.orders, c.destinations, c.pieceTypes, c.product}) {
        if (caption.isEmpty())
            continue;
        const QString line = caption.simplified();
        const bool cut = sheet.text(sheet.row(), 0, line, nullptr);
        sheet.nextRow();
        if (cut) {
            sheet.text(
                sheet.row(), 0,
                errors::text(errors::Message::WorkbookTextCut,
                             {QString::number(line.toUcs4().size()), QString::number(kMaxCellChars)}));
            sheet.nextRow();
        }
    }
    sheet.sizeColumns();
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

void writeChart(lxw_workbook *book, Sheet &sheet, const RequestYield &yield, int rows,
                double sheetWidthPixels)
{
    lxw_chart *chart = created(workbook_add_chart(book, LXW_CHART_BAR), "Rendimento");
    const QByteArray categories = QStringLiteral("='Rendimento'!$J$2:$J$%1").arg(rows + 1).toUtf8();
    const QByteArray values = QStringLiteral("='Rendimento'!$K$2:$K$%1").arg(rows + 1).toUtf8();
    lxw_chart_series *series =
        created(chart_add_series(chart, categories.constData(), values.constData()), "Rendimento");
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
    check(chart_series_set_points(series, pointers.data()), "Rendimento");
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
    check(worksheet_insert_chart_opt(sheet.worksheet(), 0, kChartColumn, chart, &options),
          "Rendimento");
}

// "Rendimento": a row per order section, its products under it with their share of the
// section's entered weight, the request's totals, and a bar chart of the sections' rendimento.
void writeYield(lxw_workbook *book, Sheet &sheet, const Formats &f, const RequestYield &yield)
{
    lxw_format *percent = numberFormat(book, "0.0%", false);
    lxw_format *totalPercent = numberFormat(book, "0.0%", true);
    // Fractions for the percent format: the quotient itself, none when nothing entered.
    const auto share = [](double produced, double entered) {
        return yieldPercent(produced, entered) ? db::Value::real(produced / entered)
                                               : db::Value::null();
    };
    sheet.header({QStringLiteral("O.P."), QStringLiteral("Data Produção"), QStringLiteral("Linha"),
                  QStringLiteral("Produto"), QStringLiteral("Descrição"),
                  QStringLiteral("Entrada (kg)"), QStringLiteral("Produção (kg)"),
                  QStringLiteral("Rendimento")});
    enum YieldColumn { kOrder, kDay, kLine, kProduct, kDescription, kEntered, kProduced, kShare };
    sheet.text(0, kChartOrder, QStringLiteral("O.P."), f.bold);
    sheet.text(0, kChartPercent, QStringLiteral("Rendimento"), f.bold);
    int chartRow = 1;
    const auto chartBar = [&](const QString &category, double produced, double entered) {
        sheet.text(chartRow, kChartOrder, category);
        if (yieldPercent(produced, entered))
            check(worksheet_write_number(sheet.worksheet(), lxw_row_t(chartRow), kChartPercent,
                                         produced / entered, percent),
                  "Rendimento");
        ++chartRow;
    };
    for (const SectionYield &s : yield.sections) {
        sheet.value(kOrder, db::Value::real(s.op));
        if (s.productionDate.isValid())
            sheet.value(kDay, db::Value::date(s.productionDate));
        sheet.value(kLine, db::Value::text(s.line));
        sheet.number(kEntered, s.entered, f.three);
        sheet.number(kProduced, s.produced, f.three);
        sheet.value(kShare, share(s.produced, s.entered), percent);
        sheet.nextRow();
        for (const ProductYield &p : s.products) {
            sheet.value(kOrder, db::Value::real(s.op));
            sheet.value(kProduct, db::Value::real(p.code));
            sheet.value(kDescription, db::Value::text(p.description));
            sheet.number(kProduced, p.produced, f.three);
            sheet.value(kShare, share(p.produced, s.entered), percent);
            sheet.nextRow();
        }
        chartBar(QString::number(s.op, 'f', 0), s.produced, s.entered);
    }
    if (!yield.sections.empty())
        chartBar(kOverallCategory, yield.produced, yield.entered);
    sheet.text(sheet.row(), kOrder, QStringLiteral("TOTAL"), f.bold);
    sheet.number(kEntered, yield.entered, f.totalThree);
    sheet.number(kProduced, yield.produced, f.totalThree);
    sheet.value(kShare, share(yield.produced, yield.entered), totalPercent);
    sheet.nextRow();
    const double tableWidth = sheet.sizeColumns();
    if (yield.sections.empty())
        return;
    const double gap = columnPixels(8.43) * (kChartColumn - kChartPercent - 1);
    writeChart(book, sheet, yield, chartRow - 1, tableWidth + gap + kChartWidth * kChartScaleX);
}

[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw errors::ModuleError(errors::Message::CannotWriteFileBecause, {path, why});
}

QString refusal(const Refused &r)
{
    if (r.error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        return errors::text(errors::Message::WorkbookTooManyRows, {r.sheet});
    return errors::text(errors::Message::WorkbookLibraryError,
                        {QString::number(int(r.error)), QString::fromUtf8(lxw_strerror(r.error))});
}

// Why workbook_close could not write the workbook's files: for a failure of the files (a full
// disk, a file-size limit) the system's reason, as the file system shows it or as libxlsxwriter
// left it in errno; the library's words otherwise.
QString closeFailure(lxw_error error, int systemError, const QString &workbook)
{
    const bool ofTheFiles = error >= LXW_ERROR_CREATING_XLSX_FILE && error <= LXW_ERROR_ZIP_CLOSE;
    const int storage = files::storageError(workbook);
    const int reason = storage ? storage : systemError;
    if (ofTheFiles && reason != 0)
        return files::systemReason(reason);
    return refusal(Refused{error, QString()});
}

void writeSheets(lxw_workbook *book, const ReportResult &result, const ReportContext &context)
{
    const Formats formats = makeFormats(book);
    Sheet outputs(book, formats, "Produção");
    Sheet detailed(book, formats, "Entradas");
    Sheet grouped(book, formats, "Entradas Habilitação");
    Sheet filters(book, formats, "Filtros");
    Sheet yield(book, formats, "Rendimento");
    writeOutputs(outputs, formats, result.rows());
    writeEntries(detailed, grouped, formats, result);
    writeFilters(filters, context);
    writeYield(book, yield, formats, requestYield(result, context.filters));
}

// Puts the finished workbook in place in one step, as the PDF output does.
void putInPlace(const QString &workbook, files::OutputFile &out)
{
    QFile in(workbook);
    if (!in.open(QIODevice::ReadOnly))
        cannotWrite(out.path(), in.errorString());
    const QByteArray bytes = in.readAll();
    if (!workbookIsWhole(bytes)) {
        // libxlsxwriter may stop short without a word when the disk fills up.
        const int reason = files::storageError(workbook);
        cannotWrite(out.path(), reason ? files::systemReason(reason)
                                       : errors::text(errors::Message::WorkbookWrittenInPart));
    }
    out.write(bytes);
    out.commit();
}

} // namespace

void writeWorkbook(const QString &path, const ReportResult &result, const ReportContext &context)
{
    // libxlsxwriter writes the cells' numbers with printf, which follows LC_NUMERIC.
    const plaintext::CNumericScope cNumbers;
    files::OutputFile out(path);
    // libxlsxwriter writes the workbook and its own temporary files under names of its own:
    // they go to a private folder beside the target, removed on every way out.
    const files::TemporaryFolder folder(path);
    const QByteArray workbookName = QFile::encodeName(folder.filePath(QStringLiteral("workbook.xlsx")));
    QByteArray temporaryFolder = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.tmpdir = temporaryFolder.data();
    lxw_workbook *book = workbook_new_opt(workbookName.constData(), &options);
    if (!book)
        cannotWrite(path, errors::text(errors::Message::WorkbookNotCreated));
    try {
        writeSheets(book, result, context);
    } catch (const Refused &r) {
        workbook_close(book);
        cannotWrite(path, refusal(r));
    } catch (...) {
        workbook_close(book);
        throw;
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int closeErrno = errno;
    if (closed != LXW_NO_ERROR)
        cannotWrite(path, closeFailure(closed, closeErrno, QFile::decodeName(workbookName)));
    putInPlace(QFile::decodeName(workbookName), out);
}

} // namespace r20
