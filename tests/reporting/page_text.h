#pragma once
// Reading the page model back as text, for assertions.

#include "reporting/page_model.h"

#include "db/dataset.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace testsupport {

// Every text item of the pages, in painting order, page after page.
QStringList pageTexts(const std::vector<reporting::Page> &pages);

// The texts of a page as lines: items with the same top joined by " | ", left to right.
QStringList pageLines(const reporting::Page &page);

// The first text item printed by the named element on a page (nullptr when none).
const reporting::TextItem *findItem(const reporting::Page &page, const QString &source);
std::vector<const reporting::TextItem *> findItems(const reporting::Page &page, const QString &source);
const reporting::TextItem *findText(const reporting::Page &page, const QString &text);

// A data set from field names and rows of values.
db::DataSet table(const QStringList &fields, std::vector<std::vector<db::Value>> rows);

} // namespace testsupport
