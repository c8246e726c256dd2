#include "tests/trace/trace_plant.h"

namespace testsupport {

TracePlant::TracePlant()
{
    Plant &p = plant;
    p.order(100);
    p.order(101);
    aTraseiro = p.piece({.order = 100, .weight = 120, .sequence = 7});
    aDianteiro = p.piece({.order = 101, .weight = 80, .product = 202, .carcass = aTraseiro});
    bTraseiro = p.piece({.order = 100, .weight = 100, .sequence = 8});
    withoutCarcass = p.piece({.order = 100, .weight = 20, .slaughtered = false});
    cDianteiro = p.piece(
        {.order = 101, .weight = 100, .product = 202, .sequence = 9, .slaughterLot = std::nullopt});
    received =
        p.piece({.order = 101, .weight = 60, .product = 202, .slaughtered = false, .received = true});
    p.item(1000, 100, 101, 1);
    p.item(1001, 100, 103, 3);
    p.lot(1, 1000, kD, 10, 60);
    p.lot(2, 1000, kD, 8, 48);
    p.lot(3, 1001, kD.addDays(1), 5, 30);
    p.item(1010, 101, 102, 2);
    p.item(1011, 101, 104, std::nullopt);
    p.lot(4, 1010, kD, 20, 150);
    p.lot(5, 1011, kD, 2, 10);
    auto noCertificate =
        p.fixture()
            .database("TULMO_PCP")
            .prepare(QStringLiteral(
                "UPDATE ORDEM_PRODUCAO SET NUMERO_CERTIFICADO = NULL WHERE ID_TABELA_PCP = 101"));
    noCertificate.step();
    p.addLine(20, "DESOSSA DOIS", 2);
    p.order(200, 20);
    aCompany2 = p.piece({.order = 200, .weight = 50, .carcass = aTraseiro});
    p.item(2000, 200, 101, 1);
    p.lot(20, 2000, kD, 5, 40);
    p.addUser(QStringLiteral("SO_UM"), {1});
}

db::Connection &TracePlant::companyOneUser()
{
    return plant.connect(1, QStringLiteral("SO_UM"));
}

} // namespace testsupport
