#include "reports/r20/output/workbook_sheet.h"

#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "files/system_reason.h"
#include "plaintext/c_numeric_scope.h"
#include "reports/r20/output/workbook_check.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>

namespace r20::workbook {

namespace {

constexpr qsizetype kMaxCellChars = 32767; // Excel's limit of code points in one cell

// libxlsxwriter refused a call: nothing it refuses is left out silently.
struct Refused {
    lxw_error error;
    QString sheet;
};

QString firstCodePoints(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    for (; i < text.size() && count > 0; --count)
        i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return text.left(i);
}

// The number format and weight of each Format, in its order; Own's slot holds the dates'.
struct Look {
    const char *pattern;
    bool bold;
};
constexpr const char *kWhole = "#,##0;-#,##0";
constexpr const char *kThree = "#,##0.000;-#,##0.000";
constexpr const char *kPercent = "0.0%";
constexpr Look kLooks[] = {
    {"dd/mm/yyyy", false}, {kWhole, false}, {kThree, false}, {"0.0", false},   {kPercent, false},
    {nullptr, true},       {kWhole, true},  {kThree, true},  {kPercent, true},
};
constexpr int kDate = int(Format::Own);

lxw_format *newFormat(lxw_workbook *book, const Look &look)
{
    lxw_format *f = workbook_add_format(book);
    if (!f)
        throw Refused{LXW_ERROR_MEMORY_MALLOC_FAILED, QString()};
    if (look.pattern)
        format_set_num_format(f, look.pattern);
    if (look.bold)
        format_set_bold(f);
    return f;
}

// The decimals a number shows in a format, for the column's width.
int decimals(Format f)
{
    return f == Format::Three || f == Format::BoldThree ? 3 : 0;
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

double columnPixels(double characters)
{
    return std::floor(characters * 7 + 5);
}

Book::Book(lxw_workbook *book) : book_(book)
{
    static_assert(std::size(kLooks) == kFormats);
    for (int f = 0; f < kFormats; ++f)
        formats_[f] = newFormat(book, kLooks[f]);
}

lxw_format *Book::format(Format f) const
{
    return f == Format::Own ? nullptr : formats_[int(f)];
}

Sheet &Book::sheet(const QString &name)
{
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(*this, name)));
    return *sheets_.back();
}

Sheet::Sheet(Book &book, const QString &name)
    : book_(book), name_(name.toUtf8()), sheet_(workbook_add_worksheet(book.book_, name_.constData()))
{
    checkCreated(sheet_ != nullptr);
}

void Sheet::check(int libraryError) const
{
    if (libraryError != LXW_NO_ERROR)
        throw Refused{lxw_error(libraryError), QString::fromUtf8(name_)};
}

void Sheet::checkCreated(bool made) const
{
    check(made ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED);
}

void Sheet::header(const QStringList &captions)
{
    for (int c = 0; c < captions.size(); ++c)
        text(0, c, captions[c], Format::Bold);
    worksheet_freeze_panes(sheet_, 1, 0);
    check(worksheet_autofilter(sheet_, 0, 0, 0, lxw_col_t(captions.size() - 1)));
    row_ = 1;
}

void Sheet::cell(int row, int column, const db::Value &v, Format format)
{
    if (v.isNull())
        return;
    if (v.kind() == db::Kind::DateTime) {
        const QDateTime t = v.toDateTime().toQDateTime();
        lxw_datetime d{t.date().year(), t.date().month(),  t.date().day(),
                       t.time().hour(), t.time().minute(), double(t.time().second())};
        check(worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(column), &d,
                                       book_.formats_[kDate]));
        fit(column, 10);
    } else if (v.isNumeric()) {
        check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), v.toDouble(),
                                     book_.format(format)));
        fit(column, QString::number(v.toDouble(), 'f', decimals(format)).size() + 2);
    } else {
        text(row, column, v.toString(), format);
    }
}

void Sheet::line(const QString &s)
{
    const bool cut = text(row_, 0, s, Format::Own);
    nextRow();
    if (!cut)
        return;
    text(row_, 0,
         errors::text(errors::Message::WorkbookTextCut,
                      {QString::number(s.toUcs4().size()), QString::number(kMaxCellChars)}),
         Format::Own);
    nextRow();
}

void Sheet::printLandscape()
{
    worksheet_set_landscape(sheet_);
    worksheet_set_paper(sheet_, 9); // A4
    worksheet_fit_to_pages(sheet_, 1, 0);
}

bool Sheet::text(int row, int column, const QString &s, Format format)
{
    const bool cut = s.size() > kMaxCellChars && s.toUcs4().size() > kMaxCellChars;
    const QString cell = cut ? firstCodePoints(s, kMaxCellChars - 1) + u'…' : s;
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), cell.toUtf8().constData(),
                                 book_.format(format)));
    fit(column, cell.size());
    return cut;
}

void Sheet::fit(int column, qsizetype chars)
{
    if (std::size_t(column) >= widths_.size())
        widths_.resize(std::size_t(column) + 1, 0);
    widths_[std::size_t(column)] = std::max(widths_[std::size_t(column)], int(chars));
}

// In characters, a little wider than the longest text.
int Sheet::columnWidth(std::size_t column) const
{
    return std::min(widths_[column] + 2, 80);
}

double Sheet::widthPixels() const
{
    double pixels = 0;
    for (std::size_t c = 0; c < widths_.size(); ++c)
        pixels += columnPixels(columnWidth(c));
    return pixels;
}

void Sheet::sizeColumns()
{
    for (std::size_t c = 0; c < widths_.size(); ++c)
        check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), columnWidth(c), nullptr));
}

void write(const QString &path, const std::function<void(Book &)> &fill)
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
    lxw_workbook *made = workbook_new_opt(workbookName.constData(), &options);
    if (!made)
        cannotWrite(path, errors::text(errors::Message::WorkbookNotCreated));
    try {
        Book book(made);
        fill(book);
        for (const auto &sheet : book.sheets_)
            sheet->sizeColumns();
    } catch (const Refused &r) {
        workbook_close(made);
        cannotWrite(path, refusal(r));
    } catch (...) {
        workbook_close(made);
        throw;
    }
    errno = 0;
    const lxw_error closed = workbook_close(made);
    const int closeErrno = errno;
    if (closed != LXW_NO_ERROR)
        cannotWrite(path, closeFailure(closed, closeErrno, QFile::decodeName(workbookName)));
    putInPlace(QFile::decodeName(workbookName), out);
}

} // namespace r20::workbook
