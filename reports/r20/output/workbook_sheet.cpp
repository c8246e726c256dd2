#include "reports/r20/output/workbook_sheet.h"

#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "plaintext/c_numeric_scope.h"
#include "reports/r20/output/workbook_check.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>

namespace r20::workbook {

namespace {

constexpr qsizetype kMaxCellChars = 32767; // Excel's limit of code points in one cell

// libxlsxwriter refused a call: nothing it refuses is left out silently.
struct Refused {
    lxw_error error;
    QString sheet;
};

void check(lxw_error error, const QByteArray &sheet)
{
    if (error != LXW_NO_ERROR)
        throw Refused{error, QString::fromUtf8(sheet)};
}

QString firstCodePoints(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    for (; i < text.size() && count > 0; --count)
        i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return text.left(i);
}

lxw_format *newFormat(lxw_workbook *book, const char *pattern, bool bold)
{
    lxw_format *f = workbook_add_format(book);
    if (!f)
        throw Refused{LXW_ERROR_MEMORY_MALLOC_FAILED, QString()};
    if (pattern)
        format_set_num_format(f, pattern);
    if (bold)
        format_set_bold(f);
    return f;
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

void putInPlace(const QString &workbook, files::OutputFile &out)
{
    QFile in(workbook);
    if (!in.open(QIODevice::ReadOnly))
        cannotWrite(out.path(), in.errorString());
    const QByteArray bytes = in.readAll();
    if (!workbookIsWhole(bytes))
        cannotWrite(out.path(), errors::text(errors::Message::WorkbookWrittenInPart));
    out.write(bytes);
    out.commit();
}

// The date format of dates; the index of Format::Own's slot holds it.
constexpr int kDate = 0;

} // namespace

Book::Book(lxw_workbook *book) : book_(book)
{
    formats_[kDate] = newFormat(book, "dd/mm/yyyy", false);
    formats_[int(Format::Whole)] = newFormat(book, "#,##0;-#,##0", false);
    formats_[int(Format::Three)] = newFormat(book, "#,##0.000;-#,##0.000", false);
    formats_[int(Format::Tenths)] = newFormat(book, "0.0", false);
    formats_[int(Format::Percent)] = newFormat(book, "0.0%", false);
    formats_[int(Format::Bold)] = newFormat(book, nullptr, true);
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
    if (!sheet_)
        throw Refused{LXW_ERROR_MEMORY_MALLOC_FAILED, name};
}

void Sheet::header(const QStringList &captions)
{
    for (int c = 0; c < captions.size(); ++c)
        text(0, c, captions[c], book_.format(Format::Bold));
    worksheet_freeze_panes(sheet_, 1, 0);
    check(worksheet_autofilter(sheet_, 0, 0, 0, lxw_col_t(captions.size() - 1)), name_);
    row_ = 1;
}

void Sheet::value(int column, const db::Value &v, Format format)
{
    if (v.isNull())
        return;
    if (v.kind() == db::Kind::DateTime) {
        const QDateTime t = v.toDateTime().toQDateTime();
        lxw_datetime d{t.date().year(), t.date().month(),  t.date().day(),
                       t.time().hour(), t.time().minute(), double(t.time().second())};
        check(worksheet_write_datetime(sheet_, lxw_row_t(row_), lxw_col_t(column), &d,
                                       book_.formats_[kDate]),
              name_);
        fit(column, 10);
    } else if (v.isNumeric()) {
        check(worksheet_write_number(sheet_, lxw_row_t(row_), lxw_col_t(column), v.toDouble(),
                                     book_.format(format)),
              name_);
        fit(column, QString::number(v.toDouble(), 'f', format == Format::Three ? 3 : 0).size() + 2);
    } else {
        text(row_, column, v.toString(), book_.format(format));
    }
}

bool Sheet::text(int row, int column, const QString &s, lxw_format *format)
{
    const bool cut = s.size() > kMaxCellChars && s.toUcs4().size() > kMaxCellChars;
    const QString cell = cut ? firstCodePoints(s, kMaxCellChars - 1) + u'…' : s;
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), cell.toUtf8().constData(),
                                 format),
          name_);
    fit(column, cell.size());
    return cut;
}

void Sheet::fit(int column, qsizetype chars)
{
    if (std::size_t(column) >= widths_.size())
        widths_.resize(std::size_t(column) + 1, 0);
    widths_[std::size_t(column)] = std::max(widths_[std::size_t(column)], int(chars));
}

void Sheet::sizeColumns()
{
    for (std::size_t c = 0; c < widths_.size(); ++c)
        check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), std::min(widths_[c] + 2, 80),
                                   nullptr),
              name_);
}

void write(const QString &path, const std::function<void(Book &)> &fill)
{
    // libxlsxwriter writes the cells' numbers with printf, which follows LC_NUMERIC.
    const plaintext::CNumericScope cNumbers;
    files::OutputFile out(path);
    // The workbook and libxlsxwriter's own temporary files go to a private folder beside the
    // target, removed on every way out.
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
    const lxw_error closed = workbook_close(made);
    if (closed != LXW_NO_ERROR)
        cannotWrite(path, refusal(Refused{closed, QString()}));
    putInPlace(QFile::decodeName(workbookName), out);
}

} // namespace r20::workbook
