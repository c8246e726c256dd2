#include "fixture.h"

#include "page_text.h"

#include <stdexcept>

namespace testsupport {

namespace {

db::Value text(const QString &s)
{
    return s.isEmpty() ? db::Value::null() : db::Value::text(s);
}

} // namespace

db::DataSet productRows(const std::vector<ProductRow> &rows)
{
    std::vector<db::DataSet::Row> data;
    data.reserve(rows.size());
    for (const ProductRow &r : rows) {
        data.push_back({
            db::Value::text("Serviço de Inspeção Federal - SIF 4021 - ARAGUAINA"),
            db::Value::text("BR-4021-" + r.production.toString("ddMM")),
            db::Value::int8(1),
            db::Value::real(r.boxes),
            db::Value::real(r.weight),
            db::Value::real(r.boxes != 0 ? r.weight / r.boxes : 0),
            db::Value::text("2,55"),
            db::Value::date(r.production),
            db::Value::int32(r.product),
            db::Value::text(r.description),
            db::Value::text("CONGELADO"),
            db::Value::text(r.qualification),
            db::Value::text("D"),
            db::Value::text("Rastreabilidade - Síntese de Produção (Desossa)"),
            db::Value::text("OPERADOR"),
            db::Value::real(r.pieces),
            db::Value::int32(r.op),
            db::Value::text(r.destination),
            text(r.lot),
        });
    }
    return testsupport::table({"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE", "VOLUME",
                               "PESO", "MEDIA_VOLUME", "MEDIA_PECAS", "DATA_PRODUCAO", "CODIGO_PRODUTO",
                               "DESCRICAO_PRODUTO", "CONSERVACAO", "HABILITACAO", "TIPO_PROCESSO",
                               "PROCESSO", "NOME_USUARIO", "QUANTIDADE", "OP", "DESTINO",
                               "ID_LOTE_SEPARACAO"},
                              std::move(data));
}

db::DataSet detailedEntries(const std::vector<EntryRow> &rows)
{
    std::vector<db::DataSet::Row> data;
    data.reserve(rows.size());
    for (const EntryRow &r : rows)
        data.push_back({db::Value::text(r.description), db::Value::int32(r.op),
                        db::Value::text(r.traceability), db::Value::date(QDate(2024, 3, 1)),
                        db::Value::date(QDate(2024, 3, 4)), db::Value::text("CS-77"),
                        db::Value::real(r.total), db::Value::real(r.weight), db::Value::text("4021")});
    return testsupport::table({"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                               "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF"},
                              std::move(data));
}

db::DataSet groupedEntries(const std::vector<EntryRow> &rows)
{
    std::vector<db::DataSet::Row> data;
    data.reserve(rows.size());
    for (const EntryRow &r : rows)
        data.push_back({db::Value::text(r.description), db::Value::text(r.traceability),
                        db::Value::date(QDate(2024, 3, 1)), db::Value::date(QDate(2024, 3, 4)),
                        db::Value::text("CS-77"), db::Value::text(r.qualification),
                        db::Value::real(r.total), db::Value::real(r.weight), db::Value::text("4021")});
    return testsupport::table({"DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                               "CERTIFICADO_SANITARIO", "HABILITACAO", "TOTAL", "PESO", "SIF"},
                              std::move(data));
}

r20::ReportServices FakeServices::services()
{
    r20::ReportServices s;
    s.loadLogo = [this]() -> std::optional<QImage> {
        ++logoCalls;
        if (logoFails)
            throw std::runtime_error("no logo table");
        return logo;
    };
    s.loadEntries = [this](double op, const QDate &date) {
        loads.emplace_back(op, date);
        const auto &rows = entries[int(op)];
        return r20::EntriesData{detailedEntries(rows), groupedEntries(rows)};
    };
    s.lineOf = [this](double op) { return lines[int(op)]; };
    return s;
}

reporting::LayoutOptions fixedOptions()
{
    reporting::LayoutOptions o;
    o.printDate = QDate(2024, 3, 5);
    o.locale = QLocale::c();
    return o;
}

r20::ReportContext contextWithoutDateFilters()
{
    r20::ReportContext context;
    context.filters.filterProductionDates = false;
    return context;
}

} // namespace testsupport
