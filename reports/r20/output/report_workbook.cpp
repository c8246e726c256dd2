#include "reports/r20/output/report_workbook.h"

#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "files/system_reason.h"
#include "plaintext/c_numeric_scope.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/section_entries.h"
#include "reports/r20/output/workbook_check.h"
#include "reports/r20/output/yield.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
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

    // Widths in characters, a little wider than the longest text.
    void sizeColumns()
    {
        for (std::size_t c = 0; c < widths_.size(); ++c)
            check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), std::min(widths_[c] + 2, 80),
                                       nullptr),
                  name_);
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

// Every row of a data set after the section's order, its fields as they come.
void appendEntries(Sheet &sheet, const Formats &f, const db::DataSet &entries, const db::Value &order)
{
    for (int r = 0; r < entries.recordCount(); ++r) {
        sheet.value(0, order);
        for (int c = 0; c < entries.fieldCount(); ++c) {
            const QString name = entries.fields()[std::size_t(c)].name.toUpper();
            lxw_format *format = name == u"PESO" ? f.three : name == u"TOTAL" ? f.whole : nullptr;
            sheet.value(c + 1, entries.at(r, c), format);
        }
        sheet.nextRow();
    }
}

QStringList entriesHeader(const db::DataSet &entries)
{
    QStringList captions{QStringLiteral("OP")};
    for (const db::Field &field : entries.fields())
        captions << field.name;
    return captions;
}

void writeEntries(Sheet &detailed, Sheet &grouped, const Formats &f, const ReportResult &result)
{
    const db::DataSet rows = result.rows();
    // The result knows the data sets' columns even without a section.
    const EntriesData none = result.entries(0, QDate());
    detailed.header(entriesHeader(none.detailed));
    grouped.header(entriesHeader(none.byQualification));
    for (const OrderSection &section : result.sections()) {
        const EntriesData entries = result.entries(section.op, section.productionDate);
        const db::Value &order = rows.at(section.firstRow, rows.fieldIndex(u"OP"));
        appendEntries(detailed, f, entries.detailed, order);
        appendEntries(grouped, f, entries.byQualification, order);
    }
    detailed.sizeColumns();
    grouped.sizeColumns();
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

// "Rendimento": a row per order section, its products under it with their share of the
// section's entered weight, the request's totals, and a bar chart of the sections' rendimento.
// The chart reads a block of its own to the right (order, rendimento), one row per section,
// because a chart's series is one range and the products sit between the orders.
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
    constexpr int kChartOrder = 9, kChartPercent = 10;
    sheet.text(0, kChartOrder, QStringLiteral("O.P."), f.bold);
    sheet.text(0, kChartPercent, QStringLiteral("Rendimento"), f.bold);
    int chartRow = 1;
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
        check(
            worksheet_write_number(sheet.worksheet(), lxw_row_t(chartRow), kChartOrder, s.op, nullptr),
            "Rendimento");
        if (s.percent)
            check(worksheet_write_number(sheet.worksheet(), lxw_row_t(chartRow), kChartPercent,
                                         s.produced / s.entered, percent),
                  "Rendimento");
        ++chartRow;
    }
    sheet.text(sheet.row(), kOrder, QStringLiteral("TOTAL"), f.bold);
    sheet.number(kEntered, yield.entered, f.totalThree);
    sheet.number(kProduced, yield.produced, f.totalThree);
    sheet.value(kShare, share(yield.produced, yield.entered), totalPercent);
    sheet.nextRow();
    sheet.sizeColumns();
    if (yield.sections.empty())
        return;

    lxw_chart *chart = created(workbook_add_chart(book, LXW_CHART_BAR), "Rendimento");
    const QByteArray categories = QStringLiteral("='Rendimento'!$J$2:$J$%1").arg(chartRow).toUtf8();
    const QByteArray values = QStringLiteral("='Rendimento'!$K$2:$K$%1").arg(chartRow).toUtf8();
    lxw_chart_series *series =
        created(chart_add_series(chart, categories.constData(), values.constData()), "Rendimento");
    chart_series_set_name(series, "Rendimento");
    chart_title_set_name(chart, "Rendimento por Ordem de Produção");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    chart_axis_set_reverse(chart->x_axis); // the bar chart's categories: first order on top
    chart_axis_set_num_format(chart->y_axis, "0%");
    // About one bar per 18 pixels of height, never smaller than Excel's default chart.
    lxw_chart_options options{};
    options.x_scale = 1.5;
    options.y_scale = std::max(1.0, double(yield.sections.size()) * 18 / 288);
    check(worksheet_insert_chart_opt(sheet.worksheet(), 0, 12, chart, &options), "Rendimento");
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
