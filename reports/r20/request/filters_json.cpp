#include "reports/r20/request/filters_json.h"

#include "errors/error.h"

#include <QJsonArray>

namespace r20 {

namespace {

QJsonValue date(const QDate &d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QJsonArray lines(const QString &text)
{
    QJsonArray out;
    for (const QString &item : text.split(u'\n', Qt::SkipEmptyParts))
        out.append(item);
    return out;
}

// Reads the fields of one JSON object, failing on the first that is not what was written.
class Reader {
public:
    Reader(const QJsonObject &json, const QString &source) : json_(json), source_(source) {}

    const QJsonValue &at(const char *key, bool (QJsonValue::*is)() const)
    {
        value_ = json_.value(QLatin1String(key));
        if (!(value_.*is)())
            throw errors::ModuleError(errors::Message::RequestFieldInvalid,
                                      {source_, QStringLiteral("\"%1\"").arg(QLatin1String(key))});
        return value_;
    }
    bool flag(const char *key) { return at(key, &QJsonValue::isBool).toBool(); }
    double number(const char *key) { return at(key, &QJsonValue::isDouble).toDouble(); }
    QDate day(const char *key)
    {
        const QString text = at(key, &QJsonValue::isString).toString();
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!text.isEmpty() && !d.isValid())
            throw errors::ModuleError(errors::Message::RequestFieldInvalid,
                                      {source_, QStringLiteral("\"%1\"").arg(QLatin1String(key))});
        return d;
    }
    QString list(const char *key)
    {
        QStringList items;
        for (const QJsonValue &v : at(key, &QJsonValue::isArray).toArray()) {
            if (!v.isString())
                throw errors::ModuleError(errors::Message::RequestFieldInvalid,
                                          {source_, QStringLiteral("\"%1\"").arg(QLatin1String(key))});
            items << v.toString();
        }
        return items.join(u'\n');
    }

private:
    const QJsonObject &json_;
    const QString &source_;
    QJsonValue value_;
};

} // namespace

QJsonObject filtersToJson(const ReportFilters &f)
{
    return {
        {"linha", f.line},
        // A range that is switched off filters nothing: its dates (the window's defaults, from
        // the day it ran) are left out, so the same request reads the same on any day.
        {"data_producao_inicial", date(f.filterProductionDates ? f.productionFrom : QDate())},
        {"data_producao_final", date(f.filterProductionDates ? f.productionTo : QDate())},
        {"filtrar_data_producao", f.filterProductionDates},
        {"data_abate_inicial", date(f.filterSlaughterDates ? f.slaughterFrom : QDate())},
        {"data_abate_final", date(f.filterSlaughterDates ? f.slaughterTo : QDate())},
        {"filtrar_data_abate", f.filterSlaughterDates},
        {"traseiro", f.traseiro},
        {"ponta_agulha", f.pontaAgulha},
        {"dianteiro", f.dianteiro},
        {"ordens", lines(f.ordersText)},
        {"destinos", lines(f.destinationsText)},
        {"produto", f.product},
        {"agrupar_entradas_por_habilitacao", f.groupEntriesByQualification},
        {"assinaturas", f.showSignatures},
        {"quebra_lote_eua", f.breakByUsLot},
        {"ordens_sem_saida", f.includeOrdersWithoutOutputs},
        {"rendimento", f.showYield},
    };
}

ReportFilters filtersFromJson(const QJsonObject &json, const QString &source)
{
    Reader r(json, source);
    ReportFilters f;
    f.line = int(r.number("linha"));
    f.productionFrom = r.day("data_producao_inicial");
    f.productionTo = r.day("data_producao_final");
    f.filterProductionDates = r.flag("filtrar_data_producao");
    f.slaughterFrom = r.day("data_abate_inicial");
    f.slaughterTo = r.day("data_abate_final");
    f.filterSlaughterDates = r.flag("filtrar_data_abate");
    f.traseiro = r.flag("traseiro");
    f.pontaAgulha = r.flag("ponta_agulha");
    f.dianteiro = r.flag("dianteiro");
    f.ordersText = r.list("ordens");
    f.destinationsText = r.list("destinos");
    f.product = r.number("produto");
    f.groupEntriesByQualification = r.flag("agrupar_entradas_por_habilitacao");
    f.showSignatures = r.flag("assinaturas");
    f.breakByUsLot = r.flag("quebra_lote_eua");
    f.includeOrdersWithoutOutputs = r.flag("ordens_sem_saida");
    f.showYield = r.flag("rendimento");
    return f;
}

} // namespace r20
