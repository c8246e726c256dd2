// The trace on the hand-made plant of trace_plant.h: every figure below is worked out there.

#include "reports/trace/request/trace_request.h"
#include "tests/trace/trace_plant.h"

#include "data/shared_queries.h"
#include "errors/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using testsupport::kS;
using testsupport::TracePlant;
using trace::Direction;
using trace::FindingKind;
using trace::TraceResult;
using trace::TraceStart;

QStringList inputIds(const TraceResult &r)
{
    QStringList out;
    for (const trace::TraceInput &i : r.inputs())
        out << QStringLiteral("%1:%2%3").arg(i.op).arg(i.weighing).arg(i.traced ? "*" : "");
    return out;
}

QStringList boxIds(const TraceResult &r)
{
    QStringList out;
    for (const trace::TraceBox &b : r.boxes())
        out << QStringLiteral("%1:%2").arg(b.op).arg(b.box);
    return out;
}

QStringList orderIds(const TraceResult &r)
{
    QStringList out;
    for (const trace::TraceOrder &o : r.orders())
        out << QString::number(o.op);
    return out;
}

const trace::TraceBox &box(const TraceResult &r, std::int64_t id)
{
    const auto it = std::find_if(r.boxes().begin(), r.boxes().end(),
                                 [&](const trace::TraceBox &b) { return b.box == id; });
    if (it == r.boxes().end())
        throw std::logic_error("box not reached");
    return *it;
}

class Trace : public ::testing::Test {
protected:
    TracePlant p;
    db::Connection &c = p.companyOneUser();

    QString id(int n) const { return QString::number(n); }
};

TEST_F(Trace, ForwardFromACarcassReachesEveryBoxOfEveryOrderItWentInto)
{
    const TraceResult r = trace::runTrace(c, TraceStart::carcass(kS, 7).towards(Direction::Forward));
    EXPECT_EQ(r.message(), QString());
    EXPECT_EQ(orderIds(r), QStringList({"100", "101"}));
    // Both quarters of A, and only they: the inputs a forward trace follows.
    EXPECT_EQ(inputIds(r),
              QStringList({"100:" + id(p.aTraseiro) + "*", "101:" + id(p.aDianteiro) + "*"}));
    EXPECT_EQ(boxIds(r), QStringList({"100:1", "100:2", "100:3", "101:4", "101:5"}));
    // A's share: 120 of order 100's 240 kg, 80 of order 101's 240 kg.
    const struct {
        int box;
        double share, attributable;
    } cases[] = {{1, 0.5, 30}, {2, 0.5, 24}, {3, 0.5, 15}, {4, 1.0 / 3, 50}, {5, 1.0 / 3, 10.0 / 3}};
    for (const auto &k : cases) {
        const trace::TraceBox &b = box(r, k.box);
        ASSERT_TRUE(b.share && b.attributableKg) << k.box;
        EXPECT_NEAR(*b.share, k.share, 1e-9) << k.box;
        EXPECT_NEAR(*b.attributableKg, k.attributable, 1e-9) << k.box;
    }
    const trace::TraceBox &four = box(r, 4);
    EXPECT_EQ(four.country, "CHINA");
    EXPECT_EQ(four.destination, "CN");
    EXPECT_EQ(four.salesOrder, 2);
    EXPECT_EQ(four.productCode, 1002);
    EXPECT_EQ(four.pieces, 20);
}

TEST_F(Trace, BackwardFromABoxListsEveryInputOfItsOrderWithItsOrigin)
{
    const TraceResult r = trace::runTrace(c, TraceStart::box(4).towards(Direction::Backward));
    EXPECT_EQ(boxIds(r), QStringList({"101:4"}));
    EXPECT_EQ(inputIds(r), QStringList({"101:" + id(p.aDianteiro), "101:" + id(p.cDianteiro),
                                        "101:" + id(p.received)}));
    const trace::TraceInput &a = r.inputs()[0];
    EXPECT_EQ(a.killNumber, 7);
    EXPECT_EQ(a.slaughterDay, kS);
    EXPECT_EQ(a.slaughterLot, 1);
    EXPECT_EQ(a.originSif, 1234);
    EXPECT_EQ(a.code, "014321010524");
    EXPECT_EQ(a.kg, 80);
    const trace::TraceInput &received = r.inputs()[2];
    EXPECT_TRUE(received.received);
    EXPECT_EQ(received.originSif, 9999);
    EXPECT_EQ(received.carcass, std::nullopt);
    // Nothing of the start is an input, so no share is claimed for the box.
    EXPECT_EQ(box(r, 4).share, std::nullopt);
}

