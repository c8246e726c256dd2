#pragma once
// Writing an Excel workbook of plain sheets, for any report of the module: each sheet a frozen,
// filtered header row and rows of values, numbers as numbers with a display format, dates as
// dates, columns sized to their contents, a text beyond Excel's 32,767 characters cut with "…".
// The file appears only when complete (files::OutputFile), under the C numeric locale whatever
// the process's.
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
// decimal, a fraction as a percentage with one decimal, a header's bold.
enum class Format { Own, Whole, Three, Tenths, Percent, Bold };

class Book;

class Sheet {
public:
    void header(const QStringList &captions);
    // A null value leaves the cell empty.
    void value(int column, const db::Value &v, Format format = Format::Own);
    void nextRow() { ++row_; }
    int row() const { return row_; }

private:
    friend class Book;
    friend void write(const QString &, const std::function<void(Book &)> &);
    Sheet(Book &book, const QString &name);
    bool text(int row, int column, const QString &s, lxw_format *format);
    void fit(int column, qsizetype chars);
    void sizeColumns();

    Book &book_;
    QByteArray name_;
    lxw_worksheet *sheet_;
    int row_ = 0;
    std::vector<int> widths_;
};

class Book {
public:
    // A new sheet, after those added before.
    Sheet &sheet(const QString &name);

private:
    friend void write(const QString &, const std::function<void(Book &)> &);
    friend class Sheet;
    explicit Book(lxw_workbook *book);
    lxw_format *format(Format f) const;

    lxw_workbook *book_;
    lxw_format *formats_[6];
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

// Writes the workbook `fill` makes at `path`. Throws errors::ModuleError naming the file when it
// cannot be written; an earlier file of that name is then left as it was.
void write(const QString &path, const std::function<void(Book &)> &fill);

} // namespace r20::workbook
