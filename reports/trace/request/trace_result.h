#pragma once
// What a trace found, read once and never changed: the orders reached with their mass balance,
// the inputs (weighings of quarters, with their carcass, slaughter lot and origin) and the boxes
// (with their sales order, destination and country), and the findings: the gaps in the data and
// the orders that break the one-slaughterhouse, one-production-day rule.
//
// A forward trace gives each box the traced input's share of its order: the traced weighings'
// kilograms ÷ the order's kilograms in, and so the kilograms of the box attributable to them.

#include "reports/trace/request/trace_start.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace trace {

struct TraceOrder {
    std::int64_t op = 0;
    QString line; // "10 - DESOSSA A"
    QString certificate;
    std::optional<std::int64_t> sif;
    int weighings = 0, boxes = 0;
    double kgIn = 0, tracedKgIn = 0, kgOut = 0;
    int slaughterSifs = 0, productionDays = 0;

    // The traced inputs' part of the order's kilograms in; none when nothing was weighed in or
    // nothing traced reached the order.
    std::optional<double> tracedShare() const;
    // What the boxes do not account for: bone, fat, trim and loss together.
    double untrackedKg() const { return kgIn - kgOut; }
};

struct TraceInput {
    std::int64_t op = 0;
    std::int64_t weighing = 0;
    bool traced = false;   // named by the start (else reached backward)
    bool received = false; // a quarter of goods received from another plant
    QDate moved;
    std::int64_t productCode = 0;
    QString product;
    double kg = 0;
    std::optional<std::int64_t> quarterLot;
    std::optional<int> band;
    std::optional<std::int64_t> carcass, killNumber;
    QDate slaughterDay;
    std::optional<std::int64_t> slaughterLotId, slaughterLot;
    QDate slaughterLotDay;
    std::optional<std::int64_t> originSif;
    QString invoice; // of the receipt
    QString certificate;
    QString code;
};

struct TraceBox {
    std::int64_t op = 0;
    std::int64_t box = 0;
    QDate produced;
    std::int64_t productCode = 0;
    QString product;
    double pieces = 0, kg = 0;
    std::optional<std::int64_t> salesOrder;
    QString salesOrderNumber;
    QString destination;   // qualification abbreviation, "UE"
    QString qualification; // its description
    QString country;
    QString usLot;
    QString code;
    std::optional<double> share;          // of the order's input that is traced, 0..1
    std::optional<double> attributableKg; // kg * share
};

enum class FindingKind {
    WeighingWithoutCarcass,
    CarcassWithoutSlaughterLot,
    BoxWithoutSalesOrder,
    BoxWithoutDestination,
    OrderWithoutCertificate,
    InputWithoutSif,
    MixedSlaughterSifs,
    MixedProductionDays,
};

struct TraceFinding {
    FindingKind kind;
    std::int64_t op = 0;
    std::int64_t subject = 0; // the weighing, carcass, box or order the finding is about
    QString text;             // Portuguese, from the catalogue
};

class TraceResult {
public:
    TraceResult() = default;
    TraceResult(TraceStart start, std::vector<TraceOrder> orders, std::vector<TraceInput> inputs,
                std::vector<TraceBox> boxes);

    const TraceStart &start() const { return start_; }
    const std::vector<TraceOrder> &orders() const { return orders_; }
    const std::vector<TraceInput> &inputs() const { return inputs_; }
    const std::vector<TraceBox> &boxes() const { return boxes_; }
    const std::vector<TraceFinding> &findings() const { return findings_; }
    bool empty() const { return inputs_.empty() && boxes_.empty(); }
    // Why nothing was found ("Nada encontrado para …"); empty when something was.
    QString message() const;

    // How the trace ran: its wall time and the statements it sent.
    double seconds() const { return seconds_; }
    long long statements() const { return statements_; }
    TraceResult timed(double seconds, long long statements) const;

    const TraceOrder *order(std::int64_t op) const;

private:
    TraceStart start_;
    std::vector<TraceOrder> orders_;
    std::vector<TraceInput> inputs_;
    std::vector<TraceBox> boxes_;
    std::vector<TraceFinding> findings_;
    double seconds_ = 0;
    long long statements_ = 0;
};

// The gaps and the rule breaks of what was read, orders first, then inputs, then boxes.
std::vector<TraceFinding> findingsOf(const std::vector<TraceOrder> &orders,
                                     const std::vector<TraceInput> &inputs,
                                     const std::vector<TraceBox> &boxes);

} // namespace trace
