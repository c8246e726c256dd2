#include "reports/trace/output/trace_tables.h"

#include "reports/r20/output/yield.h"

namespace trace {

namespace {

db::Value text(const QString &s)
{
    return s.isEmpty() ? db::Value::null() : db::Value::text(s);
}
db::Value number(double n)
{
    return db::Value::real(n);
}
template <typename T>
db::Value optional(const std::optional<T> &n)
{
    return n ? db::Value::real(double(*n)) : db::Value::null();
}
db::Value day(const QDate &d)
{
    return d.isValid() ? db::Value::date(d) : db::Value::null();
}

const std::vector<TraceColumn> kEventColumns = {
    {"EVENTO", "Evento"},
    {"ID", "Pesagem / Caixa"},
    {"DATA", "Data"},
    {"OP", "Ordem"},
    {"RASTREABILIDADE", "Código de rastreabilidade"},
    {"SEQUENCIA_ABATE", "Sequência de abate"},
    {"LOTE_ABATE", "Lote de abate"},
    {"DATA_ABATE", "Data de abate"},
    {"SIF_ORIGEM", "SIF de origem"},
    {"CERTIFICADO", "Certificado sanitário"},
    {"CODIGO_PRODUTO", "Produto"},
    {"DESCRICAO_PRODUTO", "Descrição"},
    {"PECAS", "Peças", ColumnKind::Whole},
    {"CAIXAS", "Caixas", ColumnKind::Whole},
    {"KG", "Kg", ColumnKind::Kg},
    {"PARTICIPACAO", "Participação rastreada", ColumnKind::Share},
    {"KG_ATRIBUIVEL", "Kg atribuível", ColumnKind::Kg},
    {"DESTINO", "Destino"},
    {"PAIS", "País"},
    {"ORDEM_VENDA", "Ordem de venda"},
    {"LOTE_EUA", "Lote EUA"},
};

std::vector<db::Value> inputRow(const TraceInput &i)
{
    return {text(eventName(i)),
            number(double(i.weighing)),
            day(i.moved),
            number(double(i.op)),
            text(i.code),
            optional(i.killNumber),
            optional(i.slaughterLot),
            day(i.slaughterDay),
            optional(i.originSif),
            text(i.certificate),
            number(double(i.productCode)),
            text(i.product),
            db::Value::null(),
            db::Value::null(),
            number(i.kg),
            i.traced ? number(1) : db::Value::null(),
            i.traced ? number(i.kg) : db::Value::null(),
            db::Value::null(),
            db::Value::null(),
            db::Value::null(),
            db::Value::null()};
}

std::vector<db::Value> boxRow(const TraceBox &b, const TraceOrder *order)
{
    return {text(kBoxEvent),
            number(double(b.box)),
            day(b.produced),
            number(double(b.op)),
            text(b.code),
            db::Value::null(),
            db::Value::null(),
            db::Value::null(),
            order ? optional(order->sif) : db::Value::null(),
            text(order ? order->certificate : QString()),
            number(double(b.productCode)),
            text(b.product),
            number(b.pieces),
            number(1),
            number(b.kg),
            optional(b.share),
            optional(b.attributableKg),
            text(b.destination),
            text(b.country),
            optional(b.salesOrder),
            text(b.usLot)};
}

} // namespace

QString eventName(const TraceInput &input)
{
    return input.received ? QStringLiteral("RECEBIMENTO") : QStringLiteral("DESOSSA");
}

TraceTable eventTable(const TraceResult &result)
{
    TraceTable t{QStringLiteral("Eventos"), QStringLiteral("rastreio.csv"), kEventColumns, {}};
    // Per order, its inputs above its boxes, as the report prints them.
    std::size_t in = 0, out = 0;
    const auto &inputs = result.inputs();
    const auto &boxes = result.boxes();
    for (const TraceOrder &o : result.orders()) {
        for (; in < inputs.size() && inputs[in].op == o.op; ++in)
            t.rows.push_back(inputRow(inputs[in]));
        for (; out < boxes.size() && boxes[out].op == o.op; ++out)
            t.rows.push_back(boxRow(boxes[out], &o));
    }
    return t;
}

TraceTable balanceTable(const TraceResult &result)
{
    TraceTable t{QStringLiteral("Balanço"),
                 QStringLiteral("balanco.csv"),
                 {{"OP", "Ordem"},
                  {"LINHA", "Linha"},
                  {"CERTIFICADO", "Certificado sanitário"},
                  {"SIF", "SIF"},
                  {"PESAGENS", "Pesagens", ColumnKind::Whole},
                  {"KG_ENTRADA", "Entrada (kg)", ColumnKind::Kg},
                  {"CAIXAS", "Caixas", ColumnKind::Whole},
                  {"KG_SAIDA", "Saída (kg)", ColumnKind::Kg},
                  {"RENDIMENTO_PCT", "Rendimento (%)", ColumnKind::Percent},
                  {"NAO_RASTREADO_KG", "Não rastreado (kg)", ColumnKind::Kg},
                  {"NAO_RASTREADO_PCT", "Não rastreado (%)", ColumnKind::Percent},
                  {"KG_RASTREADO", "Entrada rastreada (kg)", ColumnKind::Kg},
                  {"PARTICIPACAO", "Participação rastreada", ColumnKind::Share},
                  {"SIFS_ABATE", "SIFs de abate", ColumnKind::Whole},
                  {"DIAS_PRODUCAO", "Dias de produção", ColumnKind::Whole}},
                 {}};
    for (const TraceOrder &o : result.orders())
        t.rows.push_back({number(double(o.op)), text(o.line), text(o.certificate), optional(o.sif),
                          number(o.weighings), number(o.kgIn), number(o.boxes), number(o.kgOut),
                          optional(r20::yieldPercent(o.kgOut, o.kgIn)), number(o.untrackedKg()),
                          optional(r20::yieldPercent(o.untrackedKg(), o.kgIn)), number(o.tracedKgIn),
                          optional(o.tracedShare()), number(o.slaughterSifs),
                          number(o.productionDays)});
    return t;
}

TraceTable findingTable(const TraceResult &result)
{
    TraceTable t{QStringLiteral("Achados"),
                 QStringLiteral("achados.csv"),
                 {{"OP", "Ordem"}, {"ID", "Referência"}, {"DESCRICAO", "Achado"}},
                 {}};
    for (const TraceFinding &f : result.findings())
        t.rows.push_back({number(double(f.op)), number(double(f.subject)), text(f.text)});
    return t;
}

std::vector<TraceTable> traceTables(const TraceResult &result)
{
    return {eventTable(result), balanceTable(result), findingTable(result)};
}

} // namespace trace
