#pragma once
// Writing an Excel workbook, for every report of the module: each sheet a frozen, filtered header
// row and rows of values, numbers as numbers with a display format, dates as dates, columns sized
// to their contents, a text beyond Excel's 32,767 characters cut with "…"; what a report adds
// beyond that (a chart) through libxlsxwriter, every call checked.
// The file appears only when complete (files::OutputFile), under the C numeric locale whatever
// the process's; a full disk is said so.
//
//   r20::workbook::write(path, [&](r20::workbook::Book &book) {
//       r20::workbook::Sheet &s = book.sheet(QStringLiteral("Eventos"));
//       s.header({"Evento", "Kg"});
//       s.value(0, db::Value::text("CAIXA"));
//       s.value(1, db::Value::real(12.5), r20::workbook::Format::Three);
//       s.nextRow();
//   });

#include "db/value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace r20::workbook {

// Display formats: the value's own, whole numbers and kilograms as the reports print them, one
// decimal, a fraction as a percentage with one decimal, a header's bold; and the bold ones of a
// total row.
enum class Format { Own, Whole, Three, Tenths, Percent, Bold, BoldWhole, BoldThree, BoldPercent };

class Book;

class Sheet {
public:
    void header(const QStringList &captions);
    // A null value leaves the cell empty.
    void value(int column, const db::Value &v, Format format = Format::Own)
    {
        cell(row_, column, v, format);
    }
    // Likewise in any row, for a block beside the rows (a chart's data).
    void cell(int row, int column, const db::Value &v, Format format = Format::Own);
    // A row of one text in the first column; one cut at Excel's limit is followed by a row that
    // says so.
    void line(const QString &text);
    void nextRow() { ++row_; }
    int row() const { return row_; }

    // Printed landscape on A4, scaled to one page's width.
    void printLandscape();
    // The columns' width in pixels, as they are sized when the workbook is finished.
    double widthPixels() const;

    // What a report adds through libxlsxwriter itself (a chart) goes to this worksheet, and every
    // call's answer through check(): a refusal fails the workbook naming the sheet.
    lxw_worksheet *worksheet() { return sheet_; }
    void check(int libraryError) const;
    template <class T>
    T *created(T *made) const
    {
        checkCreated(made != nullptr);
        return made;
    }

private:
    friend class Book;
    friend void write(const QString &, const std::function<void(Book &)> &);
    Sheet(Book &book, const QString &name);
    bool text(int row, int column, const QString &s, Format format);
    void checkCreated(bool made) const;
    void fit(int column, qsizetype chars);
    int columnWidth(std::size_t column) const;
    void sizeColumns();

    Book &book_;
    QByteArray name_;
    lxw_worksheet *sheet_;
    int row_ = 0;
    std::vector<int> widths_;
};

// A column's width in pixels, as Excel and LibreOffice draw a width in characters of the
// default font.
double columnPixels(double characters);

class Book {
public:
    // A new sheet, after those added before.
    Sheet &sheet(const QString &name);
    // For what a report adds through libxlsxwriter itself, checked through a sheet.
    lxw_workbook *workbook() { return book_; }

private:
    friend void write(const QString &, const std::function<void(Book &)> &);
    friend class Sheet;
    explicit Book(lxw_workbook *book);
    lxw_format *format(Format f) const;

    static constexpr int kFormats = int(Format::BoldPercent) + 1;
    lxw_workbook *book_;
    lxw_format *formats_[kFormats];
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

// Writes the workbook `fill` makes at `path`. Throws errors::ModuleError naming the file when it
// cannot be written; an earlier file of that name is then left as it was.
void write(const QString &path, const std::function<void(Book &)> &fill);

} // namespace r20::workbook
