#pragma once
// Where a trace starts: anything a person holds in hand (a carcass, a slaughter lot, a
// traceability code, a sanitary certificate, a production order, a box's label, a sales order)
// and the direction to follow from it.
//
//   trace::TraceStart start = trace::TraceStart::carcass({2026, 11, 30}, 117);
//   trace::startText(start);   // "Carcaça: abate 30/11/2026, sequência 117"

#include "plaintext/module_locale.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace trace {

enum class StartKind { Carcass, SlaughterLot, Code, Certificate, Order, Box, SalesOrder };

// Forward: from the animals to the boxes. Backward: from the boxes to the animals.
enum class Direction { Forward, Backward, Both };

struct TraceStart {
    StartKind kind = StartKind::Order;
    QDate day;               // slaughter day of a carcass or a slaughter lot
    std::int64_t number = 0; // kill number, lot number, order, box or sales order
    QString text;            // traceability code or certificate
    Direction direction = Direction::Both;

    static TraceStart carcass(const QDate &day, std::int64_t killNumber);
    static TraceStart slaughterLot(const QDate &day, std::int64_t lot);
    static TraceStart code(const QString &code);
    static TraceStart certificate(const QString &certificate);
    static TraceStart order(std::int64_t order);
    static TraceStart box(std::int64_t box);
    static TraceStart salesOrder(std::int64_t salesOrder);
    TraceStart towards(Direction d) const;

    bool forward() const { return direction != Direction::Backward; }
    bool backward() const { return direction != Direction::Forward; }
};

// A number a person reads off a label or a form (kill number, lot, order, box, sales order):
// decimal digits only, 1 or more; none otherwise.
std::optional<std::int64_t> parseStartNumber(const QString &text);

// The start as the report's header prints it, dates and numbers in the locale's form.
QString startText(const TraceStart &start, const QLocale &locale = plaintext::moduleLocale());
// "Para frente", "Para trás", "Nos dois sentidos".
QString directionText(Direction direction);

} // namespace trace
