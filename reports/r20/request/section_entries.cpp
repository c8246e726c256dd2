#include "reports/r20/request/section_entries.h"

#include "data/shared_queries.h"
#include "db/error.h"
#include "reports/r20/request/filter_key.h"
#include "reports/r20/request/queries.h"

namespace r20 {

namespace {

void writeSections(db::Connection &connection, const std::vector<OrderSection> &sections)
{
    const std::int32_t key = keyNumber(FilterKey::OrderSections);
    data::LimpaClausulaIn(connection, key);
    if (sections.empty())
        return;
    std::vector<db::Params> rows;
    rows.reserve(sections.size());
    for (const OrderSection &s : sections)
        rows.push_back({{QStringLiteral("CHAVE"), db::Value::int32(key)},
                        {QStringLiteral("NUMERO"), db::Value::real(s.op)},
                        {QStringLiteral("DATA"), sectionDay(s.productionDate)}});
    db::runningStatement(QStringLiteral("InsereSecoes"), [&] {
        connection.executeBatch(
            QStringLiteral(
                "INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO, DATA) VALUES (:CHAVE, :NUMERO, :DATA)"),
            rows);
    });
}

// The fields of a data set without its rows; `dropOp`: without the trailing OP as well.
db::DataSet fieldsOf(const db::DataSet &all, bool dropOp)
{
    std::vector<db::Field> fields = all.fields();
    if (dropOp && !fields.empty())
        fields.pop_back();
    return db::DataSet(std::move(fields), {});
}

} // namespace

QDate productionDateOf(const db::Value &value)
{
    return value.isNull() ? QDate() : value.toDateTime().date();
}

db::Value sectionDay(const QDate &day)
{
    return day.isValid() ? db::Value::date(day) : db::Value::null();
}

std::vector<OrderSection> orderSections(const db::DataSet &relatorio)
{
    std::vector<OrderSection> sections;
    const int op = relatorio.fieldIndex(u"OP");
    const int day = relatorio.fieldIndex(u"DATA_PRODUCAO");
    for (int r = 0; r < relatorio.recordCount(); ++r)
        if (r == 0 || !(relatorio.at(r, op) == relatorio.at(r - 1, op)))
            sections.push_back(
                {relatorio.at(r, op).toDouble(), productionDateOf(relatorio.at(r, day)), r});
    return sections;
}

SectionEntries::Key SectionEntries::keyOf(double op, const QDate &productionDate)
{
    return {op, db::DateTime::fromDate(productionDate).days};
}

void SectionEntries::read(db::Connection &connection, const std::vector<OrderSection> &sections,
                          const db::Params &params)
{
    sections_.clear();
    writeSections(connection, sections);
    // Run even without sections: an empty request still has the data sets' fields.
    const db::DataSet detailed = db::runningStatement(QStringLiteral("Q_RelEntradas"), [&] {
        return connection.query(queries::relEntradasSecoes(), params);
    });
    const db::DataSet byQualification =
        db::runningStatement(QStringLiteral("Q_RelEntrTotalPorHabilit"), [&] {
            return connection.query(queries::relEntrTotalPorHabilitSecoes(), params);
        });
    for (const OrderSection &s : sections)
        sections_.try_emplace(keyOf(s.op, s.productionDate));
    split(detailed, &EntriesData::detailed, false);
    split(byQualification, &EntriesData::byQualification, true);
}

// Deals the rows out to their sections, in the statement's order. `dropOp`: the statement
// carries OP after the per-order statement's columns, only to tell the sections apart.
void SectionEntries::split(const db::DataSet &all, db::DataSet EntriesData::*target, bool dropOp)
{
    const int op = all.fieldIndex(u"OP");
    const int day = all.fieldIndex(u"DATA_PRODUCAO");
    none_.*target = fieldsOf(all, dropOp);
    const std::vector<db::Field> &fields = (none_.*target).fields();
    std::map<Key, std::vector<db::DataSet::Row>> rows;
    for (int r = 0; r < all.recordCount(); ++r) {
        db::DataSet::Row row = all.row(r);
        const Key key = keyOf(row[op].toDouble(), productionDateOf(row[day]));
        if (dropOp)
            row.pop_back();
        rows[key].push_back(std::move(row));
    }
    for (auto &[key, section] : sections_) {
        auto found = rows.find(key);
        section.*target = db::DataSet(fields, found == rows.end() ? std::vector<db::DataSet::Row>{}
                                                                  : std::move(found->second));
    }
}

EntriesData SectionEntries::find(double op, const QDate &productionDate) const
{
    const auto it = sections_.find(keyOf(op, productionDate));
    return it == sections_.end() ? none_ : it->second;
}

} // namespace r20
