#include "reports/trace/request/trace_start.h"

namespace trace {

namespace {

TraceStart make(StartKind kind, const QDate &day, std::int64_t number, const QString &text)
{
    TraceStart s;
    s.kind = kind;
    s.day = day;
    s.number = number;
    s.text = text;
    return s;
}

} // namespace

TraceStart TraceStart::carcass(const QDate &day, std::int64_t killNumber)
{
    return make(StartKind::Carcass, day, killNumber, {});
}
TraceStart TraceStart::slaughterLot(const QDate &day, std::int64_t lot)
{
    return make(StartKind::SlaughterLot, day, lot, {});
}
TraceStart TraceStart::code(const QString &code)
{
    return make(StartKind::Code, {}, 0, code);
}
TraceStart TraceStart::certificate(const QString &certificate)
{
    return make(StartKind::Certificate, {}, 0, certificate);
}
TraceStart TraceStart::order(std::int64_t order)
{
    return make(StartKind::Order, {}, order, {});
}
TraceStart TraceStart::box(std::int64_t box)
{
    return make(StartKind::Box, {}, box, {});
}
TraceStart TraceStart::salesOrder(std::int64_t salesOrder)
{
    return make(StartKind::SalesOrder, {}, salesOrder, {});
}

TraceStart TraceStart::towards(Direction d) const
{
    TraceStart s = *this;
    s.direction = d;
    return s;
}

std::optional<std::int64_t> parseStartNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    std::int64_t n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n >= 1 ? std::optional<std::int64_t>(n) : std::nullopt;
}

QString startText(const TraceStart &s, const QLocale &locale)
{
    // Numbers a person reads off a label or a form: no group separator.
    const QString n = QString::number(s.number);
    const QString day = locale.toString(s.day, QStringLiteral("dd/MM/yyyy"));
    switch (s.kind) {
    case StartKind::Carcass: return QStringLiteral("Carcaça: abate %1, sequência %2").arg(day, n);
    case StartKind::SlaughterLot: return QStringLiteral("Lote de abate: %1, lote %2").arg(day, n);
    case StartKind::Code: return QStringLiteral("Código de rastreabilidade: %1").arg(s.text);
    case StartKind::Certificate: return QStringLiteral("Certificado sanitário: %1").arg(s.text);
    case StartKind::Order: return QStringLiteral("Ordem de produção: %1").arg(n);
    case StartKind::Box: return QStringLiteral("Caixa (lote): %1").arg(n);
    case StartKind::SalesOrder: return QStringLiteral("Ordem de venda: %1").arg(n);
    }
    return {};
}

QString directionText(Direction d)
{
    switch (d) {
    case Direction::Forward: return QStringLiteral("Para frente");
    case Direction::Backward: return QStringLiteral("Para trás");
    case Direction::Both: return QStringLiteral("Nos dois sentidos");
    }
    return {};
}

} // namespace trace
