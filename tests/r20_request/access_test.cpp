// Company access: a user reads only production of lines whose company he may see
// (TULMO.EMPRESAS_PERMITIDAS), on every data path: the keys the request writes, the main rows,
// both entries data sets (per order and for every section at once) and the order search.
// OPERADOR may see company 1; TESTE companies 1 and 2.

#include "plant.h"

#include "data/shared_queries.h"
#include "reports/r20/request/queries.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/search_statements.h"

#include <gtest/gtest.h>

#include <set>

using namespace testsupport;

namespace {

// Line 10 is company 1's, line 20 company 2's. On each, an order with outputs on D and
// pieces with and without final origin (100, 200) and an order with a piece and no outputs
// (101, 201), every order planned for product 101 and programmed on D.
const int kOrders[] = {100, 101, 200, 201};

void buildPlant(Plant &p)
{
    p.addLine(20, QStringLiteral("DESOSSA DOIS"), 2);
    p.addUser(QStringLiteral("OPERADOR"), {1});
    for (int line : {10, 20}) {
        const int withOutputs = line * 10, withoutOutputs = line * 10 + 1;
        for (int op : {withOutputs, withoutOutputs}) {
            p.order(op, line);
            p.item(op * 10, op, 101);
            Piece piece;
            piece.order = op;
            p.piece(piece);
        }
        p.lot(withOutputs, withOutputs * 10, kD, 1, 1);
        Piece finalOrigin;
        finalOrigin.order = withOutputs;
        finalOrigin.finalOrigin = 1;
        p.piece(finalOrigin);
    }
}

// The orders of a data set's OP column, as text, in numeric order.
QStringList ordersOf(const db::DataSet &data)
{
    const int op = data.fieldIndex(u"OP");
    std::set<int> orders;
    for (int r = 0; r < data.recordCount(); ++r)
        orders.insert(data.at(r, op).toInt32());
    QStringList list;
    for (int o : orders)
        list << QString::number(o);
    return list;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The orders of the plant for which a per-order entries statement gives rows.
QStringList perOrder(const QString &sql, db::Connection &c, const r20::ReportFilters &filters,
                     const r20::FormFlags &flags)
{
    QStringList orders;
    for (int op : kOrders)
        if (!c.query(sql, r20::entriesParams(filters, flags, op, kD)).isEmpty())
            orders << QString::number(op);
    return orders;
}

class AccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        buildPlant(*plant_);
    }
    static void TearDownTestSuite() { delete plant_; }

    // TESTE is the fixture's own user.
    static db::Connection &connectAs(const QString &user)
    {
        return plant_->connect(1, user == u"TESTE" ? QString() : user);
    }

    static Plant *plant_;
};

Plant *AccessTest::plant_ = nullptr;

} // namespace