TEST_F(Trace, BothWaysFromAnOrderGiveItsInputsAndBoxesWholly)
{
    const TraceResult r = trace::runTrace(c, TraceStart::order(100));
    EXPECT_EQ(inputIds(r), QStringList({"100:" + id(p.aTraseiro) + "*", "100:" + id(p.bTraseiro) + "*",
                                        "100:" + id(p.withoutCarcass) + "*"}));
    EXPECT_EQ(boxIds(r), QStringList({"100:1", "100:2", "100:3"}));
    EXPECT_EQ(box(r, 3).share, 1.0);
}

TEST_F(Trace, TheMassBalanceOfEachOrder)
{
    const TraceResult r = trace::runTrace(c, TraceStart::carcass(kS, 7));
    const trace::TraceOrder *o100 = r.order(100);
    const trace::TraceOrder *o101 = r.order(101);
    ASSERT_TRUE(o100 && o101);
    EXPECT_EQ(o100->kgIn, 240);
    EXPECT_EQ(o100->tracedKgIn, 120);
    EXPECT_EQ(o100->kgOut, 138);
    EXPECT_EQ(o100->untrackedKg(), 102);
    EXPECT_EQ(o100->weighings, 3);
    EXPECT_EQ(o100->boxes, 3);
    EXPECT_EQ(o100->certificate, "C-100");
    EXPECT_EQ(o100->line, "10 - DESOSSA A");
    EXPECT_EQ(o101->kgIn, 240);
    EXPECT_EQ(o101->tracedKgIn, 80);
    EXPECT_EQ(o101->kgOut, 160);
    EXPECT_EQ(o101->untrackedKg(), 80);
}

// Each start a person may hold, and what it names.
TEST_F(Trace, EveryKindOfStart)
{
    const struct {
        const char *what;
        TraceStart start;
        QStringList orders;
        int inputs, boxes;
    } cases[] = {
        {"slaughter lot 1: carcasses A and B", TraceStart::slaughterLot(kS, 1), {"100", "101"}, 3, 5},
        {"code: every weighing of the day and line",
         TraceStart::code("014321010524"),
         {"100", "101"},
         6,
         5},
        {"certificate of order 100", TraceStart::certificate("C-100"), {"100"}, 3, 3},
        {"B's quarter lot, forward",
         TraceStart::box(p.bTraseiro).towards(Direction::Forward),
         {"100"},
         1,
         3},
        {"sales order 2", TraceStart::salesOrder(2).towards(Direction::Backward), {"101"}, 3, 1},
    };
    for (const auto &k : cases) {
        const TraceResult r = trace::runTrace(c, k.start);
        EXPECT_EQ(orderIds(r), k.orders) << k.what;
        EXPECT_EQ(int(r.inputs().size()), k.inputs) << k.what;
        EXPECT_EQ(int(r.boxes().size()), k.boxes) << k.what;
    }
}

