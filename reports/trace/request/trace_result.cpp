#include "reports/trace/request/trace_result.h"

#include "errors/catalogue.h"

#include <set>
#include <unordered_map>

namespace trace {

namespace {

QString number(std::int64_t n)
{
    return QString::number(n);
}

TraceFinding finding(FindingKind kind, std::int64_t op, std::int64_t subject, errors::Message id,
                     const QStringList &arguments)
{
    return {kind, op, subject, errors::text(id, arguments)};
}

void orderFindings(const TraceOrder &o, std::vector<TraceFinding> &out)
{
    using errors::Message;
    if (o.certificate.isEmpty())
        out.push_back(finding(FindingKind::OrderWithoutCertificate, o.op, o.op,
                              Message::TraceOrderWithoutCertificate, {number(o.op)}));
    if (o.slaughterSifs > 1)
        out.push_back(finding(FindingKind::MixedSlaughterSifs, o.op, o.op,
                              Message::TraceMixedSlaughterSifs,
                              {number(o.op), QString::number(o.slaughterSifs)}));
    if (o.productionDays > 1)
        out.push_back(finding(FindingKind::MixedProductionDays, o.op, o.op,
                              Message::TraceMixedProductionDays,
                              {number(o.op), QString::number(o.productionDays)}));
}

void inputFindings(const std::vector<TraceInput> &inputs, std::vector<TraceFinding> &out)
{
    using errors::Message;
    std::set<std::int64_t> carcassesSeen; // a carcass of several quarters is one finding
    for (const TraceInput &i : inputs) {
        // Goods received from another plant are traced by their SIF, not by a carcass here.
        if (!i.carcass && !i.received)
            out.push_back(finding(FindingKind::WeighingWithoutCarcass, i.op, i.weighing,
                                  Message::TraceWeighingWithoutCarcass, {number(i.weighing)}));
        if (i.carcass && !i.slaughterLotId && carcassesSeen.insert(*i.carcass).second)
            out.push_back(finding(FindingKind::CarcassWithoutSlaughterLot, i.op, *i.carcass,
                                  Message::TraceCarcassWithoutSlaughterLot,
                                  {i.killNumber ? number(*i.killNumber) : QString(),
                                   i.slaughterDay.toString(QStringLiteral("dd/MM/yyyy"))}));
        if (!i.originSif)
            out.push_back(finding(FindingKind::InputWithoutSif, i.op, i.weighing,
                                  Message::TraceInputWithoutSif, {number(i.weighing)}));
    }
}

void boxFindings(const std::vector<TraceBox> &boxes, std::vector<TraceFinding> &out)
{
    using errors::Message;
    for (const TraceBox &b : boxes) {
        if (!b.salesOrder)
            out.push_back(finding(FindingKind::BoxWithoutSalesOrder, b.op, b.box,
                                  Message::TraceBoxWithoutSalesOrder, {number(b.box)}));
        else if (b.destination.isEmpty() && b.country.isEmpty())
            out.push_back(finding(FindingKind::BoxWithoutDestination, b.op, b.box,
                                  Message::TraceBoxWithoutDestination,
                                  {number(b.box), number(*b.salesOrder)}));
    }
}

} // namespace

std::optional<double> TraceOrder::tracedShare() const
{
    if (!(kgIn > 0) || !(tracedKgIn > 0))
        return std::nullopt;
    return tracedKgIn / kgIn;
}

TraceResult::TraceResult(TraceStart start, std::vector<TraceOrder> orders,
                         std::vector<TraceInput> inputs, std::vector<TraceBox> boxes)
    : start_(std::move(start)), orders_(std::move(orders)), inputs_(std::move(inputs)),
      boxes_(std::move(boxes))
{
    std::unordered_map<std::int64_t, const TraceOrder *> byOp;
    for (const TraceOrder &o : orders_)
        byOp.emplace(o.op, &o);
    for (TraceBox &b : boxes_) {
        const auto it = byOp.find(b.op);
        const TraceOrder *o = it == byOp.end() ? nullptr : it->second;
        b.share = o ? o->tracedShare() : std::nullopt;
        b.attributableKg = b.share ? std::optional<double>(b.kg * *b.share) : std::nullopt;
    }
    findings_ = findingsOf(orders_, inputs_, boxes_);
}

QString TraceResult::message() const
{
    return empty() ? errors::text(errors::Message::TraceNothingFound, {startText(start_)}) : QString();
}

TraceResult TraceResult::timed(double seconds, long long statements) const
{
    TraceResult r = *this;
    r.seconds_ = seconds;
    r.statements_ = statements;
    return r;
}

const TraceOrder *TraceResult::order(std::int64_t op) const
{
    for (const TraceOrder &o : orders_)
        if (o.op == op)
            return &o;
    return nullptr;
}

std::vector<TraceFinding> findingsOf(const std::vector<TraceOrder> &orders,
                                     const std::vector<TraceInput> &inputs,
                                     const std::vector<TraceBox> &boxes)
{
    std::vector<TraceFinding> out;
    for (const TraceOrder &o : orders)
        orderFindings(o, out);
    inputFindings(inputs, out);
    boxFindings(boxes, out);
    return out;
}

} // namespace trace
