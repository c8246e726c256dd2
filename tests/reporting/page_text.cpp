#include "page_text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace testsupport {

QStringList pageTexts(const std::vector<reporting::Page> &pages)
{
    QStringList list;
    for (const reporting::Page &page : pages)
        for (const reporting::TextItem *t : page.texts())
            list << t->text;
    return list;
}

QStringList pageLines(const reporting::Page &page)
{
    std::map<long, std::vector<const reporting::TextItem *>> rows;
    for (const reporting::TextItem *t : page.texts())
        rows[std::lround(t->box.top() * 100)].push_back(t);
    QStringList out;
    for (auto &[top, items] : rows) {
        std::sort(items.begin(), items.end(),
                  [](auto a, auto b) { return a->box.left() < b->box.left(); });
        QStringList parts;
        for (const reporting::TextItem *t : items)
            parts << t->text;
        out << parts.join(QStringLiteral(" | "));
    }
    return out;
}

std::vector<const reporting::TextItem *> findItems(const reporting::Page &page, const QString &source)
{
    std::vector<const reporting::TextItem *> out;
    for (const reporting::TextItem *t : page.texts())
        if (t->source == source)
            out.push_back(t);
    return out;
}

const reporting::TextItem *findItem(const reporting::Page &page, const QString &source)
{
    const auto items = findItems(page, source);
    return items.empty() ? nullptr : items.front();
}

const reporting::TextItem *findText(const reporting::Page &page, const QString &text)
{
    for (const reporting::TextItem *t : page.texts())
        if (t->text == text)
            return t;
    return nullptr;
}

db::DataSet table(const QStringList &fields, std::vector<std::vector<db::Value>> rows)
{
    std::vector<db::Field> f;
    for (const QString &name : fields)
        f.push_back(db::Field{name, db::FieldType::String});
    return db::DataSet(std::move(f), std::move(rows));
}

} // namespace testsupport