TEST_F(Trace, FindsEachGapAndTheOneSlaughterhouseOneDayRule)
{
    const TraceResult r = trace::runTrace(c, TraceStart::slaughterLot(kS, 1));
    // The lot's carcasses have no gaps of their own; the orders' boxes and rules do.
    QStringList found;
    for (const trace::TraceFinding &f : r.findings())
        found << QStringLiteral("%1:%2:%3").arg(int(f.kind)).arg(f.op).arg(f.subject);
    const auto kind = [](FindingKind k) { return QString::number(int(k)); };
    EXPECT_EQ(found, QStringList({kind(FindingKind::MixedProductionDays) + ":100:100",
                                  kind(FindingKind::OrderWithoutCertificate) + ":101:101",
                                  kind(FindingKind::MixedSlaughterSifs) + ":101:101",
                                  kind(FindingKind::BoxWithoutDestination) + ":100:3",
                                  kind(FindingKind::BoxWithoutSalesOrder) + ":101:5"}));
    EXPECT_EQ(r.findings()[2].text,
              errors::text(errors::Message::TraceMixedSlaughterSifs, {"101", "2"}));

    // Backward from both orders' boxes: the inputs' own gaps.
    const TraceResult all = trace::runTrace(c, TraceStart::code("014321010524"));
    QStringList gaps;
    for (const trace::TraceFinding &f : all.findings())
        if (f.kind == FindingKind::WeighingWithoutCarcass ||
            f.kind == FindingKind::CarcassWithoutSlaughterLot)
            gaps << QStringLiteral("%1:%2").arg(int(f.kind)).arg(f.subject);
    EXPECT_EQ(gaps,
              QStringList({kind(FindingKind::WeighingWithoutCarcass) + ":" + id(p.withoutCarcass),
                           kind(FindingKind::CarcassWithoutSlaughterLot) + ":" + id(p.cDianteiro)}));
}

// A user of company 1 reaches nothing of company 2 through any start, even where company 1's
// carcass went into company 2's order.
TEST_F(Trace, CompanyAccessHoldsForEveryStart)
{
    const TraceStart starts[] = {
        TraceStart::carcass(kS, 7),       TraceStart::slaughterLot(kS, 1),
        TraceStart::code("014321010524"), TraceStart::certificate("C-200"),
        TraceStart::order(200),           TraceStart::box(20),
        TraceStart::box(p.aCompany2),     TraceStart::salesOrder(1),
    };
    for (const TraceStart &s : starts) {
        const TraceResult r = trace::runTrace(c, s);
        EXPECT_FALSE(orderIds(r).contains("200")) << trace::startText(s).toStdString();
        EXPECT_FALSE(boxIds(r).contains("200:20")) << trace::startText(s).toStdString();
        for (const trace::TraceInput &i : r.inputs())
            EXPECT_NE(i.weighing, p.aCompany2);
    }
    // The fixture's user, who sees both companies, does reach it.
    db::Connection &both = p.plant.connect(1);
    EXPECT_TRUE(boxIds(trace::runTrace(both, TraceStart::carcass(kS, 7))).contains("200:20"));
}

TEST_F(Trace, AStartThatNamesNothingGivesAnEmptyResultAndAPlainMessage)
{
    const TraceResult r = trace::runTrace(c, TraceStart::carcass(kS, 999));
    EXPECT_TRUE(r.empty());
    EXPECT_TRUE(r.orders().empty());
    EXPECT_TRUE(r.findings().empty());
    EXPECT_EQ(r.message(), QStringLiteral("Nada encontrado para rastrear: Carcaça: abate 01/05/2024, "
                                          "sequência 999. Verifique os dados informados."));
    EXPECT_TRUE(trace::runTrace(c, TraceStart::code("nada' OR 1=1 --")).empty());
}

// Flat: the same statements whatever the size of the trace.
TEST_F(Trace, SendsSevenStatementsWhateverTheStart)
{
    for (const TraceStart &s : {TraceStart::carcass(kS, 999), TraceStart::carcass(kS, 7),
                                TraceStart::code("014321010524"), TraceStart::salesOrder(1)})
        EXPECT_EQ(trace::runTrace(c, s).statements(), 7) << trace::startText(s).toStdString();
}

// The report's own keys are left as they were.
TEST_F(Trace, WritesOnlyItsOwnKeys)
{
    data::InsereClausulaIn(c, 1, db::Value::int32(100));
    trace::runTrace(c, TraceStart::carcass(kS, 7));
    EXPECT_EQ(p.plant.key(1), QStringList({"100"}));
}

} // namespace