// The request as each user runs it: the orders of the period, or a typed order of a company
// he may not see, which reports nothing, as an unknown order does.
TEST_F(AccessTest, TheRequestReportsOnlyOrdersOfPermittedCompanies)
{
    const struct {
        const char *name;
        const char *user;
        const char *typed;
        QStringList key1, key4;
        QStringList reported; // main rows and both entries data sets
    } cases[] = {
        {"one company, the period", "OPERADOR", "", {"100"}, {"101"}, {"100", "101"}},
        {"two companies, the period",
         "TESTE",
         "",
         {"100", "200"},
         {"101", "201"},
         {"100", "101", "200", "201"}},
        {"one company, an order of the other", "OPERADOR", "200", {"200"}, {"101"}, {"101"}},
        {"one company, an unknown order", "OPERADOR", "999", {"999"}, {"101"}, {"101"}},
        {"two companies, an order of the other",
         "TESTE",
         "200",
         {"200"},
         {"101", "201"},
         {"101", "200", "201"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db::Connection &connection = connectAs(c.user);
        std::set<QString> detailed, byQualification;
        for (bool grouped : {false, true}) {
            r20::ReportFilters filters = filtersFor();
            filters.ordersText = c.typed;
            filters.groupEntriesByQualification = grouped;
            const r20::ReportResult result = r20::runRequest(connection, filters);
            EXPECT_EQ(sorted(plant_->key(1)), c.key1);
            EXPECT_EQ(sorted(plant_->key(4)), c.key4);
            EXPECT_EQ(ordersOf(result.rows()), c.reported);
            for (int op : kOrders) {
                const r20::EntriesData entries = result.entries(op, kD);
                if (!entries.detailed.isEmpty())
                    detailed.insert(QString::number(op));
                if (!entries.byQualification.isEmpty())
                    byQualification.insert(QString::number(op));
            }
        }
        EXPECT_EQ(QStringList(detailed.begin(), detailed.end()), c.reported);
        EXPECT_EQ(QStringList(byQualification.begin(), byQualification.end()), c.reported);
    }
}

// Each statement keeps to the permitted companies by itself, every branch of it, even when
// the keys it reads list orders of every company: key 1 the orders with outputs, key 4 those
// without, key 5 a section of each order.
TEST_F(AccessTest, EveryStatementKeepsToThePermittedCompaniesWhateverTheKeysHold)
{
    const struct {
        const char *name;
        QStringList (*read)(db::Connection &, const r20::ReportFilters &, const r20::FormFlags &);
    } statements[] = {
        {"outputs",
         [](db::Connection &c, const r20::ReportFilters &f, const r20::FormFlags &flags) {
             return ordersOf(c.query(r20::queries::relatorio(), r20::relatorioParams(f, flags)));
         }},
        {"entries per order",
         [](db::Connection &c, const r20::ReportFilters &f, const r20::FormFlags &flags) {
             return perOrder(r20::queries::relEntradas(), c, f, flags);
         }},
        {"entries by qualification per order",
         [](db::Connection &c, const r20::ReportFilters &f, const r20::FormFlags &flags) {
             return perOrder(r20::queries::relEntrTotalPorHabilit(), c, f, flags);
         }},
        {"entries of every section",
         [](db::Connection &c, const r20::ReportFilters &f, const r20::FormFlags &flags) {
             return ordersOf(
                 c.query(r20::queries::relEntradasSecoes(), r20::entriesParams(f, flags, 0, kD)));
         }},
        {"entries by qualification of every section",
         [](db::Connection &c, const r20::ReportFilters &f, const r20::FormFlags &flags) {
             return ordersOf(c.query(r20::queries::relEntrTotalPorHabilitSecoes(),
                                     r20::entriesParams(f, flags, 0, kD)));
         }},
    };
    const struct {
        const char *user;
        QStringList orders;
    } users[] = {
        {"OPERADOR", {"100", "101"}},
        {"TESTE", {"100", "101", "200", "201"}},
    };
    for (const auto &u : users) {
        SCOPED_TRACE(u.user);
        db::Connection &c = connectAs(u.user);
        data::InsereListaClausulaIn(c, 1, {db::Value::int32(100), db::Value::int32(200)});
        data::InsereListaClausulaIn(c, 4, {db::Value::int32(101), db::Value::int32(201)});
        for (int op : kOrders)
            c.execute(QStringLiteral(
                          "INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO, DATA) VALUES (5, :OP, :DIA)"),
                      {{QStringLiteral("OP"), db::Value::int32(op)},
                       {QStringLiteral("DIA"), db::Value::date(kD)}});
        for (const auto &s : statements) {
            SCOPED_TRACE(s.name);
            std::set<QString> orders;
            for (bool grouped : {false, true}) {
                r20::ReportFilters filters = filtersFor();
                filters.groupEntriesByQualification = grouped;
                const r20::FormFlags flags;
                for (const QString &o : s.read(c, filters, flags))
                    orders.insert(o);
            }
            EXPECT_EQ(QStringList(orders.begin(), orders.end()), u.orders);
        }
    }
}

// The search offers the orders programmed in the period on the lines the user may see, also
// when asked for a line of another company.
TEST_F(AccessTest, OrderSearchOffersOnlyOrdersOfPermittedCompanies)
{
    const struct {
        const char *user;
        int line;
        QStringList offered;
    } cases[] = {
        {"OPERADOR", 0, {"100", "101"}},
        {"OPERADOR", 20, {}},
        {"TESTE", 0, {"100", "101", "200", "201"}},
        {"TESTE", 20, {"200", "201"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, line %2").arg(c.user).arg(c.line).toStdString());
        const r20::SearchStatement search = r20::orderSearchStatement(kD, kD, c.line);
        const db::DataSet offer = connectAs(c.user).query(search.sql, search.params);
        QStringList orders;
        for (int r = 0; r < offer.recordCount(); ++r)
            orders << offer.at(r, 1).toString();
        EXPECT_EQ(sorted(orders), c.offered);
    }
}
