#include "reports/trace/request/trace_request.h"

#include "reports/trace/request/trace_key.h"
#include "reports/trace/request/trace_queries.h"

#include "db/error.h"

#include <QElapsedTimer>
#include <QTime>

#include <map>
#include <string_view>

namespace trace {

namespace {

const QString kInsert = QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO)\n");

QString startStatement(StartKind kind)
{
    switch (kind) {
    case StartKind::Carcass: return QStringLiteral("t_inicio_carcaca");
    case StartKind::SlaughterLot: return QStringLiteral("t_inicio_lote_abate");
    case StartKind::Code: return QStringLiteral("t_inicio_codigo");
    case StartKind::Certificate:
    case StartKind::Order: return QStringLiteral("t_inicio_ordem");
    case StartKind::Box: return QStringLiteral("t_inicio_caixa");
    case StartKind::SalesOrder: return QStringLiteral("t_inicio_ordem_venda");
    }
    return {};
}

db::Params startParams(const TraceStart &s)
{
    db::Params p;
    switch (s.kind) {
    case StartKind::Carcass:
    case StartKind::SlaughterLot:
        // The day as a range of its seconds: the column may carry a time of day.
        p.set(QStringLiteral("DIA_INICIO"), db::Value::date(s.day));
        p.set(QStringLiteral("DIA_FIM"),
              db::Value::dateTime(db::DateTime::fromParts({s.day, QTime(23, 59, 59)})));
        p.set(QStringLiteral("NUMERO_INICIO"), db::Value::real(double(s.number)));
        break;
    case StartKind::Code: p.set(QStringLiteral("TEXTO_INICIO"), db::Value::text(s.text)); break;
    case StartKind::Certificate:
        p.set(QStringLiteral("NUMERO_INICIO"), db::Value::null());
        p.set(QStringLiteral("TEXTO_INICIO"), db::Value::text(s.text));
        break;
    case StartKind::Order:
        p.set(QStringLiteral("NUMERO_INICIO"), db::Value::real(double(s.number)));
        p.set(QStringLiteral("TEXTO_INICIO"), db::Value::text(QString()));
        break;
    case StartKind::Box:
    case StartKind::SalesOrder:
        p.set(QStringLiteral("NUMERO_INICIO"), db::Value::real(double(s.number)));
        break;
    }
    return p;
}

void writeKeys(db::Connection &c, const TraceStart &start)
{
    db::Params clear;
    clear.set(QStringLiteral("PRIMEIRA_CHAVE"), db::Value::int32(keyNumber(TraceKey::TracedInputs)));
    clear.set(QStringLiteral("ULTIMA_CHAVE"), db::Value::int32(keyNumber(TraceKey::ReachedOrders)));
    db::runningStatement(QStringLiteral("LimpaRastreio"), [&] {
        c.execute(QStringLiteral("DELETE FROM TULMO.CLAUSULA_IN"
                                 " WHERE CHAVE BETWEEN :PRIMEIRA_CHAVE AND :ULTIMA_CHAVE"),
                  clear);
    });
    const QString name = startStatement(start.kind);
    db::runningStatement(name,
                         [&] { c.execute(kInsert + queries::statement(name), startParams(start)); });
    db::Params ways;
    ways.set(QStringLiteral("ADIANTE"), db::Value::int32(start.forward() ? 1 : 0));
    ways.set(QStringLiteral("ATRAS"), db::Value::int32(start.backward() ? 1 : 0));
    db::runningStatement(QStringLiteral("t_alcance"), [&] {
        c.execute(kInsert + queries::statement(QStringLiteral("t_alcance")), ways);
    });
    db::runningStatement(QStringLiteral("t_ordens"),
                         [&] { c.execute(kInsert + queries::statement(QStringLiteral("t_ordens"))); });
}

db::DataSet read(db::Connection &c, const QString &name)
{
    return db::runningStatement(name, [&] { return c.query(queries::statement(name)); });
}

// Columns read by name, once per data set.
class Columns {
public:
    explicit Columns(const db::DataSet &data) : data_(data) {}
    const db::Value &at(int row, const char16_t *name)
    {
        auto it = index_.find(name);
        if (it == index_.end())
            it = index_.emplace(name, data_.fieldIndex(name)).first;
        return data_.at(row, it->second);
    }
    std::int64_t number(int row, const char16_t *name)
    {
        return std::int64_t(at(row, name).toDouble());
    }
    std::optional<std::int64_t> optional(int row, const char16_t *name)
    {
        const db::Value &v = at(row, name);
        return v.isNull() ? std::nullopt : std::optional<std::int64_t>(std::int64_t(v.toDouble()));
    }
    double real(int row, const char16_t *name) { return at(row, name).toDouble(); }
    QString text(int row, const char16_t *name)
    {
        const db::Value &v = at(row, name);
        return v.isNull() ? QString() : v.toString();
    }
    QDate day(int row, const char16_t *name)
    {
        const db::Value &v = at(row, name);
        return v.isNull() ? QDate() : v.toDateTime().date();
    }

private:
    const db::DataSet &data_;
    std::map<std::u16string_view, int> index_;
};

std::vector<TraceOrder> ordersOf(const db::DataSet &data)
{
    Columns c(data);
    std::vector<TraceOrder> out;
    for (int r = 0; r < data.recordCount(); ++r) {
        TraceOrder o;
        o.op = c.number(r, u"OP");
        o.line = c.text(r, u"LINHA");
        o.certificate = c.text(r, u"CERTIFICADO");
        o.sif = c.optional(r, u"SIF");
        o.weighings = int(c.number(r, u"PESAGENS"));
        o.boxes = int(c.number(r, u"CAIXAS"));
        o.kgIn = c.real(r, u"KG_ENTRADA");
        o.tracedKgIn = c.real(r, u"KG_RASTREADO");
        o.kgOut = c.real(r, u"KG_SAIDA");
        o.slaughterSifs = int(c.number(r, u"SIFS_ABATE"));
        o.productionDays = int(c.number(r, u"DIAS_PRODUCAO"));
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<TraceInput> inputsOf(const db::DataSet &data)
{
    Columns c(data);
    std::vector<TraceInput> out;
    out.reserve(std::size_t(data.recordCount()));
    for (int r = 0; r < data.recordCount(); ++r) {
        TraceInput i;
        i.op = c.number(r, u"OP");
        i.weighing = c.number(r, u"ID_PESAGEM_DESOSSA");
        i.traced = c.number(r, u"RASTREADA") == 1;
        i.received = c.number(r, u"RECEBIDA") == 1;
        i.moved = c.day(r, u"DATA_MOVIMENTO");
        i.productCode = c.number(r, u"CODIGO_PRODUTO");
        i.product = c.text(r, u"DESCRICAO_PRODUTO");
        i.kg = c.real(r, u"PESO");
        i.quarterLot = c.optional(r, u"ID_LOTE_ENTRADA");
        if (const auto band = c.optional(r, u"BANDA"))
            i.band = int(*band);
        i.carcass = c.optional(r, u"ID_REGISTRO_ABATE");
        i.killNumber = c.optional(r, u"SEQUENCIA_ABATE");
        i.slaughterDay = c.day(r, u"DATA_ABATE");
        i.slaughterLotId = c.optional(r, u"ID_LOTE_ABATE");
        i.slaughterLot = c.optional(r, u"NUMERO_LOTE");
        i.slaughterLotDay = c.day(r, u"DATA_LOTE_ABATE");
        i.originSif = c.optional(r, u"SIF_ORIGEM");
        i.invoice = c.text(r, u"NOTA_FISCAL");
        i.certificate = c.text(r, u"CERTIFICADO");
        i.code = c.text(r, u"RASTREABILIDADE");
        out.push_back(std::move(i));
    }
    return out;
}

std::vector<TraceBox> boxesOf(const db::DataSet &data)
{
    Columns c(data);
    std::vector<TraceBox> out;
    out.reserve(std::size_t(data.recordCount()));
    for (int r = 0; r < data.recordCount(); ++r) {
        TraceBox b;
        b.op = c.number(r, u"OP");
        b.box = c.number(r, u"ID_LOTE_ENTRADA");
        b.produced = c.day(r, u"DATA_PRODUCAO");
        b.productCode = c.number(r, u"CODIGO_PRODUTO");
        b.product = c.text(r, u"DESCRICAO_PRODUTO");
        b.pieces = c.real(r, u"QUANTIDADE");
        b.kg = c.real(r, u"PESO");
        b.salesOrder = c.optional(r, u"ID_ORDEM_VENDA");
        b.salesOrderNumber = c.text(r, u"NUMERO_PEDIDO");
        b.destination = c.text(r, u"SIGLA");
        b.qualification = c.text(r, u"HABILITACAO");
        b.country = c.text(r, u"PAIS");
        b.usLot = c.text(r, u"LOTE_EUA");
        b.code = c.text(r, u"RASTREABILIDADE");
        out.push_back(std::move(b));
    }
    return out;
}

} // namespace

TraceResult runTrace(db::Connection &connection, const TraceStart &start)
{
    QElapsedTimer clock;
    clock.start();
    const long long before = connection.statementCount();
    writeKeys(connection, start);
    std::vector<TraceOrder> orders = ordersOf(read(connection, QStringLiteral("t_balanco")));
    std::vector<TraceInput> inputs = inputsOf(read(connection, QStringLiteral("t_entradas")));
    std::vector<TraceBox> boxes = boxesOf(read(connection, QStringLiteral("t_caixas")));
    const TraceResult result(start, std::move(orders), std::move(inputs), std::move(boxes));
    return result.timed(double(clock.nsecsElapsed()) / 1e9, connection.statementCount() - before);
}

} // namespace trace
